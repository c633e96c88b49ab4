/*
 * Shows and edits the steps that follow a project's run: a grid of steps, a bar that adds,
 * replaces and deletes them, and a pop-up for one step's details or the log file's name. Load
 * comes first and binds the project, whose step list is the data; the grid is a view of it, row
 * for row, rebuilt by RefreshGrid. ChangeValue fills the panel for a clicked step, ShowTextEdit
 * drops it down, and StoreOpenPanel copies the controls back when the pop-up closes. FEditing ties
 * these together: it points to the step being edited and is null for the log file's name.
 */
#include "ui/projects/on_completion_form.h"

#include "core/string_list.h"
#include "model/on_completion.h"
#include "model/on_completion_rules.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/project_list.h"
#include "project/view_projects.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/list_icons.h"
#include "ui/theme/color_list.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/vt_header_draw.h"

#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace orv::ui {

namespace {

// Milliseconds, so refusals and colon warnings stay up for six seconds.
constexpr int kOncToastMs = 6000;
constexpr unsigned kOncRed = 0x0000FF;
constexpr int kLogFileRef = -2;

/// The step grid: rows move by drag and drop onto another row; the page does the move.
class TOncGrid : public QTreeWidget {
public:
  using QTreeWidget::QTreeWidget;
  // Receives the two row numbers, which are also positions in the step list. Without it a drop
  // does nothing.
  std::function<void(int From, int To)> OnMove;

protected:
  // The base class is not called, so Qt moves no rows itself. The step list is the master copy:
  // MoveRow changes it and the grid is rebuilt from it, which keeps row numbers and list positions
  // equal.
  void dropEvent(QDropEvent* Event) override {
    // Null when the drop lands below the last row; the test further down then leaves the order as
    // it was.
    const QTreeWidgetItem* target = itemAt(Event->position().toPoint());
    const QTreeWidgetItem* source = currentItem();
    // A drop that ended as a move would let the view delete the dragged row after the drag, on top
    // of the rebuild that OnMove has already done.
    Event->setDropAction(Qt::IgnoreAction);
    Event->accept();
    if (OnMove && source && target)
      OnMove(indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(source)),
             indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(target)));
  }
};

/// The attachment drop-down, refilled each time it opens.
class TOncAttachCombo : public QComboBox {
public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;
  // The refill has to come before the base call, which opens the list with the entries present at
  // that moment.
  void showPopup() override {
    if (OnDropDown)
      OnDropDown();
    QComboBox::showPopup();
  }
};

// Picks the project class that decides which kinds of action FillKinds offers. The casts run in
// order and the first match wins, so a derived class has to be tested before its base.
TOnCompletionClass OncClassOf(const TBaseProject* Project) {
  if (dynamic_cast<const TSnapProject*>(Project))
    return TOnCompletionClass::occSnapshot;
  if (dynamic_cast<const TSchemaViewProject*>(Project))
    return TOnCompletionClass::occSchemaView;
  // A data comparison is a schema comparison too: it is asked first.
  if (dynamic_cast<const TDataCompareProject*>(Project))
    return TOnCompletionClass::occDataCompare;
  if (dynamic_cast<const TSchemaCompareProject*>(Project))
    return TOnCompletionClass::occSchemaCompare;
  return TOnCompletionClass::occOther;
}

// The first two characters of an entry are the macro that InsertMacro types, and a list row is an
// index into this array. A new entry needs its macro at the very front, and a separator has to
// begin with a dash.
const char* const kOncMacros[] = {
    "%P - Project File Name - MyProject (no extension)",
    "%A - Server + Database Name Source ",
    "%B - Server + Database Name Target ",
    "%1 - Random up to 4 digit Number - 795",
    "%D - Timestamp Day - 01",
    "%M - Timestamp Month - 12",
    "%Y - Timestamp Year - 2017",
    "%H - Timestamp Hour - 14",
    "%N - Timestamp minutes - 23",
    "%S - Timestamp seconds 00",
    "%Z - Timestamp milliseconds 000",
    "----------------------------------------------------------",
    "%F\\ - SQL Larch configured data folder",
    "%O\\ - My Documents folder",
    "%R\\ - SQL Larch configured reports folder",
};

// Fills a list with the shared macros and one closing line for the scripts folder, whose wording
// differs between panels. That line sits at the row just past the array, where InsertMacro expects
// it.
QListWidget* OncMacroList(QWidget* Parent, const char* ScriptLine) {
  auto* list = new QListWidget(Parent);
  for (const char* entry : kOncMacros)
    list->addItem(QString::fromUtf8(entry));
  list->addItem(QString::fromUtf8(ScriptLine));
  return list;
}

// Builds a combo box whose entry order matters: callers store or compare the index, so reordering
// the texts would change the meaning of saved values.
QComboBox* OncCombo(QWidget* Parent, std::initializer_list<const char*> Entries, const char* Hint = nullptr) {
  auto* combo = new QComboBox(Parent);
  for (const char* entry : Entries)
    combo->addItem(QString::fromUtf8(entry));
  if (Hint)
    combo->setPlaceholderText(QString::fromUtf8(Hint));
  // Qt selects the first entry added to an empty combo box. Resetting to -1 leaves nothing chosen,
  // so the hint can show and "no choice" can be told from the first entry.
  combo->setCurrentIndex(-1);
  return combo;
}

QLabel* OncLabel(const char* Text, QWidget* Parent) { return new QLabel(QString::fromUtf8(Text), Parent); }

/// Shows a stored index, the first entry when it is out of range; marks the combo box so that
/// an out-of-range value is kept until the user picks an entry.
void OncSetIndex(QComboBox* Combo, int Index) {
  // For a combo box with three entries, 0 to 2 are in range; a stored 7 or -1 shows entry 0 and
  // sets the mark, and OncPicked then gives back the 7 or -1.
  const bool in_range = Index >= 0 && Index < Combo->count();
  Combo->setCurrentIndex(in_range ? Index : 0);
  Combo->setProperty("orvKeepStored", !in_range);
  // The activated signal comes from the user and not from setCurrentIndex, and it also fires when
  // the entry already shown is picked again. So choosing the first entry on purpose does replace
  // the out-of-range value. One such pick is enough, hence the single shot.
  if (!in_range)
    QObject::connect(Combo, &QComboBox::activated, Combo, [Combo] { Combo->setProperty("orvKeepStored", false); },
                     Qt::SingleShotConnection);
}

/// The value to store from a combo box shown by OncSetIndex: the picked index, or Stored while
/// an out-of-range stored value was not replaced.
int32_t OncPicked(const QComboBox* Combo, int32_t Stored) {
  if (Combo->property("orvKeepStored").toBool())
    return Stored;
  // An empty selection has index -1 and is stored as 0, the first entry.
  return std::max(0, Combo->currentIndex());
}

std::string OncText(const QLineEdit* Edit) { return Edit->text().toStdString(); }

} // namespace

