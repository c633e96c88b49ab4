/*
 * Runs the window that scans the project list, shows the found entries as checkable rows, filters
 * them and replaces connection values in the checked projects. FormInit starts the scan; the
 * scanner's callbacks move the progress bar and lead to ScanFinished, which turns to the results
 * page. The row model holds bare pointers to the scanner's items beside a parallel array of check
 * flags, so it must be emptied or refilled when the scanner is replaced. Saves go out through
 * SaveRequired and come back to SaveReported, which sums up when the count of open saves reaches
 * zero. Save reports can outlast the window, so they test a shared alive flag before touching it.
 */
#include "ui/projects/repair_form.h"
#include "ui/widgets/small_controls.h"

#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/projects/bulk_filter_bar.h"
#include "ui/projects/pm_icons.h"
#include "ui/theme/color_list.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"

#include "app/control_unit.h"
#include "core/main_thread_queue.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSizePolicy>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace orv::ui {

namespace {

/// Calls back after each resize of the watched widget.
class TCallOnResize : public QObject {
public:
  TCallOnResize(QObject* AParent, std::function<void()> ACall) : QObject(AParent), FCall(std::move(ACall)) {}

protected:
  // The resize event is sent once the widget has its new geometry, so the callback already reads
  // the new height. The event is passed on to the base, not swallowed, and the watched widget
  // still handles it.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Resize)
      FCall();
    return QObject::eventFilter(AWatched, AEvent);
  }

private:
  std::function<void()> FCall;
};

// Colours here keep red in the lowest byte, the reverse of the usual RGB order: 0x0000FF goes
// through FromBGR as QColor(255, 0, 0).
constexpr uint32_t kRed = 0x0000FF;

QColor FromBGR(uint32_t AColor) { return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF)); }

// Falls back on the theme manager's light or dark answer while there is no colour list to ask.
uint32_t ThemeGrey() {
  if (ColorList())
    return uint32_t(TColorList::AsColor(12632256, 11119017));
  return TThemeMgr::IsInLightRange(384) ? 12632256u : 11119017u;
}

const char* TypeIcon(TProjectType AType) {
  switch (AType) {
  case TProjectType::ptDataCompare: return "data-compare-24";
  case TProjectType::ptSchemaView: return "schema-view-24";
  default: return "schema-compare-24";
  }
}

// A null hint or icon is left unset. Empty text gives an icon-only button, so a call with empty
// text should bring an icon, as the close and trash-can buttons do.
QToolButton* FlatButton(QWidget* AParent, const char* AName, const char* AText, const char* AHint, const char* AIcon) {
  auto* button = new QToolButton(AParent);
  button->setObjectName(AName);
  button->setText(QString::fromUtf8(AText));
  if (AHint)
    button->setToolTip(QString::fromUtf8(AHint));
  if (AIcon)
    button->setIcon(MasterIcons().Icon(AIcon, 16));
  button->setToolButtonStyle(AText && *AText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  button->setAutoRaise(true);
  return button;
}

QPushButton* Button(QWidget* AParent, const char* AName, const char* AText, const char* AHint) {
  auto* button = new QPushButton(QString::fromUtf8(AText), AParent);
  button->setObjectName(AName);
  if (AHint)
    button->setToolTip(QString::fromUtf8(AHint));
  return button;
}

} // namespace

// ---- Rows ----

void TScanRowsModel::SetItems(std::vector<TScanItem*> AItems, bool AKeepChecks) {
  // Keeping checks goes by row number, not by item: flag 2 stays on row 2 whichever item now sits
  // there. A longer list gains unchecked rows at its end and a shorter one loses the flags of its
  // tail. Either way FChecks ends as long as FItems, which data and sort rely on when they index
  // both with one row number.
  beginResetModel();
  FItems = std::move(AItems);
  if (!AKeepChecks)
    FChecks.assign(FItems.size(), 0);
  else
    FChecks.resize(FItems.size(), 0);
  endResetModel();
  if (OnCheckChanged)
    OnCheckChanged();
}

// A row outside the list is ignored without a signal, so callers need not check the range first.
void TScanRowsModel::SetChecked(int ARow, bool AValue) {
  if (ARow < 0 || ARow >= int(FChecks.size()))
    return;
  FChecks[size_t(ARow)] = AValue;
  emit dataChanged(index(ARow, 0), index(ARow, 0), {Qt::CheckStateRole});
  if (OnCheckChanged)
    OnCheckChanged();
}

void TScanRowsModel::CheckAll(bool AValue) {
  // Stored as exactly 0 or 1, since CheckedCount counts the flags equal to 1. The flags cover the
  // listed rows alone; items hidden by the current filter have none.
  std::fill(FChecks.begin(), FChecks.end(), char(AValue));
  // One signal spans the whole column instead of one for each row. An empty list has no valid last
  // index, so it sends none.
  if (!FChecks.empty())
    emit dataChanged(index(0, 0), index(int(FChecks.size()) - 1, 0), {Qt::CheckStateRole});
  if (OnCheckChanged)
    OnCheckChanged();
}

int TScanRowsModel::CheckedCount() const { return int(std::count(FChecks.begin(), FChecks.end(), char(1))); }

// For changes made to the scan items behind the model's back: texts and colours are read from the
// items at paint time, so telling the view that all three columns changed is enough. Checks and
// row order stay as they are.
void TScanRowsModel::Repaint() {
  if (!FItems.empty())
    emit dataChanged(index(0, 0), index(int(FItems.size()) - 1, 2));
}

