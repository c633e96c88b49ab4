// The preferences window's cards: the controls of each page of its side bar, laid out and connected.

#include "ui/projects/preferences_form.h"

#include "ui/projects/pm_icons.h"
#include "ui/projects/preferences_folders.h"

#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/hints_controller.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/dialogs/color_manager_form.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/base/relative_font.h"

#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/web_settings.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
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

#include <filesystem>
#include <optional>
#include <vector>

namespace orv::ui {

namespace {

// Adds one check box to the bottom of a card's column and returns it for the caller to keep in its
// member. The box belongs to AParent, so nobody deletes it by hand. It starts unchecked; no stored
// preference is read here.
QCheckBox* Check(QWidget* AParent, QVBoxLayout* AColumn, const char* AName, const char* ACaption, const char* AHint) {
  auto* box = new QCheckBox(QString::fromUtf8(ACaption), AParent);
  box->setObjectName(AName);
  // A null hint leaves the box without a tooltip, as the proxy box does.
  if (AHint)
    box->setToolTip(QString::fromUtf8(AHint));
  AColumn->addWidget(box);
  return box;
}

} // namespace

// Creates one page of cpCards with a bold, enlarged title and, if AIntro is not null, a wrapped
// introduction. The layout is a QVBoxLayout, and the Build methods rely on that when they
// static_cast card->layout(); another layout type here would break those casts. cpCards has to
// exist before the first call.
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
  // addWidget appends, so the page index follows the order in which the Build methods run.
  cpCards->addWidget(card);
  return card;
}

// Lays out the four folder editors in one grid, three grid rows each: label, then editor with its
// buttons, then note. The project folder is the leading entry and is handled apart from the
// others: it has its own exit handler and no revert button, while the other three get both a
// revert button and FolderEditExit.
void TfPreferences::BuildLocations() {
  QWidget* card = MakeCard("cLocation", "SQL Larch Folders",
                           "SQL Larch requires a read/writable folders to store its project list, project data, temp "
                           "files and other output. The Project Folder can be local or a shared folder such as OneDrive "
                           "however we recommend the other folders are not on a shared drive.");
  auto* grid = new QGridLayout;
  static_cast<QVBoxLayout*>(card->layout())->addLayout(grid);
  // Edit holds the address of the member pointer, so the loop can create the editor and store it
  // in the form. The order matters: the first entry is treated as the project folder, and the
  // position of the others becomes the number passed to StoredFolder.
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
    // The click handler outlives this method and the local rows array, so it captures a copy of
    // the editor pointer and not the row.
    QLineEdit* edit = *row.Edit;
    const QString caption = "Select Folder for " + label->text();
    connect(browse, &QPushButton::clicked, this, [this, edit, caption] {
      QString start = edit->text().trimmed();
      // With an empty editor the dialog opens in the user's documents folder.
      if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      const QString chosen = QFileDialog::getExistingDirectory(this, caption, start);
      // A cancelled dialog returns an empty string; the editor then keeps its text.
      if (chosen.isEmpty())
        return;
      edit->setText(QString::fromStdString(WithDelimiter(chosen.toStdString())));
      // setText does not emit editingFinished, so the exit handling of the project folder has to
      // be called by hand after a choice in the dialog. FCurrentDataFolder is cleared first, so
      // eDataFolderExit runs without a remembered folder. The other editors get the new text
      // without a call to FolderEditExit.
      if (edit == eDataFolder) {
        FCurrentDataFolder.clear();
        eDataFolderExit();
      }
    });
    // r is still 0 for the project folder, which therefore gets no revert button.
    if (r > 0) {
      auto* revert = new QToolButton(card);
      revert->setIcon(MasterIcons().Icon("rotate-left", 16));
      revert->setFixedSize(26, 24);
      revert->setToolTip("Changing the Project Folder generates a \r\nsuggested folder. \r\n\r\nClick Revert to return "
                         "to the \r\noriginal folder.");
      // An explicit hide keeps the button out of sight when the card itself is shown, until other
      // code shows it.
      revert->hide();
      grid->addWidget(revert, r + 1, 2);
      // Taken before push_back, so the numbers run 1 for the report folder, 2 for the script
      // folder and 3 for the temp folder, and the button of folder n is RevertButtons[n - 1]. This
      // holds only if RevertButtons is empty when the method starts; a second run would begin at
      // 4.
      const int folder = int(RevertButtons.size()) + 1;
      RevertButtons.push_back(revert);
      connect(revert, &QToolButton::clicked, this, [this, edit, revert, folder] {
        // The stored folder is read at the click and not when the card is built, so a value that
        // has changed in between is the one restored.
        edit->setText(QString::fromStdString(StoredFolder(folder)));
        revert->hide();
      });
      // The form's eventFilter sees the events of this editor before the editor does.
      edit->installEventFilter(this);
      // editingFinished comes on Return or when the editor loses focus, not on each key, so a
      // half-typed path is not handled.
      connect(edit, &QLineEdit::editingFinished, this, [this, edit] { FolderEditExit(edit); });
    }
    auto* note = new QLabel(QString::fromUtf8(row.Note), card);
    note->setWordWrap(true);
    grid->addWidget(note, r + 2, 0, 1, 3);
    // Moves on to the next block of three: the folders start at grid rows 0, 3, 6 and 9, which
    // leaves row 12 for the copy button.
    r += 3;
  }
  // Connected after the loop because eDataFolder receives its editor there.
  connect(eDataFolder, &QLineEdit::editingFinished, this, [this] { eDataFolderExit(); });
  bCopyTo = new QPushButton("Copy to other folders", card);
  bCopyTo->setObjectName("bCopyTo");
  bCopyTo->setToolTip("Use the project folder to generate the subfolders");
  connect(bCopyTo, &QPushButton::clicked, this, [this] { bCopyToClick(); });
  grid->addWidget(bCopyTo, r, 0);
  // The stretch takes up the spare height, so the controls stay together at the top of the card.
  static_cast<QVBoxLayout*>(card->layout())->addStretch();
}

