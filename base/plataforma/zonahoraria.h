#pragma once

namespace plataforma {

/// Reads the machine's time zone once for the life of the process. Without TZ, the C library
/// looks at /etc/localtime again on every conversion of a local date and time (a file system
/// call per timestamp read from the database, per cell drawn); with TZ pointing at that same
/// file it reads it once. A TZ the user set is left as it is. Call it first thing in main.
void zonaHorariaFija();

} // namespace plataforma