// Valid parents have no children, which keeps the table flat when a tree view shows it.
int TScanRowsModel::rowCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : int(FItems.size()); }
int TScanRowsModel::columnCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : 3; }

// Bulk rows prefer the name inside the loaded project, while repair rows show what the project
// list has stored. A bulk row without a loaded project falls back on its list entry, and with
// neither the name is empty.
std::string TScanRowsModel::NameText(const TScanItem& AItem, TKind AKind) {
  if (AKind == TKind::kBulk && AItem.FProject)
    return AItem.FProject->ProjectName();
  return AItem.FProjectItem ? AItem.FProjectItem->ProjectName : std::string();
}

std::string TScanRowsModel::SourceTargetText(const TScanItem& AItem, TKind AKind) {
  if (AKind == TKind::kBulk && AItem.FProject)
    return AItem.FProject->SourceAndTarget();
  if (!AItem.FProjectItem)
    return "";
  // A schema view shows its source alone; the other project types show both sides.
  return AItem.FProjectItem->ProjectType == TProjectType::ptSchemaView ? AItem.FProjectItem->Source()
                                                                       : AItem.FProjectItem->SourceAndTarget();
}

std::string TScanRowsModel::HintText(const TScanItem& AItem, TKind AKind) {
  if (AKind == TKind::kBulk) {
    if (!AItem.FProject)
      return "Missing project list item";
    std::string hint = AItem.FProject->FullFileName();
    if (AItem.IsProjectMissing)
      hint += " is missing";
    // In a bulk list a matching list entry is a clash of names, whereas in a repair list the entry
    // is what the row stands for. The two kinds therefore read FProjectItem in opposite ways, here
    // and in RowColor.
    if (AItem.FProjectItem)
      hint += "\r\nProject name already exists";
    return hint;
  }
  if (!AItem.FProjectItem)
    return "Missing project list item";
  return AItem.FProjectItem->ProjectFilename + (AItem.IsProjectMissing ? " is missing" : "");
}

// The result is in the byte order FromBGR reads, and 0 means no colour of its own, which data
// turns into the view's default text colour.
uint32_t TScanRowsModel::RowColor(const TScanItem& AItem, TKind AKind) {
  const TProjectListItem* entry = AItem.FProjectItem;
  if (AKind == TKind::kBulk) {
    uint32_t colour = 0;
    if (entry || AItem.IsProjectMissing)
      colour = kRed;
    // Tested after the red case so that grey wins: a bulk row whose name clashes turns red, then
    // grey once its save has succeeded.
    if (AItem.SaveState == TScanItem::TSaveState::ssSaved || (entry && (entry->IsNew || entry->IsTemporary)))
      colour = ThemeGrey();
    return colour;
  }
  // A missing project is red until its entry is marked IsNew, which aRemoveMissingExecute does.
  // After that click the same row is painted grey, and this is the visible sign that the mark was
  // set.
  if (AItem.IsProjectMissing)
    return entry && entry->IsNew ? ThemeGrey() : kRed;
  return entry && (entry->IsNew || entry->IsTemporary) ? ThemeGrey() : 0;
}

// Column 0 carries the check box and the type icon, columns 1 and 2 the texts. An item pointer may
// be null: such a row stays in the list but shows nothing.
QVariant TScanRowsModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= int(FItems.size()) || !FItems[size_t(AIndex.row())])
    return {};
  const TScanItem& item = *FItems[size_t(AIndex.row())];
  const int column = AIndex.column();
  switch (ARole) {
  case Qt::DisplayRole:
    if (column == 1)
      return QString::fromStdString(NameText(item, FKind));
    if (column == 2)
      return QString::fromStdString(SourceTargetText(item, FKind));
    return {};
  case Qt::ToolTipRole:
    return column == 1 ? QVariant(QString::fromStdString(HintText(item, FKind))) : QVariant();
  case Qt::DecorationRole:
    return column == 0 ? QVariant(MasterIcons().Icon(TypeIcon(item.FProjectType), 16)) : QVariant();
  case Qt::CheckStateRole:
    return column == 0 ? QVariant(FChecks[size_t(AIndex.row())] ? Qt::Checked : Qt::Unchecked) : QVariant();
  case Qt::ForegroundRole:
    if (const uint32_t colour = RowColor(item, FKind))
      return FromBGR(colour);
    return {};
  default:
    return {};
  }
}

bool TScanRowsModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  if (ARole != Qt::CheckStateRole || AIndex.column() != 0)
    return false;
  // A value other than Qt::Checked clears the row. SetChecked sends the change signal and calls
  // OnCheckChanged, so neither is repeated here.
  SetChecked(AIndex.row(), AValue.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags TScanRowsModel::flags(const QModelIndex& AIndex) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(AIndex);
  if (AIndex.column() == 0)
    result |= Qt::ItemIsUserCheckable;
  return result;
}

QVariant TScanRowsModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  // Centres the title of the narrow first column; the other titles keep the header's own
  // alignment.
  if (AOrientation == Qt::Horizontal && ARole == Qt::TextAlignmentRole && ASection == 0)
    return QVariant(Qt::AlignCenter);
  if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
    return {};
  static const char* const kTitles[] = {"Type", "Project Name", "Source/Target"};
  return ASection >= 0 && ASection < 3 ? QVariant(QString::fromUtf8(kTitles[ASection])) : QVariant();
}