// The header is built before the panels; both steps create widgets without a project, and Load
// fills them later.
TfOnCompletion::TfOnCompletion(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("fOnCompletion"));
  setWindowTitle(QStringLiteral("On Completion"));
  resize(836, 591);
  PaintBackground(this, QColor(0xDB, 0xEB, 0xFD));
  BuildHeader();
  BuildPanels();
}

// The child widgets are destroyed after this body has run, when the form's own members are already
// gone. Dropping the close handlers and setting FClosing keeps a pop-up that closes during that
// time from storing into a form that is half destroyed.
TfOnCompletion::~TfOnCompletion() {
  FClosing = true;
  if (DropPanel)
    DropPanel->OnClose = nullptr;
  if (dpEditText)
    dpEditText->OnClose = nullptr;
}

// Builds the title strip, the action bar and the step grid, then connects them. The handlers work
// on the list of the project bound by Load and do nothing to it while there is none.
void TfOnCompletion::BuildHeader() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("Shape1"));
  header->setFixedHeight(24);
  PaintBackground(header, QColor(0xC0, 0xD7, 0xE9));
  auto* head = new QHBoxLayout(header);
  head->setContentsMargins(6, 0, 6, 0);
  head->addWidget(OncLabel("Execute these actions after running the project", header));
  head->addStretch(1);
  bReSort = PageButton("Re-Sort List", "Sort the list into common sequence", header);
  // Stays hidden until ShowReSort finds that the order of the steps calls for it.
  bReSort->hide();
  head->addWidget(bReSort);
  cbActive = new QCheckBox(QStringLiteral("Make On Completion Active"), header);
  cbActive->setObjectName(QStringLiteral("cbActive"));
  cbActive->setToolTip(QStringLiteral(
      "Set to Active to run the On Completion actions defined below.\r\nLogging requires at least "
      "one action.\r\n\r\nHold Alt key in Project Manager when running this project \r\nto "
      "temporarily prevent On Completion actions from running."));
  head->addWidget(cbActive);
  column->addWidget(header);

  auto* bar = new QHBoxLayout();
  cbType = new QComboBox(this);
  cbType->setObjectName(QStringLiteral("cbType"));
  cbType->setFixedWidth(257);
  cbType->setMaxVisibleItems(12);
  cbType->setPlaceholderText(QStringLiteral("Select an action"));
  cbType->setAccessibleName(QStringLiteral("Action"));
  bAddObj = PageButton("Add", "Add new action to completion list", this);
  bOvrObj = PageButton("Replace", "Overwrite current row with selected action", this);
  bDelRowObj = PageButton("Delete Row", "Remove selected row", this);
  // The index carries the log mode: 0 is no log, 1 overwrites and 2 appends. Load and
  // cbLogActionChange both rely on this order.
  cbLogAction = OncCombo(this, {"No Log File", "Create/Overwrite Log File", "Create/Append Log File"},
                         "Log Action");
  cbLogAction->setFixedWidth(150);
  bLogFolder = new QPushButton(QStringLiteral("..."), this);
  bLogFolder->setObjectName(QStringLiteral("bLogFolder"));
  bDelAllObj = PageButton("Remove All", "Remove all on completion events", this);
  for (QWidget* w : std::initializer_list<QWidget*>{cbType, bAddObj, bOvrObj, bDelRowObj, cbLogAction, bLogFolder})
    bar->addWidget(w);
  bar->addStretch(1);
  bar->addWidget(bDelAllObj);
  column->addLayout(bar);

  // The local pointer keeps the derived type, because OnMove is set on it below while VTComplete
  // is used as a plain tree widget.
  auto* grid = new TOncGrid(this);
  VTComplete = grid;
  VTComplete->setObjectName(QStringLiteral("VTComplete"));
  VTComplete->setColumnCount(2);
  VTComplete->setHeaderLabels({QStringLiteral("Action"), QStringLiteral("Details")});
  VTComplete->setRootIsDecorated(false);
  VTComplete->setItemDelegate(new TRowHeightDelegate(28, VTComplete));
  VTComplete->setDragEnabled(true);
  VTComplete->setAcceptDrops(true);
  VTComplete->setDragDropMode(QAbstractItemView::InternalMove);
  // Runs inside the grid's drop event and rebuilds the rows there, which is why the drop handler
  // turns its items into row numbers before calling.
  grid->OnMove = [this](int From, int To) { MoveRow(From, To); };
  column->addWidget(VTComplete, 1);

  connect(bAddObj, &QPushButton::clicked, this, [this] { bAddObjClick(); });
  connect(bOvrObj, &QPushButton::clicked, this, [this] { bOvrObjClick(); });
  connect(bDelRowObj, &QPushButton::clicked, this, [this] { bDelRowObjClick(); });
  connect(bDelAllObj, &QPushButton::clicked, this, [this] { bDelAllObjClick(); });
  connect(bReSort, &QPushButton::clicked, this, [this] { bReSortClick(); });
  // The clicked and activated signals report user actions, not setChecked or setCurrentIndex. Load
  // can therefore fill these controls without writing back to the list.
  connect(cbActive, &QCheckBox::clicked, this, [this] { cbActiveClick(); });
  connect(cbLogAction, &QComboBox::activated, this, [this] { cbLogActionChange(); });
  connect(bLogFolder, &QPushButton::clicked, this, [this] { bLogFolderClick(); });
  connect(VTComplete, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int Column) {
    // Column 1 holds the details and opens the editor; a click on the action's name just selects
    // the row.
    if (Column == 1)
      ChangeValue();
  });
}

// Creates the one pop-up frame and the five panels it can hold. The panels wait as hidden children
// of the form; ShowTextEdit moves one into the frame and StoreOpenPanel takes it out again.
void TfOnCompletion::BuildPanels() {
  dpEditText = new TKivoDropPanel(this);
  dpEditText->setObjectName(QStringLiteral("dpEditText"));
  dpEditText->hide();
  auto* drop = new QVBoxLayout(dpEditText);
  drop->setContentsMargins(0, 0, 0, 0);
  drop->setSpacing(0);
  lTxtTitle = new QLabel(dpEditText);
  lTxtTitle->setObjectName(QStringLiteral("lTxtTitle"));
  lTxtTitle->setFixedHeight(24);
  lTxtTitle->setContentsMargins(6, 0, 6, 0);
  PaintBackground(lTxtTitle, QColor(0xC0, 0xD7, 0xE9));
  drop->addWidget(lTxtTitle);
  // Both arguments are ignored, so the edits are stored whichever way the pop-up reports its
  // close; there is no separate path that discards them.
  dpEditText->OnClose = [this](QObject*, bool) { StoreOpenPanel(); };
  pFile = BuildFilePanel();
  pEmail = BuildEmailPanel();
  pProject = BuildProjectPanel();
  pBulkExport = BuildBulkPanel();
  pExecScript = BuildScriptPanel();
  // A child that is not hidden explicitly would appear together with the form when the form is
  // first shown.
  for (QWidget* panel : {pFile, pEmail, pProject, pBulkExport, pExecScript})
    panel->hide();
}

