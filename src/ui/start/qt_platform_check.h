#pragma once
// Whether a Qt window can start here, asked before the application object exists: Qt ends the
// process (an abort) when no platform of its list starts, so the programs check first and say
// why, and a guard turns what the check could not foresee into a message and exit status 2.

#include "platform/environment.h"

#include <string>

namespace orv::ui {

/// Whether Qt has a platform plugin whose key is Name (letter case ignored), in the folders Qt
/// looks in: QT_QPA_PLATFORM_PLUGIN_PATH, QT_PLUGIN_PATH's and Qt's own "platforms" folders.
bool HasQtPlatformPlugin(const std::string& Name, const platform::TEnvironment& Env);

/// Why no window can open here, or empty when one can: every platform Qt would try lacks its
/// plugin or the display it needs (none set, or one set that nobody serves).
std::string WindowPlatformProblem(const platform::TEnvironment& Env);

/// While it lives, a fatal message of Qt's (its platform failing as the application starts, or
/// anything else fatal) ends the process with Prefix, Qt's text and Suffix on standard error
/// and exit status 2, instead of an abort. Other messages go where they went before.
class TQtStartGuard {
public:
  TQtStartGuard(std::string Prefix, std::string Suffix);
  ~TQtStartGuard();
  TQtStartGuard(const TQtStartGuard&) = delete;
  TQtStartGuard& operator=(const TQtStartGuard&) = delete;
};

} // namespace orv::ui