void TScanRowsModel::sort(int AColumn, Qt::SortOrder AOrder) {
  // Each item travels with its check flag, so a row the user has checked stays checked wherever
  // the sort puts it.
  std::vector<std::pair<TScanItem*, char>> rows;
  for (size_t i = 0; i < FItems.size(); ++i)
    rows.emplace_back(FItems[i], FChecks[i]);
  const TKind kind = FKind;
  // Sorting uses the same texts the columns show, so the order matches what the user reads. A
  // column other than 0 and 1 sorts by source and target.
  auto key = [AColumn, kind](const TScanItem* AItem) -> std::string {
    return AColumn == 1 ? NameText(*AItem, kind) : SourceTargetText(*AItem, kind);
  };
  auto less = [&](const std::pair<TScanItem*, char>& A, const std::pair<TScanItem*, char>& B) {
    if (!A.first || !B.first)
      return false;
    if (AColumn == 0)
      return int(A.first->FProjectType) < int(B.first->FProjectType);
    // Ordinal and case-sensitive.
    return key(A.first) < key(B.first);
  };
  // Descending swaps the arguments instead of negating the result. With equal keys both less(A, B)
  // and less(B, A) are false, so equal rows keep their present order in both directions, whereas a
  // negated test would call each of two equal rows smaller than the other and break the sort's
  // rules.
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& A, const auto& B) {
    return AOrder == Qt::AscendingOrder ? less(A, B) : less(B, A);
  });
  // A full reset makes the view drop its selection and current row, so a sort does not carry the
  // selection along.
  beginResetModel();
  for (size_t i = 0; i < rows.size(); ++i) {
    FItems[i] = rows[i].first;
    FChecks[i] = rows[i].second;
  }
  endResetModel();
}

QCheckBox* AttachHeaderCheck(QTreeView* AView, TScanRowsModel* ARows) {
  QHeaderView* header = AView->header();
  // The box lives in the header's viewport, where the sections are, above them: a click on it
  // never reaches the header (which would sort), and one beside it does.
  auto* box = new QCheckBox(header->viewport());
  box->setObjectName("HeaderCheck");
  box->setToolTip("Check or clear every row");
  // Placed by hand: the box rides in the header's viewport over the first section, following it
  // as sections move and resize.
  box->resize(box->sizeHint());
  // The resize filter belongs to the viewport, not to the box, and can still fire when the box is
  // gone. The guarded pointer then reads null and the placement does nothing.
  QPointer<QCheckBox> guard(box);
  auto place = [header, guard] {
    if (!guard)
      return;
    // Placed by hand: over the first section, wherever it is.
    const int left = header->sectionViewportPosition(0);
    // Centred by height: a viewport 30 high with a box 18 high puts it at 6. A viewport lower than
    // the box would give a negative top, which is raised to 0.
    guard->move(left + 4, std::max(0, (header->viewport()->height() - guard->height()) / 2));
    // Only while the first section has room for it; it stays over that section alone.
    guard->setVisible(!header->isSectionHidden(0) && header->sectionSize(0) >= guard->width() + 8);
    guard->raise();
  };
  QObject::connect(header, &QHeaderView::sectionResized, box, place);
  QObject::connect(header, &QHeaderView::sectionMoved, box, place);
  QObject::connect(header, &QHeaderView::geometriesChanged, box, place);
  header->viewport()->installEventFilter(new TCallOnResize(header->viewport(), place));
  place();
  // Listens to clicked, which a user's click sends, and not to toggled. SetView clears the box
  // with setChecked(false) on each new list; with toggled that would run CheckAll(false) and wipe
  // the checks SetView was asked to keep.
  QObject::connect(box, &QCheckBox::clicked, ARows, [ARows](bool AChecked) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ARows->CheckAll(AChecked);
    QGuiApplication::restoreOverrideCursor();
  });
  return box;
}

TScanList MakeScanList(QWidget* Parent, TScanRowsModel::TKind Kind, int SecondColumnWidth) {
  TScanList list;
  list.View = new QTreeView(Parent);
  list.View->setObjectName("vtList");
  list.View->setRootIsDecorated(false);
  list.View->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list.View->setSelectionBehavior(QAbstractItemView::SelectRows);
  list.View->setSortingEnabled(true);
  list.Rows = new TScanRowsModel(Kind, list.View);
  // The model goes in before the column widths and the header box, since the header has no
  // sections to size or measure without it.
  list.View->setModel(list.Rows);
  new TEmptyListText(list.View, "No Projects Found");
  list.View->header()->setStretchLastSection(true);
  list.View->setColumnWidth(0, 75);
  list.View->setColumnWidth(1, SecondColumnWidth);
  list.HeaderCheck = AttachHeaderCheck(list.View, list.Rows);
  // Section -1 takes the sort arrow away, so the rows start in the order the scanner lists them.
  // SetItems does not sort by itself.
  list.View->header()->setSortIndicator(-1, Qt::AscendingOrder);
  return list;
}

// ---- The window ----