// Builds the page of project defaults: one combo box and a column of check boxes that do not
// influence each other here. It only creates the controls and keeps them in members; showing and
// saving the stored values happens outside this method.
void TfPreferences::BuildProject() {
  QWidget* card = MakeCard("cProject", "Global Project Settings", nullptr);
  auto* column = static_cast<QVBoxLayout*>(card->layout());
  column->addWidget(new QLabel("Default Project Type:", card));
  cbDefaultProjectType = new QComboBox(card);
  cbDefaultProjectType->setObjectName("cbDefaultProjectType");
  // The prompt takes index 0, so Schema Compare is 1, Data Compare 2 and Schema View 3. Code that
  // turns the index into a project type has to allow for this shift.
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
  // By its hint this box matters only together with cbPersistFilter, but the two are not linked
  // here: it stays enabled whatever the other one says.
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

// Builds the page for theme, tabs and editor display. cbTheme gets no entries here, so it has to
// be filled before the user can choose from it.
void TfPreferences::BuildDisplay() {
  QWidget* card = MakeCard("cDisplay", "Display Settings", nullptr);
  auto* column = static_cast<QVBoxLayout*>(card->layout());
  column->addWidget(new QLabel("Set Theme:", card));
  cbTheme = new QComboBox(card);
  cbTheme->setObjectName("cbTheme");
  cbTheme->setToolTip("Choose a theme for the entire application.");
  // activated is emitted for a choice by the user and not for setCurrentIndex, so selecting the
  // stored theme from code does not bring up the message. Choosing the current theme again does,
  // since activated does not need a change.
  connect(cbTheme, &QComboBox::activated, this, [this] {
    ShowTimerMsg(cbTheme, "The Application Theme will be updated once Preferences are saved.", false);
  });
  column->addWidget(cbTheme);
  column->addWidget(new QLabel("Tab Name Style:", card));
  cbTabStyle = new QComboBox(card);
  cbTabStyle->setObjectName("cbTabStyle");
  // The entries give index 0 for the database name and 1 for the project name; a new entry belongs
  // at the end if those indexes are to keep their meaning.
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
  // A QSpinBox runs from 0 to 99 by default and clamps what setValue gives it. With this range a
  // value such as 120 or -1 is shown as it is and not changed to 99 or 0.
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
    // Hints may be null, so it is tested at each click. Pausing comes before the reset, and this
    // handler does not resume the hints afterwards.
    if (Hints) {
      Hints->SetPaused(true);
      Hints->HintMgr().ResetUserData();
    }
    ShowTimerMsg(bResetWarns, "Your hints have been reset", true);
  });
  column->addWidget(bResetWarns);
  column->addStretch();
}

// The color manager fills this page alone. No stretch follows it, so it can take the height left
// under the title. The card is its parent and deletes it.
void TfPreferences::BuildColors() {
  QWidget* card = MakeCard("cColor", "Colors", nullptr);
  FColorManager = new TfColorManager(card);
  card->layout()->addWidget(FColorManager);
}

// Builds the connection defaults. The two timeouts are plain line edits without a validator, so
// the code that reads them has to cope with empty or non-numeric text.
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
  // The hint gives this box priority over cbXact for single transactions. That rule is not applied
  // here: both can be checked at once, and the code that uses the options has to settle which one
  // wins.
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
  // Disabling stops only the user. Code can still call setChecked on both MySQL boxes, which is
  // how a stored setting can appear in them.
  cbMySQLEmbed->setEnabled(false);
  cbCleanPostgreSQL = Check(card, column, "cbCleanPostgreSQL", "Enable clean PostgreSQL loader and scripting (preview)",
                            "Use the clean PostgreSQL catalog loader for PostgreSQL projects.");
  column->addStretch();
}

