/*
 * Runs the modal dialog that creates a database on a SQL Server or MySQL connection, with one
 * input card for each kind and a third card for the script. Execute binds the connection, loads
 * the card and asks for the server defaults, which come back later through DoManageDatabase.
 * Preview and Create both pack the inputs into the connection's CreateInfo and request a script;
 * the reply lands in the DataSQL editor and is either shown or run at once. The run takes its text
 * from that editor, so edits made after a preview count. InteractFlow tallies the reports of the
 * run, and RunEnded closes the dialog with mrOk or leaves it open for another try. Flags for the
 * pending defaults and the running script hold back closing, and FDestroying silences late
 * replies.
 */
#include "ui/projects/new_database_form.h"

#include "app/control_unit.h"
#include "core/text_compare.h"
#include "model/connection.h"
#include "model/mysql_connection.h"
#include "model/sql_connection.h"
#include "model/stored_lists.h"
#include "project/base_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/list_icons.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/widgets/sql_highlighter.h"
#include "ui/widgets/syn_edit.h"
#include "ui/base/relative_font.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

static constexpr unsigned kRed = 0x0000FF; // as the colour layout writes it: blue, green, red

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. "System Default" must stay first: BuildCreateInfo recognises it by index 0, not by its
// text.
const std::vector<std::string>& NewDatabaseCollations() {
  static const std::vector<std::string> collations = {
    "System Default", "SQL_Latin1_General_Cp1_CI_AS", "SQL_Latin1_General_Cp1_CS_AS",
    "SQL_Latin1_General_Cp437_BIN", "SQL_Latin1_General_Cp437_CS_AS",
    "SQL_Latin1_General_Cp437_CI_AS", "SQL_Latin1_General_Pref_CP437_CI_AS",
    "SQL_Latin1_General_Cp437_CI_AI", "SQL_Latin1_General_Cp850_BIN",
    "SQL_Latin1_General_Cp850_CS_AS", "SQL_Latin1_General_Cp850_CI_AS",
    "SQL_Latin1_General_Pref_CP850_CI_AS", "SQL_Latin1_General_Cp850_CI_AI",
    "SQL_1Xcompat_CP850_CI_AS", "Latin1_General_BIN", "SQL_Latin1_General_Pref_CP1_CI_AS",
    "SQL_Latin1_General_Cp1_CI_AI", "SQL_AltDiction_Cp850_CS_AS",
    "SQL_AltDiction_Pref_CP850_CI_AS", "SQL_AltDiction_Cp850_CI_AI",
    "SQL_Scandinavian_Pref_Cp850_CI_AS", "SQL_Scandinavian_Cp850_CS_AS",
    "SQL_Scandinavian_Cp850_CI_AS", "SQL_AltDiction_Cp850_CI_AS", "Latin1_General_CS_AS",
    "Latin1_General_CI_AS", "Danish_Norwegian_CS_AS", "Finnish_Swedish_CS_AS", "Icelandic_CS_AS",
    "Hungarian_BIN", "Albanian_BIN", "Czech_BIN", "SQL_Latin1_General_Cp1250_CS_AS",
    "SQL_Latin1_General_Cp1250_CI_AS", "SQL_Czech_Cp1250_CS_AS", "SQL_Czech_Cp1250_CI_AS",
    "SQL_Hungarian_Cp1250_CS_AS", "SQL_Hungarian_Cp1250_CI_AS", "SQL_Polish_Cp1250_CS_AS",
    "SQL_Polish_Cp1250_CI_AS", "SQL_Romanian_Cp1250_CS_AS", "SQL_Romanian_Cp1250_CI_AS",
    "SQL_Croatian_Cp1250_CS_AS", "SQL_Croatian_Cp1250_CI_AS", "SQL_Slovak_Cp1250_CS_AS",
    "SQL_Slovak_Cp1250_CI_AS", "SQL_Slovenian_Cp1250_CS_AS", "SQL_Slovenian_Cp1250_CI_AS",
    "Cyrillic_General_BIN", "Ukrainian_BIN", "Macedonian_FYROM_90_BIN",
    "SQL_Latin1_General_Cp1251_CS_AS", "SQL_Latin1_General_Cp1251_CI_AS",
    "SQL_Ukrainian_Cp1251_CS_AS", "SQL_Ukrainian_Cp1251_CI_AS", "Greek_BIN",
    "SQL_Latin1_General_Cp1253_CS_AS", "SQL_Latin1_General_Cp1253_CI_AS",
    "SQL_MixDiction_Cp1253_CS_AS", "SQL_AltDiction_Cp1253_CS_AS",
    "SQL_Latin1_General_Cp1253_CI_AI", "Turkish_BIN", "SQL_Latin1_General_Cp1254_CS_AS",
    "SQL_Latin1_General_Cp1254_CI_AS", "Hebrew_BIN", "SQL_Latin1_General_Cp1255_CS_AS",
    "SQL_Latin1_General_Cp1255_CI_AS", "Arabic_BIN", "SQL_Latin1_General_Cp1256_CS_AS",
    "SQL_Latin1_General_Cp1256_CI_AS", "SQL_Latin1_General_Cp1257_CS_AS",
    "SQL_Latin1_General_Cp1257_CI_AS", "SQL_Estonian_Cp1257_CS_AS", "SQL_Estonian_Cp1257_CI_AS",
    "SQL_Latvian_Cp1257_CS_AS", "SQL_Latvian_Cp1257_CI_AS", "SQL_Lithuanian_Cp1257_CS_AS",
    "SQL_Lithuanian_Cp1257_CI_AS", "SQL_Danish_Pref_Cp1_CI_AS", "SQL_SwedishPhone_Pref_Cp1_CI_AS",
    "SQL_SwedishStd_Pref_Cp1_CI_AS", "SQL_Icelandic_Pref_Cp1_CI_AS", "Japanese_BIN",
    "Japanese_CI_AS", "Korean_Wansung_BIN", "Korean_Wansung_CI_AS", "Chinese_Taiwan_Stroke_BIN",
    "Chinese_Taiwan_Stroke_CI_AS", "Chinese_PRC_BIN", "Chinese_PRC_CI_AS", "Japanese_CS_AS",
    "Korean_Wansung_CS_AS", "Chinese_Taiwan_Stroke_CS_AS", "Chinese_PRC_CS_AS", "Thai_BIN",
    "Thai_CI_AS", "Thai_CS_AS", "SQL_EBCDIC037_CP1_CS_AS", "SQL_EBCDIC273_CP1_CS_AS",
    "SQL_EBCDIC277_CP1_CS_AS", "SQL_EBCDIC278_CP1_CS_AS", "SQL_EBCDIC280_CP1_CS_AS",
    "SQL_EBCDIC284_CP1_CS_AS", "SQL_EBCDIC285_CP1_CS_AS", "SQL_EBCDIC297_CP1_CS_AS",
  };
  return collations;
}