void FillBulkFormServices(TBulkFormServices& Services, QWidget* Window, int ToastMs) {
  // A service the caller supplied is kept, and an empty one gets the dialog version. The question
  // keeps the bare Window pointer, so Services must not be used after that window is gone.
  if (!Services.Ask)
    Services.Ask = [Window](const std::string& AText, const std::string& ACaption) {
      return Dlg().MsgShort(Window, AText, mtConfirmation, {mbYes, mbNo}, ACaption) == mrYes;
    };
  if (!Services.Toast)
    Services.Toast = [ToastMs](const std::string& AText) { Dlg().Toast(AText, ToastMs); };
}

QHBoxLayout* AddTitleBand(QWidget* Window, QVBoxLayout* Outer, const char* Title) {
  auto* top = new QWidget(Window);
  top->setObjectName("pTop");
  top->setFixedHeight(32);
  top->setAutoFillBackground(true);
  QPalette palette = top->palette();
  // Background and text colour are set together: the band is light blue in a dark theme too, where
  // the theme's own light text would be hard to read on it.
  palette.setColor(QPalette::Window, QColor(217, 236, 255));
  palette.setColor(QPalette::WindowText, Qt::black);
  top->setPalette(palette);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(8, 0, 4, 0);
  auto* title = new QLabel(QString::fromUtf8(Title), top);
  QFont font = title->font();
  font.setPointSize(12);
  title->setFont(font);
  // The title takes all spare width, so a button the caller appends to the returned row ends up at
  // the right edge.
  row->addWidget(title, 1);
  Outer->addWidget(top);
  return row;
}

