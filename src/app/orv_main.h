#pragma once
// orvmain's whole start: the command line parsed and judged, then the unattended runs, the
// snapshot-pair job or the desktop window (through the registered window start).

namespace orv {

/// Runs orvmain with its process arguments (passwords among them are scrubbed in place) and
/// gives the process's exit status. A program that registers the window start before calling
/// it opens the same window orvmain opens.
int OrvMain(int& Argc, char** Argv);

} // namespace orv
