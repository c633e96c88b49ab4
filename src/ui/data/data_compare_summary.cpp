/*
 * Builds the grid of compared tables and turns clicks, keys and resizes on it into changes of the
 * results, the columns and the compare layout. Build comes first: it wires the header, the
 * viewport and the find box to the handlers, and many methods return at once while FTree is null.
 * Grid rows and the project's result list share one order, so a row number finds the same table in
 * both, and sorting reorders the list itself. Changes are passed on through FHost, which also says
 * when the grid is idle or read-only. FChangingColSize marks width changes made by the code, so
 * that they are not taken for the user's.
 */
#include "ui/data/data_compare_summary.h"
#include "ui/widgets/vt_header_view.h"
#include "ui/widgets/vt_tree_setup.h"

#include "core/base_list.h"
#include "core/text_compare.h"
#include "model/filter_list.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/layouts.h"
#include "ui/data/summary_model.h"
#include "ui/data/data_setup_paint.h"
#include "ui/data/summary_rules.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <functional>
#include <string>

namespace orv::ui {

namespace {

constexpr int kSummaryToastMs = 6000;
// The option index that ManualLayout asks the compare layout for.
constexpr int kLayoutManualOption = 4;
constexpr int kSummaryRowHeight = 22;

/// Paints the summary's cell texts in the colour layout's grid text colours: "Grid.Hot" for the
/// row under the pointer that is not the focused one, "Grid.Focus" for the focused row,
/// "Grid.Normal" otherwise. A selected row is drawn on the selection colour, so it takes the
/// focus colour, as in the program's other grids; a layout without these entries keeps the
/// look's own colours.
class TSummaryDelegate : public QStyledItemDelegate {
public:
  explicit TSummaryDelegate(QTreeView* Tree) : QStyledItemDelegate(Tree), FTree(*Tree) {}

  // The width stays the one Qt computes and just the height is fixed. The view uses uniform row
  // heights, so one height has to suit every row.
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    return {QStyledItemDelegate::sizeHint(Option, Index).width(), kSummaryRowHeight};
  }

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    // Rows are compared, not indexes, so all cells of the focused row get the focus colour and not
    // just the current cell.
    const bool focused = FTree.currentIndex().isValid() && FTree.currentIndex().row() == Index.row();
    const bool focus = focused || (Option->state & QStyle::State_Selected);
    // Hot is tested before focus when the name is picked. A selected row that is not the focused
    // one therefore takes Grid.Hot while the pointer is over it and Grid.Focus once the pointer
    // leaves.
    const bool hot = !focused && (Option->state & QStyle::State_MouseOver);
    const char* name = hot ? "Grid.Hot" : focus ? "Grid.Focus" : "Grid.Normal";
    const TColorList* colours = ColorList();
    if (!colours || !colours->HasColor(name))
      return;
    const QColor text = ToQColor(colours->FGColor(name));
    // Qt draws the text of selected cells with HighlightedText and other text with Text. Both are
    // set, or a selected row would keep the look's own colour.
    Option->palette.setColor(QPalette::Text, text);
    Option->palette.setColor(QPalette::HighlightedText, text);
  }

private:
  QTreeView& FTree;
};

/// Hands the watched widget's key presses to a handler; true swallows the key.
class TSummaryKeyWatch : public QObject {
public:
  TSummaryKeyWatch(QObject* Parent, std::function<bool(int Key)> OnKey) : QObject(Parent), FOnKey(std::move(OnKey)) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::KeyPress && FOnKey && FOnKey(static_cast<QKeyEvent*>(Event)->key()))
      return true;
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<bool(int Key)> FOnKey;
};

/// Calls its handler when the watched widget is resized.
class TSummaryResizeWatch : public QObject {
public:
  TSummaryResizeWatch(QObject* Parent, std::function<void()> OnResize)
      : QObject(Parent), FOnResize(std::move(OnResize)) {}

protected:
  // The event is passed on after the handler has run, so the viewport still gets its resize.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Resize && FOnResize)
      FOnResize();
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> FOnResize;
};

