/*
 * Lets the user edit two lists of filter entries and keeps them in step with two filter texts held
 * by the project. Data goes two ways: Load splits the project's texts into rows, and each edit
 * changes a list widget and then has StoreFilters rebuild both texts from the rows. The project
 * must be set before Load, and Load must follow a change of project, because the lists still show
 * the former project's rows until then. The on/off box has no stored value of its own; Load
 * derives it from the two texts.
 */
#include "ui/projects/list_icons.h"
#include "ui/projects/load_filter_form.h"

#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "model/stored_lists.h"
#include "project/base_project.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace orv::ui {

// Built on the first call and shared from then on, so the returned reference stays valid for later
// callers. FillFamilyList puts the tokens in the drop-down, and AddAllObjects reads them back from
// there.
const std::vector<std::string>& LoadFilterFamilies() {
  static const std::vector<std::string> families = {
      "{Table}", "{View}", "{Stored Procedure}", "{Trigger}", "{Function}", "{User Defined Type}",
      "{Default}", "{Rule}", "{Catalog}", "{Users}", "{Roles}", "{Schema}", "{Synonym}",
      "{Assembly}", "{XMLSchemaCollection}", "{MessageType}", "{Contract}", "{Queue}",
      "{Service}", "{Route}", "{RemoteServiceBinding}", "{PartitionFunction}",
      "{PartitionScheme}", "{Certificate}", "{AsymmetricKey}", "{SymmetricKey}",
      "{EventNotification}", "{Sequence}", "{Package}", "{Stoplist}", "{PlanGuide}",
      "{BrokerPriority}", "{SearchPropertyList}", "{FileTable}", "{MaterializedView}",
      "{MaterializedViewLog}"};
  return families;
}

// Typed text passes through here before it becomes a row, since StoreFilters later joins all rows
// into one text. "tmp,%" becomes "tmp%", and a lone "," becomes empty, which the callers then
// refuse like a blank entry. Rows read by Load do not come this way.
static QString WithoutCommas(const QString& Text) {
  QString out = Text;
  out.remove(QLatin1Char(','));
  return out;
}

// Builds the page without a project: both panels start disabled, and the lists and the drop-down
// stay empty until Load fills them.
TfLoadFilter::TfLoadFilter(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("fLoadFilter"));
  resize(698, 246);
  PaintBackground(this, QColor(0xDB, 0xEB, 0xFD));

  FHeader = new QWidget(this);
  FHeader->setObjectName(QStringLiteral("sHead"));
  PaintBackground(FHeader, QColor(0xC0, 0xD7, 0xE9));
  auto* head_layout = new QHBoxLayout(FHeader);
  head_layout->setContentsMargins(6, 2, 6, 2);
  cbActive = new QCheckBox(QStringLiteral("Load Filter Active"), FHeader);
  cbActive->setToolTip(QStringLiteral("Set Load Filter"));
  head_layout->addWidget(cbActive);
  head_layout->addStretch(1);
  head_layout->addWidget(new QLabel(QStringLiteral("Restrict Object and Table Column Loading"), FHeader));

  auto* note = new QLabel(QStringLiteral(
                              "Both Load Filters use the LIKE operator and wildcards like % can be "
                              "used. <Object Type> applies the filter to only that object type. "
                              "E.g. <table>%filter% to Tables."),
                          this);
  note->setObjectName(QStringLiteral("Label4"));
  // The note holds words in angle brackets, such as <table>. Plain text keeps Qt from taking them
  // for markup and dropping them from the display.
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  // Both panels have to exist before the layout loop and the setEnabled calls further down, which
  // use these pointers.
  pObjectFilter = BuildObjectPanel();
  pColFilter = BuildColumnPanel();
  // The page's bottom border line.
  auto* border = new QWidget(this);
  border->setObjectName(QStringLiteral("Shape2"));
  PaintBackground(border, QColor(0xA0, 0xCA, 0xE9));
  // Two panels of equal width side by side, 5 apart and about 7 in from the sides, under the
  // header; the note and the border line take the 35 pixels below them.
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(FHeader);
  page->addSpacing(2);
  auto* panels = new QHBoxLayout;
  panels->setContentsMargins(7, 0, 8, 0);
  panels->setSpacing(5);
  for (QWidget* panel : {pObjectFilter, pColFilter}) {
    // An ignored size hint together with equal stretch makes the width depend on the page alone;
    // otherwise the panel with the longer buttons would come out wider.
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    panels->addWidget(panel, 1);
  }
  page->addLayout(panels, 1);
  page->addSpacing(1);
  note->setFixedHeight(35 - 4);
  // The width hint is ignored so that the long sentence wraps inside the page instead of forcing
  // the page to be as wide as the text.
  note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* below = new QHBoxLayout;
  below->setContentsMargins(7, 0, 8, 0);
  below->addWidget(note);
  page->addLayout(below);
  border->setFixedHeight(1);
  page->addWidget(border);

  pObjectFilter->setEnabled(false);
  pColFilter->setEnabled(false);
  // The clicked signal comes from the user's click and not from setChecked, so code that changes
  // the box has to call ActiveClicked itself, as Load does.
  connect(cbActive, &QCheckBox::clicked, this, [this] { ActiveClicked(); });
}

