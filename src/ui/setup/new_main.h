#pragma once
// TfNewMain: the installer's wizard. Release notes, licence, the program folder, the data
// folders and a few preferences, then the install with one report row per step; uninstall from
// the first page. A frameless dialog that drags on its top strip; it links only the installer's
// own libraries and Qt Widgets.

#include "installer/master_config.h"
#include "installer/net_check.h"

#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>

#include <array>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace orv::ui::setup {

/// The looks the wizard chooses between, by the desktop's window colour.
inline constexpr const char* kSetupDarkStyle = "Fusion Dark";
inline constexpr const char* kSetupLightStyle = "Fusion Light";
/// The product's web site that the wizard's web button opens (a setting of the build).
inline constexpr const char* kSetupWebSite = "https://www.sqllarch.com/";
/// How long the network check's answer stays on screen.
inline constexpr int kSetupToastMs = 6000;
/// A toast's text as the main program's toasts show it: "<br>" and "</br>" break the line, and
/// the first link (from "<a" to "</a>") is cut out.
QString SetupToastText(QString Text);
/// The main program's list of style names: CurrentStyle stores a position in it.
const std::vector<std::string>& SetupStyleNames();
/// Whether a window colour counts as dark: R + G + B at most 384.
bool IsDarkWindowColor(int Red, int Green, int Blue);
/// Applies the Fusion style with a light or dark palette to the application.
void ApplySetupStyle(bool Dark);

class TfNewMain : public QDialog {
  Q_OBJECT
public:
  explicit TfNewMain(installer::TSetupContext Context, QWidget* Parent = nullptr);
  ~TfNewMain() override;

  installer::TMasterConfig& MC() const { return *FMC; }

  /// Hooks that tests replace: the folder browser, the confirmation and information dialogs,
  /// the start of the program after Quit and the pause between finish steps.
  std::function<QString(const QString& Start, const QString& Title)> ChooseFolder;
  std::function<bool(const QString& Question)> Confirm;
  std::function<void(const QString& Text)> Inform;
  /// A short notice that closes by itself after DurationMs (the network check's answer).
  std::function<void(const QString& Text, int DurationMs)> Toast;
  /// The network check behind "Verify Net Access"; it runs on a thread of its own.
  std::function<installer::TNetCheckResult(const platform::TEnvironment& Env, const TLarchWebSettings* Proxy)>
      NetCheck;
  /// Opens an address in the default browser.
  std::function<void(const QString& Address)> OpenWebSite;
  std::function<void(const std::string& Program)> StartProgram;
  int PauseMs = 1000;
  /// Dark look chosen at the first activation (the desktop's window colour).
  bool DarkMode = false;

  void MakePage(int PageID);
  void UpdateAppFolderState();
  /// Runs the install's steps from the next turn of the event loop, with PauseMs between them;
  /// EndFinish follows the last.
  void SaveConfigData();
  /// The install's steps have not all run yet: a close asked for meanwhile waits for them.
  bool Installing() const;
  /// A "Verify Net Access" check is out; its answer comes as a toast.
  bool NetCheckRunning() const;
  void BeginFinish();
  void EndFinish();
  int ActiveStyleIndex() const;
  /// Reports a finish row: State 1 in progress, 2 succeeded, 3 failed.
  void ReportRow(int Row, int State, const QString& Text);

