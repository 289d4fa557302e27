#pragma once

namespace plataforma {

/// Plays a pure tone without blocking the caller: the window goes on taking a scanner's
/// keystrokes while it sounds. Each tone is prepared once and kept by the application; asking
/// for it again while it sounds starts it over (one tone, never a queue of them). Where the
/// machine has no sound output it is skipped silently. Returns whether a tone was started.
/// Call it from the GUI thread, with the application object alive.
bool tono(int hercios, int milisegundos);

} // namespace plataforma