// Cuts a list entry down to the name before its first hyphen: "utf8mb4 - UTF-8 Unicode" gives
// "utf8mb4", and an entry with no hyphen is kept whole. An empty entry, the default entry, or one
// with nothing before the hyphen gives "NONE", the mark for an omitted part.
std::string MySQLEntryName(const std::string& Entry) {
  if (Entry.empty() || Entry == "System Default")
    return "NONE";
  const std::string name = TrimmedText(Entry.substr(0, Entry.find('-')));
  return name.empty() ? "NONE" : name;
}

static QLabel* HeaderText(const char* Text, QWidget* Parent) {
  auto* label = new QLabel(QString::fromUtf8(Text), Parent);
  label->setWordWrap(true);
  label->setMargin(8);
  PaintBackground(label, QColor(0xEA, 0xF3, 0xFB));
  return label;
}

// The cards are built before the buttons exist, while their name edits are already connected to
// NameChanged, which uses bPreview and bCreate. A card builder must therefore not change the name
// text after its connect call.
TfNewDatabase::TfNewDatabase(TTabManager& Tabs, QWidget* Owner)
    : TAutoForm(Owner), Interact(&Tabs.Control()), FTabs(Tabs) {
  setObjectName(QStringLiteral("fNewDatabase"));
  resize(613, 371);
  PaintBackground(this, QColor(Qt::white));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);

  auto* pTitle = new QWidget(this);
  pTitle->setObjectName(QStringLiteral("pTitle"));
  PaintBackground(pTitle, QColor(0xC0, 0xD7, 0xE9));
  auto* title_layout = new QHBoxLayout(pTitle);
  lTitle = new QLabel(QStringLiteral("Create New Database on Server"), pTitle);
  lTitle->setObjectName(QStringLiteral("lTitle"));
  QFont title_font = lTitle->font();
  title_font = RelativeFont(title_font, 2);
  lTitle->setFont(title_font);
  title_layout->addWidget(lTitle);
  layout->addWidget(pTitle);

  Cards = new QStackedWidget(this);
  Card1 = BuildSqlServerCard();
  Card2 = BuildMySQLCard();
  // The script card serves both kinds of server. CreateClicked tests whether it is the current
  // card to tell a script ready to run from one still to be requested.
  Card3 = new QWidget(Cards);
  Card3->setObjectName(QStringLiteral("Card3"));
  auto* script_layout = new QVBoxLayout(Card3);
  DataSQL = new TSynEdit(Card3);
  DataSQL->setObjectName(QStringLiteral("DataSQL"));
  DataSQL->SetText("Waiting for script...");
  DataSQL->Highlighter()->SQLDialect = TProcessStyle::psSQLServer;
  script_layout->addWidget(DataSQL);
  Cards->addWidget(Card1);
  Cards->addWidget(Card2);
  Cards->addWidget(Card3);
  layout->addWidget(Cards, 1);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(12, 0, 12, 0);
  buttons->addStretch(1);
  bPreview = new QPushButton(QStringLiteral("&Preview"), this);
  bPreview->setToolTip(QStringLiteral("Preview the create script"));
  bCreate = new QPushButton(QStringLiteral("&Create"), this);
  bCreate->setToolTip(QStringLiteral("Create the database"));
  bCreate->setDefault(true);
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setToolTip(QStringLiteral("Cancel the process"));
  // No name has been typed yet; NameChanged enables both buttons with the first character that is
  // not blank.
  bPreview->setEnabled(false);
  bCreate->setEnabled(false);
  for (QPushButton* button : {bPreview, bCreate, bCancel})
    buttons->addWidget(button);
  layout->addLayout(buttons);

  connect(bPreview, &QPushButton::clicked, this, [this] { RequestScript(/*AsPreview=*/true); });
  connect(bCreate, &QPushButton::clicked, this, [this] { CreateClicked(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { EndWith(mrCancel); });

  // The dialog stays while the user looks elsewhere; its title drags it.
  SetTopBar(lTitle);
  SetIgnoreCMExit(true);
}

TfNewDatabase::~TfNewDatabase() {
  // Raised before the cancel, so that a reply delivered during it returns at once instead of
  // touching the widgets. The QPointer guards do not help here, as they are still set while this
  // destructor body runs.
  FDestroying = true;
  FTabs.CancelRunCmd(this);
}

QWidget* TfNewDatabase::BuildSqlServerCard() {
  auto* card = new QWidget(Cards);
  card->setObjectName(QStringLiteral("Card1"));
  auto* layout = new QVBoxLayout(card);
  layout->addWidget(HeaderText("Create a new database at the File Path Location on the current "
                               "server. The database will be created on the Primary file group.",
                               card));
  auto* form = new QFormLayout();
  eDatabase = new QLineEdit(card);
  ePath = new QLineEdit(card);
  eLog = new QLineEdit(card);
  cbCollation = new QComboBox(card);
  for (const std::string& collation : NewDatabaseCollations())
    cbCollation->addItem(QString::fromStdString(collation));
  cbCollation->setCurrentIndex(0);
  form->addRow(QStringLiteral("New Database Name:"), eDatabase);
  form->addRow(QStringLiteral("File Path:"), ePath);
  form->addRow(QStringLiteral("Log Path:"), eLog);
  form->addRow(QStringLiteral("Collation:"), cbCollation);
  layout->addLayout(form);
  auto* note = new QLabel(QStringLiteral("Use Preview to display the script and customize. The "
                                         "default database filename and log file name will be used."),
                          card);
  note->setWordWrap(true);
  layout->addWidget(note);
  // Stays visible until the first command reply, whether that reply succeeded or failed;
  // DoManageDatabase hides it.
  lWait = new QLabel(QStringLiteral("Waiting for server to provide default values.."), card);
  lWait->setObjectName(QStringLiteral("lWait"));
  layout->addWidget(lWait);
  layout->addStretch(1);
  connect(eDatabase, &QLineEdit::textChanged, this, [this] { NameChanged(); });
  return card;
}

QWidget* TfNewDatabase::BuildMySQLCard() {
  auto* card = new QWidget(Cards);
  card->setObjectName(QStringLiteral("Card2"));
  auto* layout = new QVBoxLayout(card);
  layout->addWidget(HeaderText("Create a new database. You must have sufficient privileges to "
                               "create a new database.",
                               card));
  auto* form = new QFormLayout();
  eMyDatabase = new QLineEdit(card);
  cbMyCharset = new QComboBox(card);
  cbMyCollation = new QComboBox(card);
  // LoadDefaults leaves these lists with no current entry, so the placeholder shows; the empty
  // text that results is packed as "NONE".
  for (QComboBox* list : {cbMyCharset, cbMyCollation})
    list->setPlaceholderText(QStringLiteral("System Default"));
  form->addRow(QStringLiteral("New Database Name:"), eMyDatabase);
  form->addRow(QStringLiteral("Character Set:"), cbMyCharset);
  form->addRow(QStringLiteral("Collation:"), cbMyCollation);
  layout->addLayout(form);
  layout->addStretch(1);
  connect(eMyDatabase, &QLineEdit::textChanged, this, [this] { NameChanged(); });
  return card;
}

// The cast of a null connection gives null, so until a connection is set the form acts as the SQL
// Server one. NameEdit, BuildCreateInfo and LoadDefaults all choose their branch by this test.
bool TfNewDatabase::IsMySQL() const { return dynamic_cast<TMySQLConnection*>(FDSConnect) != nullptr; }

QLineEdit* TfNewDatabase::NameEdit() const { return IsMySQL() ? eMyDatabase : eDatabase; }

void TfNewDatabase::SetTitle(const std::string& Text) { lTitle->setText(QString::fromStdString(Text)); }

// Needs the connection to be set first: without one it resets the flags and leaves the cards as
// they are. The MySQL lists are emptied here and filled when the defaults arrive.
void TfNewDatabase::Load() {
  FIsScripting = false;
  FIsScriptingRunning = false;
  if (!FDSConnect)
    return;
  if (IsMySQL()) {
    Cards->setCurrentWidget(Card2);
    eMyDatabase->clear();
    cbMyCharset->clear();
    cbMyCollation->clear();
    return;
  }
  Cards->setCurrentWidget(Card1);
  lWait->show();
  eDatabase->clear();
}

void TfNewDatabase::NameChanged() {
  // Blanks do not count as a name: "  " keeps both buttons disabled, the same trimming that
  // Validate and BuildCreateInfo apply.
  const bool named = !TrimmedText(NameEdit()->text().toStdString()).empty();
  bPreview->setEnabled(named);
  bCreate->setEnabled(named);
}

void TfNewDatabase::showEvent(QShowEvent* Event) {
  TAutoForm::showEvent(Event);
  // Permits one new script request; RequestScript sets the flag again and refuses further requests
  // until the next show event.
  HaveRun = false;
  QLineEdit* edit = NameEdit();
  if (edit->isVisible() && edit->isEnabled())
    edit->setFocus();
  SetAllColors();
}

void TfNewDatabase::SetAllColors() {
  if (TColorList* colors = ColorList())
    colors->EditorColor("Editor", DataSQL);
}

// Reads the reply by position. For MySQL the first line holds the character sets and the second
// the collations, each separated by semicolons; for SQL Server they are the data path and the log
// path. A missing second line leaves the log path untouched, or the collation list with its
// default entry alone.
void TfNewDatabase::LoadDefaults(const std::string& Defaults) {
  if (FDestroying)
    return;
  // Lines end at carriage returns only.
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t cr = Defaults.find('\r', start);
    // One line is pushed even for an empty reply, so lines[0] below exists whatever the server
    // sent.
    lines.push_back(Defaults.substr(start, cr == std::string::npos ? std::string::npos : cr - start));
    if (cr == std::string::npos)
      break;
    start = cr + 1;
  }
  auto fill = [](QComboBox* List, const std::string& Line) {
    List->clear();
    List->addItem(QStringLiteral("System Default"));
    size_t from = 0;
    // Empty entries are skipped: "utf8;;latin1;" adds utf8 and latin1 after the default entry. An
    // empty line never enters the loop.
    while (!Line.empty()) {
      const size_t semi = Line.find(';', from);
      const std::string entry = Line.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
      if (!entry.empty())
        List->addItem(QString::fromStdString(entry));
      if (semi == std::string::npos)
        break;
      from = semi + 1;
    }
    // Adding the first item to an empty combo box selects it; -1 undoes that and brings back the
    // placeholder.
    List->setCurrentIndex(-1);
  };
  if (IsMySQL()) {
    fill(cbMyCharset, lines[0]);
    fill(cbMyCollation, lines.size() > 1 ? lines[1] : std::string());
    return;
  }
  // This word in place of a path ends the dialog as cancelled, since no database can be created
  // there from this form.
  if (lines[0] == "AZURE") {
    SetModalResult(this, mrCancel);
    Dlg().Toast("Cannot create a new Database on the Azure Platform", 6000);
    return;
  }
  ePath->setText(QString::fromStdString(lines[0]));
  if (lines.size() > 1)
    eLog->setText(QString::fromStdString(lines[1]));
}

