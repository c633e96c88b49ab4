/*
 * Runs the setup wizard's window: six stacked pages that lead from release notes through licence,
 * folders and settings to the install, with the uninstall offered on the first page. The
 * constructor builds the widgets, and the first show fills them from FMC, which holds the
 * configuration and does the installing. Moving to another page sets the stack's index and then
 * calls MakePage with the same number; entering the last page starts the install. That runs as
 * four steps queued on the event loop, which share the result rows and the flags EndFinish turns
 * into the closing message. Busy guards paging, uninstalling and closing meanwhile, and the
 * network check alone uses a second thread.
 */
#include "ui/setup/new_main.h"

#include "core/core_settings.h"
#include "core/diagnostics.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/web_settings.h"
#include "inst/updater_launch.h"
#include "installer/larch_conf_base.h"
#include "installer/library_check.h"
#include "installer/net_check.h"
#include "installer/settings_handover.h"

#include <QtCore/QMetaObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtCore/QFile>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

// The notes and licence sit in a static library: nothing references their object file, so the
// resources are registered by hand (at global scope, as the macro requires).
static void InitSetupResources() { Q_INIT_RESOURCE(setup); }

namespace orv::ui::setup {

// The installer's window stands apart from the main program's window library: its own copy of
// the rule that grows a font by points whether it is sized in points or in pixels.
static QFont SetupRelativeFont(QFont Font, int Steps) {
  // Qt reports a pixel size of -1 for a font sized in points, so this test picks the unit in use.
  // Points become pixels at 96 per inch: 6 steps give 6 * 96 / 72 = 8 pixels. The floor of 1 keeps
  // a negative Steps from producing a size Qt rejects.
  if (Font.pixelSize() > 0)
    Font.setPixelSize(std::max(1, Font.pixelSize() + int(std::lround(Steps * 96.0 / 72.0))));
  else if (Font.pointSizeF() > 0)
    Font.setPointSizeF(std::max(1.0, Font.pointSizeF() + Steps));
  return Font;
}

namespace {

// Q and S convert between the UTF-8 std::string of the configuration classes and the QString of
// the widgets.
QString Q(const std::string& Text) { return QString::fromStdString(Text); }
std::string S(const QString& Text) { return Text.toStdString(); }

QLabel* Heading(const QString& Text, QWidget* Parent) {
  auto* label = new QLabel(Text, Parent);
  QFont font = label->font();
  font = SetupRelativeFont(font, 6);
  font.setBold(true);
  label->setFont(font);
  return label;
}

// The pixmap is drawn from the style in force at creation, so a later ApplySetupStyle does not
// change it. The label starts hidden and is shown by whoever reports a result.
QLabel* Picture(QStyle::StandardPixmap Which, QWidget* Parent) {
  auto* label = new QLabel(Parent);
  label->setPixmap(Parent->style()->standardIcon(Which).pixmap(16, 16));
  label->setFixedSize(16, 16);
  label->hide();
  return label;
}

/// A notice at the bottom of Owner that closes by itself: it asks nothing of the user.
void ShowSetupToast(QWidget* Owner, const QString& Text, int DurationMs) {
  // The ToolTip flag makes the label a window of its own although Owner is its parent, so it can
  // float above the pages and still be deleted with the wizard.
  auto* toast = new QLabel(SetupToastText(Text), Owner, Qt::ToolTip | Qt::FramelessWindowHint);
  toast->setTextFormat(Qt::PlainText);
  toast->setObjectName("setupToast");
  // Closing deletes the label, so nothing has to keep a pointer to it.
  toast->setAttribute(Qt::WA_DeleteOnClose);
  toast->setWordWrap(true);
  toast->setMargin(10);
  toast->setFrameShape(QFrame::Box);
  // The width has to be fixed before adjustSize, because the height of word-wrapped text follows
  // from the width. A wizard 663 wide gives a notice 331 wide.
  toast->setFixedWidth(std::max(200, Owner->width() / 2));
  toast->adjustSize();
  // A top-level window is placed in screen coordinates, hence the mapping. The point is the
  // notice's bottom centre, 80 pixels above the wizard's lower edge.
  const QPoint bottom = Owner->mapToGlobal(QPoint(Owner->width() / 2, Owner->height() - 80));
  // Placed by hand: a floating notice of its own, centred near the bottom of the wizard.
  toast->move(bottom.x() - toast->width() / 2, bottom.y() - toast->height());
  toast->show();
  // With the toast as the timer's context, the call is dropped if the label has already been
  // deleted.
  QTimer::singleShot(DurationMs, toast, &QWidget::close);
}

// Returns an empty string when the resource cannot be opened; FirstActivation then leaves the
// page's placeholder text in place.
QString ResourceText(const QString& Name) {
  QFile file(Name);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

} // namespace

// Turns message text with simple markup into the plain text the notice shows: line-break tags
// become newlines, and the first link is cut out together with its caption. In "ok <a>x</a>" the
// link opens at 3 and its end tag starts at 7, so 7 - 3 + 4 = 8 characters go and "ok " remains. A
// link without an end tag is left as it is.
QString SetupToastText(QString Text) {
  Text.replace("<br>", "\n").replace("</br>", "\n");
  if (const qsizetype open = Text.indexOf("<a"); open >= 0)
    if (const qsizetype close = Text.indexOf("</a>", open); close >= 0)
      Text.remove(open, close - open + 4);
  return Text;
}

// The order matters: ActiveStyleIndex returns a position in this list, and SettingsStep stores
// that number as the editor's CurrentStyle.
const std::vector<std::string>& SetupStyleNames() {
  static const std::vector<std::string> names{"Windows", kSetupLightStyle, kSetupDarkStyle};
  return names;
}

// The limit is 3 * 128, so a colour whose channels average 128 or less counts as dark. 45, 45, 48
// adds up to 138 and is dark; 240, 240, 240 adds up to 720 and is not.
bool IsDarkWindowColor(int Red, int Green, int Blue) { return Red + Green + Blue <= 384; }

// Changes the style and palette of the whole application, not just of the wizard. With Dark false
// the style's standard palette goes in unaltered.
void ApplySetupStyle(bool Dark) {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // Read after setStyle, so the colours not replaced below come from Fusion and not from the style
  // that was active before.
  QPalette palette = QApplication::style()->standardPalette();
  if (Dark) {
    const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230), button(60, 60, 64);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(38, 79, 120));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(86, 156, 214));
    // Setting a role without a group, as above, writes it for the disabled group too, so these
    // greyed colours must come after those calls or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
  }
  QApplication::setPalette(palette);
}