TfRepair::TfRepair(QWidget* AOwner, TControlUnit& AControl, TMainThreadQueue& AQueue, TBulkFormServices AServices)
    : QWidget(AOwner), FControl(AControl), FQueue(AQueue), FServices(std::move(AServices)) {
  // Runs after the given services were moved into the member, so defaults fill just the gaps.
  FillBulkFormServices(FServices, this, kTimedMs);
  RegisterProjectIcons();
  setObjectName("fRepair");
  resize(591, 822);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QHBoxLayout* topRow = AddTitleBand(this, outer, "Repair and Manage Projects");
  // The returned layout belongs to the band widget, which makes the band the parent of the close
  // button.
  QWidget* top = topRow->parentWidget();
  bClose = FlatButton(top, "bClose", "", "Close the repair view", "xmark");
  connect(bClose, &QToolButton::clicked, this, [this] { aCloseExecute(); });
  topRow->addWidget(bClose);

  // Pages are reached by index: the scan page is added first and is 0, the results page is 1.
  // FormInit and ScanFinished depend on this order.
  Cards = new QStackedWidget(this);
  Cards->setObjectName("Cards");
  outer->addWidget(Cards, 1);

  // The scan page.
  auto* scan = new QWidget(Cards);
  scan->setObjectName("cStartup");
  auto* scanColumn = new QVBoxLayout(scan);
  auto* intro = new QLabel("This process loads each project found in the project list to confirm it still exists and is "
                           "valid. This will also reset any differences between the actual project data and the "
                           "project list display data.",
                           scan);
  intro->setWordWrap(true);
  scanColumn->addWidget(intro);
  lTitle = new QLabel("Scanning project list to validate existing items.", scan);
  lTitle->setObjectName("lTitle");
  lTitle->setWordWrap(true);
  scanColumn->addWidget(lTitle);
  pb = new QProgressBar(scan);
  pb->setObjectName("pb");
  pb->setTextVisible(false);
  scanColumn->addWidget(pb);
  bCancel = Button(scan, "bCancel", "Cancel", nullptr);
  connect(bCancel, &QPushButton::clicked, this, [this] { aCancelExecute(); });
  scanColumn->addWidget(bCancel, 0, Qt::AlignRight);
  scanColumn->addStretch();
  Cards->addWidget(scan);

  // The results page.
  auto* results = new QWidget(Cards);
  results->setObjectName("cDetails");
  auto* resultsColumn = new QVBoxLayout(results);
  resultsColumn->setContentsMargins(0, 0, 0, 0);
  pHeader = new QWidget(results);
  pHeader->setObjectName("pHeader");
  auto* headerColumn = new QVBoxLayout(pHeader);
  auto* filter = new QGroupBox(" Filter ", pHeader);
  filter->setObjectName("GroupBox1");
  auto* filterGrid = new QGridLayout(filter);
  filterGrid->addWidget(new QLabel("Find", filter), 0, 0);
  eSearch = new QLineEdit(filter);
  eSearch->setObjectName("eSearch");
  filterGrid->addWidget(eSearch, 0, 1, 1, 2);
  cbProjTypes = MakeTypeFilterButton(filter, TypeChecks);
  filterGrid->addWidget(cbProjTypes, 0, 3);
  bApply = Button(filter, "bApply", "Apply", "Filter list by search text");
  connect(bApply, &QPushButton::clicked, this, [this] { aApplyExecute(); });
  filterGrid->addWidget(bApply, 0, 4);
  cbWholeWord = new QCheckBox("Whole words", filter);
  cbWholeWord->setObjectName("cbWholeWord");
  cbCaseSensitive = new QCheckBox("Case sensitive", filter);
  cbCaseSensitive->setObjectName("cbCaseSensitive");
  cbSide = new QComboBox(filter);
  cbSide->setObjectName("cbSide");
  // The position in this list is what SideTextFilter receives, so the order of the entries must
  // match its reading of the index.
  cbSide->addItems({"Both", "Source", "Target"});
  filterGrid->addWidget(cbWholeWord, 1, 1);
  filterGrid->addWidget(cbCaseSensitive, 1, 2);
  filterGrid->addWidget(cbSide, 1, 3);
  bReset = Button(filter, "NewButton1", "Reset", "Clear filter");
  bReset->hide();
  connect(bReset, &QPushButton::clicked, this, [this] { aResetExecute(); });
  filterGrid->addWidget(bReset, 1, 4);
  auto* missingRow = new QHBoxLayout;
  bMissing = Button(filter, "bMissing", "Missing", "Show any projects that were not found");
  connect(bMissing, &QPushButton::clicked, this, [this] { aMissingExecute(); });
  lMissing = new QLabel("None", filter);
  lMissing->setObjectName("lMissing");
  bRemoveMissing = FlatButton(filter, "bRemoveMissing", "", "Mark for removal the project items with missing projects",
                              "trash-can");
  bRemoveMissing->hide();
  connect(bRemoveMissing, &QToolButton::clicked, this, [this] { aRemoveMissingExecute(); });
  missingRow->addWidget(bMissing);
  missingRow->addSpacing(4);
  missingRow->addWidget(lMissing);
  missingRow->addSpacing(4);
  missingRow->addWidget(bRemoveMissing);
  missingRow->addStretch();
  filterGrid->addLayout(missingRow, 2, 0, 1, 5);
  headerColumn->addWidget(filter);
  auto* replaceBar = new QHBoxLayout;
  bClear = FlatButton(pHeader, "bClear", "Clear", "Clear all replace values", nullptr);
  connect(bClear, &QToolButton::clicked, this, [this] { aClearReplaceExecute(); });
  bMore = FlatButton(pHeader, "bMore", "More", "Show more options", "circle-arrow-down");
  bMore->setCheckable(true);
  connect(bMore, &QToolButton::clicked, this, [this] { aMoreExecute(); });
  replaceBar->addStretch();
  replaceBar->addWidget(bClear);
  replaceBar->addWidget(bMore);
  headerColumn->addLayout(replaceBar);
  gbReplace = new QGroupBox(" Replace Wtih ", pHeader);
  gbReplace->setObjectName("gbReplace");
  auto* replaceGrid = new QGridLayout(gbReplace);
  replaceGrid->addWidget(new QLabel("Server:", gbReplace), 0, 0);
  eReplaceServer = new QLineEdit(gbReplace);
  eReplaceServer->setObjectName("eReplaceServer");
  replaceGrid->addWidget(eReplaceServer, 0, 1);
  replaceGrid->addWidget(new QLabel("Database:", gbReplace), 0, 2);
  eReplaceDatabase = new QLineEdit(gbReplace);
  eReplaceDatabase->setObjectName("eReplaceDatabase");
  replaceGrid->addWidget(eReplaceDatabase, 0, 3);
  bReplace = Button(gbReplace, "NewButton2", "Replace",
                    "For each checked project item replace with corresponding text.\r\nPartial server match will "
                    "replace the partial text.\r\nThis alters projects and cannot be undone.");
  connect(bReplace, &QPushButton::clicked, this, [this] { aReplaceExecute(); });
  replaceGrid->addWidget(bReplace, 0, 4);
  FMoreRows = new QWidget(gbReplace);
  auto* moreGrid = new QGridLayout(FMoreRows);
  moreGrid->setContentsMargins(0, 0, 0, 0);
  moreGrid->addWidget(new QLabel("Authentication:", FMoreRows), 0, 0);
  cbAuthType = new TNewKivoCombo(FMoreRows);
  cbAuthType->setObjectName("cbAuthType");
  // The index of the entry, not its text, is handed to the scanner as ReplaceAuth. No Change must
  // stay at 0, because Clear selects index 0 and a combo without a selection is read as 0 too.
  cbAuthType->addItems({"No Change", "Windows Authentication", "SQL Server Authentication",
                        "Active Directory Integrated Authentication", "Active Directory Interactive Authentication",
                        "Active Directory Password Authentication"});
  cbAuthType->setToolTip("Select SQL Server Authentication type. \r\nOnly newer SQL Server connection drivers support "
                         "Active Directory");
  moreGrid->addWidget(cbAuthType, 0, 1, 1, 3);
  moreGrid->addWidget(new QLabel("User:", FMoreRows), 1, 0);
  eReplaceUser = new QLineEdit(FMoreRows);
  eReplaceUser->setObjectName("eReplaceUser");
  moreGrid->addWidget(eReplaceUser, 1, 1);
  moreGrid->addWidget(new QLabel("Password:", FMoreRows), 1, 2);
  eReplacePassword = new QLineEdit(FMoreRows);
  eReplacePassword->setObjectName("eReplacePassword");
  eReplacePassword->setEchoMode(QLineEdit::Password);
  moreGrid->addWidget(eReplacePassword, 1, 3);
  replaceGrid->addWidget(FMoreRows, 1, 0, 1, 5);
  pbRepair = new QProgressBar(gbReplace);
  pbRepair->setObjectName("pbRepair");
  // An equal minimum and maximum make Qt show a busy bar with no measured progress. It is shown
  // while saves are open and hidden by the report of the last one.
  pbRepair->setRange(0, 0);
  pbRepair->setFixedHeight(8);
  pbRepair->setTextVisible(false);
  replaceGrid->addWidget(pbRepair, 2, 0, 1, 5);
  headerColumn->addWidget(gbReplace);
  // With a fixed vertical policy the group and the header take the height their layouts ask for,
  // and the list gets the rest. When aMoreExecute shows or hides the extra rows, the list gives or
  // regains that space.
  gbReplace->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  pHeader->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  resultsColumn->addWidget(pHeader);
  const TScanList list = MakeScanList(results, TScanRowsModel::TKind::kRepair, 179);
  vtList = list.View;
  FRows = list.Rows;
  HeaderCheck = list.HeaderCheck;
  resultsColumn->addWidget(vtList, 1);
  Cards->addWidget(results);
}

