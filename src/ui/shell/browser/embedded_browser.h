#pragma once
// The process-wide state of the embedded browser: whether its engine was prepared or failed,
// where the engine's helper process must be, the host of the help site, and the opener of
// the desktop's default browser that every fallback goes through.

#include <functional>
#include <string>

namespace orv::ui::Embedded::Browser {

/// No toast while the browser initialises.
inline constexpr bool ShowLoadingMessage = false;
inline constexpr const char* LoadingCaption = "Loading browser";

/// The helper program the engine starts its pages in: $QTWEBENGINEPROCESS_PATH when set (the
/// engine itself honours it), else "QtWebEngineProcess" in Qt's folder of helper programs.
std::string HelperProcessPath();

/// Why the browser cannot start in this process, in the words the tab shows; empty when it
/// can. Names the missing helper, or the sandbox that cannot run for the root user (the
/// program never switches the sandbox off; QTWEBENGINE_DISABLE_SANDBOX=1 is the user's own
/// choice).
std::string StartupProblem();

/// What the engine needs set before the application is made: its contexts are shared with
/// the window's. Call before QApplication exists.
void PrepareBeforeApplication();

/// Prepares the engine for the process: sets the initialised flag, or the failed flag when it
/// cannot start. Main thread, with the application made.
void InitializeBrowser();
bool IsBrowserInitialized();
bool BrowserInitFailed();

/// The help site's host: the "Help Host" value of the program's settings key, else
/// kDefaultHelpHost.
inline constexpr const char* kDefaultHelpHost = "help.sqllarch.com";
std::string HelpHost();

/// Opens a URL in the desktop's default browser; true when the desktop took it.
using TOpenUrl = std::function<bool(const std::string& Url)>;
/// The opener in use (QDesktopServices unless replaced); tests put their own in.
bool OpenUrlInDefaultBrowser(const std::string& Url);
/// Replaces the opener; an empty function restores the desktop's. Returns the previous one.
TOpenUrl SetDefaultBrowserOpener(TOpenUrl Opener);

/// Shows Path selected in the desktop's file manager (org.freedesktop.FileManager1 over the
/// session bus); false when no file manager answered.
bool RevealInFileManager(const std::string& Path);

} // namespace orv::ui::Embedded::Browser
