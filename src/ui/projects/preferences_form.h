#pragma once
// TfPreferences: the preferences dialog. Seven cards (folders, project defaults, display,
// colours, database defaults, e-mail with a test send, proxy) and the card that decides what
// a changed project folder means; Save writes the preferences and says what changed.

#include "app/tab_standins.h"

#include "ui/dialogs/popup_form.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace orv {
class TLarchSMTP;
class TMainThreadQueue;
class TManagePreferences;
} // namespace orv

namespace orv::ui {

class TfColorManager;
class THintController;

/// The style names the dialog offers: the registered looks.
std::vector<std::string> RegisteredThemeNames();
/// Applies a look by name, else by index of the registered names; an unknown stored name
/// falls to the system look (and stays stored until the user picks another).
void ChangeTheme(const std::string& AThemeName, int AThemeIndex);

/// A pop-up of the program's own (borderless, drawn border, dragged by its top bar), shown over
/// the dimmed window; it stays open when the focus leaves it, as a dialog the user works in.
class TfPreferences : public TAutoForm {
  Q_OBJECT
public:
  /// The dialog's results, as the window reads them.
  static constexpr int Accepted = 1;
  static constexpr int Rejected = 0;

  TfPreferences(QWidget* AOwner, TMainThreadQueue* AQueue);
  ~TfPreferences() override;

  /// Ends the dialog with Accepted (Save, "Load Now", "Start Fresh") or Rejected (Cancel,
  /// Escape): the pop-up's wait returns.
  void done(int AResult);
  void accept() { done(Accepted); }
  void reject() { done(Rejected); }
  /// Accepted after a successful end by Save or a folder switch, else Rejected.
  int result() const { return FResult; }
  /// The top bar that carries the title "Preferences" and drags the dialog.
  QWidget* pTop = nullptr;

  /// Fills the cards from the preferences; an owner narrower than 1024 px gives 95 % of it.
  void Load(TManagePreferences& AManagePreferences);
  /// The saving routine of Save; false with the error in the error line.
  bool SaveSettings();
  void bSaveClick();
  void ShowCard(int AIndex);
  /// A key was pressed anywhere in the dialog: the error line and a timed message go.
  void KeyTyped();
  int CurrentCard() const;
  /// Leaving the project folder edit.
  void eDataFolderExit();
  /// Leaving the report, script or temp edit.
  void FolderEditExit(QLineEdit* AEdit);
  void PrepareNewFolderCard(const std::string& ANewFolder);
  void bLoadNowClick();
  void bOverwriteClick();
  void bCancelChangeClick();
  void bCopyToClick();
  /// Starts the test e-mail; its outcome shows under the recipient when it arrives, and a close
  /// asked for meanwhile follows it.
  void bTestEmailClick();
  bool TestEmailRunning() const { return FTestEmailRunning; }
  /// The last timed message under a control ("" when none) and whether it was an error.
  std::string TimedMessage() const { return FTimedMessage; }
  bool TimedMessageIsError() const { return FTimedError; }
  QLabel* ErrorLine() const { return lError; }

  TPrefChangeState SaveState() const { return FSaveState; }
  bool ChangeThemeRequired() const { return FChangeThemeRequired; }
  bool ChangeSortCase() const { return FChangeSortCase; }
  bool ChangeAlternateRow() const { return FChangeAlternateRow; }
  bool ChangeColorRequired() const { return FChangeColorRequired; }
  /// The certificates the test e-mail trusts; the system's when empty.
  std::string CAFile;
  /// The hints whose user data Reset Warnings clears; none when null.
  THintController* Hints = nullptr;

