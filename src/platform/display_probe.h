#pragma once
// Whether a window can open here: which of Qt's platforms a start would try, in Qt's order, and
// whether the display each one needs answers. Checked before a window's application object
// exists, since Qt ends the process when no platform of its list can start.

#include "platform/environment.h"

#include <string>
#include <vector>

namespace orv::platform {

/// The platform names Qt tries, in order, without their options: QT_QPA_PLATFORM's list when it
/// is set, else "wayland" for a Wayland session or display (WAYLAND_DISPLAY, XDG_SESSION_TYPE)
/// and then "xcb", the default.
std::vector<std::string> QtPlatformCandidates(const TEnvironment& Env);

/// Why the display that the platform Name needs cannot be used, or empty when it answers (or
/// Name needs none, as "offscreen" or "vnc"). "xcb" needs the X server DISPLAY names to accept
/// a connection on its socket; "wayland…" the compositor's socket that WAYLAND_DISPLAY names
/// (default "wayland-0" in XDG_RUNTIME_DIR). An X server on another host gets two seconds.
std::string PlatformDisplayProblem(const std::string& Name, const TEnvironment& Env);

/// Why a window cannot open here, or empty when it can: every platform Qt would try lacks the
/// display it needs (none set, or one set that nobody serves). A missing Qt plugin is the
/// window library's to tell; see RegisteredWindowProbe.
std::string NoDisplayReason(const TEnvironment& Env);

/// NoDisplayReason over a chosen problem test per platform (the window library adds whether
/// Qt has the plugin).
std::string NoDisplayReason(const TEnvironment& Env,
                            const std::function<std::string(const std::string& Name)>& Problem);

} // namespace orv::platform