// Builds the mail page as a grid with labels in column 0, fields in column 1 and the test button
// in column 2. The row numbers are written out by hand, so a new field means renumbering the rows
// below it.
void TfPreferences::BuildEmail() {
  QWidget* card = MakeCard("cEmail", "Email Configuration",
                           "SQL Larch has an option to send email on completion of specific project tasks. The email "
                           "send function uses SMTP and can connect to some TLS environments. Email sending does not "
                           "support proxies.");
  auto* grid = new QGridLayout;
  static_cast<QVBoxLayout*>(card->layout())->addLayout(grid);
  // Adds a labelled line edit in the given row and returns it. Capturing by reference is fine
  // because the lambda is called only while this method runs.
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
  // Covers the full range of TCP ports. Without it the default maximum of 99 would turn a port
  // such as 587 into 99.
  sePort->setRange(0, 65535);
  grid->addWidget(sePort, 3, 1);
  grid->addWidget(new QLabel("TLS:", card), 4, 0);
  cbTLS = new QComboBox(card);
  cbTLS->setObjectName("cbTLS");
  // The position is the only value an entry carries, from 0 for none to 3 for explicit TLS, so
  // reordering the entries changes what a given index means.
  cbTLS->addItems({"Use None", "Use Implicit TLS", "Use Requires TLS", "Use Explicit TLS"});
  grid->addWidget(cbTLS, 4, 1);
  eSender = edit("eSender", "Sender Email:", 5);
  eSender->setPlaceholderText("From email address");
  eSendTo = new QLineEdit(card);
  eSendTo->setObjectName("eSendTo");
  // This field has no label beside it. The accessible name tells a screen reader what it is for,
  // also after typing has replaced the placeholder.
  eSendTo->setAccessibleName("Send test to Address");
  eSendTo->setPlaceholderText("Send test to Address");
  grid->addWidget(eSendTo, 6, 1);
  bTestEmail = new QPushButton("Send Test Email", card);
  bTestEmail->setObjectName("bTestEmail");
  bTestEmail->setToolTip("Send a Test email to this address");
  grid->addWidget(bTestEmail, 6, 2);
  lSending = new QLabel("Attempting to send Test Email", card);
  // Stays hidden until a test is under way; it has grid row 7 to itself, below the address and the
  // button.
  lSending->hide();
  grid->addWidget(lSending, 7, 1);
  connect(bTestEmail, &QPushButton::clicked, this, [this] { bTestEmailClick(); });
  // textEdited is emitted for typing and not for setText. Code can therefore fill the field
  // without setting the flag, and the flag tells that the user has changed the password text since
  // the form was built.
  connect(eEmailPass, &QLineEdit::textEdited, this, [this] { FEmailPasswordShown = true; });
  static_cast<QVBoxLayout*>(card->layout())->addStretch();
}

// Builds the proxy page: the switch on top, the server data in a grid below it. The fields start
// enabled whatever the switch says, because SetProxyEnabled is connected here but not called; it
// has to run once after the stored values are set.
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
  // A line edit and not a spin box as on the mail page, so the port is free text here and its
  // reader has to check it.
  ePort = edit("ePort", "Port:", 1);
  eUserName = edit("eUserName", "User Name:", 2);
  ePassword = edit("ePassword", "Password:", 3);
  ePassword->setEchoMode(QLineEdit::Password);
  grid->addWidget(new QLabel("Authentication:", card), 4, 0);
  cbAuth = new QComboBox(card);
  cbAuth->setObjectName("cbAuth");
  cbAuth->addItems({"None", "Basic", "Digest", "NTLM"});
  grid->addWidget(cbAuth, 4, 1);
  // clicked comes from the user and not from setChecked, so code that changes the box has to call
  // SetProxyEnabled itself.
  connect(cbProxy, &QCheckBox::clicked, this, [this] { SetProxyEnabled(); });
  // As on the mail page, only typing sets the flag; text put in by setText leaves it alone.
  connect(ePassword, &QLineEdit::textEdited, this, [this] { FProxyPasswordShown = true; });
  column->addStretch();
}

// Builds the page that asks what to do after the project folder has changed: load, overwrite or
// cancel. The label and the first two buttons are created without text, so their captions have to
// be set before the page is shown.
void TfPreferences::BuildNewFolder() {
  QWidget* card = MakeCard("cNewProjectFolder", "Changed Project Folder", nullptr);
  auto* column = static_cast<QVBoxLayout*>(card->layout());
  lNewProjectFolder = new QLabel(card);
  lNewProjectFolder->setObjectName("lNewProjectFolder");
  // Wrapping lets a long message run over several lines and not widen the window.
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
  // The buttons only pass the click on to the form's handlers; the folder change itself is carried
  // out or undone there.
  connect(bLoadNow, &QPushButton::clicked, this, [this] { bLoadNowClick(); });
  connect(bOverwrite, &QPushButton::clicked, this, [this] { bOverwriteClick(); });
  connect(bCancelChange, &QPushButton::clicked, this, [this] { bCancelChangeClick(); });
}

} // namespace orv::ui