// Packs four parts in a fixed order: name, path, log path and collation for SQL Server; name,
// "NONE", character set and collation for MySQL. For example, Sales with blank paths and the
// default collation packs as Sales, NONE, NONE, NONE. The name has no such fallback, so Validate
// must have accepted it first.
std::string TfNewDatabase::BuildCreateInfo() const {
  auto or_none = [](const QString& Text) {
    const std::string value = TrimmedText(Text.toStdString());
    return value.empty() ? std::string("NONE") : value;
  };
  if (IsMySQL())
    return PackCreateInfo({TrimmedText(eMyDatabase->text().toStdString()), "NONE",
                           MySQLEntryName(cbMyCharset->currentText().toStdString()),
                           MySQLEntryName(cbMyCollation->currentText().toStdString())});
  // Covers both no selection (-1) and the "System Default" entry (0).
  const std::string collation =
      cbCollation->currentIndex() <= 0 ? std::string("NONE") : cbCollation->currentText().toStdString();
  return PackCreateInfo({TrimmedText(eDatabase->text().toStdString()), or_none(ePath->text()),
                         or_none(eLog->text()), collation});
}

bool TfNewDatabase::Validate() {
  const std::string name = TrimmedText(NameEdit()->text().toStdString());
  // "NONE" stands for an omitted part: as a name it would reach the writer as no name at all.
  if (!name.empty() && name != "NONE")
    return true;
  Dlg().ShowTimerMsg(NameEdit(), "Please enter a Database Name", 6000, kRed);
  return false;
}

