#pragma once
// TfNewMain: the installer's wizard. Release notes, licence, the program folder, the data
// folders and a few preferences, then the install with one report row per step; uninstall from
// the first page. A frameless dialog that drags on its top strip; it links only the installer's
// own libraries and Qt Widgets.

#include "installer/master_config.h"

#include <QtCore/QTimer>
#include <QtWidgets/QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace orv::ui::setup {

/// The looks the wizard chooses between, by the desktop's window colour.
inline constexpr const char* kSetupDarkStyle = "Fusion Dark";
inline constexpr const char* kSetupLightStyle = "Fusion Light";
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
  std::function<void(const std::string& Program)> StartProgram;
  int PauseMs = 1000;
  /// Dark look chosen at the first activation (the desktop's window colour).
  bool DarkMode = false;

  void MakePage(int PageID);
  void UpdateAppFolderState();
  void SaveConfigData();
  void BeginFinish();
  void EndFinish();
  int ActiveStyleIndex() const;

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
  QLabel* lWarning2 = nullptr;
  struct TRow {
    QLabel* Tick = nullptr;
    QLabel* Cross = nullptr;
    QLabel* Label = nullptr;
  };
  /// Program (32-bit), project, report, temp, settings, program (64-bit).
  std::array<TRow, 6> Rows;
  QLabel* iWarn = nullptr;
  QLabel* iInfo = nullptr;
  QLabel* lMessage = nullptr;
  QLabel* lLibraries = nullptr;
  QCheckBox* cbExecute = nullptr;
  QLabel* lTest = nullptr;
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
  void mousePressEvent(QMouseEvent* Event) override;

private:
  void BuildPages();
  void ReportRow(int Row, int State, const QString& Text);
  void Pause();
  void bActionClick();
  void bPrevClick();
  void bBrowseDataFolderClick();
  void Browse(QLineEdit* Field, QPushButton* Revert);
  void bUninstallClick();
  void bCancelClick();
  void cbProxyClick();
  void lTestClick();
  void RunTimerTimer();

  std::unique_ptr<installer::TMasterConfig> FMC;
  QString FDialogTitle;
};

} // namespace orv::ui::setup