// Clearing the flag comes first, so that a report arriving during or after the teardown returns
// before it uses a member.
TfRepair::~TfRepair() {
  *FAlive = false;
  if (!FScanner)
    return;
  // These callbacks hold a bare pointer to the window, and two of them do not test the alive flag.
  // They are cut off before the scanner is destroyed, so nothing it does on its way out can call
  // back.
  FScanner->OnFinishedTask = nullptr;
  FScanner->OnFlowCallback = nullptr;
  FScanner->OnSaveRequired = nullptr;
  // A save still running writes a project of the scan: the project goes to the saves' own hold,
  // which the last save's report frees, so the window never waits for the controller here.
  for (auto& item : FScanner->ScanList())
    if (item->FProject && std::find(FSaving.begin(), FSaving.end(), item->FProject.get()) != FSaving.end())
      FInFlight->Projects.push_back(std::move(item->FProject));
  // Destroys the items and the projects they still own. The projects being written were moved out
  // above; without that a running save would go on with a deleted project.
  FScanner.reset();
}

void TfRepair::FormInit(TPreferences* APreferences, TProjectFilesManager* AProjectFilesMgr) {
  Cards->setCurrentIndex(0);
  FPreferences = APreferences;
  FProjectFilesMgr = AProjectFilesMgr;
  bMore->setChecked(false);
  // Called by hand because setChecked sends no clicked signal; without it the extra rows and the
  // button's text could disagree with the unchecked state.
  aMoreExecute();
  FSavingCount = 0;
  FIsFix = false;
  FFailed.clear();
  if (!FProjectFilesMgr->ProjectList())
    FProjectFilesMgr->Load();
  FScanner.reset();
  FScanner = std::make_unique<TScanner>(FProjectFilesMgr, FPreferences);
  // The finished report can come late, so it checks a weak pointer as well as the flag: the flag
  // covers the time in which the destructor runs and FAlive still exists, the expired pointer the
  // time after.
  std::weak_ptr<bool> alive = FAlive;
  FScanner->OnFinishedTask = [this, alive](TScanTask ATask, const std::string& AInfo) {
    if (!alive.expired() && *alive.lock())
      ScanFinished(ATask, AInfo);
  };
  FScanner->OnFlowCallback = [this](TScanTask, int, int ATotal) {
    if (ATotal != pb->maximum())
      pb->setMaximum(ATotal);
    // Each report moves the bar by one step, whatever counts it carries. With a total of 40 the
    // bar starts at 1, reaches 40 at the 39th report and is held there by the minimum at the 40th.
    pb->setValue(std::min(pb->value() + 1, pb->maximum()));
  };
  FScanner->OnSaveRequired = [this](TScanItem& AItem) { SaveRequired(AItem); };
  pb->setRange(1, 100);
  pb->setValue(1);
  pbRepair->hide();
  pbRepair->setEnabled(false);
  bCancel->show();
  pb->show();
  FIsLoaded = true;
  // The rows still point at items of the previous scanner, which was destroyed above, so they have
  // to go before the view paints again.
  FRows->SetItems({}, false);
  cbAuthType->setEnabled(true);
  for (QAction* check : TypeChecks)
    check->setChecked(true);
  // Comes last: the callbacks, the progress range and the empty list must be ready before the scan
  // can report.
  FScanner->LoadProjectList();
}

// Open saves count as running work too, not just the scan, so the answer stays true after the
// results are shown until the last save has reported.
bool TfRepair::ThreadRunning() const { return (FScanner && FScanner->ThreadRunning()) || FSavingCount > 0; }

void TfRepair::CancelScan() {
  // Asked, not waited for: the scan's end arrives as its report.
  if (FScanner)
    FScanner->CancelProcess();
}

void TfRepair::HideAndWait() {
  // Nothing is waited for here: the scan is asked to stop, and the work still running ends after
  // the window (see the destructor).
  CancelScan();
  hide();
  close();
}

void TfRepair::ShowTimerMsg(QWidget* AControl, const std::string& AText) {
  FTimedMessage = AText;
  Dlg().ShowTimerMsg(AControl, AText, kTimedMs, 0x0000FF);
}