// Starts the script command and returns; the reply comes to DoManageDatabase. Does nothing without
// a connection, with an invalid name, or when a request was already made since the last show
// event.
void TfNewDatabase::RequestScript(bool AsPreview) {
  if (!FDSConnect || !Validate() || HaveRun)
    return;
  HaveRun = true;
  // Kept in a field because the choice between showing and running the script is made when the
  // reply arrives.
  FAsPreview = AsPreview;
  bPreview->setEnabled(false);
  bCreate->setEnabled(false);
  // Must be set before the command starts, as the command is handed this connection and no other
  // input.
  FDSConnect->CreateInfo = BuildCreateInfo();
  FIsScripting = true;
  // The command is registered under this form, and the callback holds a bare pointer to it; the
  // destructor cancels by the same owner.
  FTabs.RunCmdAction(this, TCUAction::taMakeDatabase, FDSConnect,
                     [this](int Tab, TCUAction Action, TConnectSide Side, TCommandData& Data,
                            const TBaseProject* Project, TStatusResult Status, bool& DoCancel) {
                       DoManageDatabase(Tab, Action, Side, Data, Project, Status, DoCancel);
                     });
}

// On the script card the text is run as it stands in the editor, with the user's changes. On an
// input card a script is requested first, and DoManageDatabase runs it without stopping for a
// preview.
void TfNewDatabase::CreateClicked() {
  if (Cards->currentWidget() == Card3)
    RunCreateScript();
  else
    RequestScript(/*AsPreview=*/false);
}