  QStackedWidget* CardPanel = nullptr;
  QLabel* lFirstName = nullptr;
  QLabel* lHint = nullptr;
  QTextBrowser* reRelNotes = nullptr;
  QTextBrowser* reLic = nullptr;
  QCheckBox* cbLicAgree = nullptr;
  QLabel* lSecondName = nullptr;
  QLabel* lLarchInstInfo = nullptr;
  QLineEdit* eAppFolder = nullptr;
  QPushButton* bBrowseAppFolder = nullptr;
  QLabel* lWarning = nullptr;
  QLabel* lDataFolders = nullptr;
  QLabel* lDataFoldersInfo = nullptr;
  QLineEdit* eDataFolder = nullptr;
  QLineEdit* eReportFolder = nullptr;
  QLineEdit* eScriptFolder = nullptr;
  QLineEdit* eTempLocation = nullptr;
  QPushButton* bBrowseDataFolder = nullptr;
  QPushButton* bBrowseReportFolder = nullptr;
  QPushButton* bBrowseScript = nullptr;
  QPushButton* bBrowseTempFolder = nullptr;
  QPushButton* bRevertRep = nullptr;
  QPushButton* bRevertScript = nullptr;
  QPushButton* bRevertTemp = nullptr;
  QPushButton* bDefault = nullptr;
  QLabel* lThirdName = nullptr;
  QLabel* lCurrentPType = nullptr;
  QComboBox* cbDefaultProjectType = nullptr;
  QCheckBox* cbUpdates = nullptr;
  QCheckBox* cbProxy = nullptr;
  QLineEdit* eProxyServer = nullptr;
  QLineEdit* eUserName = nullptr;
  QLineEdit* ePassword = nullptr;
  QLineEdit* ePort = nullptr;
  QComboBox* cbAuth = nullptr;
  /// The labels of the proxy fields, enabled with them.
  std::vector<QWidget*> ProxyLabels;
  QLabel* lWarning2 = nullptr;
  struct TRow {
    QLabel* Tick = nullptr;
    QLabel* Cross = nullptr;
    QLabel* Label = nullptr;
  };
  /// Program (32-bit), project, report, temp, settings, program (64-bit).
  std::array<TRow, 6> Rows;
  /// The report rows' grid: column 0 holds a row's in-progress or warning marker, 1 its tick,
  /// 2 its cross, 3 its label.
  QGridLayout* RowGrid = nullptr;
  QLabel* iWarn = nullptr;
  QLabel* iInfo = nullptr;
  QLabel* lMessage = nullptr;
  QLabel* lLibraries = nullptr;
  QCheckBox* cbExecute = nullptr;
  QLabel* lTest = nullptr;
  /// The busy animation, shown while the network check, the install or the uninstall runs.
  QProgressBar* gWait = nullptr;
  QPushButton* bWeb = nullptr;
  QPushButton* bUninstall = nullptr;
  QPushButton* bPrev = nullptr;
  QPushButton* bAction = nullptr;
  QPushButton* bCancel = nullptr;
  QTimer RunTimer;

  QString OrgReportFolder;
  QString OrgTempFolder;
  QString OrgScriptFolder;
  bool HasLoaded = false;
  bool InstalledOK = false;
  bool HadIssue = false;

  /// The first activation's work (looks, texts, fields from the preferences).
  void FirstActivation();

protected:
  void showEvent(QShowEvent* Event) override;
  /// Every close of the dialog (its close button, Escape, Cancel): kept for the end of an
  /// install or uninstall that runs, since a half one would be left behind.
  void done(int Result) override;
  void mousePressEvent(QMouseEvent* Event) override;

private:
  void BuildPages();
  /// Moves a marker into column 0 of a report row, or (Row -1) beside the finish message.
  void PlaceMarker(QLabel* Marker, int Row);
  void ShowWait(bool On);
  void RunInstallSteps(size_t From);
  void RunUninstall();
  /// An install or an uninstall runs: pages do not change, and a close waits for its end.
  bool Busy() const;
  void InstallProgramStep();
  void ProjectFolderStep();
  void OtherFoldersStep();
  void SettingsStep();
  void FolderRow(int Row, const QLineEdit* Field, const char* Name);
  void bActionClick();
  void bPrevClick();
  void bBrowseDataFolderClick();
  void Browse(QLineEdit* Field, QPushButton* Revert);
  void bUninstallClick();
  void bCancelClick();
  void cbProxyClick();
  void lTestClick();
  void NetCheckDone(const installer::TNetCheckResult& Result);
  void RunTimerTimer();

  std::unique_ptr<installer::TMasterConfig> FMC;
  QString FDialogTitle;
  QHBoxLayout* FMessageLine = nullptr;
  std::thread FNetRequest;
  bool FInstalling = false;
  bool FUninstalling = false;
  bool FProgramInstalled = false;
  bool FCloseAsked = false;
};

} // namespace orv::ui::setup