/// Shows the grid's own hints (see TDataCompareSummary::HintAt) in place of the model's.
class TSummaryHintWatch : public QObject {
public:
  TSummaryHintWatch(QObject* Parent, const TDataCompareSummary& Summary) : QObject(Parent), FSummary(Summary) {}

protected:
  // Must be installed on the viewport, since HintAt takes the position in viewport coordinates.
  // Tooltip events are swallowed even without a hint; passed on, they would let the view show the
  // model's own tooltip.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::ToolTip)
      return QObject::eventFilter(Watched, Event);
    auto* help = static_cast<QHelpEvent*>(Event);
    const QString hint = FSummary.HintAt(help->pos());
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, qobject_cast<QWidget*>(Watched));
    return true;
  }

private:
  const TDataCompareSummary& FSummary;
};

} // namespace

TDataCompareSummary::TDataCompareSummary(TDataCompareSummaryHost& Host)
    : FHost(Host), FModel(std::make_unique<TSummaryModel>()) {}

// The tree belongs to its Qt parent and the model to this object. The view lets go of the model
// here, before the members are destroyed.
TDataCompareSummary::~TDataCompareSummary() {
  if (FTree)
    FTree->setModel(nullptr);
}

// Parent owns the tree, and the watchers and connections made here hang on the tree or the find
// box and go with them. Find may be null, in which case there is no Escape handling.
QTreeView* TDataCompareSummary::Build(QWidget* Parent, QLineEdit* Find) {
  FFind = Find;
  FTree = new QTreeView(Parent);
  // Headers in the colour list's header colours, as every grid of the program.
  FTree->setHeader(new TCheckPairHeader({scInSource, scDifferent, scInTarget}, FTree));
  FTree->setObjectName("vtResults");
  FTree->setAccessibleName("Data compare results");
  FTree->setUniformRowHeights(true);
  FTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FTree->setModel(FModel.get());
  // The program's standard tree set-up: rows selected whole, many at once, hot tracking; the
  // tab sorts on its own header clicks, so the view does not sort by itself.
  TVTTreeSetup::Apply(FTree, /*AsGrid=*/false, /*WithSort=*/false, /*WithHot=*/true, /*AsRow=*/true);
  // Rows and header are 22 px high, as the grid was designed, whatever the font would give.
  FTree->header()->setFixedHeight(kSummaryRowHeight);
  FTree->setItemDelegate(new TSummaryDelegate(FTree));
  // The signal names just the section, so the place within it comes from the pointer. With the
  // pointer at 250 in the header's viewport and a section that starts at 200, HeaderClicked gets X
  // 50 and can tell a check area from the caption.
  QObject::connect(FTree->header(), &QHeaderView::sectionClicked, FTree, [this](int Section) {
    QHeaderView* header = FTree->header();
    const QPoint at = header->viewport()->mapFromGlobal(QCursor::pos());
    HeaderClicked(Section, at.x() - header->sectionViewportPosition(Section));
  });
  FTree->header()->setSectionsClickable(true);
  // The columns share the grid's width themselves: no section stretches.
  FTree->header()->setStretchLastSection(false);
  // Setting a width from code emits this signal too. Without the flag ApplyWidths would call
  // ColumnResized, which calls ApplyWidths again.
  QObject::connect(FTree->header(), &QHeaderView::sectionResized, FTree, [this](int Section, int, int) {
    if (!FChangingColSize)
      ColumnResized(Section);
  });
  FTree->viewport()->installEventFilter(new TSummaryResizeWatch(FTree, [this] { FHost.SummaryResized(); }));
  FTree->viewport()->installEventFilter(new TSummaryHintWatch(FTree, *this));
  // Space is swallowed even when the results are read-only, so the tree does not act on it with
  // its own selection handling.
  FTree->installEventFilter(new TSummaryKeyWatch(FTree, [this](int Key) {
    if (Key != Qt::Key_Space)
      return false;
    if (!FHost.SummaryReadOnly())
      CheckSelectedRows(0);
    return true;
  }));
  if (FFind)
    FFind->installEventFilter(new TSummaryKeyWatch(FFind, [this](int Key) {
      if (Key != Qt::Key_Escape)
        return false;
      if (!FFind->text().isEmpty())
        FFind->clear();
      if (FTree->isVisible())
        FTree->setFocus();
      return true;
    }));
  // The signal has no position, so the pointer's offset from the cell's left edge decides which
  // option icon was hit.
  QObject::connect(FTree, &QTreeView::clicked, FTree, [this](const QModelIndex& Index) {
    if (!Index.isValid())
      return;
    const QRect cell = FTree->visualRect(Index);
    const QPoint at = FTree->viewport()->mapFromGlobal(QCursor::pos());
    CellClicked(Index.row(), Index.column(), OptionAtX(at.x() - cell.left(), cell.width()));
  });
  // The selection model comes into being with setModel, so this connection has to follow it.
  // Giving the tree another model later would bring a new selection model, and focus changes would
  // no longer reach the host.
  QObject::connect(FTree->selectionModel(), &QItemSelectionModel::currentRowChanged, FTree,
                   [this](const QModelIndex& Current) {
                     if (Current.isValid())
                       FHost.SummaryFocusChanged();
                   });
  return FTree;
}