// Prefers the structured script result and falls back to the plain command text. The result is
// taken out of Data into a local owner, so call this once for a reply.
static std::string ScriptOf(TCommandData& Data) {
  if (std::unique_ptr<TMakeScriptResult> result = TakeScriptResult(Data))
    return result->ActiveScript;
  return CommandText(Data);
}

// Receives the replies of both commands, told apart by Action: the server defaults requested in
// Execute and the script requested in RequestScript. Other actions merely hide the waiting label.
void TfNewDatabase::DoManageDatabase(int, TCUAction Action, TConnectSide, TCommandData& Data,
                                     const TBaseProject*, TStatusResult AStatus, bool&) {
  if (FDestroying)
    return;
  lWait->hide();
  if (Action == TCUAction::taServerDefaults) {
    // Cleared before the status is looked at, so that a failed lookup also lets the dialog close;
    // the user can still type the values by hand.
    FIsGettingDefaults = false;
    if (AStatus == TStatusResult::srCmdSuccess)
      LoadDefaults(CommandText(Data));
    else
      Dlg().Toast("Could not discover server defaults for new database", 6000);
    return;
  }
  if (Action != TCUAction::taMakeDatabase)
    return;
  FIsScripting = false;
  // A failed command becomes an empty script and so shares the failure branch below with a blank
  // reply.
  const std::string script = AStatus == TStatusResult::srCmdSuccess ? ScriptOf(Data) : std::string();
  // Searching backwards from position 0 tests the prefix alone: "-- Failed: no rights" matches,
  // while the same words further down a script do not.
  if (TrimmedText(script).empty() || script.rfind("-- Failed", 0) == 0) {
    DataSQL->SetText("Create script could not be generated");
    bPreview->setEnabled(false);
    bCreate->setEnabled(false);
    Cards->setCurrentWidget(Card3);
    return;
  }
  // Filled even when no preview was asked for, because RunCreateScript reads the script from the
  // editor.
  DataSQL->SetText(script);
  if (!FAsPreview) {
    RunCreateScript();
    return;
  }
  bPreview->setEnabled(false);
  bCreate->setEnabled(true);
  Cards->setCurrentWidget(Card3);
}