// One panel serves three uses: the file name of a step, the details of a report step and the name
// of the log file. The report row and the error row are widgets of their own so that each can be
// hidden as a whole.
QWidget* TfOnCompletion::BuildFilePanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pFile"));
  auto* column = new QVBoxLayout(panel);
  pReport = new QWidget(panel);
  auto* report = new QHBoxLayout(pReport);
  report->setContentsMargins(0, 0, 0, 0);
  report->addWidget(OncLabel("Report:", pReport));
  cbPrint = new QComboBox(pReport);
  cbPrint->setPlaceholderText(QStringLiteral("Select an action"));
  report->addWidget(cbPrint, 1);
  column->addWidget(pReport);
  auto* name = new QHBoxLayout();
  name->addWidget(OncLabel("File Name:", panel));
  eFilename = new QLineEdit(panel);
  eFilename->setObjectName(QStringLiteral("eFilename"));
  name->addWidget(eFilename, 1);
  column->addLayout(name);
  lbRandom = OncMacroList(panel, "%T\\ - SQL Larch configured scripts folder");
  column->addWidget(lbRandom, 1);
  // The clicked entry is passed on by its row, since the macro is looked up in the shared array
  // and not parsed from the list's text.
  connect(lbRandom, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* Item) { InsertMacro(eFilename, lbRandom->row(Item)); });
  column->addWidget(OncLabel("Example: %P-%Y-%M-%D-%R = MyProj-2013-12-25-007", panel));
  column->addWidget(OncLabel("Scripts have automatic .sql extension and reports .html", panel));
  pErrorLine = new QWidget(panel);
  auto* errors = new QHBoxLayout(pErrorLine);
  errors->setContentsMargins(0, 0, 0, 0);
  cbOnError = OncCombo(pErrorLine, {"Not Set", "Continue if possible", "Stop"}, "On Error Action");
  auto* threshold = OncLabel("Threshold:", pErrorLine);
  threshold->setToolTip(QStringLiteral("When stop on error the threshold indicates number of error before stop"));
  eThreshold = new QSpinBox(pErrorLine);
  eThreshold->setRange(0, 1000000);
  cbHideTab = new QCheckBox(QStringLiteral("Hide Tab"), pErrorLine);
  cbHideTab->setToolTip(QStringLiteral("Hide the tab for this event"));
  errors->addWidget(cbOnError);
  errors->addWidget(threshold);
  errors->addWidget(eThreshold);
  errors->addStretch(1);
  errors->addWidget(cbHideTab);
  column->addWidget(pErrorLine);
  return panel;
}

// One address field serves To, CC and BCC. The three texts are held in FHoldTo, FHoldCC and
// FHoldBCC while the panel is open and reach the step when it closes.
QWidget* TfOnCompletion::BuildEmailPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pEmail"));
  auto* grid = new QGridLayout(panel);
  // The positions 0, 1 and 2 are the kinds that HoldAddress and the change handler below test for.
  cbTo = OncCombo(panel, {"To", "CC", "BCC"});
  eAddress = new QLineEdit(panel);
  eAddress->setObjectName(QStringLiteral("eAddress"));
  grid->addWidget(cbTo, 0, 0);
  grid->addWidget(eAddress, 0, 1, 1, 2);
  grid->addWidget(OncLabel("Subject:", panel), 1, 0);
  eSubject = new QLineEdit(panel);
  grid->addWidget(eSubject, 1, 1, 1, 2);
  eBody = new QPlainTextEdit(panel);
  grid->addWidget(eBody, 2, 0, 1, 3);
  auto* attach = new TOncAttachCombo(panel);
  attach->OnDropDown = [this] { cbAddAttachDropDown(); };
  cbAddAttach = attach;
  // Being editable, the box takes a typed path as well as a chosen entry; bAddAttachClick works
  // out which of the two it got.
  cbAddAttach->setEditable(true);
  cbAddAttach->lineEdit()->setPlaceholderText(QStringLiteral("Add Attachment"));
  bAddAttach = new QPushButton(QStringLiteral("Add"), panel);
  bAddAttach->setToolTip(QStringLiteral(
      "Files generated by other actions such as logging or reporting will be listed in the drop "
      "down.\r\nAlternatively manually add a path+file name.\r\n\r\nFiles that have been generated "
      "with a random name element can only be added using the drop down selection\r\nsince the "
      "final name will change."));
  // Enabled by the text handler below as soon as the box holds some text, and disabled again when
  // it is emptied.
  bAddAttach->setEnabled(false);
  grid->addWidget(cbAddAttach, 3, 0, 1, 2);
  grid->addWidget(bAddAttach, 3, 2);
  lbListAttach = new QListWidget(panel);
  lbListAttach->setObjectName(QStringLiteral("lbListAttach"));
  bRemove = new QPushButton(QStringLiteral("Remove"), panel);
  bRemove->setToolTip(QStringLiteral("Select an attachment to remove"));
  grid->addWidget(lbListAttach, 4, 0, 1, 2);
  grid->addWidget(bRemove, 4, 2, Qt::AlignTop);
  cbEmailDiff = new QCheckBox(QStringLiteral("Only Email on difference"), panel);
  cbEmailDiff->setToolTip(QStringLiteral(
      "Only send this email if a difference is detected.\r\nBy default this email is always sent."));
  cbEmailState = OncCombo(panel, {"Always Send Email", "Send when Command Line", "Send only when using GUI"});
  grid->addWidget(cbEmailDiff, 5, 0, 1, 2);
  grid->addWidget(cbEmailState, 5, 2);
  grid->setColumnStretch(1, 1);
  connect(cbTo, &QComboBox::currentIndexChanged, this, [this](int Index) {
    if (Index < 0)
      return;
    // The text typed so far belongs to the kind shown until now (not while the panel opens).
    if (!FFillingEmail)
      HoldAddress();
    // Changes after HoldAddress, which files the typed text under the kind still recorded here.
    // Going from To to CC, the text is saved to FHoldTo while this is 0, then it becomes 1 and
    // FHoldCC is shown. In the reverse order the To address would overwrite the CC one.
    FHeldKind = Index;
    const std::string& held = Index == 0 ? FHoldTo : Index == 1 ? FHoldCC : FHoldBCC;
    eAddress->setText(QString::fromStdString(held));
  });
  // Also keeps the text when the field is left without a change of kind. The signal does not fire
  // for setText, so filling the field stores nothing.
  connect(eAddress, &QLineEdit::editingFinished, this, [this] { HoldAddress(); });
  connect(cbAddAttach, &QComboBox::editTextChanged, this,
          [this](const QString& Text) { bAddAttach->setEnabled(!Text.isEmpty()); });
  connect(bAddAttach, &QPushButton::clicked, this, [this] { bAddAttachClick(); });
  connect(bRemove, &QPushButton::clicked, this, [this] { bRemoveClick(); });
  return panel;
}