void TDataCompareSummary::SetResults(TBaseList* Results) {
  FModel->SetResults(Results);
  if (Results && FTree)
    FTree->header()->setSectionResizeMode(QHeaderView::Interactive);
}

// Reads the project's list and not the model. The two agree on row numbers as long as the model
// shows that list in its current order, which is why HeaderClicked hands the list to the model
// again after sorting.
TDC_Result* TDataCompareSummary::CurrentResult(int Row) const {
  const TDataCompareProject* project = FHost.SummaryProject();
  const TBaseList* results = project ? project->DataCompareResults() : nullptr;
  if (!results || Row < 0 || Row >= results->Count())
    return nullptr;
  return results->As<TDC_Result>(Row);
}

int TDataCompareSummary::FocusedRow() const {
  const QModelIndex current = FTree ? FTree->currentIndex() : QModelIndex();
  return current.isValid() ? current.row() : -1;
}

// ---- The result filter ----

void TDataCompareSummary::ApplyFilter() {
  ResetCounts();
  if (FHost.SummaryIdle() || !FTree)
    return;
  TSummaryFilter filter;
  if (const TFilterList* list = FHost.ResultFilter(); list && list->Count() > 0) {
    // Just the first filter item is used; its flags 1 to 4 stand for in source, in target,
    // different and equal.
    const TFilterItem* item = list->GetItem(0);
    filter.HideInSource = item->GetResultFilters(1);
    filter.HideInTarget = item->GetResultFilters(2);
    filter.HideDifferent = item->GetResultFilters(3);
    filter.HideEqual = item->GetResultFilters(4);
  }
  for (int row = 0; row < FModel->rowCount(); ++row) {
    const TDC_Result* result = FModel->Result(row);
    // A row without a result is never hidden and counts as shown.
    const bool hidden = result && IsHiddenByFilter(*result, filter);
    FTree->setRowHidden(row, QModelIndex(), hidden);
    ++(hidden ? FTotalFiltered : FTotalAfterFilter);
  }
  FHost.SummaryFiltered();
  // With every row hidden there is no row to focus, so the current index stays as it is.
  if (FTotalAfterFilter == 0)
    return;
  const int focused = FocusedRow();
  if (focused < 0 || FTree->isRowHidden(focused, QModelIndex()))
    MakeFirstFocusNode(true);
}

// Without Force a focused row that is visible keeps the focus. With Force the first visible row
// takes it, wherever the focus was.
void TDataCompareSummary::MakeFirstFocusNode(bool Force) {
  if (!FTree || FModel->rowCount() == 0)
    return;
  const int focused = FocusedRow();
  if (!Force && focused >= 0 && !FTree->isRowHidden(focused, QModelIndex()))
    return;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    if (FTree->isRowHidden(row, QModelIndex()))
      continue;
    // If the first visible row is already focused, the index is left alone and the grid does not
    // scroll. The keyboard focus still goes to the grid below.
    if (row != focused) {
      FTree->setCurrentIndex(FModel->index(row, 0));
      FTree->scrollTo(FModel->index(row, 0), QAbstractItemView::PositionAtCenter);
    }
    break;
  }
  if (FTree->isVisible() && FTree->focusPolicy() != Qt::NoFocus)
    FTree->setFocus();
}