QWidget* TfLoadFilter::BuildObjectPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pObjectFilter"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Exclude objects matching filter"), panel), 0, 0, 1, 3);
  cbNewObj = new QComboBox(panel);
  cbNewObj->setEditable(true);
  // Qt would otherwise put typed text into the drop-down on Enter. AddAllObjects treats every
  // drop-down item as a family token, so a typed pattern must not get in there.
  cbNewObj->setInsertPolicy(QComboBox::NoInsert);
  cbNewObj->lineEdit()->setPlaceholderText(QStringLiteral("Add New Object Text"));
  bAddObj = PageButton("Add",
                   "During the schema load a text filter can be applied to the object load.\r"
                   "The filter is a SQL query using \"not like\" so % can be applied. Each text "
                   "item is ANDed together.\r\r"
                   "Additionally there are a number of reserved code words shown in the drop down "
                   "that prevent the entire loading of an object type. \r"
                   "These codes override any text filter for that object type.",
                   panel);
  bAddAll = PageButton("", "All of the Standard filter object items such as {TABLE}, {VIEW} will be "
                       "added to the list.", panel);
  bAddAll->setText(QStringLiteral("+"));
  bAddAll->setFixedWidth(28);
  lbObjList = new QListWidget(panel);
  lbObjList->setObjectName(QStringLiteral("lbObjList"));
  lbObjList->setItemDelegate(new TExactRowHeightDelegate(18, lbObjList));
  bOvrObj = PageButton("Replace", "Overwrite current row", panel);
  bDelRowObj = PageButton("Delete Row", "Remove selected row", panel);
  bDelAllObj = PageButton("Remove All", "Remove all object filters", panel);
  grid->addWidget(cbNewObj, 1, 0);
  grid->addWidget(bAddObj, 1, 1);
  grid->addWidget(bAddAll, 1, 2);
  grid->addWidget(lbObjList, 2, 0, 4, 1);
  grid->addWidget(bOvrObj, 2, 1, 1, 2);
  grid->addWidget(bDelRowObj, 3, 1, 1, 2);
  grid->addWidget(bDelAllObj, 4, 1, 1, 2);
  // The list spans rows 2 to 5 while the buttons fill rows 2 to 4. Giving the spare height to row
  // 5 keeps the buttons together at the top beside a list that grows.
  grid->setRowStretch(5, 1);

  // An editable combo box has a line edit inside it, and a key press can reach either one.
  // eventFilter therefore tests for both.
  cbNewObj->installEventFilter(this);
  cbNewObj->lineEdit()->installEventFilter(this);
  lbObjList->installEventFilter(this);
  connect(bAddObj, &QPushButton::clicked, this, [this] { AddObject(); });
  connect(bAddAll, &QPushButton::clicked, this, [this] { AddAllObjects(); });
  connect(bOvrObj, &QPushButton::clicked, this, [this] { ReplaceObject(); });
  connect(bDelRowObj, &QPushButton::clicked, this, [this] { DeleteRow(lbObjList, /*MoveSelection=*/true); });
  // StoreFilters writes both texts, so the column filter is written again from its unchanged rows.
  connect(bDelAllObj, &QPushButton::clicked, this, [this] {
    AddTrace(7504);
    lbObjList->clear();
    StoreFilters();
  });
  // Copies the row's text up for editing. The double-click also leaves the row current and
  // selected, which is what ReplaceObject needs to write the changed text back to it.
  connect(lbObjList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* Item) {
    AddTrace(7516);
    cbNewObj->setEditText(Item->text());
  });
  return panel;
}

