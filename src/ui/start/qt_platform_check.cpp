#include "ui/start/qt_platform_check.h"

#include "platform/display_probe.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QLibraryInfo>
#include <QtCore/QPluginLoader>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace orv::ui {

namespace {

/// The folders Qt looks for platform plugins in, in its order.
std::vector<QString> PlatformPluginFolders(const platform::TEnvironment& Env) {
  std::vector<QString> folders;
  if (const std::optional<std::string> own = Env("QT_QPA_PLATFORM_PLUGIN_PATH"))
    folders.push_back(QString::fromStdString(*own));
  if (const std::optional<std::string> paths = Env("QT_PLUGIN_PATH"))
    for (const QString& path : QString::fromStdString(*paths).split(QLatin1Char(':'), Qt::SkipEmptyParts))
      folders.push_back(path + QStringLiteral("/platforms"));
  folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  // Qt also looks beside the program itself.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error)
    folders.push_back(QString::fromStdString(self.parent_path().string()) + QStringLiteral("/platforms"));
  return folders;
}

/// Whether the plugin file declares itself a platform integration under Key.
bool PluginHasKey(const QString& File, const QString& Key) {
  const QJsonObject meta = QPluginLoader(File).metaData();
  if (!meta.value(QStringLiteral("IID")).toString().contains(QStringLiteral("QPlatformIntegrationFactoryInterface")))
    return false;
  const QJsonArray keys = meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
  for (const QJsonValue& key : keys)
    if (key.toString().compare(Key, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

/// What a guard in force writes around Qt's fatal text, and the platform warnings it holds
/// until the start has either failed (they are its reason) or succeeded (they go out as ever).
struct TGuardState {
  std::mutex Lock;
  std::string Prefix;
  std::string Suffix;
  std::vector<std::string> Held;
  std::vector<std::string> HeldLines;
  QtMessageHandler Previous = nullptr;
};

TGuardState& GuardState() {
  static TGuardState state;
  return state;
}

std::string WithoutTrailingStop(std::string Text) {
  while (!Text.empty() && (Text.back() == '\n' || Text.back() == '.' || Text.back() == ' '))
    Text.pop_back();
  return Text;
}

void GuardedMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  TGuardState& state = GuardState();
  const bool platform_warning = Context.category && std::string(Context.category).rfind("qt.qpa", 0) == 0;
  if (Type != QtFatalMsg && platform_warning) {
    std::lock_guard lock(state.Lock);
    state.Held.push_back(WithoutTrailingStop(Message.toStdString()));
    state.HeldLines.push_back(qFormatLogMessage(Type, Context, Message).toStdString());
    return;
  }
  if (Type == QtFatalMsg) {
    std::string line;
    {
      std::lock_guard lock(state.Lock);
      // Qt's own fatal text says only that no platform started (and to reinstall): the
      // warnings before it say why.
      std::string reason;
      for (const std::string& held : state.Held)
        reason += (reason.empty() ? "" : "; ") + held;
      if (reason.empty()) {
        const std::string text = Message.toStdString();
        reason = WithoutTrailingStop(text.substr(0, text.find('\n')));
      }
      line = state.Prefix + reason + state.Suffix + "\n";
    }
    (void)!::write(2, line.data(), line.size());
    // Qt would abort next; nothing of the application's is in a state worth unwinding.
    std::_Exit(2);
  }
  QtMessageHandler previous = nullptr;
  {
    std::lock_guard lock(state.Lock);
    previous = state.Previous;
  }
  if (previous) {
    previous(Type, Context, Message);
    return;
  }
  const std::string line = qFormatLogMessage(Type, Context, Message).toStdString() + "\n";
  std::fputs(line.c_str(), stderr);
}

} // namespace

bool HasQtPlatformPlugin(const std::string& Name, const platform::TEnvironment& Env) {
  const QString key = QString::fromStdString(Name);
  for (const QString& folder : PlatformPluginFolders(Env)) {
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.so")}, QDir::Files))
      if (PluginHasKey(dir.filePath(file), key))
        return true;
  }
  return false;
}

std::string WindowPlatformProblem(const platform::TEnvironment& Env) {
  return platform::NoDisplayReason(Env, [&Env](const std::string& Name) -> std::string {
    if (!HasQtPlatformPlugin(Name, Env))
      return "the Qt platform \"" + Name + "\"" + (Env("QT_QPA_PLATFORM") ? " (QT_QPA_PLATFORM)" : "") +
             " is not installed";
    return platform::PlatformDisplayProblem(Name, Env);
  });
}

TQtStartGuard::TQtStartGuard(std::string Prefix, std::string Suffix) {
  TGuardState& state = GuardState();
  std::lock_guard lock(state.Lock);
  state.Prefix = std::move(Prefix);
  state.Suffix = std::move(Suffix);
  state.Previous = qInstallMessageHandler(&GuardedMessage);
}

TQtStartGuard::~TQtStartGuard() {
  TGuardState& state = GuardState();
  std::vector<std::string> held;
  {
    std::lock_guard lock(state.Lock);
    qInstallMessageHandler(state.Previous);
    state.Previous = nullptr;
    state.Held.clear();
    held.swap(state.HeldLines);
  }
  // The start went on after them (a later platform of the list started): they are Qt's
  // ordinary warnings again.
  for (const std::string& line : held)
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace orv::ui