// ---- Choices ----

bool TDataCompareSummary::ReadOnlyRefused() {
  if (!FHost.SummaryReadOnly())
    return false;
  Dlg().Toast("While generating the script the results are read-only", kSummaryToastMs);
  return true;
}

void TDataCompareSummary::CheckSelectedRows(int Action) {
  if (FHost.SummaryIdle() || FHost.SummaryReadOnly() || !FTree)
    return;
  std::vector<int> rows;
  // All rows are gathered here, and the loop below drops the hidden ones. The other actions take
  // the selected rows, or the focused row when nothing is selected.
  if (Action == 3 || Action == 4) {
    for (int row = 0; row < FModel->rowCount(); ++row)
      rows.push_back(row);
  } else {
    for (const QModelIndex& index : FTree->selectionModel()->selectedRows())
      rows.push_back(index.row());
    if (rows.empty() && FocusedRow() >= 0)
      rows.push_back(FocusedRow());
  }
  for (int row : rows) {
    TDC_Result* result = CurrentResult(row);
    if (!result || FTree->isRowHidden(row, QModelIndex()))
      continue;
    for (int column : {scInSource, scDifferent, scInTarget}) {
      // The old state has to be read before the toggle changes the result. If the kind was chosen,
      // was is true and the host is told false.
      const bool was = column == scInSource ? result->InSourceSel()
                       : column == scDifferent ? result->DiffSel()
                                               : result->InTargetSel();
      const int kind = ToggleCellSelection(*result, column, 0);
      if (kind != 0)
        FHost.ChoiceChanged(result, kind, !was);
    }
  }
  FModel->RowChanged(-1);
}

// Clicks outside the count and options columns are ignored before the read-only test, so they
// bring up no message.
void TDataCompareSummary::CellClicked(int Row, int Column, int Option) {
  if (Column != scInSource && Column != scDifferent && Column != scInTarget && Column != scOptions)
    return;
  if (ReadOnlyRefused())
    return;
  // Every selected row changes when the clicked one is among them; else the clicked one alone.
  std::vector<int> rows;
  const QModelIndexList selected = FTree->selectionModel()->selectedRows();
  for (const QModelIndex& index : selected)
    rows.push_back(index.row());
  // With rows 2, 5 and 7 selected, a click on 5 changes all three, while a click on 9 changes row
  // 9 alone. Each row is toggled from its own state, so a mixed selection is not made equal.
  if (std::find(rows.begin(), rows.end(), Row) == rows.end())
    rows = {Row};
  for (int row : rows)
    if (TDC_Result* result = CurrentResult(row)) {
      // A table without rows to script shows no option icons: its empty cell changes nothing.
      if (Column == scOptions && !HasScriptableRows(*result))
        continue;
      const bool was = Column == scInSource ? result->InSourceSel()
                       : Column == scDifferent ? result->DiffSel()
                                               : result->InTargetSel();
      const int kind = ToggleCellSelection(*result, Column, Option);
      // The row grid showing this table follows the choice.
      if (kind != 0)
        FHost.ChoiceChanged(result, kind, !was);
      FModel->RowChanged(row);
    }
  FHost.ChoicesCounted();
}

// Takes in hidden rows as well, unlike CheckSelectedRows. The host gets one call with a null
// result, which stands for every table, instead of one call per row.
void TDataCompareSummary::SelectAllOfKind(int Kind, bool Value) {
  if (ReadOnlyRefused() || !FHost.SummaryProject())
    return;
  std::vector<TDC_Result*> all;
  for (int row = 0; row < FModel->rowCount(); ++row)
    all.push_back(CurrentResult(row));
  FHost.ChoiceChanged(nullptr, Kind, Value);
  // The qualified name is needed: inside the class the method of the same name hides the free
  // function that does the work.
  orv::ui::SelectAllOfKind(all, Kind, Value);
  FModel->RowChanged(-1);
}