// Mirrors BuildObjectPanel with a plain line edit in place of the combo box, because columns have
// no family tokens to offer.
QWidget* TfLoadFilter::BuildColumnPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pColFilter"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Exclude Column names matching filter"), panel), 0, 0, 1, 2);
  eNewCol = new QLineEdit(panel);
  eNewCol->setPlaceholderText(QStringLiteral("Add New Column name"));
  bAddCol = PageButton("Add", "Add text to Column Filter List\rUse % symbol for like", panel);
  lbColList = new QListWidget(panel);
  lbColList->setObjectName(QStringLiteral("lbColList"));
  lbColList->setItemDelegate(new TExactRowHeightDelegate(18, lbColList));
  bOvrCol = PageButton("Replace", "Overwrite current row", panel);
  bDelRowCol = PageButton("Delete Row", "Remove selected Column filters", panel);
  bDelAllCol = PageButton("Remove All", "Remove all Column filters", panel);
  grid->addWidget(eNewCol, 1, 0);
  grid->addWidget(bAddCol, 1, 1);
  grid->addWidget(lbColList, 2, 0, 4, 1);
  grid->addWidget(bOvrCol, 2, 1);
  grid->addWidget(bDelRowCol, 3, 1);
  grid->addWidget(bDelAllCol, 4, 1);
  grid->setRowStretch(5, 1);

  eNewCol->installEventFilter(this);
  lbColList->installEventFilter(this);
  connect(bAddCol, &QPushButton::clicked, this, [this] { AddColumn(); });
  connect(bOvrCol, &QPushButton::clicked, this, [this] { ReplaceColumn(); });
  // Without a moved selection, a second press finds no selected row and deletes nothing until the
  // user picks one.
  connect(bDelRowCol, &QPushButton::clicked, this, [this] { DeleteRow(lbColList, /*MoveSelection=*/false); });
  connect(bDelAllCol, &QPushButton::clicked, this, [this] {
    AddTrace(7503);
    lbColList->clear();
    StoreFilters();
  });
  connect(lbColList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* Item) {
    AddTrace(7515);
    eNewCol->setText(Item->text());
  });
  return panel;
}

// Rows come back in display order with duplicates kept; an empty list gives an empty vector. It
// reads nothing but the widget passed in, so it can be static.
std::vector<std::string> TfLoadFilter::Entries(const QListWidget* List) {
  std::vector<std::string> entries;
  for (int row = 0; row < List->count(); ++row)
    entries.push_back(List->item(row)->text().toStdString());
  return entries;
}

// Both texts are rebuilt from the rows at each call, so the lists must be complete when it runs.
// Without a project the edits stay in the widgets.
void TfLoadFilter::StoreFilters() {
  AddTrace(7519);
  if (!FProject)
    return;
  FProject->SetObjectLoadFilter(LoadFilterText(Entries(lbObjList)));
  FProject->SetColumnLoadFilter(LoadFilterText(Entries(lbColList)));
}