// An error leaves the scan page up, with its title showing the reason or a fixed text when none
// was given. Any other end fills the results page and turns to it.
void TfRepair::ScanFinished(TScanTask ATask, const std::string& AInfo) {
  bCancel->hide();
  pb->hide();
  lTitle->setText(QString::fromStdString(AInfo));
  FIsLoaded = true;
  if (ATask == TScanTask::stError) {
    if (AInfo.empty())
      lTitle->setText("The project list scan failed.");
    return;
  }
  if (FScanner->FixIDValues() > 0) {
    // The new IDs live in the list too: it must be written.
    FProjectFilesMgr->SetHasChanged();
    // Marks these saves as the window's own doing, before the first one is sent. SaveReported then
    // skips the success message and leaves the list alone, though failures are still shown.
    FIsFix = true;
    for (const auto& item : FScanner->ScanList())
      if (item->SaveState == TScanItem::TSaveState::ssRequired)
        SaveRequired(*item);
  }
  if (FScanner->MissingCount() == 0) {
    lMissing->setText("All projects found");
    bMissing->hide();
    bRemoveMissing->hide();
  } else {
    bMissing->show();
    bRemoveMissing->show();
    lMissing->setText(QString("%1 projects not found").arg(FScanner->MissingCount()));
  }
  Cards->setCurrentIndex(1);
  aResetExecute();
}

void TfRepair::SetView(TBulkHandler::TScanFilter AFilter, bool AKeepChecks) {
  // Remembered because a later Replace works through the enumerator of the same filter, and so on
  // the set of items the user is looking at.
  FCurrentFilter = AFilter;
  TBulkHandler::TScanEnum& view = FScanner->GetEnumerator(AFilter);
  FRows->SetItems(view.ToArray(), AKeepChecks);
  // The box states nothing about kept checks: it goes back to unchecked with each new list, and
  // this does not clear the rows.
  HeaderCheck->setChecked(false);
}

void TfRepair::aApplyExecute() {
  if (!FScanner)
    return;
  const bool anyType = AnyTypeChecked(TypeChecks);
  const std::string text = eSearch->text().toStdString();
  // An empty search is accepted as long as a project type is checked. FormInit and Reset check all
  // types, so Apply works on a fresh window, and SaveReported can call this with no search text.
  if (text.empty() && !anyType) {
    ShowTimerMsg(eSearch, "A filter is required to apply");
    return;
  }
  if (anyType)
    ApplyTypeFilter(*FScanner, TypeChecks, cbWholeWord, cbCaseSensitive);
  // Cleared first, because the scanner keeps the setting between calls: after a search, an Apply
  // with an empty field would otherwise still filter by the old text.
  FScanner->TextFilter = TBulkHandler::TTextfilter::tfNone;
  if (!text.empty()) {
    FScanner->SetSearchText(text);
    FScanner->TextFilter = SideTextFilter(cbSide->currentIndex());
  }
  SetView(TBulkHandler::TScanFilter::sfFilter, false);
  bReset->show();
}

void TfRepair::aMissingExecute() {
  if (!FScanner)
    return;
  bReset->show();
  eSearch->clear();
  SetView(TBulkHandler::TScanFilter::sfMissing, false);
}

// Shows the whole list again and puts the filter controls back to their starting state.
// ScanFinished uses it for the first fill of the results page.
void TfRepair::aResetExecute() {
  if (!FScanner)
    return;
  SetView(TBulkHandler::TScanFilter::sfNone, true);
  bReset->hide();
  eSearch->clear();
  for (QAction* check : TypeChecks)
    check->setChecked(true);
}

void TfRepair::aRemoveMissingExecute() {
  if (!FScanner)
    return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  for (TScanItem* item : FScanner->GetEnumerator(TBulkHandler::TScanFilter::sfMissing).ToArray())
    if (item->FProjectItem && item->IsProjectMissing)
      item->FProjectItem->IsNew = true;
  QGuiApplication::restoreOverrideCursor();
  FRows->Repaint();
}

// Copies the checks from the row model to the scan items, where the scanner can see them. The old
// marks are cleared first, since items hidden by the present filter may still carry one from an
// earlier Replace.
void TfRepair::MarkCheckedItems() {
  FScanner->ClearChecked();
  for (int row = 0; row < int(FRows->Items().size()); ++row)
    if (FRows->IsChecked(row) && FRows->Items()[size_t(row)])
      FRows->Items()[size_t(row)]->CheckedState = TScanItem::TCheckedState::csChecked;
}

void TfRepair::aReplaceExecute() {
  if (!FScanner)
    return;
  FScanner->ReplaceServerText = eReplaceServer->text().toStdString();
  FScanner->ReplaceUserText = eReplaceUser->text().toStdString();
  FScanner->ReplacePasswordText = eReplacePassword->text().toStdString();
  FScanner->ReplaceDatabaseText = eReplaceDatabase->text().toStdString();
  // A combo without a selection reports -1, which becomes 0, the No Change entry.
  FScanner->ReplaceAuth = std::max(cbAuthType->currentIndex(), 0);
  MarkCheckedItems();
  // Tested after the marks are set. Stopping here or at the question leaves those marks on the
  // items, which does no harm to the next run because MarkCheckedItems clears them again.
  if (FRows->CheckedCount() == 0) {
    FServices.Toast("At least one item must be checked for Replace");
    return;
  }
  if (!FServices.Ask("This will automatically update and save checked projects.\r\nContinue?", "Confirm"))
    return;
  TBulkHandler::TScanEnum& current = FScanner->GetEnumerator(FCurrentFilter);
  // The scanner goes through the shown set and returns a count; at 0 no save is started, and with
  // no save there is no closing message either.
  if (FScanner->ReplaceUsingFilter(&current) > 0)
    FScanner->SaveChanged();
  FRows->Repaint();
}