// At is in the coordinates of the grid's viewport. An empty string comes back for a point outside
// the rows and makes the tooltip watcher hide any hint still showing.
QString TDataCompareSummary::HintAt(const QPoint& At) const {
  if (!FTree)
    return {};
  const QModelIndex index = FTree->indexAt(At);
  const TDC_Result* result = index.isValid() ? CurrentResult(index.row()) : nullptr;
  if (!result)
    return {};
  const QRect cell = FTree->visualRect(index);
  if (index.column() == scOptions) {
    // A table without rows to script shows no option icons, so none has a hint.
    if (!HasScriptableRows(*result))
      return {};
    return QString::fromStdString(SummaryCellHint(*result, scOptions, OptionAtX(At.x() - cell.left(), cell.width())));
  }
  const QString hint = QString::fromStdString(SummaryCellHint(*result, index.column(), 0));
  // The rule of every grid of the program: a hint only for a text its cell cuts short.
  if (hint.isEmpty() || !IsCellTextTruncated(TVTTreeSetup::Of(FTree), index.row(), index.column(), hint))
    return {};
  return hint;
}

void TDataCompareSummary::RepaintFocusedRow() { FModel->RowChanged(FocusedRow()); }

// ---- Header, sort, find ----

void TDataCompareSummary::HeaderClicked(int Column, int X) {
  TDataCompareProject* project = FHost.SummaryProject();
  if (FHost.SummaryReadOnly() || !project || !project->DataCompareResults())
    return;
  const TSummaryHeaderClick click = SummaryHeaderClick(Column, X);
  if (click == TSummaryHeaderClick::shcCheckAll || click == TSummaryHeaderClick::shcCheckNone) {
    SelectAllOfKind(KindOfColumn(Column), click == TSummaryHeaderClick::shcCheckAll);
    return;
  }
  // A count column of 99 px grows to 112, while one of 100 keeps its width. FChangingColSize is
  // not set here, so the change runs through ColumnResized like a resize by hand and the other
  // columns are adjusted.
  if (KindOfColumn(Column) != 0 && FTree->columnWidth(Column) < 100)
    FTree->setColumnWidth(Column, 112);
  if (click != TSummaryHeaderClick::shcSort)
    return;
  // Clicks on columns 2, 2 and 5 sort ascending, descending and ascending again. FSortColumn
  // starts at -1, so the first click on any column sorts ascending.
  FSortDescending = Column == FSortColumn ? !FSortDescending : false;
  FSortColumn = Column;
  // The focused table is remembered by its object, because its row number means nothing once the
  // list has been sorted.
  const TDC_Result* focused = FModel->Result(FocusedRow());
  project->DataCompareResults()->Sort([this](const TObject* A, const TObject* B) {
    const auto* left = dynamic_cast<const TDC_Result*>(A);
    const auto* right = dynamic_cast<const TDC_Result*>(B);
    if (!left || !right)
      return 0;
    // Negating the order reverses the sort and leaves equal rows at 0.
    const int order = CompareSummaryRows(*left, *right, FSortColumn);
    return FSortDescending ? -order : order;
  });
  FModel->SetResults(project->DataCompareResults());
  FTree->header()->setSortIndicator(Column, FSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
  FTree->header()->setSortIndicatorShown(true);
  // The view hides rows, not tables. After the sort the rows hold other tables, so the filter has
  // to be worked out again before the focus is put back.
  ApplyFilter();
  // The focused table stays focused wherever the sort put it.
  for (int row = 0; row < FModel->rowCount(); ++row)
    if (FModel->Result(row) == focused && !FTree->isRowHidden(row, QModelIndex()))
      FTree->setCurrentIndex(FModel->index(row, 0));
}

// Clear wins over Next and starts no search. Text that is blank after trimming does nothing.
void TDataCompareSummary::RunFind(bool Next, bool Clear) {
  if (!FTree || FModel->rowCount() == 0)
    return;
  if (Clear) {
    FFind->clear();
    if (FindClearButton)
      FindClearButton->setVisible(false);
    return;
  }
  const std::string text = FFind->text().toStdString();
  if (TrimmedText(text).empty())
    return;
  if (FindClearButton)
    FindClearButton->setVisible(true);
  // The search sees the shown rows alone, so positions are translated both ways. With rows 1 and 3
  // of 0 to 4 hidden, rows holds 0, 2 and 4: focused row 2 goes in as position 1, and a hit at
  // position 2 means grid row 4.
  std::vector<const TDC_Result*> visible;
  std::vector<int> rows;
  int focused = -1;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    if (FTree->isRowHidden(row, QModelIndex()))
      continue;
    if (row == FocusedRow())
      focused = static_cast<int>(visible.size());
    visible.push_back(FModel->Result(row));
    rows.push_back(row);
  }
  TSummaryFind find;
  find.IgnoreName = FindIgnoreOwner;
  find.CaseSensitive = FindCaseSensitive;
  find.Previous = !Next;
  const int found = FindSummaryRow(visible, focused, text, find);
  if (found >= 0) {
    const QModelIndex index = FModel->index(rows[static_cast<size_t>(found)], 0);
    // The old selection is dropped so that the found table is the one selected row. Otherwise a
    // following Space would also change the tables selected before.
    FTree->selectionModel()->clearSelection();
    FTree->setCurrentIndex(index);
    FTree->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    FTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
  }
  if (FTree->isVisible())
    FTree->setFocus();
}

