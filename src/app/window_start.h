#pragma once
// The seam through which orvmain opens its desktop window. The window library, the only one
// with a display toolkit, registers the start; the layers below never depend on it, and a
// program built without it runs its command lines all the same.

#include "platform/environment.h"

#include <string>

namespace orv {

struct TCmdLineData;
class TManagePreferences;
class TSingleInstance;

/// What a start without projects hands to the window: the process's arguments (the toolkit
/// may take its own from them), the parsed command line, the lock it holds as the first
/// instance (to listen for later starts on) and the loaded preferences.
struct TWindowStartArgs {
  int& Argc;
  char** Argv;
  TCmdLineData& CmdLine;
  TSingleInstance& Instance;
  TManagePreferences& Preferences;
};

/// Runs the window until it closes and gives the process's exit status.
using TWindowStart = int (*)(TWindowStartArgs& Args);

/// Why the window cannot open in this environment (no display, one that nobody serves, a
/// platform the toolkit lacks), or empty when it can.
using TWindowProbe = std::string (*)(const platform::TEnvironment& Env);

/// Registers the window start and its probe; a second registration replaces the first.
void RegisterWindowStart(TWindowStart Start, TWindowProbe Probe);
/// The registered start, or nullptr when the program has no window library.
TWindowStart RegisteredWindowStart();
/// The registered probe, or nullptr with the start.
TWindowProbe RegisteredWindowProbe();

} // namespace orv
