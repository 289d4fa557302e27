#pragma once

namespace plataforma {

/// Plays a pure tone without blocking the caller: the window goes on taking a scanner's
/// keystrokes while it sounds. Where the machine has no sound device it is skipped
/// silently. Returns whether a tone was started.
bool tono(int hercios, int milisegundos);

} // namespace plataforma