// The panel for the step that names the next project. Its entries depend on the project list of
// the moment, so ChangeValue fills them each time the panel opens.
QWidget* TfOnCompletion::BuildProjectPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pProject"));
  auto* grid = new QGridLayout(panel);
  grid->addWidget(OncLabel("Next Project", panel), 0, 0);
  cbProject = new QComboBox(panel);
  cbProject->setPlaceholderText(QStringLiteral("Select Project"));
  grid->addWidget(cbProject, 0, 1, 1, 3);
  grid->addWidget(OncLabel("On Error", panel), 1, 0);
  cbNextError = OncCombo(panel, {"Not Set", "Continue if possible", "Stop"});
  grid->addWidget(cbNextError, 1, 1);
  grid->addWidget(OncLabel("Threshold:", panel), 1, 2);
  spThProjError = new QSpinBox(panel);
  spThProjError->setRange(0, 1000000);
  grid->addWidget(spThProjError, 1, 3);
  grid->setColumnStretch(1, 1);
  return panel;
}

// The panel for a bulk export. The style is stored as the index of its entry, while the two check
// boxes share one number, BulkExportMode.
QWidget* TfOnCompletion::BuildBulkPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pBulkExport"));
  auto* column = new QVBoxLayout(panel);
  auto* style = new QHBoxLayout();
  style->addWidget(OncLabel("Bulk Export Style:", panel));
  cbExportStyle = OncCombo(panel,
                           {"All Rows (includes equal)", "All Not Equal Rows", "All In Source Rows ",
                            "All Different Rows ", "All In Target Rows"},
                           "Select Style");
  style->addWidget(cbExportStyle, 1);
  column->addLayout(style);
  auto* folder = new QHBoxLayout();
  folder->addWidget(OncLabel("Folder Name:", panel));
  eExportFolder = new QLineEdit(panel);
  folder->addWidget(eExportFolder, 1);
  column->addLayout(folder);
  lbExportRandom = OncMacroList(panel, "%T\\ - SQL Larch configured script folder");
  connect(lbExportRandom, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* Item) { InsertMacro(eExportFolder, lbExportRandom->row(Item)); });
  column->addWidget(lbExportRandom, 1);
  cbSideBySide = new QCheckBox(QStringLiteral("Use Side by Side style"), panel);
  cbSideBySide->setToolTip(QStringLiteral(
      "Places different data on a single line with source and target columns side by side."));
  cbHTML = new QCheckBox(QStringLiteral("Save as HTML"), panel);
  cbHTML->setToolTip(QStringLiteral("Save results in HTML format\r\nDefault is CSV format"));
  column->addWidget(cbSideBySide);
  column->addWidget(cbHTML);
  auto* note = OncLabel("If the folder doesn't exist then it will be created. For existing folders "
                        "any matching files will be overwritten.",
                        panel);
  note->setWordWrap(true);
  column->addWidget(note);
  return panel;
}

// The panel for a script step: the script's text, the side it runs on, the wait in seconds and the
// hash handling, which is stored as the index of its entry.
QWidget* TfOnCompletion::BuildScriptPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pExecScript"));
  auto* column = new QVBoxLayout(panel);
  mExecScript = new TSynEdit(panel);
  mExecScript->setObjectName(QStringLiteral("mExecScript"));
  column->addWidget(mExecScript, 1);
  auto* row = new QHBoxLayout();
  cbOnSrc = new QCheckBox(QStringLiteral("Execute On Source"), panel);
  cbOnSrc->setToolTip(QStringLiteral(
      "Execute the script on the source connection.\r\nThe default is to run on target connection. "));
  bExecAlways = new QCheckBox(QStringLiteral("Always Execute"), panel);
  bExecAlways->setToolTip(QStringLiteral(
      "Execute the script regardless of script errors.\r\nExecuting the deployment script is not "
      "mandatory \r\nhowever if a script has been run then a check \r\nfor errors is made and you "
      "can switch off always \r\nexecute to prevent this script from running."));
  eExecWait = new QLineEdit(panel);
  eExecWait->setObjectName(QStringLiteral("eExecWait"));
  eExecWait->setFixedWidth(70);
  // Digits with one leading minus, so the hint's -1 ("don't wait") can be typed.
  eExecWait->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), eExecWait));
  eExecWait->setToolTip(QStringLiteral(
      "Number of seconds to wait for the script to complete.\r\n0 = Unlimited\r\n-1 = Don't wait. "
      "SQL Larch might terminate before receiving a return result."));
  cbExecStyle = OncCombo(panel, {"Always Hash and Verify", "Ignore Hash"});
  row->addWidget(cbOnSrc);
  row->addWidget(bExecAlways);
  row->addWidget(OncLabel("Wait For Script:", panel));
  row->addWidget(eExecWait);
  row->addStretch(1);
  row->addWidget(cbExecStyle);
  column->addLayout(row);
  return panel;
}

// Null without a project, and the handlers test for that before they touch the list. Nothing is
// cached here, so each call asks the current project.
TOnCompletion* TfOnCompletion::List() const { return FProject ? FProject->OnCompletion() : nullptr; }

// Binds the form to a project and shows its steps. It may be called again for another project: the
// kinds are cleared and refilled, the grid is rebuilt and the drop-down window is kept. The form
// stores plain pointers, so the objects passed in have to stay alive while it uses them.
void TfOnCompletion::Load(TBaseProject* AProject, TProjectListItem* ACurPMItem, TPreferences* ASystemSettings) {
  FProject = AProject;
  CurPMItem = ACurPMItem;
  FSystemSettings = ASystemSettings;
  // FillKinds only appends, so a second Load would list the kinds twice without this.
  cbType->clear();
  if (!FProject || !List()) {
    VTComplete->clear();
    return;
  }
  // File names expand their macros through the project's preferences.
  if (!FProject->Preferences() && FSystemSettings)
    FProject->SetPreferences(FSystemSettings);
  FillKinds();
  // Made once, on the first Load that has a step list. ShowLogInfo and CloseDropDown test for it
  // because they can be called earlier.
  if (!DropPanel) {
    DropPanel = new TDropDownPanel(this);
    DropPanel->FocusOnClose = false;
  }
  // Has to run before RefreshGrid, so that the steps it removes do not get rows.
  ValidateOnCom();
  RefreshGrid();
  TOnCompletion& list = *List();
  cbActive->setChecked(list.Active);
  SetActiveCaption();
  // ActiveLog is asked first: with logging off the box shows entry 0 even if AppendLog is set.
  // With logging on, AppendLog decides between 2 and 1.
  cbLogAction->setCurrentIndex(!list.ActiveLog ? 0 : list.AppendLog ? 2 : 1);
  SetLogHint();
  ShowReSort();
}