// ---- Columns ----

bool TDataCompareSummary::ManualLayout() const {
  const TCompareLayout* layout = FHost.SummaryLayout();
  return layout && layout->GetDCOptions(kLayoutManualOption);
}

std::vector<int> TDataCompareSummary::Widths() const {
  std::vector<int> widths;
  for (int column = 0; column < kSummaryColumnCount; ++column)
    widths.push_back(FTree->columnWidth(column));
  return widths;
}

// The earlier flag is restored, not cleared, so a caller that had already set it stays guarded. No
// column gets less than its minimum, and columns beyond the end of a short list keep their widths.
void TDataCompareSummary::ApplyWidths(const std::vector<int>& Widths) {
  const bool was = FChangingColSize;
  FChangingColSize = true;
  for (int column = 0; column < kSummaryColumnCount && column < static_cast<int>(Widths.size()); ++column)
    FTree->setColumnWidth(column, std::max(Widths[static_cast<size_t>(column)], SummaryColumnMinimum(column)));
  FChangingColSize = was;
}

// AllowProcessMsg just stops painting while the widths change. The flag blocks a second entry
// during the measuring and is cleared before ApplyWidths, which sets it for itself.
void TDataCompareSummary::SetEvenColumns(bool AllowProcessMsg) {
  if (FChangingColSize || !FTree)
    return;
  FChangingColSize = true;
  if (AllowProcessMsg)
    FTree->setUpdatesEnabled(false);
  std::vector<const TDC_Result*> rows;
  // Measures the first 200 rows at most, hidden ones included, so a large result does not slow
  // down each resize. A longer text further down has no influence on the widths.
  for (int row = 0; row < FModel->rowCount() && row < 200; ++row)
    rows.push_back(FModel->Result(row));
  const QFontMetrics metrics(FTree->font());
  const TSummaryWidths widths = EvenSummaryWidths(FTree->viewport()->width(), rows, [&metrics](const std::string& Text) {
    return metrics.horizontalAdvance(QString::fromStdString(Text));
  });
  FChangingColSize = false;
  ApplyWidths(widths);
  if (AllowProcessMsg)
    FTree->setUpdatesEnabled(true);
  FHost.SummaryColumnsChanged();
}

// With columns of 600 px in all, a viewport of 580 brings even widths in any layout. At 700 a
// manual layout keeps its widths and any other is spread anew.
void TDataCompareSummary::Resized() {
  if (!FTree || FChangingColSize || FModel->rowCount() == 0)
    return;
  int total = 0;
  for (int width : Widths())
    total += width;
  if (FTree->viewport()->width() < total || !ManualLayout())
    SetEvenColumns(true);
}

// The new width is already set when this runs. The other widths are worked out from it and the
// viewport's width, then set under the flag so this handler is not entered again.
void TDataCompareSummary::ColumnResized(int Column) {
  if (FChangingColSize || FHost.SummaryIdle() || !FTree || FModel->rowCount() == 0)
    return;
  TSummaryWidths widths = Widths();
  AdjustAfterResize(widths, Column, FTree->viewport()->width());
  ApplyWidths(widths);
}