void TfNewDatabase::RunCreateScript() {
  if (!FDSConnect)
    return;
  bCreate->setEnabled(false);
  // The script runs at server level: the new database does not exist yet.
  FDSConnect->SetDatabase("");
  // The text comes from the editor rather than from the reply, so a previewed script runs with its
  // edits.
  FDSConnect->ObjectQuery = DataSQL->Text();
  if (TrimmedText(FDSConnect->ObjectQuery).empty()) {
    Dlg().Toast("Create Script is invalid", 6000);
    return;
  }
  // The flag and both counters are set before the run starts: InteractFlow drops each report that
  // finds the flag down, and RunEnded judges by the counts of this run alone.
  FIsScriptingRunning = true;
  FRunErrors = 0;
  FRunExecuted = 0;
  // The reports may arrive after the dialog is gone; the guarded pointer is then null and the
  // report is ignored.
  QPointer<TfNewDatabase> self = this;
  Interact->InteractToServer(1, *FDSConnect, [self](int ID, TInteractReport& Report, bool& DoCancel) {
    if (self)
      self->InteractFlow(ID, Report, DoCancel);
  });
}

// Sorts each report of the run into a count of errors or of executed statements and shows failures
// as they come. It does not close the dialog itself; that is left to RunEnded.
void TfNewDatabase::InteractFlow(int, TInteractReport& Report, bool&) {
  if (!FIsScriptingRunning || FDestroying)
    return;
  // The outcome is decided once the run has ended: a statement that ran does not make a
  // later failing one a success.
  if (Report.IsEnd()) {
    RunEnded();
    return;
  }
  // The first cell of the row, if there is one, serves as the message when the report has no text
  // of its own.
  const std::string first =
      Report.Row && !Report.Row->ColData.empty() ? Report.Row->ColData[0] : std::string();
  if (Report.Status == TDataStatus::dsError || !Report.HasData()) {
    ++FRunErrors;
    const std::string text = Report.Msg && !Report.Msg->empty() ? *Report.Msg : first;
    Dlg().Toast(text.empty() ? "Failed to create database" : text, 6000);
    return;
  }
  if (Report.Status == TDataStatus::dsExecute) {
    ++FRunExecuted;
    return;
  }
  // A header carries no outcome, so it counts neither way; the rows that follow it do.
  if (Report.Status == TDataStatus::dsHeader)
    return;
  // A result row: the server answered with a message instead of creating.
  ++FRunErrors;
  if (!first.empty())
    Dlg().Toast(first, 8000);
  else
    Dlg().Toast("Failed to create database", 6000);
}