// Brings the project's filters into the page. The order matters: first the box and the panels,
// then the drop-down, and last the rows of both lists.
void TfLoadFilter::Load() {
  AddTrace(7517);
  if (!FProject)
    throw std::logic_error("Edit Project nil at mapping load");
  // One non-empty text is enough to switch the page on. With an empty object filter and a column
  // filter of "x%", the box is ticked and both panels are enabled. A box ticked by the user while
  // both texts stay empty is unticked again by the next Load.
  cbActive->setChecked(!FProject->ObjectLoadFilter().empty() || !FProject->ColumnLoadFilter().empty());
  // setChecked does not raise clicked, so the handler is called by hand. If the box is off, this
  // clears both lists and stores them. If it is on, nothing is stored here, which matters because
  // the lists may still hold old rows and storing those would overwrite the texts about to be
  // read.
  ActiveClicked();
  FillFamilyList();
  // Cleared first because Load can run again on the same page, and the rows would otherwise appear
  // twice. The rows are added without StoreFilters, as they come from the project already.
  lbObjList->clear();
  for (const std::string& entry : ReadLoadFilter(FProject->ObjectLoadFilter()))
    lbObjList->addItem(QString::fromStdString(entry));
  lbColList->clear();
  for (const std::string& entry : ReadLoadFilter(FProject->ColumnLoadFilter()))
    lbColList->addItem(QString::fromStdString(entry));
}

void TfLoadFilter::FillFamilyList() {
  cbNewObj->clear();
  for (const std::string& family : LoadFilterFamilies())
    cbNewObj->addItem(QString::fromStdString(family));
  // Qt makes the first item added to an empty combo box current. Without these two lines the edit
  // field would show "{Table}", and pressing Enter or Add would enter it as a filter.
  cbNewObj->setCurrentIndex(-1);
  cbNewObj->setEditText(QString());
}

// Runs for the user's click and for Load alike. Ticking the box again after switching it off only
// enables the panels; the discarded entries do not come back.
void TfLoadFilter::ActiveClicked() {
  AddTrace(7509);
  EnableFilterPanels();
  // Switching the filter off discards every entry of both filters.
  if (!cbActive->isChecked())
    ClearFilters();
}

// Enables or disables both panels from the box alone. It changes no rows and stores nothing, so it
// can be repeated without effect on the project.
void TfLoadFilter::EnableFilterPanels() {
  AddTrace(7520);
  const bool on = cbActive->isChecked();
  for (QWidget* panel : {pObjectFilter, pColFilter}) {
    panel->setEnabled(on);
    panel->update();
  }
}

// Both lists are emptied before the single store, so the project receives the two cleared filters
// together.
void TfLoadFilter::ClearFilters() {
  AddTrace(7510);
  lbObjList->clear();
  lbColList->clear();
  StoreFilters();
}

// Takes either a typed pattern or a token picked from the drop-down. Wildcards and blanks are kept
// as typed, and a text that is already listed is added a second time.
void TfLoadFilter::AddObject() {
  AddTrace(7502);
  const QString text = WithoutCommas(cbNewObj->currentText());
  if (text.isEmpty())
    return;
  lbObjList->addItem(text);
  // Only the edit field is emptied; the tokens in the drop-down stay. An Enter pressed again
  // straight away then finds no text and adds nothing.
  cbNewObj->setEditText(QString());
  StoreFilters();
}

// Adds the tokens that are missing and keeps the existing rows. With "{Table}" and "%tmp%" listed,
// 35 of the 36 tokens are added, giving 37 rows; pressing again adds none.
void TfLoadFilter::AddAllObjects() {
  for (int index = 0; index < cbNewObj->count(); ++index) {
    const std::string token = cbNewObj->itemText(index).toStdString();
    bool held = false;
    // The rows are read afresh for each token, so those added earlier in this same loop are
    // compared too.
    for (const std::string& entry : Entries(lbObjList))
      held = held || SameText(entry, token);
    if (!held)
      lbObjList->addItem(QString::fromStdString(token));
  }
  StoreFilters();
}