void TfRepair::aClearReplaceExecute() {
  for (QLineEdit* edit : {eReplaceServer, eReplaceDatabase, eReplaceUser, eReplacePassword})
    edit->clear();
  cbAuthType->setCurrentIndex(0);
}

// Takes its state from the button instead of flipping one of its own, so it can be called at any
// time to bring rows, text and icon into line.
void TfRepair::aMoreExecute() {
  const bool more = bMore->isChecked();
  // The header grows by the rows it shows: its layout gives the heights (fixed ones cut the
  // filter's labels and the expanded replace rows off at this font's line height).
  FMoreRows->setVisible(more);
  bMore->setText(more ? "Less" : "More");
  bMore->setIcon(MasterIcons().Icon(more ? "circle-arrow-up" : "circle-arrow-down", 16));
}

void TfRepair::aCancelExecute() { CancelScan(); }

// The window does not hide itself: whoever set OnRequestHide decides, and without a handler the
// button does nothing.
void TfRepair::aCloseExecute() {
  if (OnRequestHide)
    OnRequestHide();
}

// ---- Saving ----

void TfRepair::SaveRequired(TScanItem& AItem) {
  // An item whose project was not loaded has nothing to write. It leaves before the count is
  // raised, since no report would come to lower it again.
  if (!AItem.FProject)
    return;
  pbRepair->setEnabled(true);
  pbRepair->show();
  // Count and entry in FSaving are set before the command goes out, so they are right however soon
  // the report arrives. FSaving is what the destructor checks to find the projects it must keep
  // alive.
  ++FSavingCount;
  TBaseProject* project = AItem.FProject.get();
  FSaving.push_back(project);
  std::weak_ptr<bool> alive = FAlive;
  // The report holds the in-flight hold: a project handed to it at the window's close lives
  // until the save's thread has let go of its report.
  FControl.ReplayCmd(-1, TCUAction::taSaveProject, project, TConnectSide::csiBoth,
                     [this, alive, project, hold = FInFlight](int, TCUAction AAction, TConnectSide,
                                                              TCommandData& AData, const TBaseProject* AProject,
                                                              TStatusResult AStatus, bool&) {
                       // The report's data can hold several types. With something other than a
                       // string this is null, and the message is passed on as empty.
                       const std::string* text = std::get_if<std::string>(&AData);
                       if (alive.expired() || !*alive.lock())
                         return;
                       // Here the pointer serves as a key to compare and is not followed. It comes
                       // off the list before SaveReported runs, as the project is no longer being
                       // written.
                       std::erase(FSaving, project);
                       SaveReported(AAction, AProject, AStatus, text ? *text : std::string());
                     },
                     nullptr);
}

void TfRepair::SaveReported(TCUAction AAction, const TBaseProject* AProject, TStatusResult AStatus,
                            const std::string& AMsg) {
  if (AAction == TCUAction::taSaveProject) {
    if (TScanItem* item = FScanner ? FScanner->FindItemByProject(AProject) : nullptr) {
      // Only a save that succeeded marks its item: a failed one stays listed to try again.
      if (AStatus == TStatusResult::srSaved)
        item->SaveState = TScanItem::TSaveState::ssSaved;
      else {
        // The failed item is remembered so that the refreshed list can show it again, and its text
        // is gathered for one message at the end. The reason is the report's message, else the
        // project's own error, else a fixed phrase.
        FFailedItems.push_back(item);
        FFailed.push_back(item->FProject->ProjectName() + ": " +
                          (!AMsg.empty()                               ? AMsg
                           : !item->FProject->ProcessError().empty() ? item->FProject->ProcessError()
                                                                     : std::string("the save failed")));
      }
    }
  }
  // Each report lowers the count, whether its save succeeded or failed. With three saves open the
  // first two reports leave 2 and 1 and return here; the third reaches 0 and goes on to the
  // summary for all three.
  if (--FSavingCount > 0)
    return;
  FSavingCount = 0;
  pbRepair->setEnabled(false);
  pbRepair->hide();
  if (!FFailed.empty()) {
    std::string text = "These projects were not saved:";
    for (const std::string& failed : FFailed)
      text += "\r\n" + failed;
    FServices.Toast(text);
  } else if (!FIsFix) {
    FServices.Toast("Finished updating checked projects");
  }
  FFailed.clear();
  if (!FIsFix) {
    // The replaced values can change which projects match the search, so the filter runs again. It
    // also rebuilds the rows with all checks cleared, ready for another selection.
    aApplyExecute();
    // A project that failed to save stays listed even when its changed values no longer match.
    std::vector<TScanItem*> rows = FRows->Items();
    for (TScanItem* failed : FFailedItems)
      if (std::find(rows.begin(), rows.end(), failed) == rows.end())
        rows.push_back(failed);
    // Failed items were appended behind the filtered rows, so the row numbers in front are
    // unchanged and keeping the checks is right. If the filter listed 3 rows and one failed item
    // was not among them, there are now 4 and the model is refilled; with equal sizes nothing was
    // added.
    if (rows.size() != FRows->Items().size())
      FRows->SetItems(std::move(rows), true);
  }
  // Emptied at the end of the batch, after the list was rebuilt from it, so a failure is not
  // carried into the next batch. The fix mark goes with it, and the next saves count as the user's
  // own.
  FFailedItems.clear();
  FIsFix = false;
}

} // namespace orv::ui
