#pragma once
// TfMainWindow: the program's one main window. Its frame (caption, tab panel, base panel, the
// options menu and main menu) exists at once; the controller, the tab manager and the project
// manager's tab are made from a message the window posts to itself, once the event loop runs.
// It carries the key table of the tabs, turns the tab manager's messages into posted events,
// acts on errors that reach the event loop, and runs the close sequence that waits for
// running tasks. Its look (tab pictures, painter, colours, theme) is in master_look.cpp, its
// dialogs (options, help, feedback, about, release notes, preferences) in master_dialogs.cpp.
// (Formerly TfMaster7, the name older notes and reports use.)

#include "app/tab_model.h"
#include "core/monitor_settings.h"
#include "ui/base/app_message_hook.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QMainWindow>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace orv {
class TFeedback;
struct TCmdLineData;
class TControlUnit;
class TManagePreferences;
class TMainThreadQueue;
class TPreferencesDialog;
class TProjectFilesManager;
} // namespace orv

namespace orv::ui {

class TfAbout;
class THintController;
class TfFeedback;
class TfReleaseNotes;
class TLTabBar;
class TJvTabBarWinXPainter;
class TMasterTabBar;
class TMasterFormFactory;
class TMasterUpdates;

/// What the window is given beyond the command line. Without preferences and a queue it is
/// the frame alone: no tabs are made.
struct TMasterServices {
  TManagePreferences* Preferences = nullptr;
  TMainThreadQueue* Queue = nullptr;
  /// The clock of the close and error rules; unset: the steady clock.
  std::function<std::chrono::steady_clock::time_point()> Clock;
  /// Whether Shift is held; unset: the keyboard's state.
  std::function<bool()> ShiftDown;
  /// Ends the process at once with the code (a forced shutdown); unset: _Exit.
  std::function<void(int)> Terminate;
  /// The preferences dialog; unset: the Preferences action does nothing.
  std::function<std::unique_ptr<TPreferencesDialog>()> MakePreferencesDialog;
};

/// The text a control's hint shows: its tool tip, and for an action's button with a
/// shortcut, the shortcut after it in brackets.
std::string HintText(const QWidget* Widget);

/// The window's screens as placement sees them.
class TQtScreens : public TScreenInfo {
public:
  int MonitorCount() const override;
  TRect WorkArea(int Index) const override;
  int PrimaryMonitor() const override;
  int MonitorNearest(const TRect& Area) const override;
  bool SizeOnly() const override;
};

class TfMainWindow : public QMainWindow, public TAppMessageHandler, public TTabShell, public TPlacedWindow {
  Q_OBJECT
public:
  /// CmdLine is the process's command-line record; it must outlive the window.
  explicit TfMainWindow(TCmdLineData* CmdLine, QWidget* Parent = nullptr);
  TfMainWindow(TCmdLineData* CmdLine, TMasterServices Services, QWidget* Parent = nullptr);
  ~TfMainWindow() override;

  static constexpr const char* kLoadingCaption = "Loading project manager ...";
  static constexpr const char* kWaitingText =
      "Waiting for tasks to complete\r\nHold Shift and click Close to end";
  static constexpr const char* kShuttingDownText = "Shutting down...";
  static constexpr const char* kOutOfResourcesText =
      "Out of system resources. Automatically closing active tabs";
  static constexpr int kToastMs = 6000;
  /// Hints longer than this stay up kLongHintMs.
  static constexpr int kLongHintChars = 200;
  static constexpr int kLongHintMs = 15000;
  static constexpr int kErrorQuietSeconds = 15;
  static constexpr size_t kMaxErrors = 100;

  TCmdLineData* CmdLineData() const { return FCmdLineData; }
  TLTabBar* TabBar() const { return FTabBar; }
  QWidget* BasePanel() const { return FBasePanel; }
  /// The text the base panel shows until the tabs exist; empty after.
  std::string BasePanelCaption() const;
  TTabManager* Tabs() const { return FTabs.get(); }
  TMasterTabBar* TabBarView() const { return FBarView.get(); }
  TProjectFilesManager* ProjectFiles() const { return FFiles.get(); }
  QMenu* OptionsMenu() const { return FOptionsMenu; }
  QAction* Action(const std::string& Name) const;
  /// The version check and "Update Now".
  TMasterUpdates* Updates() const { return FUpdates; }

  /// Shows the window (restored when minimised) in front of the others.
  void BringToFront();
  /// Moves the window to monitor Monitor, counted from 1; 0 or one that does not exist is the
  /// primary monitor's default place.
  void ChangeMonitor(int Monitor);
  /// Kept for the callers that count from 0.
  void MoveToMonitor(int Monitor) { ChangeMonitor(Monitor + 1); }

  /// Makes the controller, the tab manager and the project manager's tab (once).
  void ProceedToProjectManager();
  /// The handler of every error that reaches the event loop.
  void HandleAppException(const std::string& Message);
  /// The messages collected by HandleAppException, with the time of day each came.
  const std::vector<std::pair<std::string, std::string>>& ErrorList() const { return FErrorList; }
  /// The feedback pop-up over a capture of the window (made on first use).
  void ShowFeedback();
  /// The outcome of a send while no form has taken it.
  void FeedbackDone(bool Success, const std::string& Msg);
  void ShowAbout();
  void ShowReleaseNotes();
  TfFeedback* FeedbackForm() const;
  TFeedback* Feedback() const { return FFeedback.get(); }
  TfAbout* AboutForm() const;
  /// The hint controller of an interactive start; nil with a command line.
  THintController* HintController() const { return FHintController.get(); }
  TfReleaseNotes* ReleaseNotesForm() const;
  /// The preferences dialog and what follows from its outcome.
  void ExecutePreferences();
  /// Reloads the settings of the project folder the preferences now name.
  void ReloadProjectFolderSettings();
  /// The process's exit code as the window sets it (1 after the error limit), else 0.
  int ExitCode() const { return FExitCode; }
  bool CloseStarted() const { return FCloseStarted; }
  /// The dimmer over the window while it shuts down; nil before.
  QWidget* ShutdownDimmer() const { return FDimForm; }
  /// How often the theme was applied to the window.
  int ThemeApplied() const { return FThemeApplied; }
  /// The window stands on another screen, of pixel density Ratio.
  void ScreenChanged(qreal Ratio);