  // Controls, by their designed names.
  std::vector<QToolButton*> SideButtons;
  QStackedWidget* cpCards = nullptr;
  QWidget* pSideBar = nullptr;
  QLabel* lError = nullptr;
  QPushButton* bSave = nullptr;
  QPushButton* bCancel = nullptr;
  QLineEdit *eDataFolder = nullptr, *eReportFolder = nullptr, *eScriptFolder = nullptr, *eTempLocation = nullptr;
  std::vector<QToolButton*> RevertButtons;
  QPushButton* bCopyTo = nullptr;
  QComboBox* cbDefaultProjectType = nullptr;
  QCheckBox *cbSavePass = nullptr, *cbAutoChkMap = nullptr, *cbAutoRefresh = nullptr, *cbFormatFile = nullptr,
            *cbAutoSave = nullptr, *cbPersistFilter = nullptr, *cbPSTextFilter = nullptr, *cbPGSort = nullptr,
            *cbUpdates = nullptr, *cbAllowDelete = nullptr;
  QComboBox *cbTheme = nullptr, *cbTabStyle = nullptr;
  QCheckBox *cbAutoRunTab = nullptr, *cbTab = nullptr, *cbAllowMove = nullptr, *cbKeepSwitch = nullptr,
            *cbTabs = nullptr, *cbAlternateRowColor = nullptr;
  QSpinBox* eTabs = nullptr;
  QPushButton* bResetWarns = nullptr;
  QLineEdit *eConTimeOut = nullptr, *eCmdTimeOut = nullptr;
  QCheckBox *cbServerSide = nullptr, *cbXact = nullptr, *cbSingleXAct = nullptr, *cbNoExec = nullptr,
            *cbMySQLExt = nullptr, *cbMySQLEmbed = nullptr, *cbCleanPostgreSQL = nullptr;
  QLineEdit *eHost = nullptr, *eUser = nullptr, *eEmailPass = nullptr, *eSender = nullptr, *eSendTo = nullptr;
  QSpinBox* sePort = nullptr;
  QComboBox* cbTLS = nullptr;
  QPushButton* bTestEmail = nullptr;
  QLabel* lSending = nullptr;
  QCheckBox* cbProxy = nullptr;
  QLineEdit *eProxyServer = nullptr, *ePort = nullptr, *eUserName = nullptr, *ePassword = nullptr;
  QComboBox* cbAuth = nullptr;
  QLabel* lNewProjectFolder = nullptr;
  QPushButton *bLoadNow = nullptr, *bOverwrite = nullptr, *bCancelChange = nullptr;

protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  /// The dialog's button whose caption letter Alt+the key is, when one shows.
  QAbstractButton* MnemonicButton(const QKeyEvent* AEvent) const;
  int FResult = Rejected;
  QWidget* MakeCard(const char* AName, const char* ATitle, const char* AIntro);
  void ApplyCardBackground();
  void BuildLocations();
  void BuildProject();
  void BuildDisplay();
  void BuildColors();
  void BuildDBOptions();
  void BuildEmail();
  void BuildProxy();
  void BuildNewFolder();
  void ShowTimerMsg(QWidget* AControl, const std::string& AText, bool AError);
  void TestEmailEnded(bool ASuccess, const std::string& AMsg);
  void ClearTimerMsg();
  bool ValidateFolders();
  void SuggestSubFolders();
  void SetProxyEnabled();
  std::string StoredFolder(int AIndex) const;

  TManagePreferences* FManagePreferences = nullptr;
  TMainThreadQueue* FQueue = nullptr;
  TfColorManager* FColorManager = nullptr;
  QLabel* FTimerLabel = nullptr;
  std::string FTimedMessage;
  bool FTimedError = false;
  std::string FCurrentTheme;
  std::string FCurrentDataFolder;
  TPrefChangeState FSaveState = TPrefChangeState::pcsNone;
  bool FChangeThemeRequired = false;
  bool FChangeSortCase = false;
  bool FChangeAlternateRow = false;
  bool FChangeColorRequired = false;
  bool FEmailPasswordShown = false;
  bool FProxyPasswordShown = false;
  /// The test e-mail's sender (its outcome comes through the window's queue).
  std::unique_ptr<TLarchSMTP> FTestSender;
  /// The dialog's end asked for while the test e-mail ran.
  std::optional<int> FDoneWhenSent;
  bool FTestEmailRunning = false;
};

/// The window's preferences dialog over TfPreferences.
class TQtPreferencesDialog : public TPreferencesDialog {
public:
  /// AHints: the window's hint controller, which Reset Warnings resets; none when null.
  TQtPreferencesDialog(QWidget* AOwner, TMainThreadQueue* AQueue, THintController* AHints = nullptr)
      : FOwner(AOwner), FQueue(AQueue), FHints(AHints) {}
  bool Execute(TManagePreferences& APreferences) override;
  TPrefChangeState SaveState() const override { return FState; }
  bool ThemeChangeRequired() const override { return FTheme; }
  bool SortOrRowChanged() const override { return FSortOrRow; }
  bool ColorChangeRequired() const override { return FColour; }

private:
  QWidget* FOwner;
  TMainThreadQueue* FQueue;
  THintController* FHints;
  TPrefChangeState FState = TPrefChangeState::pcsNone;
  bool FTheme = false, FSortOrRow = false, FColour = false;
};

} // namespace orv::ui