// Order, widths and alignment are restored just for a layout that is manual or has AutoSave. Any
// other gets the even widths and false. A layout without a usable stored order still returns true,
// but its alignment is then not applied.
bool TDataCompareSummary::ApplyColumns() {
  if (!FTree)
    return false;
  TCompareLayout* layout = FHost.SummaryLayout();
  const bool manual = ManualLayout();
  // Read before the even widths are saved over them.
  const std::string stored_order = layout ? layout->ColumnsOrder : std::string();
  // SetEvenColumns ends in SummaryColumnsChanged, where the layout is saved, so reading these
  // later could give the values just written.
  const std::string stored_align = layout ? layout->ColumnsAlign : std::string();
  // A stored list of another length belongs to another set of columns: the even widths.
  const TSummaryWidths stored = layout ? StoredSummaryWidths(layout->ColumnsWidths) : TSummaryWidths{};
  if (manual && !stored.empty())
    ApplyWidths(stored);
  else
    SetEvenColumns(false);
  if (!layout || !(layout->AutoSave || manual))
    return false;
  const std::vector<int> order = StoredSummaryOrder(stored_order);
  if (order.empty())
    return true;
  QHeaderView* header = FTree->header();
  // Columns in the order of their stored positions, ties in column order.
  std::vector<int> columns(kSummaryColumnCount);
  for (int column = 0; column < kSummaryColumnCount; ++column)
    columns[static_cast<size_t>(column)] = column;
  // order is indexed by column and holds its position. For three columns with the order 2, 0, 1
  // the result is 1, 2, 0: column 1 comes first and column 0 last.
  std::stable_sort(columns.begin(), columns.end(),
                   [&order](int A, int B) { return order[static_cast<size_t>(A)] < order[static_cast<size_t>(B)]; });
  FChangingColSize = true;
  // Works from left to right, so a section moves leftwards into its place and shifts just those
  // not yet placed. The positions already filled stay right.
  for (int visual = 0; visual < kSummaryColumnCount; ++visual) {
    const int column = columns[static_cast<size_t>(visual)];
    if (header->visualIndex(column) != visual)
      header->moveSection(header->visualIndex(column), visual);
  }
  FChangingColSize = false;
  std::vector<int> widths = Widths();
  // This also reaches AutoSave layouts, which were given the even widths above. A stored width of
  // 11 is taken, while one of 10 or less leaves the current width in place.
  for (int column = 0; column < kSummaryColumnCount; ++column)
    if (!stored.empty() && stored[static_cast<size_t>(column)] > 10)
      widths[static_cast<size_t>(column)] = stored[static_cast<size_t>(column)];
  ApplyWidths(widths);
  // A stored text shorter than the number of columns leaves the remaining columns' alignment as it
  // was.
  for (int column = 0; column < kSummaryColumnCount; ++column)
    if (static_cast<size_t>(column) < stored_align.size())
      FModel->SetAlignLetter(column, stored_align[static_cast<size_t>(column)]);
  return true;
}

// The positions are listed by column, not from left to right, which is the form the sort in
// ApplyColumns expects. Widths and alignment go by column too, so moving a column does not mix
// them up.
void TDataCompareSummary::SaveColumns() {
  TCompareLayout* layout = FHost.SummaryLayout();
  if (!layout || !FTree)
    return;
  QHeaderView* header = FTree->header();
  std::vector<int> positions;
  std::string align;
  for (int column = 0; column < kSummaryColumnCount; ++column) {
    positions.push_back(header->visualIndex(column));
    align += FModel->AlignLetter(column);
  }
  layout->ColumnsOrder = SummaryOrderText(positions);
  layout->ColumnsAlign = align;
  layout->ColumnsWidths = SummaryWidthsText(Widths());
}

// Hidden rows are changed as well. The present state is passed along because toggling depends on
// it, and painting is held back until every row is done.
void TDataCompareSummary::ExpandContract(int Style) {
  if (!FTree || FHost.SummaryIdle())
    return;
  FTree->setUpdatesEnabled(false);
  for (int row = 0; row < FModel->rowCount(); ++row) {
    const QModelIndex index = FModel->index(row, 0);
    FTree->setExpanded(index, SummaryExpandedAfter(Style, FTree->isExpanded(index)));
  }
  FTree->setUpdatesEnabled(true);
}

} // namespace orv::ui