// Keeps the action's number as item data, so the rest of the form reads the kind from there and
// the order of the entries is free to change.
void TfOnCompletion::FillKinds() {
  for (const TActionKindEntry& entry : ActionKindsFor(OncClassOf(FProject)))
    cbType->addItem(QString::fromStdString(entry.Name), entry.ActionID);
  cbType->setCurrentIndex(-1);
}

// Drops steps that have no kind, marked by -1. It walks from the end because a delete shifts the
// later steps down; going forward would skip the step after each one removed.
void TfOnCompletion::ValidateOnCom() {
  TOnCompletion& list = *List();
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.GetItem(i)->ActionID == -1)
      list.Delete(i);
}

// Rebuilds the rows from the step list and puts the focus back by row number. The number is read
// first, since clearing the grid loses the current item.
void TfOnCompletion::RefreshGrid() {
  const int focused = FocusedStep();
  VTComplete->clear();
  TOnCompletion* list = List();
  if (!list)
    return;
  for (int i = 0; i < list->Count(); ++i) {
    const TCompleteItem& item = *list->GetItem(i);
    auto* row = new QTreeWidgetItem(VTComplete);
    // The row has already been added, so a step without a kind shows as an empty line. Leaving it
    // out would shift the rows after it away from their list positions, and a click would then
    // edit the wrong step.
    if (item.GetActionID() < 0)
      continue;
    row->setText(0, QString::fromStdString(ActionKindName(item.GetActionID())));
    // The try covers one row, so a step whose details fail does not stop the remaining rows from
    // being built.
    try {
      row->setText(1, QString::fromStdString(ActionDetailsText(item)));
    } catch (const std::exception& error) {
      // A name whose macros cannot be expanded still shows, with the reason beside it.
      row->setText(1, QString::fromStdString(item.ItemName + " (" + error.what() + ")"));
    }
  }
  // After a delete the same number points to the step that moved up: with four steps, deleting row
  // 1 focuses the former row 2. Deleting row 3 leaves three rows, so the test fails and no row is
  // focused here.
  if (focused >= 0 && focused < VTComplete->topLevelItemCount())
    FocusRow(focused);
  SizeColumns();
}

// Gives the position in the step list as well as in the grid, or -1 when no row is current.
int TfOnCompletion::FocusedStep() const {
  QTreeWidgetItem* current = VTComplete->currentItem();
  return current ? VTComplete->indexOfTopLevelItem(current) : -1;
}

void TfOnCompletion::FocusRow(int Row) {
  if (QTreeWidgetItem* item = VTComplete->topLevelItem(Row))
    VTComplete->setCurrentItem(item);
}

// An unknown kind clears the selection, because findData gives -1 for it, and the result is then
// false.
bool TfOnCompletion::SelectKind(int32_t ActionID) {
  const int index = cbType->findData(ActionID);
  cbType->setCurrentIndex(index);
  return index >= 0;
}

// Called after a change to the steps or their order, as the button's visibility is not tied to the
// list in any other way.
void TfOnCompletion::ShowReSort() {
  TOnCompletion* list = List();
  bReSort->setVisible(list && SuggestReSort(*list));
}

// Follows the check box and not the list, so it has to be called after setChecked as well as after
// a click.
void TfOnCompletion::SetActiveCaption() {
  cbActive->setText(cbActive->isChecked() ? QStringLiteral("On Completion is Active")
                                          : QStringLiteral("Make On Completion Active"));
}

void TfOnCompletion::SetLogHint() {
  TOnCompletion* list = List();
  const std::string name = list ? list->LogFileName : std::string();
  bLogFolder->setToolTip(name.empty()
                             ? QStringLiteral("Log file not set, default SQLLarchLog.txt will be used.")
                             : QString::fromStdString("Log file:" + name));
}

void TfOnCompletion::GoSetFocus() {
  if (cbActive->isVisible() && cbActive->isEnabled())
    cbActive->setFocus();
}

void TfOnCompletion::SetAllColors() {
  if (TColorList* colors = ColorList())
    colors->GridColor("Grid", VTComplete);
}

// Adds a step that has just its kind; the remaining settings are what a new step starts with,
// until the user opens its details.
void TfOnCompletion::bAddObjClick() {
  TOnCompletion* list = List();
  if (!list || cbType->currentIndex() < 0)
    return;
  const int32_t kind = cbType->currentData().toInt();
  // The rule check answers with the text to show the user, and an empty text means the action may
  // be added.
  if (const std::string refusal = CanAddActionRefusal(*list, kind); !refusal.empty()) {
    Dlg().Toast(refusal, kOncToastMs);
    return;
  }
  list->Add()->ActionID = kind;
  ShowReSort();
  RefreshGrid();
}

void TfOnCompletion::bOvrObjClick() {
  TOnCompletion* list = List();
  const int row = FocusedStep();
  if (!list || cbType->currentIndex() < 0 || row < 0 || row >= list->Count())
    return;
  const int32_t kind = cbType->currentData().toInt();
  if (const std::string refusal = CanAddActionRefusal(*list, kind); !refusal.empty()) {
    Dlg().Toast(refusal, kOncToastMs);
    return;
  }
  // Changes the kind alone. The file name, addresses and other settings of the old step stay in
  // the same object and show up wherever the new kind uses the same field.
  list->GetItem(row)->ActionID = kind;
  ShowReSort();
  RefreshGrid();
}

// The row is checked against the list as well as the grid, because it is used directly as a list
// index.
void TfOnCompletion::bDelRowObjClick() {
  TOnCompletion* list = List();
  const int row = FocusedStep();
  if (!list || row < 0 || row >= list->Count())
    return;
  list->Delete(row);
  ShowReSort();
  RefreshGrid();
}

void TfOnCompletion::bDelAllObjClick() {
  if (TOnCompletion* list = List())
    list->Clear();
  ShowReSort();
  RefreshGrid();
}

// Puts the steps into the common order. The button is hidden without asking ShowReSort again,
// since the order it would suggest has just been applied.
void TfOnCompletion::bReSortClick() {
  if (TOnCompletion* list = List())
    FinalReorder(*list);
  RefreshGrid();
  bReSort->hide();
}

void TfOnCompletion::cbActiveClick() {
  if (TOnCompletion* list = List())
    list->Active = cbActive->isChecked();
  SetActiveCaption();
}

// Index 1 gives a log that is overwritten and index 2 one that is appended to. Index 0 or no
// selection clears both flags.
void TfOnCompletion::cbLogActionChange() {
  TOnCompletion* list = List();
  if (!list)
    return;
  const int index = cbLogAction->currentIndex();
  list->ActiveLog = index > 0;
  list->AppendLog = index == 2;
}

// Receives a drop from the grid. MoveStep decides whether the move counts; an empty result ends
// here, with the grid left as it is.
void TfOnCompletion::MoveRow(int From, int To) {
  TOnCompletion* list = List();
  if (!list)
    return;
  if (MoveStep(*list, From, To).empty())
    return;
  ShowReSort();
  RefreshGrid();
  // RefreshGrid has just restored the focus to the old row number, From, where another step now
  // stands. The focus therefore goes to the drop position afterwards.
  FocusRow(To);
}

