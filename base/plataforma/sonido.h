#pragma once

namespace plataforma {

/// Plays a pure tone without blocking the caller: the window goes on taking a scanner's
/// keystrokes while it sounds, and does not wait for the sound server either (the tones play
/// in a thread of their own, which ends with the application). Each tone is prepared once;
/// asking for it again while it sounds starts it over (one tone, never a queue of them).
/// Where the machine has no sound output it is skipped silently. Returns whether the tone
/// was handed to the player. Call it from the GUI thread, with the application object alive.
bool tono(int hercios, int milisegundos);

} // namespace plataforma