// Success takes at least one executed statement and no error. With two statements, where the first
// runs and the second fails, the counts are 1 and 1, and the dialog stays open.
void TfNewDatabase::RunEnded() {
  // Lowered first, so that CloseQuery lets the dialog close again and stray reports after the end
  // are dropped.
  FIsScriptingRunning = false;
  if (FRunErrors == 0 && FRunExecuted > 0) {
    SetModalResult(this, mrOk);
    return;
  }
  // With no error and nothing executed the user has not been told anything yet; errors were
  // already shown by InteractFlow.
  if (FRunErrors == 0)
    Dlg().Toast("Failed to create database", 6000);
  // The script card stays in front with its text, so the next Create runs the script in the editor
  // again, corrected if need be, without a new request.
  bCreate->setEnabled(true);
  Cards->setCurrentWidget(Card3);
}

// Cancels a pending script request whatever the answer, then refuses to close while the defaults
// are awaited or the script is running. The defaults command is registered under the frame in
// Execute, so the cancel by this form does not name it.
bool TfNewDatabase::CloseQuery() {
  FTabs.CancelRunCmd(this);
  FIsScripting = false;
  return !FIsGettingDefaults && !FIsScriptingRunning;
}

void TfNewDatabase::EndWith(int Result) {
  if (CloseQuery())
    SetModalResult(this, Result);
}

// Shows the dialog and returns its modal result. The caller's connection is changed and not
// restored here: its database is emptied, and CreateInfo and ObjectQuery hold what the dialog last
// wrote.
int TfNewDatabase::Execute(TTabManager& Tabs, TCmdActionOwner* Frame, TBaseConnection& Connection,
                           const std::string& ServerName, QWidget* Region) {
  TfNewDatabase dialog(Tabs, Region ? Region->window() : nullptr);
  Connection.SetDatabase("");
  // The connection comes before Load, which picks the card by its kind, and before NameEdit below,
  // which picks the edit to focus.
  dialog.SetDSConnect(&Connection);
  dialog.SetTitle("Create New Database on " + ServerName);
  dialog.Load();
  // Set before the command starts, since its reply clears the flag; set afterwards, a reply that
  // came at once would leave it up and CloseQuery would keep refusing.
  dialog.FIsGettingDefaults = true;
  // The dialog lives on this stack frame while the command belongs to Frame, so a reply can come
  // after the dialog has ended; the guarded pointer then drops it.
  QPointer<TfNewDatabase> target = &dialog;
  Tabs.RunCmdAction(Frame, TCUAction::taServerDefaults, &Connection,
                    [target](int Tab, TCUAction Action, TConnectSide Side, TCommandData& Data,
                             const TBaseProject* Project, TStatusResult Status, bool& DoCancel) {
                      if (target)
                        target->DoManageDatabase(Tab, Action, Side, Data, Project, Status, DoCancel);
                    });
  return Dlg().PopWithDim(Region, &dialog, dialog.NameEdit());
}

} // namespace orv::ui
