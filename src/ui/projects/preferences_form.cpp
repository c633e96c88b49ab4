#include "ui/projects/preferences_form.h"

#include "ui/projects/pm_icons.h"

#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/hints_controller.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/dialogs/color_manager_form.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/base/relative_font.h"

#include "app/web/email.h"
#include "app/web/smtp_sender.h"

#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/web_settings.h"

#include <QtCore/QPointer>
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtGui/QKeyEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace orv::ui {

namespace {

constexpr int kTimedMs = 6000;
constexpr const char* kSystemThemeName = "System";

std::string WithDelimiter(std::string AFolder) {
  AFolder = TrimmedText(AFolder);
  if (!AFolder.empty() && AFolder.back() != '/')
    AFolder += '/';
  return AFolder;
}

std::optional<int> ParseInt(const QString& AText) {
  bool ok = false;
  const int value = AText.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

bool IsValidPathText(const std::string& AText) {
  if (AText.empty())
    return false;
  for (unsigned char c : AText)
    if (c < 0x20 || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      return false;
  return true;
}

QCheckBox* Check(QWidget* AParent, QVBoxLayout* AColumn, const char* AName, const char* ACaption, const char* AHint) {
  auto* box = new QCheckBox(QString::fromUtf8(ACaption), AParent);
  box->setObjectName(AName);
  if (AHint)
    box->setToolTip(QString::fromUtf8(AHint));
  AColumn->addWidget(box);
  return box;
}

} // namespace

std::vector<std::string> RegisteredThemeNames() { return {kSystemThemeName, kFusionLightStyleName, kFusionDarkStyleName}; }

void ChangeTheme(const std::string& AThemeName, int AThemeIndex) {
  TThemeMgr* themes = TThemeMgr::Instance();
  if (!themes)
    return;
  const std::vector<std::string> names = RegisteredThemeNames();
  auto apply = [themes](const std::string& AName) {
    return themes->SwitchStyle(LowerCaseAscii(AName) == LowerCaseAscii(kSystemThemeName) ? kSystemStyleName : AName);
  };
  bool done = false;
  if (!TrimmedText(AThemeName).empty()) {
    for (const std::string& name : names)
      if (LowerCaseAscii(name) == LowerCaseAscii(TrimmedText(AThemeName)))
        done = apply(name);
    // A stored name that is not registered falls to the system look.
    if (!done)
      done = apply(kSystemThemeName);
  } else if (AThemeIndex >= 0 && AThemeIndex < int(names.size())) {
    done = apply(names[size_t(AThemeIndex)]);
  }
  if (!done)
    apply(kSystemThemeName);
  themes->RegisterSVGCollection(&MasterIcons(), 384);
  themes->SetSVGDefaultColor();
}

// ---- Building ----

TfPreferences::TfPreferences(QWidget* AOwner, TMainThreadQueue* AQueue) : TAutoForm(AOwner), FQueue(AQueue) {
  setObjectName("fPreferences");
  setWindowTitle("Preferences");
  resize(933, 629);
  RegisterProjectIcons();
  SetIgnoreCMExit(true);
  SetShowBorder(true);
  SetBorderWidth(1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 0, 1, 1);
  pTop = new QWidget(this);
  pTop->setObjectName("pTop");
  auto* top = new QHBoxLayout(pTop);
  top->setContentsMargins(10, 4, 10, 4);
  auto* title = new QLabel("Preferences", pTop);
  title->setObjectName("lTitle");
  QFont title_font = title->font();
  title_font.setBold(true);
  title->setFont(RelativeFont(title_font, 2));
  top->addWidget(title);
  top->addStretch(1);
  outer->addWidget(pTop);
  SetTopBar(pTop);
  auto* middle = new QHBoxLayout;
  outer->addLayout(middle, 1);
  pSideBar = new QWidget(this);
  pSideBar->setObjectName("pSideBar");
  auto* side = new QVBoxLayout(pSideBar);
  middle->addWidget(pSideBar);
  cpCards = new QStackedWidget(this);
  cpCards->setObjectName("cpCards");
  middle->addWidget(cpCards, 1);
  auto* group = new QButtonGroup(this);
  static const std::tuple<const char*, const char*, const char*> kButtons[] = {
      {"bLocations", "&Locations", "location-check"}, {"bProject", "&Project Settings", "sliders"},
      {"bDisplay", "&Display", "display-code"},       {"bColor", "&Colors", "palette"},
      {"bDBOptions", "D&B Server Options", "database"}, {"bEmail", "&Email", "envelopes"},
      {"bProxy", "Pro&xy", "globe"},
  };
  int index = 0;
  for (const auto& [name, caption, icon] : kButtons) {
    auto* button = new QToolButton(pSideBar);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(caption));
    button->setIcon(MasterIcons().Icon(icon, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(170, 40);
    group->addButton(button, index);
    side->addWidget(button);
    SideButtons.push_back(button);
    connect(button, &QToolButton::clicked, this, [this, index] { ShowCard(index); });
    ++index;
  }
  side->addStretch();
  SideButtons[0]->setChecked(true);
  BuildLocations();
  BuildProject();
  BuildDisplay();
  BuildColors();
  BuildDBOptions();
  BuildEmail();
  BuildProxy();
  BuildNewFolder();
  auto* bottom = new QHBoxLayout;
  lError = new QLabel(this);
  lError->setObjectName("lError");
  lError->setStyleSheet("color: rgb(255, 0, 0);");
  lError->hide();
  bottom->addWidget(lError, 1);
  bCancel = new QPushButton("Ca&ncel", this);
  bCancel->setObjectName("bCancel");
  bSave = new QPushButton("&Save", this);
  bSave->setObjectName("bSave");
  bottom->addWidget(bCancel);
  bottom->addWidget(bSave);
  outer->addLayout(bottom);
  connect(bSave, &QPushButton::clicked, this, [this] { bSaveClick(); });
  connect(bCancel, &QPushButton::clicked, this, [this] {
    ClearTimerMsg();
    reject();
  });
  connect(cpCards, &QStackedWidget::currentChanged, this, [this](int AIndex) { bSave->setEnabled(AIndex != 7); });
  ApplyCardBackground();
  ShowCard(0);
}

void TfPreferences::ApplyCardBackground() {
  // The side bar and the six setting cards share one background: a light grey under a light
  // look, the look's own button or window colour under a dark one. The colour manager's card
  // and the changed-folder card keep theirs.
  QColor colour(230, 230, 230);
  if (!IsInLightRange(384))
    colour = palette().color(IsSystemStyleActive() ? QPalette::Button : QPalette::Window);
  std::vector<QWidget*> areas{pSideBar};
  for (const char* name : {"cLocation", "cProject", "cDisplay", "cDBOptions", "cEmail", "cProxy"})
    if (QWidget* card = cpCards->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
      areas.push_back(card);
  for (QWidget* area : areas) {
    QPalette shade = area->palette();
    shade.setColor(QPalette::Window, colour);
    area->setPalette(shade);
    area->setAutoFillBackground(true);
  }
}

TfPreferences::~TfPreferences() { ClearTimerMsg(); }

QWidget* TfPreferences::MakeCard(const char* AName, const char* ATitle, const char* AIntro) {
  auto* card = new QWidget(cpCards);
  card->setObjectName(AName);
  auto* column = new QVBoxLayout(card);
  auto* title = new QLabel(QString::fromUtf8(ATitle), card);
  QFont font = title->font();
  font.setBold(true);
  font = RelativeFont(font, 3);
  title->setFont(font);
  column->addWidget(title);
  if (AIntro) {
    auto* intro = new QLabel(QString::fromUtf8(AIntro), card);
    intro->setWordWrap(true);
    column->addWidget(intro);
  }
  cpCards->addWidget(card);
  return card;
}

void TfPreferences::BuildLocations() {
  QWidget* card = MakeCard("cLocation", "SQL Larch Folders",
                           "SQL Larch requires a read/writable folders to store its project list, project data, temp "
                           "files and other output. The Project Folder can be local or a shared folder such as OneDrive "
                           "however we recommend the other folders are not on a shared drive.");
  auto* grid = new QGridLayout;
  static_cast<QVBoxLayout*>(card->layout())->addLayout(grid);
  struct TRow {
    const char* Name;
    const char* Label;
    const char* Note;
    QLineEdit** Edit;
  } rows[] = {
      {"eDataFolder", "SQL Larch Project Folder", "Location for project list and project files", &eDataFolder},
      {"eReportFolder", "SQL Larch Report Folder", "This is the default location for saving reports", &eReportFolder},
      {"eScriptFolder", "SQL Larch Script Folder", "This is the default location for saving scripts", &eScriptFolder},
      {"eTempLocation", "SQL Larch Temp Data Folder",
       "The data compare process may download a large amount of data from your database server. Use the temp data "
       "location to store this compare data. A remote location may slow down the data compare process.",
       &eTempLocation},
  };
  int r = 0;
  for (const TRow& row : rows) {
    auto* label = new QLabel(QString::fromUtf8(row.Label), card);
    grid->addWidget(label, r, 0, 1, 3);
    *row.Edit = new QLineEdit(card);
    (*row.Edit)->setObjectName(row.Name);
    grid->addWidget(*row.Edit, r + 1, 0);
    auto* browse = new QPushButton("Browse", card);
    grid->addWidget(browse, r + 1, 1);
    QLineEdit* edit = *row.Edit;
    const QString caption = "Select Folder for " + label->text();
    connect(browse, &QPushButton::clicked, this, [this, edit, caption] {
      QString start = edit->text().trimmed();
      if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      const QString chosen = QFileDialog::getExistingDirectory(this, caption, start);
      if (chosen.isEmpty())
        return;
      edit->setText(QString::fromStdString(WithDelimiter(chosen.toStdString())));
      if (edit == eDataFolder) {
        FCurrentDataFolder.clear();
        eDataFolderExit();
      }
    });
    if (r > 0) {
      auto* revert = new QToolButton(card);
      revert->setIcon(MasterIcons().Icon("rotate-left", 16));
      revert->setFixedSize(26, 24);
      revert->setToolTip("Changing the Project Folder generates a \r\nsuggested folder. \r\n\r\nClick Revert to return "
                         "to the \r\noriginal folder.");
      revert->hide();
      grid->addWidget(revert, r + 1, 2);
      const int folder = int(RevertButtons.size()) + 1;
      RevertButtons.push_back(revert);
      connect(revert, &QToolButton::clicked, this, [this, edit, revert, folder] {
        edit->setText(QString::fromStdString(StoredFolder(folder)));
        revert->hide();
      });
      edit->installEventFilter(this);
      connect(edit, &QLineEdit::editingFinished, this, [this, edit] { FolderEditExit(edit); });
    }
    auto* note = new QLabel(QString::fromUtf8(row.Note), card);
    note->setWordWrap(true);
    grid->addWidget(note, r + 2, 0, 1, 3);
    r += 3;
  }
  connect(eDataFolder, &QLineEdit::editingFinished, this, [this] { eDataFolderExit(); });
  bCopyTo = new QPushButton("Copy to other folders", card);
  bCopyTo->setObjectName("bCopyTo");
  bCopyTo->setToolTip("Use the project folder to generate the subfolders");
  connect(bCopyTo, &QPushButton::clicked, this, [this] { bCopyToClick(); });
  grid->addWidget(bCopyTo, r, 0);
  static_cast<QVBoxLayout*>(card->layout())->addStretch();
}

void TfPreferences::BuildProject() {
  QWidget* card = MakeCard("cProject", "Global Project Settings", nullptr);
  auto* column = static_cast<QVBoxLayout*>(card->layout());
  column->addWidget(new QLabel("Default Project Type:", card));
  cbDefaultProjectType = new QComboBox(card);
  cbDefaultProjectType->setObjectName("cbDefaultProjectType");
  cbDefaultProjectType->addItems({"Select Default Project Type", "Schema Compare", "Data Compare", "Schema View"});
  column->addWidget(cbDefaultProjectType);
  cbSavePass = Check(card, column, "cbSavePass", "Default to true for Saving Password in projects",
                     "Automatically check the save password option in new projects.\r\n\r\nSaved passwords are encrypted "
                     "within the project files however the encryption \r\nshould not be considered strong encryption.");
  cbAutoChkMap = Check(card, column, "cbAutoChkMap", "Check Mapped Tables in Data Compare Projects",
                       "Automatically check all mapped tables in data compare projects that can be compared");
  cbAutoRefresh = Check(card, column, "cbAutoRefresh", "Set Refresh option as Active in Script Tab",
                        "When checked all script tabs will by default switch on Automatic refresh.\r\n\r\nAutomatic "
                        "refresh will re-run the schema compare when the corresponding script tab is closed");
  cbFormatFile = Check(card, column, "cbFormatFile", "Format Saved XML Project Files",
                       "When active SQL Larch will save a project file using a more human readable style.\r\nThe "
                       "project files will be larger and take longer to load.");
  cbAutoSave = Check(card, column, "cbAutoSave", "Auto Save projects when closing tab",
                     "Automatically save any unsaved projects changes when a tab is closed.\r\n\r\nThis does not apply "
                     "to an application close, only an explicit project close.");
  cbPersistFilter = Check(card, column, "cbPersistFilter", "When created always persist display filters between sessions",
                          "Filters can be stored (persisted) within the project and \r\nare restored anytime the project "
                          "runs. By default they\r\nare not persisted.");
  cbPSTextFilter = Check(card, column, "cbPSTextFilter", "Clear any text only filter in compare display between sessions",
                         "In schema compare the results can be filtered by entering text\r\n into the text filter box. "
                         "This filter will be saved if persist filters is active.\r\nCheck this option to prevent "
                         "persisting the text filter.");
  cbPGSort = Check(card, column, "cbPGSort", "Case insensitive Project Groups Sort ",
                   "In the project manager the groups are normally sorted case sensitively. Check for case insensitive sort");
  cbUpdates = Check(card, column, "cbUpdates", "Regularly check and notify me of software updates",
                    "SQL Larch will connect to our web server and check for software updates");
  cbAllowDelete = Check(card, column, "cbAllowDelete", "On Delete also delete Project file",
                        "When deleting a project from project manager also delete the underlying project file from the "
                        "file system.");
  column->addStretch();
}

void TfPreferences::BuildDisplay() {
  QWidget* card = MakeCard("cDisplay", "Display Settings", nullptr);
  auto* column = static_cast<QVBoxLayout*>(card->layout());
  column->addWidget(new QLabel("Set Theme:", card));
  cbTheme = new QComboBox(card);
  cbTheme->setObjectName("cbTheme");
  cbTheme->setToolTip("Choose a theme for the entire application.");
  connect(cbTheme, &QComboBox::activated, this, [this] {
    ShowTimerMsg(cbTheme, "The Application Theme will be updated once Preferences are saved.", false);
  });
  column->addWidget(cbTheme);
  column->addWidget(new QLabel("Tab Name Style:", card));
  cbTabStyle = new QComboBox(card);
  cbTabStyle->setObjectName("cbTabStyle");
  cbTabStyle->addItems({"Database Name", "Project Name"});
  cbTabStyle->setToolTip("For each project the Tab caption can be shown as one of these options.");
  column->addWidget(cbTabStyle);
  cbAutoRunTab = Check(card, column, "cbAutoRunTab", "Auto Select Run Tab",
                       "Upon running a project the run tab is immediately selected.");
  cbTab = Check(card, column, "cbTab", "Tab Last Focused",
                "Use Ctrl+Tab or Ctrl+Shift+Tab to cycle through all tabs.\r\nOrder by last focused when checked "
                "otherwise by left to right order");
  cbAllowMove = Check(card, column, "cbAllowMove", "Allow Tab Move",
                      "Allow the main tabs to move by dragging to a new position.\r\n\r\nThe project manager tab always "
                      "remains at tab position zero (Alt+0) and cannot be moved.");
  cbKeepSwitch = Check(card, column, "cbKeepSwitch", "Keep switch in session",
                       "If a project is switched within schema compare so \r\nit scripts target to source then this "
                       "option keeps that state even after the project is closed.\r\nHowever the state is lost when SQL "
                       "Larch is shutdown.");
  cbTabs = Check(card, column, "cbTabs", "Leave Tab character in SQL Scripts",
                 "All SQL Script editors convert tabs into spaces. Check to leave tabs unchanged");
  column->addWidget(new QLabel("Tab Stops:", card));
  eTabs = new QSpinBox(card);
  eTabs->setObjectName("eTabs");
  eTabs->setRange(-1000000, 1000000);
  eTabs->setToolTip("Number indent spaces represented by each tab");
  column->addWidget(eTabs);
  cbAlternateRowColor = Check(card, column, "cbAlternateRowColor", "Show Odd/Even color in PM",
                              "When active the project manager list show normal background\r\nand then Odd background "
                              "color for clarity");
  bResetWarns = new QPushButton("Reset Warnings", card);
  bResetWarns->setObjectName("bResetWarns");
  bResetWarns->setToolTip("Reset all warnings and hints to show");
  connect(bResetWarns, &QPushButton::clicked, this, [this] {
    if (Hints) {
      Hints->SetPaused(true);
      Hints->HintMgr().ResetUserData();
    }
    ShowTimerMsg(bResetWarns, "Your hints have been reset", true);
  });
  column->addWidget(bResetWarns);
  column->addStretch();
}

void TfPreferences::BuildColors() {
  QWidget* card = MakeCard("cColor", "Colors", nullptr);
  FColorManager = new TfColorManager(card);
  card->layout()->addWidget(FColorManager);
}

void TfPreferences::BuildDBOptions() {
  QWidget* card = MakeCard("cDBOptions", "Default Connection Settings", nullptr);
  auto* column = static_cast<QVBoxLayout*>(card->layout());
  column->addWidget(new QLabel("Connection Timeout:", card));
  eConTimeOut = new QLineEdit(card);
  eConTimeOut->setObjectName("eConTimeOut");
  eConTimeOut->setToolTip("Timeout period when connecting to database server");
  column->addWidget(eConTimeOut);
  column->addWidget(new QLabel("Command Timeout:", card));
  eCmdTimeOut = new QLineEdit(card);
  eCmdTimeOut->setObjectName("eCmdTimeOut");
  eCmdTimeOut->setToolTip("Timeout period for each database query command");
  column->addWidget(eCmdTimeOut);
  column->addSpacing(10);
  cbServerSide = Check(card, column, "cbServerSide", "Use Server Side Cursor",
                       "If you are receiving timeout errors try using a Server Side cursor");
  cbXact = Check(card, column, "cbXact", "Use Set XAct_Abort On", "Set XAct_Abort On within scripts that use transactions.");
  cbSingleXAct = Check(card, column, "cbSingleXAct", "Single Transaction XAact_Abort off",
                       "XAct_Abort is set off during single transaction scripting. Overrides Use Set XAct_Abort for "
                       "single transactions");
  cbNoExec = Check(card, column, "cbNoExec", "Single Transaction NoExec",
                   "During Single transaction script use Set NoExec ON to prevent script execution after the first error");
  cbMySQLExt = Check(card, column, "cbMySQLExt", "Use External DLL for MySQL",
                     "If libmysql.dll is available then check this option to use the DLL instead of a direct "
                     "connection.\r\n\r\nIn some cases the connection to MySQL may have better performance when using "
                     "the external DLL. Unfortunately due to licensing we cannot ship the DLL with SQL Larch.");
  cbMySQLEmbed = Check(card, column, "cbMySQLEmbed", "Connect to Embedded MySQL", "Use Embedded MySQL connection style.");
  // Shown as stored; this program always connects to MySQL directly.
  cbMySQLExt->setEnabled(false);
  cbMySQLEmbed->setEnabled(false);
  cbCleanPostgreSQL = Check(card, column, "cbCleanPostgreSQL", "Enable clean PostgreSQL loader and scripting (preview)",
                            "Use the clean PostgreSQL catalog loader for PostgreSQL projects.");
  column->addStretch();
}

void TfPreferences::BuildEmail() {
  QWidget* card = MakeCard("cEmail", "Email Configuration",
                           "SQL Larch has an option to send email on completion of specific project tasks. The email "
                           "send function uses SMTP and can connect to some TLS environments. Email sending does not "
                           "support proxies.");
  auto* grid = new QGridLayout;
  static_cast<QVBoxLayout*>(card->layout())->addLayout(grid);
  auto edit = [&](const char* AName, const char* ALabel, int ARow) {
    grid->addWidget(new QLabel(QString::fromUtf8(ALabel), card), ARow, 0);
    auto* e = new QLineEdit(card);
    e->setObjectName(AName);
    grid->addWidget(e, ARow, 1);
    return e;
  };
  eHost = edit("eHost", "Email Host:", 0);
  eUser = edit("eUser", "User Name:", 1);
  eEmailPass = edit("eEmailPass", "Password:", 2);
  eEmailPass->setEchoMode(QLineEdit::Password);
  grid->addWidget(new QLabel("Port:", card), 3, 0);
  sePort = new QSpinBox(card);
  sePort->setObjectName("sePort");
  sePort->setRange(0, 65535);
  grid->addWidget(sePort, 3, 1);
  grid->addWidget(new QLabel("TLS:", card), 4, 0);
  cbTLS = new QComboBox(card);
  cbTLS->setObjectName("cbTLS");
  cbTLS->addItems({"Use None", "Use Implicit TLS", "Use Requires TLS", "Use Explicit TLS"});
  grid->addWidget(cbTLS, 4, 1);
  eSender = edit("eSender", "Sender Email:", 5);
  eSender->setPlaceholderText("From email address");
  eSendTo = new QLineEdit(card);
  eSendTo->setObjectName("eSendTo");
  eSendTo->setAccessibleName("Send test to Address");
  eSendTo->setPlaceholderText("Send test to Address");
  grid->addWidget(eSendTo, 6, 1);
  bTestEmail = new QPushButton("Send Test Email", card);
  bTestEmail->setObjectName("bTestEmail");
  bTestEmail->setToolTip("Send a Test email to this address");
  grid->addWidget(bTestEmail, 6, 2);
  lSending = new QLabel("Attempting to send Test Email", card);
  lSending->hide();
  grid->addWidget(lSending, 7, 1);
  connect(bTestEmail, &QPushButton::clicked, this, [this] { bTestEmailClick(); });
  connect(eEmailPass, &QLineEdit::textEdited, this, [this] { FEmailPasswordShown = true; });
  static_cast<QVBoxLayout*>(card->layout())->addStretch();
}

void TfPreferences::BuildProxy() {
  QWidget* card = MakeCard("cProxy", "Proxy Configuration", nullptr);
  auto* column = static_cast<QVBoxLayout*>(card->layout());
  cbProxy = Check(card, column, "cbProxy", "Use Proxy for Internet Connection", nullptr);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  auto edit = [&](const char* AName, const char* ALabel, int ARow) {
    grid->addWidget(new QLabel(QString::fromUtf8(ALabel), card), ARow, 0);
    auto* e = new QLineEdit(card);
    e->setObjectName(AName);
    grid->addWidget(e, ARow, 1);
    return e;
  };
  eProxyServer = edit("eProxyServer", "Proxy Server:", 0);
  ePort = edit("ePort", "Port:", 1);
  eUserName = edit("eUserName", "User Name:", 2);
  ePassword = edit("ePassword", "Password:", 3);
  ePassword->setEchoMode(QLineEdit::Password);
  grid->addWidget(new QLabel("Authentication:", card), 4, 0);
  cbAuth = new QComboBox(card);
  cbAuth->setObjectName("cbAuth");
  cbAuth->addItems({"None", "Basic", "Digest", "NTLM"});
  grid->addWidget(cbAuth, 4, 1);
  connect(cbProxy, &QCheckBox::clicked, this, [this] { SetProxyEnabled(); });
  connect(ePassword, &QLineEdit::textEdited, this, [this] { FProxyPasswordShown = true; });
  column->addStretch();
}

void TfPreferences::BuildNewFolder() {
  QWidget* card = MakeCard("cNewProjectFolder", "Changed Project Folder", nullptr);
  auto* column = static_cast<QVBoxLayout*>(card->layout());
  lNewProjectFolder = new QLabel(card);
  lNewProjectFolder->setObjectName("lNewProjectFolder");
  lNewProjectFolder->setWordWrap(true);
  column->addWidget(lNewProjectFolder);
  auto* row = new QHBoxLayout;
  bLoadNow = new QPushButton(card);
  bLoadNow->setObjectName("bLoadNow");
  bOverwrite = new QPushButton(card);
  bOverwrite->setObjectName("bOverwrite");
  bCancelChange = new QPushButton("Cancel Change", card);
  bCancelChange->setObjectName("bCancelChange");
  bCancelChange->setToolTip("Revert back to existing project folder");
  row->addWidget(bLoadNow);
  row->addWidget(bOverwrite);
  row->addWidget(bCancelChange);
  column->addLayout(row);
  column->addStretch();
  connect(bLoadNow, &QPushButton::clicked, this, [this] { bLoadNowClick(); });
  connect(bOverwrite, &QPushButton::clicked, this, [this] { bOverwriteClick(); });
  connect(bCancelChange, &QPushButton::clicked, this, [this] { bCancelChangeClick(); });
}

void TfPreferences::SetProxyEnabled() {
  for (QWidget* w : cpCards->widget(6)->findChildren<QWidget*>())
    if (w != cbProxy)
      w->setEnabled(cbProxy->isChecked());
}

// ---- Filling ----

std::string TfPreferences::StoredFolder(int AIndex) const {
  const TLarchFolders* folders = FManagePreferences->Preferences()->LarchFolders();
  switch (AIndex) {
  case 0: return folders->ProjectFolder;
  case 1: return folders->ReportFolder;
  case 2: return folders->ScriptFolder;
  default: return folders->TmpDataFolder;
  }
}

void TfPreferences::Load(TManagePreferences& AManagePreferences) {
  FManagePreferences = &AManagePreferences;
  const TPreferences& p = *AManagePreferences.Preferences();
  const TGeneralSettings& g = *p.GeneralSettings();
  const TEditorSettings& ed = *p.EditorSettings();
  const TDBSettings& db = *p.DBSettings();
  cbTheme->clear();
  for (const std::string& name : RegisteredThemeNames())
    cbTheme->addItem(QString::fromStdString(name));
  const std::string active = IsSystemStyleActive() ? std::string(kSystemThemeName) : ActiveStyleName();
  const int found = cbTheme->findText(QString::fromStdString(active), Qt::MatchFixedString);
  cbTheme->setCurrentIndex(found >= 0 ? found : 0);
  FCurrentTheme = cbTheme->currentText().toStdString();
  eDataFolder->setText(QString::fromStdString(p.LarchFolders()->ProjectFolder));
  eReportFolder->setText(QString::fromStdString(p.LarchFolders()->ReportFolder));
  eScriptFolder->setText(QString::fromStdString(p.LarchFolders()->ScriptFolder));
  eTempLocation->setText(QString::fromStdString(p.LarchFolders()->TmpDataFolder));
  bCopyTo->setVisible(!p.LarchFolders()->ReportFolder.starts_with(p.LarchFolders()->ProjectFolder));
  cbDefaultProjectType->setCurrentIndex(g.DefaultProjectType >= 0 && g.DefaultProjectType < 4 ? g.DefaultProjectType : -1);
  cbSavePass->setChecked(g.SavePassWithServer);
  cbAutoChkMap->setChecked(g.AutoCheckDM);
  cbAutoRefresh->setChecked(g.AutoRefreshAfterCompare);
  cbFormatFile->setChecked(g.FormatProjectXML);
  cbAutoSave->setChecked(g.AutoSaveProject);
  cbPersistFilter->setChecked(g.AutoPersistFilters);
  cbPSTextFilter->setChecked(g.NoPersistTextFilter);
  cbPGSort->setChecked(db.PGIgnoreCaseSort);
  cbUpdates->setChecked(g.AutoUpdateCheck);
  cbAllowDelete->setChecked(g.AllowDelete);
  // 1 names the tabs by project; every other stored value (the first run's 2 too) by database.
  cbTabStyle->setCurrentIndex(g.TabDisplay == 1 ? 1 : 0);
  cbAutoRunTab->setChecked(g.AutoJumpToRun);
  cbTab->setChecked(g.TabHistoryAsLastFocus);
  cbAllowMove->setChecked(g.AllowTabMove);
  cbKeepSwitch->setChecked(g.KeepSwitchState);
  cbTabs->setChecked(ed.SQLDisplayTabs);
  eTabs->setValue(ed.TabStops);
  cbAlternateRowColor->setChecked(g.AlternateRowColor);
  eConTimeOut->setText(QString::number(db.ConnectionTimeout));
  eCmdTimeOut->setText(QString::number(db.CommandTimeout));
  cbServerSide->setChecked(db.ServerSide);
  cbXact->setChecked(db.XActState);
  cbSingleXAct->setChecked(db.XActSingle);
  cbNoExec->setChecked(db.NoExec);
  cbMySQLExt->setChecked(db.UseExternalDLL);
  cbMySQLEmbed->setChecked(db.EmbeddedMySQL);
  cbCleanPostgreSQL->setChecked(db.UseCleanPostgreSQLLoader);
  const TLarchWebSettings& proxy = *p.Proxy();
  cbProxy->setChecked(proxy.UseProxy);
  SetProxyEnabled();
  eProxyServer->setText(QString::fromStdString(proxy.Server));
  eUserName->setText(QString::fromStdString(proxy.User));
  ePassword->setText(QString::fromStdString(proxy.GetPlainPassword()));
  cbAuth->setCurrentIndex(proxy.ProxyAuthType);
  ePort->setText(QString::number(proxy.Port));
  const TLarchSmtpSettings& mail = *p.Email();
  eHost->setText(QString::fromStdString(mail.Server));
  sePort->setValue(mail.Port);
  eUser->setText(QString::fromStdString(mail.User));
  // A stored password too long for the box stays out of it; an untouched box keeps it.
  eEmailPass->setText(mail.GetPassword().size() < 2048 ? QString::fromStdString(mail.GetPlainPassword()) : QString());
  cbTLS->setCurrentIndex(mail.TLSMode());
  eSender->setText(QString::fromStdString(mail.Email_Sender));
  FEmailPasswordShown = false;
  FProxyPasswordShown = false;
  FColorManager->Initialize(AManagePreferences);
  FSaveState = TPrefChangeState::pcsNone;
  if (QWidget* owner = parentWidget(); owner && owner->width() < 1024)
    resize(int(owner->width() * 0.95), height());
  for (QWidget* control : findChildren<QWidget*>())
    control->installEventFilter(this);
  ShowCard(0);
}

void TfPreferences::ShowCard(int AIndex) {
  cpCards->setCurrentIndex(AIndex);
  if (AIndex < int(SideButtons.size()))
    SideButtons[size_t(AIndex)]->setChecked(true);
  bSave->setEnabled(AIndex != 7);
  QWidget* card = cpCards->widget(AIndex);
  if (!card)
    return;
  // The card's first control that takes the focus by Tab, in tab order: never a label or a
  // container that takes none.
  for (QWidget* w = card->nextInFocusChain(); w && w != card && card->isAncestorOf(w); w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(card)) {
      w->setFocus();
      return;
    }
}

int TfPreferences::CurrentCard() const { return cpCards->currentIndex(); }

// ---- Messages ----

void TfPreferences::ShowTimerMsg(QWidget* AControl, const std::string& AText, bool AError) {
  FTimedMessage = AText;
  FTimedError = AError;
  Dlg().ShowTimerMsg(AControl, AText, kTimedMs, AError ? 0x0000FF : 0xAACD66);
}

void TfPreferences::ClearTimerMsg() {
  FTimedMessage.clear();
  Dlg().ClearActiveTimer();
}

void TfPreferences::done(int AResult) {
  if (FTestEmailRunning) {
    FDoneWhenSent = AResult;
    return;
  }
  FResult = AResult;
  // The pop-up's wait ends on a modal result.
  SetModalResult(this, AResult == Accepted ? mrOk : mrCancel);
  hide();
}

void TfPreferences::keyPressEvent(QKeyEvent* AEvent) {
  KeyTyped();
  if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
    ClearTimerMsg();
    reject();
    return;
  }
  TAutoForm::keyPressEvent(AEvent);
}

void TfPreferences::KeyTyped() {
  lError->clear();
  lError->hide();
  ClearTimerMsg();
}

QAbstractButton* TfPreferences::MnemonicButton(const QKeyEvent* AEvent) const {
  if (AEvent->modifiers() != Qt::AltModifier || AEvent->key() < Qt::Key_A || AEvent->key() > Qt::Key_Z)
    return nullptr;
  const QKeySequence pressed(int(Qt::AltModifier) | AEvent->key());
  for (QAbstractButton* button : findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
      return button;
  return nullptr;
}

bool TfPreferences::eventFilter(QObject* Watched, QEvent* Event) {
  // Over the window the dialog shares the window's keys: its own letters ("&Email", "&Save")
  // go before the window's menus of the same letters, which are held while it is up.
  if (Event->type() == QEvent::ShortcutOverride && MnemonicButton(static_cast<QKeyEvent*>(Event))) {
    Event->accept();
    return false;
  }
  if (Event->type() == QEvent::KeyPress)
    if (QAbstractButton* button = MnemonicButton(static_cast<QKeyEvent*>(Event))) {
      KeyTyped();
      button->setFocus(Qt::ShortcutFocusReason);
      button->click();
      return true;
    }
  // A key pressed in any control of the dialog, as the dialog's own key handler sees it first.
  if (Event->type() == QEvent::KeyPress && Watched != this)
    KeyTyped();
  return TAutoForm::eventFilter(Watched, Event);
}

// ---- Folders ----

void TfPreferences::SuggestSubFolders() {
  const auto suggested = TLarchFolders::GetSuggested(WithDelimiter(eDataFolder->text().toStdString()));
  if (suggested[0].empty())
    return;
  QLineEdit* edits[] = {eReportFolder, eScriptFolder, eTempLocation};
  for (int i = 0; i < 3; ++i) {
    edits[i]->setText(QString::fromStdString(suggested[size_t(i)]));
    RevertButtons[size_t(i)]->show();
  }
}

void TfPreferences::bCopyToClick() { SuggestSubFolders(); }

bool TfPreferences::ValidateFolders() {
  const std::string folder = TrimmedText(eDataFolder->text().toStdString());
  std::string problem;
  if (!IsValidPathText(folder))
    problem = "The path has invalid content";
  else if (std::error_code ec; !std::filesystem::is_directory(WithDelimiter(folder), ec))
    problem = "The path does not exist";
  if (!problem.empty()) {
    ShowTimerMsg(eDataFolder, problem, true);
    QLineEdit* edits[] = {eDataFolder, eReportFolder, eScriptFolder, eTempLocation};
    for (int i = 0; i < 4; ++i)
      edits[i]->setText(QString::fromStdString(StoredFolder(i)));
    return false;
  }
  eDataFolder->setText(QString::fromStdString(WithDelimiter(folder)));
  if (cbDefaultProjectType->currentIndex() <= 0) {
    ShowTimerMsg(cbDefaultProjectType, "A project type must be selected", true);
    return false;
  }
  if (cbTabStyle->currentIndex() < 0) {
    ShowTimerMsg(cbTabStyle, "A tab style must be selected", true);
    return false;
  }
  return true;
}

void TfPreferences::FolderEditExit(QLineEdit* AEdit) {
  if (!AEdit->text().trimmed().isEmpty())
    AEdit->setText(QString::fromStdString(WithDelimiter(AEdit->text().toStdString())));
  ValidateFolders();
}

void TfPreferences::eDataFolderExit() {
  bCopyTo->setVisible(!eReportFolder->text().startsWith(eDataFolder->text()));
  const std::string text = eDataFolder->text().toStdString();
  if (text == FCurrentDataFolder)
    return;
  FCurrentDataFolder = text;
  const std::string folder = WithDelimiter(text);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    ShowTimerMsg(eDataFolder, "Project Folder does not exist", false);
    return;
  }
  if (folder == WithDelimiter(StoredFolder(0)))
    return;
  eDataFolder->setText(QString::fromStdString(folder));
  SuggestSubFolders();
  ValidateFolders();
  PrepareNewFolderCard(folder);
}

void TfPreferences::PrepareNewFolderCard(const std::string& ANewFolder) {
  std::string list = FManagePreferences->GetListProspectiveFilename(ANewFolder, false);
  std::error_code ec;
  if (!std::filesystem::exists(list, ec) && list.find('7') != std::string::npos)
    list = FManagePreferences->GetListProspectiveFilename(ANewFolder, true);
  if (std::filesystem::exists(list, ec)) {
    lNewProjectFolder->setText(
        "The new project folder selected contains an existing project list and settings files.\r\n\r\nWould you like "
        "to load the existing project list plus settings and replace the current setup or\r\nOvewrite the existing "
        "files with current project list and settings or\r\nJust cancel the change.");
    bLoadNow->setText("Load Now");
    bLoadNow->setToolTip("Load existing settings and project list");
    bOverwrite->setText("Overwrite");
    bOverwrite->setToolTip("Save current values and overwrite any existing data");
    FSaveState = TPrefChangeState::pcsLoad;
  } else {
    lNewProjectFolder->setText(
        "A new project folder has been selected and no project settings were found.\r\n\r\nWould you like to save the "
        "current settings into that folder or\r\nStart fresh with empty project list and use default values or\r\nJust "
        "cancel the change.");
    bLoadNow->setText("Save Settings");
    bLoadNow->setToolTip("Save existing settings and project list to new folder");
    bOverwrite->setText("Start Fresh");
    bOverwrite->setToolTip("Save using default values and clear the existing project list and groups");
    FSaveState = TPrefChangeState::pcsSave;
  }
  ShowCard(7);
}

void TfPreferences::bLoadNowClick() {
  if (bLoadNow->text() == "Load Now") {
    const std::string folder = WithDelimiter(eDataFolder->text().toStdString());
    FManagePreferences->Preferences()->LarchFolders()->ProjectFolder = folder;
    FManagePreferences->CoreSettings().UpdateProjectFolder(folder);
    FSaveState = TPrefChangeState::pcsLoad;
    done(Accepted);
    return;
  }
  FSaveState = TPrefChangeState::pcsSave;
  ShowCard(0);
}

void TfPreferences::bOverwriteClick() {
  if (bOverwrite->text() == "Overwrite") {
    FSaveState = TPrefChangeState::pcsOverwrite;
    ShowCard(0);
    return;
  }
  const std::string folder = WithDelimiter(eDataFolder->text().toStdString());
  FManagePreferences->Preferences()->LarchFolders()->ProjectFolder = folder;
  if (TColorList* colours = ColorList()) {
    colours->SetDefaults();
    colours->UpdatePath(folder);
    colours->Save();
  }
  SuggestSubFolders();
  FSaveState = TPrefChangeState::pcsNew;
  if (SaveSettings())
    done(Accepted);
}

void TfPreferences::bCancelChangeClick() {
  QLineEdit* edits[] = {eDataFolder, eReportFolder, eScriptFolder, eTempLocation};
  for (int i = 0; i < 4; ++i)
    edits[i]->setText(QString::fromStdString(StoredFolder(i)));
  for (QToolButton* revert : RevertButtons)
    revert->hide();
  FCurrentDataFolder = eDataFolder->text().toStdString();
  FSaveState = TPrefChangeState::pcsNone;
  ShowCard(0);
}

// ---- Save ----

bool TfPreferences::SaveSettings() {
  TPreferences& p = *FManagePreferences->Preferences();
  TGeneralSettings& g = *p.GeneralSettings();
  TEditorSettings& ed = *p.EditorSettings();
  TDBSettings& db = *p.DBSettings();
  TLarchFolders& folders = *p.LarchFolders();
  const bool folder_changed = WithDelimiter(folders.ProjectFolder) != WithDelimiter(eDataFolder->text().toStdString());
  folders.ProjectFolder = WithDelimiter(eDataFolder->text().toStdString());
  folders.ReportFolder = WithDelimiter(eReportFolder->text().toStdString());
  folders.ScriptFolder = WithDelimiter(eScriptFolder->text().toStdString());
  folders.TmpDataFolder = WithDelimiter(eTempLocation->text().toStdString());
  folders.EnsureSubFolders();
  if (cbDefaultProjectType->currentIndex() >= 0)
    g.DefaultProjectType = cbDefaultProjectType->currentIndex();
  g.SavePassWithServer = cbSavePass->isChecked();
  g.AutoCheckDM = cbAutoChkMap->isChecked();
  g.AutoRefreshAfterCompare = cbAutoRefresh->isChecked();
  g.FormatProjectXML = cbFormatFile->isChecked();
  g.AutoSaveProject = cbAutoSave->isChecked();
  g.AutoPersistFilters = cbPersistFilter->isChecked();
  g.NoPersistTextFilter = cbPSTextFilter->isChecked();
  FChangeSortCase = db.PGIgnoreCaseSort != cbPGSort->isChecked();
  db.PGIgnoreCaseSort = cbPGSort->isChecked();
  g.AutoUpdateCheck = cbUpdates->isChecked();
  g.AllowDelete = cbAllowDelete->isChecked();
  const std::string theme = TrimmedText(cbTheme->currentText().toStdString());
  FChangeThemeRequired = LowerCaseAscii(theme) != LowerCaseAscii(FCurrentTheme);
  ed.CurrentStyle = -1;
  const std::vector<std::string> names = RegisteredThemeNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (LowerCaseAscii(names[i]) == LowerCaseAscii(theme))
      ed.CurrentStyle = int32_t(i);
  ed.CurrentStyleName = theme;
  g.AutoJumpToRun = cbAutoRunTab->isChecked();
  g.TabHistoryAsLastFocus = cbTab->isChecked();
  g.AllowTabMove = cbAllowMove->isChecked();
  g.KeepSwitchState = cbKeepSwitch->isChecked();
  ed.SQLDisplayTabs = cbTabs->isChecked();
  FChangeAlternateRow = g.AlternateRowColor != cbAlternateRowColor->isChecked();
  g.AlternateRowColor = cbAlternateRowColor->isChecked();
  FColorManager->SaveNodeData();
  if (folder_changed) {
    FColorManager->UpdateFolderAndSave(folders.ProjectFolder);
    if (TColorList* colours = ColorList())
      colours->UpdatePath(folders.ProjectFolder);
  } else if (FColorManager->HasColorChange()) {
    FColorManager->aSaveExecute();
  }
  if (FColorManager->HasColorChange()) {
    if (TColorList* colours = ColorList(); colours && !colours->Load())
      colours->SetDefaults();
    FChangeColorRequired = true;
  }
  ed.TabStops = eTabs->value();
  if (cbTabStyle->currentIndex() >= 0)
    g.TabDisplay = cbTabStyle->currentIndex();
  TLarchWebSettings& proxy = *p.Proxy();
  proxy.UseProxy = cbProxy->isChecked();
  proxy.Server = eProxyServer->text().toStdString();
  proxy.User = eUserName->text().toStdString();
  if (FProxyPasswordShown)
    proxy.SetPassword(ePassword->text().toStdString());
  proxy.ProxyAuthType = cbAuth->currentIndex();
  if (const auto port = ParseInt(ePort->text()))
    proxy.Port = *port;
  TLarchSmtpSettings& mail = *p.Email();
  mail.Server = eHost->text().toStdString();
  mail.Port = sePort->value();
  mail.User = eUser->text().toStdString();
  // An untouched box keeps the stored password (which a long one never entered).
  if (FEmailPasswordShown) {
    try {
      mail.SetPassword(eEmailPass->text().toStdString());
    } catch (const std::invalid_argument& e) {
      // A password the store refuses (too long): the form says why and stays open.
      lError->setText(e.what());
      lError->show();
      return false;
    }
  }
  if (cbTLS->currentIndex() >= 0 && cbTLS->currentIndex() <= 3)
    mail.SetTLSMode(cbTLS->currentIndex());
  mail.Email_Sender = eSender->text().toStdString();
  db.ConnectionTimeout = ParseInt(eConTimeOut->text()).value_or(30);
  db.CommandTimeout = ParseInt(eCmdTimeOut->text()).value_or(30);
  db.ServerSide = cbServerSide->isChecked();
  db.XActState = cbXact->isChecked();
  db.XActSingle = cbSingleXAct->isChecked();
  db.NoExec = cbNoExec->isChecked();
  db.UseCleanPostgreSQLLoader = cbCleanPostgreSQL->isChecked();
  if (!FManagePreferences->SaveSettings()) {
    lError->setText(QString::fromStdString(FManagePreferences->ErrorMsg()));
    lError->show();
    return false;
  }
  return true;
}

void TfPreferences::bSaveClick() {
  ClearTimerMsg();
  if (SaveSettings())
    done(Accepted);
}

// ---- Test e-mail ----

void TfPreferences::bTestEmailClick() {
  if (FTestEmailRunning)
    return;
  bTestEmail->setEnabled(false);
  TLarchSmtpSettings settings;
  settings.Server = eHost->text().toStdString();
  settings.Port = sePort->value();
  settings.User = eUser->text().toStdString();
  settings.SetPassword(FEmailPasswordShown || !FManagePreferences
                           ? eEmailPass->text().toStdString()
                           : FManagePreferences->Preferences()->Email()->GetPlainPassword());
  settings.Email_Sender = eSender->text().toStdString();
  // The test runs in the mode the user chose, as a real send would.
  settings.SetTLSMode(std::max(cbTLS->currentIndex(), 0));
  if (TrimmedText(eSendTo->text().toStdString()).empty()) {
    ShowTimerMsg(eSendTo, "An email To address is required", true);
    bTestEmail->setEnabled(true);
    return;
  }
  TEmail mail;
  mail.ToList = eSendTo->text().toStdString();
  mail.Subject = "Test Email from SQL Larch";
  mail.Body = "Hi,\r\n\r\nTesting the SMTP function\r\n\r\nFrom\r\nSQL Larch";
  lSending->show();
  // The button stays off until the outcome arrives: a second test waits for the first. Without
  // the window's queue (nothing would run the outcome) the send runs here.
  QPointer<TfPreferences> self = this;
  TEmailProc outcome = [self](bool AIsSuccess, const std::string& AMsg, const std::string&, const std::string&) {
    if (self)
      self->TestEmailEnded(AIsSuccess, AMsg);
  };
  if (!FQueue) {
    TMainThreadQueue own_queue;
    TLarchSMTP(settings, own_queue, CAFile).Send(mail, outcome);
    return;
  }
  FTestEmailRunning = true;
  FTestSender = std::make_unique<TLarchSMTP>(settings, *FQueue, CAFile);
  FTestSender->ASyncSend(mail, std::move(outcome));
}

void TfPreferences::TestEmailEnded(bool ASuccess, const std::string& AMsg) {
  FTestEmailRunning = false;
  if (ASuccess)
    ShowTimerMsg(eSendTo, "The test email has been sent", false);
  else
    ShowTimerMsg(eSendTo, AMsg, true);
  lSending->hide();
  bTestEmail->setEnabled(true);
  // A close asked for while the test ran goes on now.
  if (const std::optional<int> asked = std::exchange(FDoneWhenSent, std::nullopt))
    done(*asked);
}

// ---- The window's dialog ----

bool TQtPreferencesDialog::Execute(TManagePreferences& APreferences) {
  TfPreferences dialog(FOwner, FQueue);
  dialog.Hints = FHints;
  dialog.Load(APreferences);
  // Over the whole dimmed window, whose menus are held meanwhile (the window's least size holds
  // the dialog), the first control of the first card focused.
  const bool ok = Dlg().PopWithDim(FOwner, &dialog, dialog.eDataFolder) == mrOk && dialog.result() == TfPreferences::Accepted;
  FState = dialog.SaveState();
  FTheme = dialog.ChangeThemeRequired();
  FSortOrRow = dialog.ChangeSortCase() || dialog.ChangeAlternateRow();
  FColour = dialog.ChangeColorRequired();
  if (ok && FTheme)
    if (const TEditorSettings* editor = APreferences.Preferences()->EditorSettings())
      ChangeTheme(editor->CurrentStyleName, editor->CurrentStyle);
  return ok;
}

} // namespace orv::ui
