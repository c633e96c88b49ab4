/*
 * Decides whether the embedded web engine can start in this process, records the outcome, and
 * offers the desktop's browser and file manager for what is opened outside it. InitializeBrowser
 * runs StartupProblem first and touches the engine only when that reports nothing. The two flags
 * and the replaceable URL opener live in one process-wide state object, which has no lock.
 * PrepareBeforeApplication has to run ahead of the application object, InitializeBrowser after it.
 */
#include "ui/shell/browser/embedded_browser.h"

#include "core/core_settings.h"
#include "core/diagnostics.h"
#include "platform/settings_store.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtGui/QDesktopServices>
#include <QtWebEngineCore/QWebEngineProfile>

#include <unistd.h>

namespace orv::ui::Embedded::Browser {

namespace {

constexpr const char* kHelperName = "QtWebEngineProcess";

// Both flags are false until InitializeBrowser has run, so "not initialized" alone does not mean
// that the start failed.
struct TBrowserState {
  bool Initialized = false;
  bool Failed = false;
  TOpenUrl Opener;
};

TBrowserState& State() {
  static TBrowserState state;
  return state;
}

// Checks both environment variables through which a user can turn the sandbox off, as
// StartupProblem refuses root only while neither does so.
bool SandboxSwitchedOffByUser() {
  if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    return true;
  return qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

bool DesktopOpen(const std::string& Url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(Url)));
}

} // namespace

std::string HelperProcessPath() {
  if (const QString path = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"); !path.isEmpty())
    return path.toStdString();
  return (QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/" + kHelperName).toStdString();
}

std::string StartupProblem() {
  // The path is worked out afresh on each call, and it also goes into the message, so the user
  // sees the exact file that was tested.
  const std::string helper = HelperProcessPath();
  const QFileInfo info(QString::fromStdString(helper));
  if (!info.isFile() || !info.isExecutable())
    return std::string("Embedded browser initialization failed because ") + kHelperName +
           " is missing.\r\nExpected file: " + helper +
           "\r\nReinstall SQL Larch 7 or restore the missing Qt WebEngine helper next to the Qt libraries.";
  // The engine ends the whole process when its sandbox is asked to run as root; the tab fails
  // instead and its report goes to the default browser.
  if (::geteuid() == 0 && !SandboxSwitchedOffByUser())
    return "Embedded browser initialization failed because the browser sandbox cannot run for the "
           "root user.\r\nRun SQL Larch 7 as an ordinary user, or set QTWEBENGINE_DISABLE_SANDBOX=1 "
           "to run the embedded browser without its sandbox.";
  return {};
}

void PrepareBeforeApplication() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

void InitializeBrowser() {
  TBrowserState& state = State();
  // Leaving here keeps the engine untouched: creating the profile with a missing helper or a
  // refused sandbox could end the process instead of failing the tab.
  if (!StartupProblem().empty()) {
    state.Failed = true;
    return;
  }
  // The default profile starts the engine's context for the process.
  state.Initialized = QWebEngineProfile::defaultProfile() != nullptr;
  state.Failed = !state.Initialized;
}

bool IsBrowserInitialized() { return State().Initialized; }
bool BrowserInitFailed() { return State().Failed; }

std::string HelpHost() {
  try {
    platform::TSettingsStore store = platform::TSettingsStore::ForUser(platform::ProcessEnvironment);
    store.Load();
    // An empty stored value counts as unset; otherwise the help address would be built without a
    // host.
    if (auto host = store.ReadString(kLarchRegistryKey, "Help Host"); host && !host->empty())
      return *host;
  } catch (const platform::ESettingsStore&) {
    // An unreadable settings file keeps the default site.
    AddCaughtDiagnostic("window", "The help host could not be read from the settings");
  }
  return kDefaultHelpHost;
}

bool OpenUrlInDefaultBrowser(const std::string& Url) {
  const TOpenUrl& opener = State().Opener;
  return opener ? opener(Url) : DesktopOpen(Url);
}

TOpenUrl SetDefaultBrowserOpener(TOpenUrl Opener) {
  // The old opener is moved out before the new one is stored. A test can pass the returned value
  // back in to restore it, even when it is empty.
  TOpenUrl previous = std::move(State().Opener);
  State().Opener = std::move(Opener);
  return previous;
}

bool RevealInFileManager(const std::string& Path) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return false;
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  // ShowItems takes a list of file URIs and a startup id; the id is left empty here.
  call << QStringList{QUrl::fromLocalFile(QString::fromStdString(Path)).toString()} << QString();
  // Blocks the calling thread for up to 3000 ms. A timeout or a D-Bus error arrives as an error
  // message, not a reply, and so gives false.
  const QDBusMessage answer = bus.call(call, QDBus::Block, 3000);
  return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace orv::ui::Embedded::Browser