// Fills the report choices for the step's kind and selects the stored one. The local index is the
// position in the order of the add calls, so moving one of them means changing the numbers below
// it too. The action itself is the item data, which StoreFilePanel reads back.
void TfOnCompletion::SetPrintList(int32_t Kind, int32_t PrintAction) {
  cbPrint->clear();
  auto add = [this](const char* Name, TCompPrintAction Action) {
    cbPrint->addItem(QString::fromUtf8(Name), int(Action));
  };
  const auto stored = TCompPrintAction(PrintAction);
  int index = 0;
  // Four entries, at 0 to 3: a stored paSchemaTgt selects 3, and paData, which is not offered
  // here, selects the details entry at 1. A value without a test keeps 0, the summary.
  if (Kind == 3) {
    add("Schema Compare Summary", TCompPrintAction::paCompSchema);
    add("Schema Compare Details", TCompPrintAction::paCoSchemaDetail);
    add("Schema Source Details", TCompPrintAction::paSchemaSrc);
    add("Schema Target Details", TCompPrintAction::paSchemaTgt);
    if (stored == TCompPrintAction::paSchemaSrc)
      index = 2;
    else if (stored == TCompPrintAction::paCoSchemaDetail || stored == TCompPrintAction::paData)
      index = 1;
    else if (stored == TCompPrintAction::paSchemaTgt)
      index = 3;
  } else if (Kind == 4) {
    add("Schema Tree", TCompPrintAction::paSchemaSrc);
  } else {
    add("Data Compare", TCompPrintAction::paData);
    add("Data Compare Details", TCompPrintAction::paDataDetail);
    if (stored == TCompPrintAction::paDataDetail)
      index = 1;
  }
  cbPrint->setCurrentIndex(index);
}

// Opens the editor for the focused step. Each case fills its panel from the step before
// ShowTextEdit shows it, and the matching branch of StoreOpenPanel writes the same fields back. A
// new field needs both sides, or an edit is lost or a stale control value is saved.
void TfOnCompletion::ChangeValue() {
  TOnCompletion* list = List();
  const int row = FocusedStep();
  if (!list || row < 0 || row >= list->Count())
    return;
  for (QWidget* panel : {pFile, pEmail, pProject})
    panel->hide();
  TCompleteItem& item = *list->GetItem(row);
  // Set before ShowTextEdit, which uses it to place the pop-up under the grid cell. It points into
  // the step list, so it is valid only while that step exists; StoreOpenPanel clears it.
  FEditing = &item;
  // The log file's editor shares this panel and hides the error row and the report row, so what a
  // step needs is shown again here.
  pErrorLine->show();
  cbOnError->show();
  eThreshold->show();
  cbHideTab->hide();
  // An undefined action becomes -1 and leaves the box without a selection. The store functions
  // skip a negative index, so opening and closing the panel keeps the action undefined.
  const auto error_index = [](TCompErrorAction Action) {
    return Action == TCompErrorAction::caNotDefined ? -1 : int(Action);
  };
  switch (item.GetActionID()) {
  // These kinds need a file name and the error settings but no report choice, so the report row is
  // hidden.
  case 1:
  case 10:
  case 11:
  case 12:
    pReport->hide();
    eFilename->setText(QString::fromStdString(item.ItemName));
    cbOnError->setCurrentIndex(error_index(item.ErrorAction));
    eThreshold->setValue(item.ErrorThreshold);
    ShowTextEdit("Set filename", pFile, {497, 265});
    eFilename->setFocus();
    return;
  // The report kinds add the report choice and the Hide Tab box to the same panel; StoreFilePanel
  // tests for the same range, 3 to 5.
  case 3:
  case 4:
  case 5:
    pReport->show();
    eFilename->setText(QString::fromStdString(item.ItemName));
    cbHideTab->show();
    cbHideTab->setChecked(item.HideTab);
    cbOnError->setCurrentIndex(error_index(item.ErrorAction));
    eThreshold->setValue(item.ErrorThreshold);
    SetPrintList(item.GetActionID(), int32_t(item.PrintAction));
    ShowTextEdit("Report Details", pFile, {497, 290});
    cbPrint->setFocus();
    return;
  case 6:
  case 7:
    FHoldTo = item.EmailTo;
    FHoldCC = item.EmailCC;
    FHoldBCC = item.EmailBCC;
    FHeldKind = 0;
    // The box may still show CC or BCC from the last step, and switching it to To fires its change
    // handler. The flag keeps that handler from saving the previous step's address over the texts
    // just loaded.
    FFillingEmail = true;
    cbTo->setCurrentIndex(0);
    FFillingEmail = false;
    // Set explicitly, because the change handler does not run when the box already stands on To.
    eAddress->setText(QString::fromStdString(FHoldTo));
    eSubject->setText(QString::fromStdString(item.Subject));
    // Writes the placeholder into the step itself on opening, not just into the editor, and only
    // when the body is empty, so a text of the user's own is kept.
    if (item.GetActionID() == 7 && item.Body.empty())
      item.Body = "<Will Insert Log Here>";
    eBody->setPlainText(QString::fromStdString(item.Body));
    OncSetIndex(cbEmailState, item.RunState);
    cbEmailDiff->setChecked(item.EmailOnDiff);
    lbListAttach->clear();
    {
      // The attachments are kept as one comma text. Reading and writing go through the same string
      // list class, so both sides use one format.
      TStringList attachments;
      attachments.SetCommaText(item.AttachmentList);
      for (int i = 0; i < attachments.Count(); ++i)
        lbListAttach->addItem(QString::fromStdString(attachments[i]));
    }
    cbAddAttach->clear();
    cbAddAttach->setEditText(QString());
    ShowTextEdit("Email Details", pEmail, {618, 350});
    return;
  case 8:
  case 9:
    // Lists the other projects of the same project list; the current one is left out, so a project
    // cannot be picked as its own successor. Without a list item or an owning list the box stays
    // empty.
    cbProject->clear();
    if (TProjectList* projects = CurPMItem ? CurPMItem->OwnerCollection() : nullptr)
      for (int i = 0; i < projects->Count(); ++i)
        if (projects->GetItem(i) != CurPMItem)
          cbProject->addItem(QString::fromStdString(projects->GetItem(i)->ProjectName));
    // A name that is not in the list gives -1, and the hint is shown in its place.
    cbProject->setCurrentIndex(cbProject->findText(QString::fromStdString(item.ItemName)));
    cbNextError->setCurrentIndex(error_index(item.ErrorAction));
    spThProjError->setValue(item.ErrorThreshold);
    ShowTextEdit("Set Next Project", pProject, {490, 110});
    return;
  case 14:
    eExportFolder->setText(QString::fromStdString(item.ItemName));
    // The mode is a sum: 1 for side by side and 16 for HTML. So 0 is plain CSV, 1 is side by side
    // CSV, 16 is HTML and 17 is both, and anything above 15 ticks the HTML box.
    cbSideBySide->setChecked(item.BulkExportMode == 1 || item.BulkExportMode == 17);
    cbHTML->setChecked(item.BulkExportMode > 15);
    OncSetIndex(cbExportStyle, item.BulkExportStyle);
    ShowTextEdit("Bulk Export Details", pBulkExport, {490, 288});
    cbExportStyle->setFocus();
    return;
  case 15:
    mExecScript->SetText(item.ExecScript);
    cbOnSrc->setChecked(item.ExecScriptOnSrc);
    OncSetIndex(cbExecStyle, item.ExecScriptState);
    eExecWait->setText(QString::number(item.ExecScriptWait));
    bExecAlways->setChecked(item.ExecAlways);
    ShowTextEdit("Exec Script Details", pExecScript, {798, 402});
    mExecScript->setFocus();
    return;
  // Kinds without settings open nothing. FEditing is cleared because no pop-up will close later to
  // do it.
  default:
    FEditing = nullptr;
    return;
  }
}