  /// Handles a key of the key table; true when it was one.
  bool HandleKey(int Key, Qt::KeyboardModifiers Modifiers);
  bool AppMessage(QObject* Target, QEvent* Event) override;
  /// A hint (tool tip) asked for over a control of the window, shown here with its shortcut
  /// for the hide pause, a long one for longer; true when it was.
  bool ShowLongHint(QObject* Target, QEvent* Event);
  /// How long the last hint the window showed stays up.
  int LastHintMs() const { return FLastHintMs; }

  // The tab manager's window.
  void PostMessage(const TPostedMessage& Message) override;
  bool IsCtrlDown() const override { return FCtrlHeld; }
  void Toast(const std::string& Text, int DurationMs) override;
  bool IsDimActive() const override;
  bool IsAppCloseRequested() const override { return FCloseStarted; }
  void CloseMainWindow() override;
  void ShowTabForm(TTabForm* Form) override;
  bool BrowserInitialized() const override;
  bool InitializeBrowser() override;
  void MergeMenus(TTabForm* Form, const std::vector<std::string>& Menus) override;
  void UnmergeMenus(const std::vector<std::string>& Menus) override;
  /// The menus merged in now, in their order on the menu bar.
  std::vector<QMenu*> MergedMenus() const;
  /// A form changed its menus: the selected tab's form merges again.
  void MainMenuChange();

  // The window as placement sees it.
  TRect Bounds() const override;
  bool IsMaximised() const override { return isMaximized(); }
  void SetBounds(const TRect& Bounds) override;
  void Resize(int32_t Width, int32_t Height) override { resize(Width, Height); }
  void SetMaximised(bool Value) override;
  const TQtScreens& Screens() const { return FScreens; }

protected:
  bool event(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  void BuildFrame();
  void BuildActions();
  void RemoveMergedMenus();
  void HandlePosted(const TPostedMessage& Message);
  bool IsLiveForm(const TTabForm* Form) const;
  void OptionsExecute();
  void HelpExecute();
  void FeedbackExecute();
  /// The close sequence: the first request waits for the tabs; a later one may force it.
  void CloseRequest();
  void PlaceFromHistory();
  /// The theme the preferences name, applied to the window.
  void ApplyTheme();
  /// Saves the list files (none while an entry is new), the user's deletes ended first.
  void SaveListFiles();
  std::string PreferredStyleName() const;
  void ApplyTabBarColors();
  static void SetMainTabPainter(TJvTabBarWinXPainter& Painter);
  /// The tab bar's pictures of the tab kinds.
  void FillTabImages();
  std::chrono::steady_clock::time_point Now() const;
  bool ShiftHeld() const;

  TCmdLineData* FCmdLineData;
  TMasterServices FServices;
  TQtScreens FScreens;
  QWidget* FTabPanel = nullptr;
  TLTabBar* FTabBar = nullptr;
  QImage FDesignCloseImage;
  QWidget* FBasePanel = nullptr;
  QLabel* FBaseCaption = nullptr;
  QWidget* FMenuPanel = nullptr;
  QToolButton* FOptionsButton = nullptr;
  QMenu* FOptionsMenu = nullptr;
  QMenu* FHelpMenu = nullptr;
  std::map<std::string, QAction*> FActions;
  /// A merged menu; Owned ones were made here for a form that only named them.
  struct TMergedMenu {
    QPointer<QMenu> Menu;
    bool Owned = false;
  };
  std::vector<TMergedMenu> FMergedMenus;
  /// The window's menus before "Help", and those a merged menu of their title hides.
  std::vector<QMenu*> FOwnMenus;
  std::vector<QPointer<QMenu>> FHiddenOwnMenus;
  TMasterUpdates* FUpdates = nullptr;

  std::unique_ptr<TControlUnit> FControl;
  std::unique_ptr<TProjectFilesManager> FFiles;
  std::unique_ptr<TMasterTabBar> FBarView;
  std::unique_ptr<TTabManager> FTabs;
  std::unique_ptr<TMasterFormFactory> FFactory;
  std::unique_ptr<TFeedback> FFeedback;
  std::unique_ptr<THintController> FHintController;
  std::unique_ptr<TTabHintHook> FHintHook;
  QPointer<TfFeedback> FFeedbackForm;
  QPointer<TfAbout> FAbout;
  /// The dimmer over the window while it shuts down.
  QPointer<QWidget> FDimForm;
  QPointer<TfReleaseNotes> FReleaseNotes;

  std::vector<std::pair<std::string, std::string>> FErrorList;
  std::optional<std::chrono::steady_clock::time_point> FLastErrorTime;
  std::optional<std::chrono::steady_clock::time_point> FLastCloseRequested;
  bool FCloseStarted = false;
  bool FCloseRunning = false;
  bool FCloseDone = false;
  bool FInProceed = false;
  bool FIsCtrlActive = false;
  bool FCtrlHeld = false;
  bool FScreenHooked = false;
  bool FSetCancelDialog = false;
  int FExitCode = 0;
  int FThemeApplied = 0;
  int FLastHintMs = 0;
  qreal FLastPixelRatio = 0;
};

} // namespace orv::ui