void TfLoadFilter::ReplaceObject() {
  AddTrace(7508);
  const QString text = WithoutCommas(cbNewObj->currentText());
  QListWidgetItem* row = lbObjList->currentItem();
  // Qt can keep a row current after its selection is cleared, so being current is not enough. The
  // test for a selected row prevents overwriting one the user no longer sees highlighted.
  if (text.isEmpty() || !row || !row->isSelected())
    return;
  row->setText(text);
  StoreFilters();
}

// Unlike AddObject, this leaves the text in the field, so a similar name can be entered by
// changing a few letters. Pressing Enter twice adds the same text twice.
void TfLoadFilter::AddColumn() {
  AddTrace(7501);
  const QString text = WithoutCommas(eNewCol->text());
  if (text.isEmpty())
    return;
  lbColList->addItem(text);
  StoreFilters();
}

// Follows the rules of ReplaceObject: some text other than commas, and a row that is both current
// and selected. The new text is not compared with the other rows.
void TfLoadFilter::ReplaceColumn() {
  AddTrace(7507);
  const QString text = WithoutCommas(eNewCol->text());
  QListWidgetItem* row = lbColList->currentItem();
  if (text.isEmpty() || !row || !row->isSelected())
    return;
  row->setText(text);
  StoreFilters();
}

// Serves both lists, from their buttons and from the Delete key. A missing or unselected row
// leaves the list and the project untouched.
void TfLoadFilter::DeleteRow(QListWidget* List, bool MoveSelection) {
  AddTrace(List == lbObjList ? 7506 : 7505);
  QListWidgetItem* row = List->currentItem();
  if (!row || !row->isSelected())
    return;
  const int position = List->row(row);
  // takeItem removes the row and hands its ownership to the caller, so the item has to be deleted
  // here. Its position was read beforehand because it has none once taken.
  delete List->takeItem(position);
  if (List->count() == 0 || !MoveSelection) {
    List->clearSelection();
  } else {
    // The row that moved up into the gap is selected, or the new last row if the end was deleted.
    // With three rows, deleting row 0 selects 0 again; deleting row 2 leaves two rows, so min(2,
    // 1) selects row 1.
    const int next = std::min(position, List->count() - 1);
    List->setCurrentRow(next);
    List->item(next)->setSelected(true);
  }
  StoreFilters();
}

// Returning true uses the key up, so neither the watched widget nor its parents see it. Keys not
// handled here go on to the base class.
bool TfLoadFilter::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(Watched, Event);
  const int key = static_cast<QKeyEvent*>(Event)->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && (Watched == cbNewObj || Watched == cbNewObj->lineEdit())) {
    AddTrace(7512);
    // The key and its character are both taken here (the key-press handler's id as well).
    AddTrace(7513);
    AddObject();
    return true;
  }
  if (enter && Watched == eNewCol) {
    AddTrace(7511);
    AddColumn();
    return true;
  }
  // Tested against the list itself, so Delete pressed in an edit field still removes a character
  // there.
  if (key == Qt::Key_Delete && Watched == lbObjList) {
    DeleteRow(lbObjList, /*MoveSelection=*/true);
    return true;
  }
  if (key == Qt::Key_Delete && Watched == lbColList) {
    DeleteRow(lbColList, /*MoveSelection=*/false);
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

// Rows are not read again here, since Load has filled them and they do not depend on the
// connections. Only the flag handed over by the host is dropped.
void TfLoadFilter::NowShow() {
  AddTrace(7518);
  FConnectChanged = false;
}

// Placed by hand: nothing; the page's layout places it, and its resize is only traced.
void TfLoadFilter::resizeEvent(QResizeEvent* Event) {
  AddTrace(7514);
  QWidget::resizeEvent(Event);
}

} // namespace orv::ui