// Moves the panel into the pop-up frame and drops it down, under the step's details cell or, when
// FEditing is null, under the log button. Size is for the panel alone; the title's height of 24 is
// added, so a file name panel of 497 by 265 gives a frame of 497 by 289.
void TfOnCompletion::ShowTextEdit(const std::string& Title, QWidget* Panel, QSize Size) {
  TextEditNode = FocusedStep();
  QRect cell;
  QWidget* anchor = bLogFolder;
  if (FEditing) {
    if (TextEditNode < 0)
      return;
    cell = VTComplete->visualItemRect(VTComplete->topLevelItem(TextEditNode));
    // The item's rectangle starts at the first column, so its left edge is moved to the start of
    // the details column.
    cell.setLeft(VTComplete->header()->sectionPosition(1));
    anchor = VTComplete->viewport();
  } else {
    cell = bLogFolder->rect();
  }
  lTxtTitle->setText(QString::fromStdString(Title));
  // The panel belongs to the form while it is closed; it becomes the frame's child here, and
  // StoreOpenPanel hands it back.
  Panel->setParent(dpEditText);
  dpEditText->layout()->addWidget(Panel);
  Panel->show();
  // Tells StoreOpenPanel which controls to read. It is set before the window is shown, so a close
  // straight after that still finds its panel.
  FOpenPanel = Panel;
  // Placed by hand: a pop-up placed under the step's cell, sized for the panel it shows.
  dpEditText->resize(Size.width(), Size.height() + lTxtTitle->height());
  // Under the step's cell, inside the screen's work area as every pop-up under a grid cell (the
  // drop-down is a pixel larger than its panel each way).
  const QPoint at =
      KeepPopupOnScreen(anchor, anchor->mapToGlobal(cell.bottomLeft()), dpEditText->size() + QSize(1, 1));
  DropPanel->ShowPop(at.x(), at.y(), dpEditText, /*FocusPopup=*/true);
}

void TfOnCompletion::bLogFolderClick() { ShowLogInfo(); }

// Edits the log file's name in the panel the file steps use. The null FEditing makes ShowTextEdit
// anchor at the log button and StoreFilePanel write to the list instead of a step.
void TfOnCompletion::ShowLogInfo() {
  TOnCompletion* list = List();
  if (!list || !DropPanel)
    return;
  FEditing = nullptr;
  for (QWidget* panel : {pEmail, pProject})
    panel->hide();
  pReport->hide();
  pErrorLine->hide();
  eFilename->setText(QString::fromStdString(list->LogFileName));
  ShowTextEdit("Log File", pFile, {497, 227});
  eFilename->setFocus();
}

// Goes by the window's visibility, so a panel that is noted but not on screen counts as closed.
QWidget* TfOnCompletion::OpenPanel() const { return IsDropped() ? FOpenPanel : nullptr; }

bool TfOnCompletion::IsDropped() const { return DropPanel && DropPanel->isVisible(); }

void TfOnCompletion::CloseDropDown() {
  if (DropPanel)
    DropPanel->ClosePop(/*Selected=*/false, /*FocusParentControl=*/false);
}

// Files the address field under the kind recorded in FHeldKind, with To for anything but 1 and 2.
// The combo box is not asked, because during its change signal it already shows the new kind.
void TfOnCompletion::HoldAddress() {
  std::string& held = FHeldKind == 1 ? FHoldCC : FHeldKind == 2 ? FHoldBCC : FHoldTo;
  held = OncText(eAddress);
}

void TfOnCompletion::WarnColons(const std::string& Text) {
  if (const std::string warning = ColonWarning(Text); !warning.empty())
    Dlg().ShowTimerMsg(VTComplete, warning, kOncToastMs, kOncRed);
}

/// A step's file name cleaned as a path: each folder part loses what a file name cannot hold,
/// and the folder separators stay (a plain clean would drop every "/" of a Linux path).
static std::string OncCleanPath(const std::string& Text) {
  // Cuts at each slash, cleans the parts and joins them again: "a/b" cleans "a", adds the slash,
  // then cleans "b". A leading slash gives an empty first part and is kept.
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t slash = Text.find('/', start);
    // For the last part slash is npos, and the huge length this gives is cut by substr to the end
    // of the text.
    out += MakeValidFileName(Text.substr(start, slash - start), /*AllowPath=*/true, /*RemoveDots=*/false);
    if (slash == std::string::npos)
      break;
    out += '/';
    start = slash + 1;
  }
  // Limits the whole path, not each part, to 254 bytes; the excess is cut from the end, where the
  // file's name is.
  return out.substr(0, 254);
}

// Stores the shared file panel, either as the log file's name or into the step being edited.
void TfOnCompletion::StoreFilePanel() {
  const std::string text = OncText(eFilename);
  // Judges the text as typed; after the cleaning, a colon the user should hear about might no
  // longer be there.
  WarnColons(text);
  const std::string name = OncCleanPath(text);
  if (!FEditing) {
    if (TOnCompletion* list = List())
      list->LogFileName = name;
    SetLogHint();
    return;
  }
  FEditing->ItemName = name;
  const int32_t kind = FEditing->GetActionID();
  // The report controls are hidden for the other kinds and may hold values of an earlier step, so
  // they are read just for kinds 3 to 5.
  if (kind >= 3 && kind <= 5) {
    FEditing->HideTab = cbHideTab->isChecked();
    if (cbPrint->currentIndex() >= 0)
      FEditing->PrintAction = TCompPrintAction(cbPrint->currentData().toInt());
  }
  // No selection means the action was undefined and not changed, so the stored value is left
  // alone.
  if (cbOnError->currentIndex() >= 0)
    FEditing->ErrorAction = TCompErrorAction(cbOnError->currentIndex());
  FEditing->ErrorThreshold = eThreshold->value();
}