// Sets up the configuration object and all widgets but loads no values into them; that waits for
// FirstActivation. BuildPages must have run before any button is touched.
TfNewMain::TfNewMain(installer::TSetupContext Context, QWidget* Parent) : QDialog(Parent) {
  InitSetupResources();
  FMC = std::make_unique<installer::TMasterConfig>(std::move(Context), true);
  setObjectName("TfNewMain");
  setWindowTitle("SQL Larch Setup");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(663, 648);
  // The dialogs, the notice, the network check, the browser and the program start are held as
  // callable members, and the handlers go through these. A replacement for ChooseFolder must
  // return an empty string for a cancelled choice, as Qt's dialog does.
  ChooseFolder = [this](const QString& Start, const QString& Title) {
    return QFileDialog::getExistingDirectory(this, Title, Start);
  };
  Confirm = [this](const QString& Question) {
    // Only the OK button counts as consent; Cancel or closing the box gives false.
    return QMessageBox::question(this, "SQL Larch Setup", Question, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
  };
  Inform = [this](const QString& Text) { QMessageBox::information(this, "SQL Larch Setup", Text); };
  Toast = [this](const QString& Text, int DurationMs) { ShowSetupToast(this, Text, DurationMs); };
  NetCheck = installer::TestLarchConnect;
  OpenWebSite = [](const QString& Address) { QDesktopServices::openUrl(QUrl(Address)); };
  StartProgram = [](const std::string& Program) {
    pid_t pid = 0;
    std::string error;
    inst::SpawnDetached(Program, {Program}, {}, pid, error);
  };
  // Asks once a second whether the main program has ended; MakePage starts the timer on the
  // configuration page alone.
  RunTimer.setInterval(1000);
  connect(&RunTimer, &QTimer::timeout, this, [this] { RunTimerTimer(); });
  BuildPages();
  bUninstall->show();
}

// The join is required: destroying a std::thread that is still joinable ends the process through
// std::terminate, and the worker uses this object to post its answer.
TfNewMain::~TfNewMain() {
  // A network check still out ends on its own time-outs; its queued answer goes with the form.
  if (FNetRequest.joinable())
    FNetRequest.join();
}

// Creates every page and button once and wires the signals. The handlers of the licence box and
// the program folder field use bAction, which is created near the end, so nothing in here may
// toggle that box or set that field's text.
void TfNewMain::BuildPages() {
  auto* outer = new QVBoxLayout(this);
  auto* border = new QFrame(this);
  border->setObjectName("sMainBorder");
  border->setFrameShape(QFrame::Box);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(border);
  auto* frame = new QVBoxLayout(border);
  frame->setContentsMargins(1, 1, 1, 1);
  frame->setSpacing(0);
  // The product's banner across the top; its upper strip is where the window is dragged.
  auto* banner = new QLabel("  SQL Orv  Summit", border);
  banner->setObjectName("iOrv");
  banner->setFixedHeight(64);
  QFont banner_font = banner->font();
  banner_font = SetupRelativeFont(banner_font, 10);
  banner_font.setBold(true);
  banner->setFont(banner_font);
  banner->setStyleSheet("QLabel#iOrv { background: #2f6f4f; color: #f4c542; padding-left: 16px; }");
  // Lets a press on the banner pass through to the widgets behind it and so up to the dialog,
  // whose mousePressEvent starts the window move.
  banner->setAttribute(Qt::WA_TransparentForMouseEvents);
  frame->addWidget(banner);
  auto* main = new QVBoxLayout;
  frame->addLayout(main, 1);
  main->setContentsMargins(24, 16, 24, 16);
  // The order in which pages are added gives them their numbers, and MakePage, lTestClick and
  // BeginFinish use those numbers literally. A page inserted in the middle means changing them
  // all.
  CardPanel = new QStackedWidget(border);
  main->addWidget(CardPanel, 1);

  // 0: release notes.
  auto* release = new QWidget;
  auto* release_layout = new QVBoxLayout(release);
  lFirstName = Heading("Welcome to SQL Orv Summit", release);
  lHint = new QLabel(release);
  reRelNotes = new QTextBrowser(release);
  reRelNotes->setOpenExternalLinks(false);
  // Stays visible if the resource text turns out to be empty.
  reRelNotes->setPlainText("Loading....");
  release_layout->addWidget(lFirstName);
  release_layout->addWidget(new QLabel("Release Notes", release));
  release_layout->addWidget(lHint);
  release_layout->addWidget(reRelNotes, 1);
  CardPanel->addWidget(release);

  // 1: licence.
  auto* licence = new QWidget;
  auto* licence_layout = new QVBoxLayout(licence);
  licence_layout->addWidget(Heading("License Agreement", licence));
  reLic = new QTextBrowser(licence);
  reLic->setPlainText("Loading....");
  cbLicAgree = new QCheckBox("I Agree", licence);
  licence_layout->addWidget(reLic, 1);
  licence_layout->addWidget(cbLicAgree);
  connect(cbLicAgree, &QCheckBox::toggled, this, [this](bool On) { bAction->setEnabled(On); });
  CardPanel->addWidget(licence);

  // 2: program folder.
  auto* app = new QWidget;
  auto* app_layout = new QVBoxLayout(app);
  lSecondName = Heading("SQL Orv Installation", app);
  lLarchInstInfo = new QLabel(app);
  lLarchInstInfo->setWordWrap(true);
  auto* app_row = new QHBoxLayout;
  eAppFolder = new QLineEdit(app);
  eAppFolder->setObjectName("eAppFolder");
  bBrowseAppFolder = new QPushButton("Browse", app);
  app_row->addWidget(eAppFolder, 1);
  app_row->addWidget(bBrowseAppFolder);
  lWarning = new QLabel(app);
  lWarning->setWordWrap(true);
  app_layout->addWidget(lSecondName);
  app_layout->addWidget(lLarchInstInfo);
  app_layout->addWidget(new QLabel("Application Folder", app));
  app_layout->addLayout(app_row);
  app_layout->addWidget(lWarning);
  app_layout->addStretch(1);
  connect(eAppFolder, &QLineEdit::textChanged, this, [this] { UpdateAppFolderState(); });
  connect(bBrowseAppFolder, &QPushButton::clicked, this, [this] { Browse(eAppFolder, nullptr); });
  CardPanel->addWidget(app);

  // 3: data folders.
  auto* data = new QWidget;
  auto* data_layout = new QVBoxLayout(data);
  lDataFolders = Heading("SQL Orv Data Folders", data);
  lDataFoldersInfo = new QLabel(data);
  lDataFoldersInfo->setWordWrap(true);
  data_layout->addWidget(lDataFolders);
  data_layout->addWidget(lDataFoldersInfo);
  auto* grid = new QGridLayout;
  const auto folder_row = [&](int Row, const QString& Caption, QLineEdit*& Field, QPushButton*& Browse,
                              QPushButton** Revert) {
    grid->addWidget(new QLabel(Caption, data), Row * 2, 0, 1, 3);
    Field = new QLineEdit(data);
    Browse = new QPushButton("Browse", data);
    grid->addWidget(Field, Row * 2 + 1, 0);
    grid->addWidget(Browse, Row * 2 + 1, 1);
    if (Revert) {
      *Revert = new QPushButton("Revert", data);
      (*Revert)->hide();
      grid->addWidget(*Revert, Row * 2 + 1, 2);
    }
  };
  folder_row(0, "SQL Orv Project Folder", eDataFolder, bBrowseDataFolder, nullptr);
  folder_row(1, "SQL Orv Report Folder", eReportFolder, bBrowseReportFolder, &bRevertRep);
  folder_row(2, "SQL Orv Script Folder", eScriptFolder, bBrowseScript, &bRevertScript);
  folder_row(3, "SQL Orv Temp Data Folder", eTempLocation, bBrowseTempFolder, &bRevertTemp);
  data_layout->addLayout(grid);
  bDefault = new QPushButton("Use Default", data);
  data_layout->addWidget(bDefault, 0, Qt::AlignLeft);
  data_layout->addStretch(1);
  connect(bBrowseDataFolder, &QPushButton::clicked, this, [this] { bBrowseDataFolderClick(); });
  connect(bBrowseReportFolder, &QPushButton::clicked, this, [this] { Browse(eReportFolder, bRevertRep); });
  connect(bBrowseScript, &QPushButton::clicked, this, [this] { Browse(eScriptFolder, bRevertScript); });
  connect(bBrowseTempFolder, &QPushButton::clicked, this, [this] { Browse(eTempLocation, bRevertTemp); });
  // Org is a pointer so that a click reads the folder saved by then; at this point the saved texts
  // are still empty. The inner lambda copies its captures, since the parameters are gone when the
  // click comes.
  const auto revert = [this](QPushButton* Button, QLineEdit* Field, const QString* Org) {
    connect(Button, &QPushButton::clicked, this, [Button, Field, Org] {
      Field->setText(*Org);
      Button->hide();
    });
  };
  revert(bRevertRep, eReportFolder, &OrgReportFolder);
  revert(bRevertScript, eScriptFolder, &OrgScriptFolder);
  revert(bRevertTemp, eTempLocation, &OrgTempFolder);
  connect(bDefault, &QPushButton::clicked, this, [this] { FMC->SetDefaultFolders(); });
  CardPanel->addWidget(data);

  // 4: configuration.
  auto* config = new QWidget;
  auto* config_layout = new QVBoxLayout(config);
  lThirdName = Heading("SQL Orv Summit Configuration", config);
  config_layout->addWidget(lThirdName);
  config_layout->addWidget(new QLabel("You can now configure some default settings", config));
  lCurrentPType = new QLabel(config);
  cbDefaultProjectType = new QComboBox(config);
  // The first entry is a prompt, so the index of the others equals the DefaultProjectType stored:
  // 1 for Schema Compare, 2 for Data Compare.
  cbDefaultProjectType->addItems({"Select Default Project Type", "Schema Compare", "Data Compare"});
  cbUpdates = new QCheckBox("Regularly check and notify me of software updates", config);
  cbProxy = new QCheckBox("Use Proxy for Internet", config);
  config_layout->addWidget(lCurrentPType);
  config_layout->addWidget(cbDefaultProjectType);
  config_layout->addWidget(cbUpdates);
  config_layout->addWidget(cbProxy);
  auto* proxy = new QFormLayout;
  eProxyServer = new QLineEdit(config);
  eUserName = new QLineEdit(config);
  ePassword = new QLineEdit(config);
  ePassword->setEchoMode(QLineEdit::Password);
  ePort = new QLineEdit(config);
  cbAuth = new QComboBox(config);
  // The index is used directly as ProxyAuthType, 0 for None up to 3 for NTLM, so the order must
  // not change. A further entry also needs the range test in FirstActivation widened.
  cbAuth->addItems({"None", "Basic", "Digest", "NTLM"});
  // The labels are created by hand and kept, because cbProxyClick greys them together with their
  // fields.
  const auto proxy_row = [&](const char* Caption, QWidget* Field) {
    auto* label = new QLabel(Caption, config);
    label->setBuddy(Field);
    ProxyLabels.push_back(label);
    proxy->addRow(label, Field);
  };
  proxy_row("Proxy Server", eProxyServer);
  proxy_row("User Name", eUserName);
  proxy_row("Password", ePassword);
  proxy_row("Port", ePort);
  proxy_row("Authentication", cbAuth);
  config_layout->addLayout(proxy);
  lWarning2 = new QLabel(config);
  lWarning2->setWordWrap(true);
  lWarning2->hide();
  config_layout->addWidget(lWarning2);
  config_layout->addStretch(1);
  connect(cbProxy, &QCheckBox::toggled, this, [this] { cbProxyClick(); });
  // The box starts unchecked, and toggled is not emitted when it stays so; without this call the
  // proxy fields would begin enabled.
  cbProxyClick();
  CardPanel->addWidget(config);

  // 5: finish.
  auto* finish = new QWidget;
  finish->setObjectName("cFinish");
  auto* finish_layout = new QVBoxLayout(finish);
  finish_layout->addWidget(Heading("Installation and Configuration", finish));
  RowGrid = new QGridLayout;
  // Each row has a tick, a cross and a text in columns 1 to 3, with column 0 for the moving
  // marker. Rows 1 to 3 report the folders, 4 the settings and 5 the program.
  for (size_t i = 0; i < Rows.size(); ++i) {
    TRow& row = Rows[i];
    row.Tick = Picture(QStyle::SP_DialogApplyButton, finish);
    row.Cross = Picture(QStyle::SP_DialogCancelButton, finish);
    row.Label = new QLabel(finish);
    row.Label->setWordWrap(true);
    row.Label->hide();
    RowGrid->addWidget(row.Tick, static_cast<int>(i), 1);
    RowGrid->addWidget(row.Cross, static_cast<int>(i), 2);
    RowGrid->addWidget(row.Label, static_cast<int>(i), 3);
  }
  // The marker column keeps its width while no marker shows, so the ticks do not move.
  RowGrid->setColumnMinimumWidth(0, 16);
  RowGrid->setColumnStretch(3, 1);
  finish_layout->addLayout(RowGrid);
  iWarn = Picture(QStyle::SP_MessageBoxWarning, finish);
  iInfo = Picture(QStyle::SP_MessageBoxInformation, finish);
  FMessageLine = new QHBoxLayout;
  lMessage = new QLabel(finish);
  lMessage->hide();
  FMessageLine->addWidget(iInfo);
  FMessageLine->addWidget(lMessage, 1);
  finish_layout->addLayout(FMessageLine);
  // PlaceMarker takes the label out of both layouts first, so RowGrid and FMessageLine must exist
  // by now.
  PlaceMarker(iWarn, 4);
  lLibraries = new QLabel(finish);
  lLibraries->setWordWrap(true);
  lLibraries->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lLibraries->hide();
  finish_layout->addWidget(lLibraries);
  cbExecute = new QCheckBox("Run SQL Larch on Quit", finish);
  cbExecute->hide();
  finish_layout->addWidget(cbExecute);
  finish_layout->addStretch(1);
  CardPanel->addWidget(finish);

  auto* buttons = new QHBoxLayout;
  lTest = new QLabel("<a href=\"#\">Verify Net Access</a>", border);
  lTest->setObjectName("lTest");
  connect(lTest, &QLabel::linkActivated, this, [this] { lTestClick(); });
  gWait = new QProgressBar(border);
  gWait->setObjectName("gWait");
  // An empty range turns the bar into a busy animation without a percentage.
  gWait->setRange(0, 0);
  gWait->setTextVisible(false);
  gWait->setFixedSize(120, 12);
  gWait->hide();
  auto* status = new QHBoxLayout;
  status->addWidget(lTest);
  status->addWidget(gWait);
  status->addStretch(1);
  main->addLayout(status);
  bWeb = new QPushButton("Web", border);
  bWeb->setObjectName("bWeb");
  bWeb->setToolTip(kSetupWebSite);
  connect(bWeb, &QPushButton::clicked, this, [this] { OpenWebSite(kSetupWebSite); });
  buttons->addWidget(bWeb);
  bUninstall = new QPushButton("Uninstall", border);
  bPrev = new QPushButton("Previous", border);
  bPrev->hide();
  bAction = new QPushButton("&Next", border);
  bCancel = new QPushButton("Quit", border);
  buttons->addWidget(bUninstall);
  buttons->addStretch(1);
  buttons->addWidget(bPrev);
  buttons->addWidget(bAction);
  buttons->addWidget(bCancel);
  main->addLayout(buttons);
  connect(bAction, &QPushButton::clicked, this, [this] { bActionClick(); });
  connect(bPrev, &QPushButton::clicked, this, [this] { bPrevClick(); });
  connect(bUninstall, &QPushButton::clicked, this, [this] { bUninstallClick(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
}

// The values are loaded on the first show only; hiding and showing the window again keeps what the
// user has entered.
void TfNewMain::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!HasLoaded)
    FirstActivation();
}

void TfNewMain::mousePressEvent(QMouseEvent* Event) {
  // The top strip stands in for the missing caption bar.
  if (Event->button() == Qt::LeftButton && Event->position().y() < 16 && windowHandle()) {
    // The window system carries out the move. The handle is null until the native window exists,
    // which is why it is tested first.
    windowHandle()->startSystemMove();
    return;
  }
  QDialog::mousePressEvent(Event);
}

// Fills the pages from the stored preferences, once. Setting the fields here fires their signals,
// so the handlers connected in BuildPages already run during the loading.
void TfNewMain::FirstActivation() {
  if (HasLoaded)
    return;
  // The desktop's colour must be read before ApplySetupStyle replaces the palette, or the test
  // would judge the wizard's own colours.
  const QColor window = QApplication::palette().color(QPalette::Window);
  DarkMode = IsDarkWindowColor(window.red(), window.green(), window.blue());
  ApplySetupStyle(DarkMode);
  lHint->setText(DarkMode ? "Dark Mode detected" : "");
  lLarchInstInfo->setText(
      "SQL Orv Summit is a single executable application that can be run from any folder including from a "
      "network folder.\n\nInstalling SQL Larch for the first time or an SQL Larch update uses this same process. "
      "The SQL Larch application will be extracted and placed in your application folder.");
  lDataFoldersInfo->setText("SQL Orv requires a read/writable folders to store its project list, project data, "
                            "temp files and other output. We recommend these folders are not shared network "
                            "folders.");
  CardPanel->setCurrentIndex(0);
  lWarning->setText(Q(FMC->Alert));
  const TPreferences& preferences = FMC->Preferences();
  const TLarchFolders& folders = *preferences.LarchFolders();
  const installer::TSetupContext& context = FMC->Context();
  eAppFolder->setText(Q(installer::BaseInstallFolder(folders.AppFolder64, context.Env, context.AsRoot)));
  // Needed for an empty folder: setting an empty text on an empty field changes nothing and sends
  // no textChanged.
  UpdateAppFolderState();
  eDataFolder->setText(Q(folders.ProjectFolder));
  eTempLocation->setText(Q(folders.TmpDataFolder));
  eReportFolder->setText(Q(folders.ReportFolder));
  eScriptFolder->setText(Q(folders.ScriptFolder));
  cbUpdates->setChecked(preferences.GeneralSettings()->AutoUpdateCheck);
  const TLarchWebSettings& proxy = *preferences.Proxy();
  cbProxy->setChecked(proxy.UseProxy);
  if (proxy.UseProxy) {
    eProxyServer->setText(Q(proxy.Server));
    eUserName->setText(Q(proxy.User));
    ePort->setText(QString::number(proxy.Port));
    // A stored type outside 0 to 3 is shown as None, so 7 selects entry 0.
    cbAuth->setCurrentIndex(proxy.ProxyAuthType >= 0 && proxy.ProxyAuthType < 4 ? proxy.ProxyAuthType : 0);
  }
  const int type = preferences.GeneralSettings()->DefaultProjectType;
  lCurrentPType->setText(Q(installer::CurrentProjectTypeText(type)));
  // A type the list does not have shows the prompt instead. A stored 5 selects entry 0, and unless
  // the user picks a type SettingsStep leaves the 5 alone.
  cbDefaultProjectType->setCurrentIndex(type >= 0 && type < cbDefaultProjectType->count() ? type : 0);
  const QString notes = ResourceText(":/setup/release-notes.md");
  if (!notes.isEmpty())
    reRelNotes->setMarkdown(notes);
  const QString licence = ResourceText(":/setup/licence.md");
  if (!licence.isEmpty())
    reLic->setMarkdown(licence);
  MakePage(0);
  bAction->setEnabled(true);
  HasLoaded = true;
  bAction->setFocus();
}

// On the configuration page this same button reads Install, and going on from there to page 5 is
// what starts the installation. On the last page there is no next index and nothing happens.
void TfNewMain::bActionClick() {
  // No page changes under a running install or uninstall.
  if (Busy())
    return;
  const int next = CardPanel->currentIndex() + 1;
  if (next < CardPanel->count()) {
    CardPanel->setCurrentIndex(next);
    MakePage(next);
  }
}

void TfNewMain::bPrevClick() {
  if (Busy())
    return;
  const int previous = CardPanel->currentIndex() - 1;
  if (previous >= 0) {
    CardPanel->setCurrentIndex(previous);
    MakePage(previous);
  }
}

// Brings the buttons into the state the page needs. The common settings come first and each case
// then alters them, so a page without a case, such as the data folders, gets an enabled Next
// button. The caller has already switched the stack to this page.
void TfNewMain::MakePage(int PageID) {
  bAction->setText("&Next");
  bAction->setEnabled(true);
  // Leaving the configuration page ends the polling; otherwise RunTimerTimer could enable the
  // button on a page where it must stay disabled.
  RunTimer.stop();
  bPrev->setVisible(PageID > 0);
  switch (PageID) {
  case 0:
    bUninstall->show();
    break;
  case 1:
    bUninstall->hide();
    // Restores the rule after the general enabling above: coming back to this page with the box
    // unticked must not let the user past the licence.
    bAction->setEnabled(cbLicAgree->isChecked());
    break;
  case 2:
    UpdateAppFolderState();
    break;
  case 4:
    bAction->setText("&Install");
    // The install cannot be started while the main program runs. The timer then watches for its
    // end and enables the button.
    if (FMC->IsLarchRunning()) {
      bAction->setEnabled(false);
      RunTimer.start();
      lWarning2->setText("SQL Orv is currently running. Please close the application before proceeding");
      lWarning2->show();
    }
    break;
  case 5:
    // The finish page ends once the install's last step has run (EndFinish).
    BeginFinish();
    SaveConfigData();
    break;
  default:
    break;
  }
}

// Runs while the configuration page is open, so the button enabled here is the Install button.
void TfNewMain::RunTimerTimer() {
  if (FMC->IsLarchRunning())
    return;
  RunTimer.stop();
  bAction->setEnabled(true);
}

// Called on entering the page and on each edit of the field. A folder of blanks alone counts as
// empty and keeps Next disabled.
void TfNewMain::UpdateAppFolderState() {
  eAppFolder->setEnabled(true);
  bBrowseAppFolder->setEnabled(true);
  bAction->setEnabled(!eAppFolder->text().trimmed().isEmpty());
}

// Lets the user pick a folder for one field. An empty answer means the choice was cancelled and
// changes nothing.
void TfNewMain::Browse(QLineEdit* Field, QPushButton* Revert) {
  const QString chosen = ChooseFolder(Field->text(), FDialogTitle);
  if (chosen.isEmpty())
    return;
  Field->setText(chosen);
  // A folder the user has picked replaces the suggestion, so the offer to go back to the earlier
  // one is withdrawn. Revert is null for the program folder.
  if (Revert)
    Revert->hide();
}

// Changing the project folder also replaces the report, script and temp folders with suggestions
// below the new one, and keeps the old three for the Revert buttons.
void TfNewMain::bBrowseDataFolderClick() {
  FDialogTitle = "Set Primary Project Folder";
  QString chosen = ChooseFolder(eDataFolder->text(), FDialogTitle);
  if (chosen.isEmpty())
    return;
  // With the slash added, a choice of /data/orv matches a field that already holds /data/orv/, and
  // the comparison below then leaves the other folders alone.
  if (!chosen.endsWith('/'))
    chosen += '/';
  if (chosen == eDataFolder->text())
    return;
  // Saved before the fields are overwritten. Each further change of the project folder saves the
  // texts shown at that moment, so Revert goes back one change and not to the first values.
  OrgReportFolder = eReportFolder->text();
  OrgTempFolder = eTempLocation->text();
  OrgScriptFolder = eScriptFolder->text();
  eDataFolder->setText(chosen);
  // The suggestions come in the order report, script, temp, which differs from the order of the
  // saves above.
  const std::array<std::string, 3> suggested = TLarchFolders::GetSuggested(S(chosen));
  eReportFolder->setText(Q(suggested[0]));
  eScriptFolder->setText(Q(suggested[1]));
  eTempLocation->setText(Q(suggested[2]));
  bRevertRep->show();
  bRevertScript->show();
  bRevertTemp->show();
}

// The casts give the list's elements one common type, which the loop over a braced list needs.
void TfNewMain::cbProxyClick() {
  const bool on = cbProxy->isChecked();
  for (QWidget* widget : {static_cast<QWidget*>(eProxyServer), static_cast<QWidget*>(eUserName),
                          static_cast<QWidget*>(ePassword), static_cast<QWidget*>(ePort),
                          static_cast<QWidget*>(cbAuth)})
    widget->setEnabled(on);
  for (QWidget* label : ProxyLabels)
    label->setEnabled(on);
}

// Starts a check of the internet connection without blocking the window. A joinable FNetRequest
// serves as the running mark and is cleared when NetCheckDone joins the thread.
void TfNewMain::lTestClick() {
  // One check at a time: the link is disabled while one is out.
  if (FNetRequest.joinable())
    return;
  TPreferences& preferences = FMC->Preferences();
  // On the configuration page the fields may hold edits not yet stored, so they are handed over
  // first and the copy below picks them up.
  if (CardPanel->currentIndex() == 4)
    installer::SetProxyData(preferences, {cbProxy->isChecked(), S(eProxyServer->text()), S(eUserName->text()),
                                          S(ePassword->text()), cbAuth->currentIndex(), S(ePort->text())});
  ShowWait(true);
  // This text holds no link, so there is nothing to click until NetCheckDone puts the link back.
  lTest->setText("Checking...");
  lTest->setEnabled(false);
  // The request runs on a thread of its own with a copy of the proxy settings, and the window
  // goes on handling its events: it never freezes for the web client's time-outs. Its answer
  // comes back as a call on the window's thread (NetCheckDone).
  auto proxy = std::make_shared<TLarchWebSettings>();
  if (const TLarchWebSettings* from = preferences.Proxy()) {
    proxy->URL = from->URL;
    proxy->UseProxy = from->UseProxy;
    proxy->ProxyAuthType = from->ProxyAuthType;
    proxy->Server = from->Server;
    proxy->User = from->User;
    proxy->Port = from->Port;
    proxy->SetPassword(from->GetPassword());
  }
  // On the configuration page the check is of what the user set there, the proxy box too:
  // the copy into the preferences leaves the stored box as it was until the install.
  if (CardPanel->currentIndex() == 4)
    proxy->UseProxy = cbProxy->isChecked();
  // The environment and the check are copied here, so the worker reads none of the wizard's
  // members while the window goes on changing them.
  const platform::TEnvironment env = FMC->Context().Env;
  const auto check = NetCheck;
  FNetRequest = std::thread([this, env, check, proxy] {
    installer::TNetCheckResult result;
    // An exception that leaves a thread's function ends the process, so a std::exception becomes
    // the result's message and reaches the user as an ordinary answer.
    try {
      result = check(env, proxy.get());
    } catch (const std::exception& error) {
      result.Message = std::string("Connection failed ") + error.what();
    }
    // The answer is handled on the window's thread; a wizard that goes meanwhile joins this
    // thread first, and the answer still queued goes with it.
    QMetaObject::invokeMethod(
        this, [this, result] { NetCheckDone(result); }, Qt::QueuedConnection);
  });
}

// Stays true after the worker has finished, until its queued answer has been handled.
bool TfNewMain::NetCheckRunning() const { return FNetRequest.joinable(); }

void TfNewMain::NetCheckDone(const installer::TNetCheckResult& Result) {
  // Posting the answer is the last thing the worker does, so this join hardly waits. It also makes
  // the thread no longer joinable, which permits the next check.
  if (FNetRequest.joinable())
    FNetRequest.join();
  ShowWait(false);
  lTest->setText("<a href=\"#\">Verify Net Access</a>");
  lTest->setEnabled(true);
  Toast(Q(Result.Message), kSetupToastMs);
}

void TfNewMain::ShowWait(bool On) {
  gWait->setVisible(On);
  gWait->setEnabled(On);
  // It shows now, before the work the caller blocks on (the uninstall).
  gWait->repaint();
}

// Moves a marker to column 0 of a result row, or in front of the closing message when Row is
// negative. It is taken out of both layouts because its present place is not tracked; removing a
// widget that a layout does not hold does nothing.
void TfNewMain::PlaceMarker(QLabel* Marker, int Row) {
  RowGrid->removeWidget(Marker);
  FMessageLine->removeWidget(Marker);
  if (Row < 0)
    FMessageLine->insertWidget(0, Marker);
  else
    RowGrid->addWidget(Marker, Row, 0);
}

// Busy is tested before the question, so a second click during an install or uninstall does not
// even ask.
void TfNewMain::bUninstallClick() {
  if (Busy() || !Confirm("Completely uninstall SQL Orv from your computer ?"))
    return;
  ShowWait(true);
  // The busy animation is painted by the event loop before the uninstall blocks the window; a
  // close asked for meanwhile waits for its end.
  FUninstalling = true;
  // A delay of 0 runs the call on the next turn of the event loop, after this handler has
  // returned.
  QTimer::singleShot(0, this, [this] { RunUninstall(); });
}

void TfNewMain::RunUninstall() {
  // The animation stops however the uninstall ends, a throw included (the caller tells that).
  struct TWaitOff {
    TfNewMain& Form;
    ~TWaitOff() {
      Form.FUninstalling = false;
      Form.ShowWait(false);
    }
  };
  bool done = false;
  {
    // The block ends before the outcome is told and before close is called: its destructor clears
    // FUninstalling, and while that was set done would merely note the close and keep the window
    // open.
    TWaitOff wait_off{*this};
    done = FMC->Uninstall();
  }
  // The updater shows nothing here: the wizard tells the outcome itself, a done uninstall as
  // the sentence its dialog has always shown (the console prints the configuration's text).
  Inform(done ? QString("SQL Orv has been uninstalled.") : Q(FMC->Alert));
  // The exchange stands first so that a noted close is cleared in either case. After a failed
  // uninstall the wizard stays open, unless the user had asked to close it.
  if (std::exchange(FCloseAsked, false) || done)
    close();
}

// True from the moment work is queued until its last step has ended, including the pauses between
// install steps.
bool TfNewMain::Busy() const { return FInstalling || FUninstalling; }

// The box is ticked by EndFinish after a successful install, so quitting earlier starts nothing
// unless ExecFilename is set and the box has been shown.
void TfNewMain::bCancelClick() {
  if (cbExecute->isChecked() && !FMC->ExecFilename.empty())
    StartProgram(FMC->ExecFilename);
  close();
}

// State 1 marks a row as being worked on, 2 as done, and any other value as failed. A failure sets
// HadIssue, and a later success does not clear it; only the next install run does.
void TfNewMain::ReportRow(int Row, int State, const QString& Text) {
  TRow& row = Rows[static_cast<size_t>(Row)];
  if (State == 1) {
    PlaceMarker(iInfo, Row);
    iInfo->show();
  } else if (State == 2) {
    row.Tick->show();
    row.Cross->hide();
    iInfo->hide();
  } else {
    row.Cross->show();
    row.Tick->hide();
    iInfo->hide();
    HadIssue = true;
  }
  row.Label->setText(Text);
  row.Label->show();
  // Paints the text at once, since the step that called this may block the event loop for some
  // time yet.
  row.Label->repaint();
}

// Gives the style's position in SetupStyleNames, where the dark one is the third entry and so has
// index 2. A name not found gives 0, the first entry.
int TfNewMain::ActiveStyleIndex() const {
  const std::string active = DarkMode ? kSetupDarkStyle : kSetupLightStyle;
  const std::vector<std::string>& names = SetupStyleNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == active)
      return static_cast<int>(i);
  return 0;
}

// Starts the install and returns at once. FInstalling is set here and not in the first step, so
// that a click arriving before the timer fires is already refused.
void TfNewMain::SaveConfigData() {
  InstalledOK = false;
  FProgramInstalled = false;
  FInstalling = true;
  // The finish page and its busy animation are painted by the event loop before the first
  // step blocks the window.
  QTimer::singleShot(0, this, [this] { RunInstallSteps(0); });
}

bool TfNewMain::Installing() const { return FInstalling; }

void TfNewMain::RunInstallSteps(size_t From) {
  // Each step's row shows before the next starts: with a pause the user reads it, and the
  // window goes on handling its events between the steps, never inside one.
  static constexpr std::array<void (TfNewMain::*)(), 4> steps = {
      &TfNewMain::InstallProgramStep, &TfNewMain::ProjectFolderStep, &TfNewMain::OtherFoldersStep,
      &TfNewMain::SettingsStep};
  // With PauseMs above 0 each call runs one step, queues itself with the next number and returns:
  // 0, then 1, 2 and 3. With PauseMs at 0 one call runs all four.
  for (size_t step = From; step < steps.size(); ++step) {
    try {
      (this->*steps[step])();
    } catch (const std::exception& error) {
      // Any step of the install, from the wizard's page change (Qt): reported where it stopped,
      // the finish message says the install did not complete, and the reason is recorded.
      AddCaughtDiagnostic("install", "The install stopped");
      // The page shows the general message; the reason for the stop can be read in its tooltip.
      lMessage->setToolTip(QString::fromStdString(error.what()));
      InstalledOK = false;
      break;
    }
    if (step + 1 < steps.size() && PauseMs > 0) {
      QTimer::singleShot(PauseMs, this, [this, next = step + 1] { RunInstallSteps(next); });
      return;
    }
  }
  // Reached after the last step or after one that threw, not between steps. The flag must be
  // cleared before the close below, or done would note the request once more instead of closing.
  FInstalling = false;
  EndFinish();
  // A close asked for during the install was kept for its end.
  if (std::exchange(FCloseAsked, false))
    close();
}

// Qt brings accept, reject and the closing of a visible dialog through here, so one test covers
// them all. A request made during work is kept in FCloseAsked, and RunInstallSteps or RunUninstall
// acts on it at the end.
void TfNewMain::done(int Result) {
  if (Busy()) {
    FCloseAsked = true;
    return;
  }
  QDialog::done(Result);
}

void TfNewMain::InstallProgramStep() {
  constexpr int program_row = 5;
  // Clears rows 0 to 4 of an earlier run's results; row 5 is written anew by the ReportRow that
  // follows.
  for (int i = 0; i < 5; ++i) {
    Rows[static_cast<size_t>(i)].Tick->hide();
    Rows[static_cast<size_t>(i)].Cross->hide();
    Rows[static_cast<size_t>(i)].Label->hide();
  }
  iWarn->hide();
  // Reset before the first ReportRow, so that the flag gathers the problems of this run alone.
  HadIssue = false;
  ReportRow(program_row, 1, "Extracting the application");
  installer::TMasterConfig& mc = *FMC;
  // The folders and settings below are still made when the program could not be installed,
  // but the finish page then says that it was not installed.
  if (!mc.SetFolder(S(eAppFolder->text()), "App Folder64")) {
    ReportRow(program_row, 3, Q(mc.Alert));
  } else if (!mc.InstallUsingEmbeddedPackage(mc.Preferences().LarchFolders()->AppFolder64)) {
    ReportRow(program_row, 3, Q(mc.Alert));
  } else {
    FProgramInstalled = true;
    // A warning does not make the install fail. The row still gets its tick, with the warning in
    // brackets after the text, but HadIssue changes the closing message.
    const QString warning = Q(mc.Warning).trimmed();
    if (!warning.isEmpty())
      HadIssue = true;
    ReportRow(program_row, 2, "64-bit application installed" + (warning.isEmpty() ? "" : " (" + warning + ")"));
  }
}

// Sets one folder and reports it in its row. The text is taken from Alert on success as well as on
// failure; the result decides between tick and cross.
void TfNewMain::FolderRow(int Row, const QLineEdit* Field, const char* Name) {
  // Each row reads the Alert its own folder left, so the folder is set before the row.
  const bool ok = FMC->SetFolder(S(Field->text()), Name);
  ReportRow(Row, ok ? 2 : 3, Q(FMC->Alert));
}

void TfNewMain::ProjectFolderStep() { FolderRow(1, eDataFolder, "Project Folder"); }

void TfNewMain::OtherFoldersStep() {
  FolderRow(2, eReportFolder, "Report Folder");
  // The script folder has no row of its own. A failure replaces the text of the report folder's
  // row, while a success leaves that text standing.
  if (!FMC->SetFolder(S(eScriptFolder->text()), "Script Folder")) {
    Rows[2].Label->setText(Q(FMC->Alert));
    HadIssue = true;
  }
  FolderRow(3, eTempLocation, "Temp Folder");
}

// Copies the configuration page into the preferences and saves them. All values must be set before
// SaveSettings is called, or they would miss the file.
void TfNewMain::SettingsStep() {
  installer::TMasterConfig& mc = *FMC;
  TPreferences& preferences = mc.Preferences();
  // Entry 0 is the prompt, so a user who chose nothing keeps the type already stored.
  if (cbDefaultProjectType->currentIndex() > 0)
    preferences.GeneralSettings()->DefaultProjectType = cbDefaultProjectType->currentIndex();
  preferences.GeneralSettings()->AutoUpdateCheck = cbUpdates->isChecked();
  preferences.Proxy()->UseProxy = cbProxy->isChecked();
  installer::WriteHintsFile(preferences.LarchFolders()->HintsFolder);
  QString proxy_warning;
  // With the box unticked the proxy fields are not read, so a wrong port left in them raises no
  // warning.
  if (cbProxy->isChecked() &&
      !installer::SetProxyData(preferences, {true, S(eProxyServer->text()), S(eUserName->text()),
                                             S(ePassword->text()), cbAuth->currentIndex(), S(ePort->text())})) {
    Rows[4].Tick->hide();
    PlaceMarker(iWarn, 4);
    iWarn->show();
    proxy_warning = QString("Failed to configure proxy") + " (Invalid Port)";
    Rows[4].Label->setText(proxy_warning);
    Rows[4].Label->show();
  }
  // Only a dark desktop sets the style; otherwise the stored choice remains.
  if (DarkMode)
    preferences.EditorSettings()->CurrentStyle = ActiveStyleIndex();
  // The proxy warning stays readable after the save result.
  const auto with_proxy = [&](const QString& Text) {
    // ReportRow overwrites the text of row 4, so the warning is appended to each result, as in
    // "Settings saved; Failed to configure proxy (Invalid Port)".
    return proxy_warning.isEmpty() ? Text : Text + "; " + proxy_warning;
  };
  if (mc.ManagePreferences().SaveSettings())
    ReportRow(4, 2, with_proxy("Settings saved"));
  else
    ReportRow(4, 3, with_proxy("Cannot save System Settings, check the project path"));
  // Tried even when the save above failed. A failure here replaces that result's text and turns a
  // tick into a cross.
  if (!mc.CoreSettings().SaveToRegistry())
    ReportRow(4, 3, with_proxy("Failed to save system settings"));
  // The program alone decides whether the install counts as done; folder or settings problems show
  // through HadIssue. As this is the last line of the last step, a step that throws leaves the
  // flag false.
  InstalledOK = FProgramInstalled;
}

// Puts the finish page into its working state. MakePage has just shown the Previous button, so it
// has to be hidden again here, and Quit stays disabled until EndFinish.
void TfNewMain::BeginFinish() {
  CardPanel->setCurrentIndex(5);
  lMessage->hide();
  iInfo->hide();
  cbExecute->hide();
  cbExecute->setChecked(false);
  lLibraries->hide();
  bPrev->hide();
  bAction->hide();
  bCancel->setEnabled(false);
  ShowWait(true);
}

// Turns the collected flags into the closing message and gives Quit back. Previous and Next stay
// hidden, so an install is not repeated from this page.
void TfNewMain::EndFinish() {
  if (InstalledOK) {
    lMessage->setText(HadIssue ? "Installed although check folder locations due to problems."
                               : "SQL Orv has been installed and configured.");
    cbExecute->show();
    // Ticked in advance, so Quit starts the installed program unless the user clears the box.
    cbExecute->setChecked(true);
    // The programs link the system's shared libraries: name what is missing and how to get it.
    const std::string missing = installer::MissingLibrariesMessage(installer::MissingLibraries(
        FMC->ResolveInstallFolder(FMC->Preferences().LarchFolders()->AppFolder64, false),
        installer::TLibraryResolver()));
    // An empty message means no library was found missing, and the label then stays hidden.
    lLibraries->setText(Q(missing));
    lLibraries->setVisible(!missing.empty());
  } else {
    lMessage->setText("SQL Orv has NOT been installed.");
    cbExecute->hide();
    cbExecute->setChecked(false);
  }
  // The steps left this marker beside a result row; -1 moves it in front of the closing message.
  PlaceMarker(iInfo, -1);
  lMessage->show();
  iInfo->show();
  bPrev->hide();
  bAction->hide();
  bCancel->setEnabled(true);
  ShowWait(false);
  CardPanel->setCurrentIndex(5);
}

} // namespace orv::ui::setup
