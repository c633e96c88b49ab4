#pragma once
// Passwords given on the command line leave the process list once they have been read.

namespace orv {

/// Overwrites the values of /SP: and /TP: (or -SP=, -TP= …) in the process's own argument
/// vector, which is what `ps` and /proc show, with "***" (shorter values with fewer stars, as
/// the vector cannot grow). Call after the command line has been parsed.
void ScrubPasswordArguments(int Argc, char** Argv);

} // namespace orv