void TfOnCompletion::StoreEmailPanel() {
  // The field may hold text that was not filed yet, as the pop-up can close without a change of
  // kind; this takes it in before the three addresses are copied.
  HoldAddress();
  FEditing->EmailTo = FHoldTo;
  FEditing->EmailCC = FHoldCC;
  FEditing->EmailBCC = FHoldBCC;
  FEditing->Subject = OncText(eSubject);
  FEditing->Body = eBody->toPlainText().toStdString();
  FEditing->EmailOnDiff = cbEmailDiff->isChecked();
  TStringList attachments;
  for (int i = 0; i < lbListAttach->count(); ++i)
    attachments.Add(lbListAttach->item(i)->text().toStdString());
  FEditing->AttachmentList = attachments.CommaText();
  FEditing->RunState = OncPicked(cbEmailState, FEditing->RunState);
}

// Runs when the pop-up closes, writes the panel's controls to the step or the log name, and
// returns the panel to the form.
void TfOnCompletion::StoreOpenPanel() {
  QWidget* panel = FOpenPanel;
  // Cleared before anything else, so a second close notice finds no panel and stores nothing
  // twice.
  FOpenPanel = nullptr;
  if (FClosing || !panel)
    return;
  // The file panel is the one accepted without a step, because it also edits the log name; the
  // others need FEditing.
  if (panel == pFile) {
    StoreFilePanel();
  } else if (FEditing && panel == pEmail) {
    StoreEmailPanel();
  } else if (FEditing && panel == pProject) {
    FEditing->ItemName = cbProject->currentText().toStdString();
    if (cbNextError->currentIndex() >= 0)
      FEditing->ErrorAction = TCompErrorAction(cbNextError->currentIndex());
    FEditing->ErrorThreshold = spThProjError->value();
  } else if (FEditing && panel == pBulkExport) {
    if (cbExportStyle->currentIndex() >= 0)
      FEditing->BulkExportStyle = OncPicked(cbExportStyle, FEditing->BulkExportStyle);
    FEditing->ItemName = OncCleanPath(OncText(eExportFolder));
    // The reverse of the decoding in ChangeValue: both boxes ticked give 1 + 16 = 17.
    FEditing->BulkExportMode = (cbSideBySide->isChecked() ? 1 : 0) + (cbHTML->isChecked() ? 16 : 0);
  } else if (FEditing && panel == pExecScript) {
    FEditing->ExecScript = mExecScript->Text();
    FEditing->ExecScriptState = OncPicked(cbExecStyle, FEditing->ExecScriptState);
    // GetHashScript takes no argument and works from the step, so it is called after the new
    // script text has been stored. Called earlier, it could not take the edited text into account.
    FEditing->ExecScriptHash = FEditing->GetHashScript();
    FEditing->ExecScriptOnSrc = cbOnSrc->isChecked();
    FEditing->ExecAlways = bExecAlways->isChecked();
    // The field's validator also lets through an empty text or a lone minus, so the conversion is
    // left to ParseExecWait.
    FEditing->ExecScriptWait = ParseExecWait(OncText(eExecWait));
  }
  panel->hide();
  // Takes the panel out of the frame, so the next one opened does not share the space with it.
  panel->setParent(this);
  FEditing = nullptr;
  TextEditNode = -1;
  // Comes last, since the details column is built from the fields stored above.
  RefreshGrid();
}

// Runs just before the list opens, so files of steps added or changed since the last time are
// offered.
void TfOnCompletion::cbAddAttachDropDown() {
  TOnCompletion* list = List();
  if (!list)
    return;
  cbAddAttach->clear();
  // Taken from the log box, where any entry after the first means that a log is written.
  const bool log_written = cbLogAction->currentIndex() > 0;
  // The reference travels as item data and goes back to AttachmentFromChoice when the entry is
  // added.
  for (const TAttachChoice& choice : AttachmentChoices(*list, log_written))
    cbAddAttach->addItem(QString::fromStdString(choice.Text), choice.Ref);
  // Adding to the empty box selected its first entry; without this reset that entry would look as
  // if the user had chosen it.
  cbAddAttach->setCurrentIndex(-1);
  cbAddAttach->setEditText(QString());
}

// Adds one attachment to the visible list; the step gets the list when the pop-up closes. An empty
// result adds no line, and the box is emptied either way.
void TfOnCompletion::bAddAttachClick() {
  TOnCompletion* list = List();
  if (!list)
    return;
  const QString text = cbAddAttach->currentText();
  const int index = cbAddAttach->currentIndex();
  std::string entry;
  // A chosen entry is one of the drop-down's own, unchanged; anything else was typed.
  if (index >= 0 && cbAddAttach->itemText(index) == text)
    entry = AttachmentFromChoice(*list, {text.toStdString(), cbAddAttach->itemData(index).toInt()});
  else
    entry = AttachmentFromTyped(text.toStdString());
  if (!entry.empty())
    lbListAttach->addItem(QString::fromStdString(entry));
  cbAddAttach->setCurrentIndex(-1);
  cbAddAttach->setEditText(QString());
}

void TfOnCompletion::bRemoveClick() {
  // Taking an item out of a list widget passes its ownership to the caller, so it is deleted here.
  // Without a selection nothing happens.
  if (QListWidgetItem* item = lbListAttach->currentItem())
    delete lbListAttach->takeItem(lbListAttach->row(item));
}

// Types the macro of a clicked row at the cursor, replacing any selected text. With 15 entries in
// the array, rows 0 to 14 come from it, row 15 is the scripts folder line added by OncMacroList,
// and anything beyond is ignored.
void TfOnCompletion::InsertMacro(QLineEdit* Edit, int Row) {
  if (Row < 0 || Row >= int(std::size(kOncMacros)) + 1)
    return;
  const QString line = Row < int(std::size(kOncMacros)) ? QString::fromUtf8(kOncMacros[Row])
                                                        : QStringLiteral("%T");
  // Row 11 is the dashed separator and types nothing.
  if (line.startsWith(QLatin1Char('-')))
    return;
  Edit->insert(line.left(2));
}

// Gives the action column a quarter of the width, so 600 pixels make it 150. Before the first
// layout the viewport may be tiny; at 50 pixels or less the form's own width minus 20 is used
// instead.
void TfOnCompletion::SizeColumns() {
  const int width = VTComplete->viewport()->width() > 50 ? VTComplete->viewport()->width() : this->width() - 20;
  VTComplete->setColumnWidth(0, int(width * 0.25));
}

// Passes on keys pressed with Alt and no other modifier, if a handler is set, and takes them as
// handled. Other keys follow the normal way.
void TfOnCompletion::keyPressEvent(QKeyEvent* Event) {
  if (Event->modifiers() == Qt::AltModifier && PPFormKeyDown) {
    PPFormKeyDown(Event);
    return;
  }
  QWidget::keyPressEvent(Event);
}

// Placed by hand: nothing; the grid's column widths follow the form's width.
void TfOnCompletion::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  SizeColumns();
}

} // namespace orv::ui
