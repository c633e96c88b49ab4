/*
 * Shows a scrolling list of painted rows whose data and looks come from the owner through
 * handlers. FRows is the master copy: RelayoutRows works out row tops, copies rows into FModel and
 * hands that to the child viewport, which calls back here to paint. SyncScrollBar keeps the bar in
 * step, and eventFilter turns the viewport's mouse, wheel and key events into focus, selection and
 * scroll calls. Focus, hot row and selection are indexes into FRows, so they count hidden rows
 * too. Assistive tools get separate objects that look up their row afresh on every query.
 */
#include "ui/widgets/row_list.h"

#include "ui/widgets/row_list_viewport.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace orv::ui {

static TRowListRowKind ModelKind(TVirtualRowKind AKind) {
  return AKind == TVirtualRowKind::vrkGroup ? TRowListRowKind::v2rkGroup : TRowListRowKind::v2rkItem;
}

namespace {

// The rows are painted, not widgets: assistive tools get a list with one item per visible row,
// its text and check state from the owner, its selected and focused state from the control, and
// below each row its cells (text, and the ticked state of a check box). Rows differ in their
// cells (a group row has other parts than an item row) and the list has no columns, so a cell
// is a plain child of its row rather than a table cell.
class TRowListRowAccessible;

// Holds only its row and an index, and asks the owner for the cells again on each query, so it
// never reports stale text. FRow is a plain pointer: the row deletes its cell interfaces in its
// own destructor, so it must outlive them.
class TRowListCellAccessible : public QAccessibleInterface {
public:
  TRowListCellAccessible(TRowListRowAccessible* ARow, int ACell) : FRow(ARow), FCell(ACell) {}
  bool isValid() const override { return Cell().has_value(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text AText) const override {
    const std::optional<TRowAccessibleCell> cell = Cell();
    if (!cell || AText != QAccessible::Name)
      return {};
    return QString::fromStdString(cell->Text);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override {
    const std::optional<TRowAccessibleCell> cell = Cell();
    // The presence of Checked decides the role, not its value: an unticked box holds false and is
    // still a CheckBox, while a cell without the optional is a plain Cell.
    return cell && cell->Checked ? QAccessible::CheckBox : QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    const std::optional<TRowAccessibleCell> cell = Cell();
    if (!cell) {
      state.invalid = true;
      return state;
    }
    state.readOnly = true;
    if (cell->Checked) {
      state.checkable = true;
      state.checked = *cell->Checked;
    }
    return state;
  }

private:
  // Defined below the row class, like window, parent and rect, because the body needs that class
  // to be complete.
  std::optional<TRowAccessibleCell> Cell() const;
  TRowListRowAccessible* FRow;
  int FCell;
};

// Bound to a position among the visible rows, not to a particular row. If the row at ordinal 2 is
// hidden, this same object describes the row that moves up into that place.
class TRowListRowAccessible : public QAccessibleInterface {
public:
  TRowListRowAccessible(TRowList* AList, int AOrdinal) : FList(AList), FOrdinal(AOrdinal) {}
  // Qt's accessibility cache owns the registered cells, so they are released by id rather than
  // with delete.
  ~TRowListRowAccessible() override {
    for (QAccessible::Id id : std::as_const(FCells))
      QAccessible::deleteAccessibleInterface(id);
  }
  // Turns the ordinal into an FRows index on each call. FList is a QPointer, so once the list is
  // destroyed this gives -1 and the other queries answer as for an invalid row.
  int32_t Row() const { return FList ? FList->VisibleRowAt(FOrdinal) : -1; }
  std::vector<TRowAccessibleCell> Cells() const {
    const int32_t row = Row();
    return row >= 0 ? FList->AccessibleCells(row) : std::vector<TRowAccessibleCell>{};
  }
  bool isValid() const override { return Row() >= 0; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QAccessibleInterface* list = parent();
    return list ? list->window() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return FList ? QAccessible::queryAccessibleInterface(FList.data()) : nullptr;
  }
  // Creates a cell on first request and keeps its id, so a tool that asks twice for the same index
  // gets the same object. The range check comes first: if a row shrinks from three cells to one,
  // the objects for 1 and 2 stay cached but are no longer handed out.
  QAccessibleInterface* child(int AIndex) const override {
    if (AIndex < 0 || AIndex >= childCount())
      return nullptr;
    if (auto found = FCells.constFind(AIndex); found != FCells.constEnd())
      return QAccessible::accessibleInterface(*found);
    auto* cell = new TRowListCellAccessible(const_cast<TRowListRowAccessible*>(this), AIndex);
    FCells.insert(AIndex, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }
  int childCount() const override { return int(Cells().size()); }
  int indexOfChild(const QAccessibleInterface* AChild) const override {
    for (auto it = FCells.constBegin(); it != FCells.constEnd(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == AChild)
        return it.key() < childCount() ? it.key() : -1;
    return -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text AText) const override {
    const int32_t row = Row();
    if (row < 0 || AText != QAccessible::Name || !FList->OnRowAccessibleText)
      return {};
    return QString::fromStdString(FList->OnRowAccessibleText(*FList, row));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const int32_t row = Row();
    if (row < 0)
      return {};
    // GetRowViewRect is relative to the viewport, while accessibility rectangles are in screen
    // coordinates.
    const QRect local = FList->GetRowViewRect(row);
    return QRect(FList->Viewport().mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    const int32_t row = Row();
    return row >= 0 && FList->GetRow(row).Kind == TVirtualRowKind::vrkGroup ? QAccessible::Grouping
                                                                            : QAccessible::ListItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    const int32_t row = Row();
    if (row < 0) {
      state.invalid = true;
      return state;
    }
    state.selectable = true;
    state.selected = FList->IsRowSelected(row);
    state.focusable = FList->IsRowFocusable(row);
    state.focused = FList->FocusedIndex() == row && FList->hasFocus();
    // An empty view rectangle is taken to mean that the row is scrolled out of view.
    state.offscreen = FList->GetRowViewRect(row).isEmpty();
    // A row without an answer from the handler stays not checkable, which differs from a checkable
    // row that is unticked.
    if (FList->OnRowAccessibleChecked)
      if (const std::optional<bool> checked = FList->OnRowAccessibleChecked(*FList, row)) {
        state.checkable = true;
        state.checked = *checked;
      }
    return state;
  }

private:
  QPointer<TRowList> FList;
  int FOrdinal;
  mutable QHash<int, QAccessible::Id> FCells;
};

QWindow* TRowListCellAccessible::window() const { return FRow->window(); }
QAccessibleInterface* TRowListCellAccessible::parent() const { return FRow; }
// The cell's own place is the owner's painting; a reader gets the row's rectangle.
QRect TRowListCellAccessible::rect() const { return FRow->rect(); }
std::optional<TRowAccessibleCell> TRowListCellAccessible::Cell() const {
  std::vector<TRowAccessibleCell> cells = FRow->Cells();
  if (FCell < 0 || FCell >= int(cells.size()))
    return std::nullopt;
  // The vector is a local copy made for this query, so the element can be moved out of it.
  return std::move(cells[std::size_t(FCell)]);
}

// The root that assistive tools see. Its children are the visible rows by ordinal, made on demand
// and kept by id in the same way as the cells of a row.
class TRowListAccessible : public QAccessibleWidget {
public:
  explicit TRowListAccessible(QWidget* AWidget) : QAccessibleWidget(AWidget, QAccessible::List) {}
  ~TRowListAccessible() override {
    for (QAccessible::Id id : std::as_const(FChildren))
      QAccessible::deleteAccessibleInterface(id);
  }
  // The cast relies on RowListAccessibleFactory creating this object only for a widget that
  // matched the TRowList class name.
  TRowList* List() const { return static_cast<TRowList*>(widget()); }
  // Counts visible rows only, so child indexes here differ from FRows indexes as soon as a row is
  // hidden.
  int childCount() const override { return List()->VisibleRowCount(); }
  QAccessibleInterface* child(int AIndex) const override {
    if (AIndex < 0 || AIndex >= childCount())
      return nullptr;
    if (auto found = FChildren.constFind(AIndex); found != FChildren.constEnd())
      return QAccessible::accessibleInterface(*found);
    auto* row = new TRowListRowAccessible(List(), AIndex);
    FChildren.insert(AIndex, QAccessible::registerAccessibleInterface(row));
    return row;
  }
  int indexOfChild(const QAccessibleInterface* AChild) const override {
    for (auto it = FChildren.constBegin(); it != FChildren.constEnd(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == AChild)
        return it.key() < childCount() ? it.key() : -1;
    return -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

private:
  mutable QHash<int, QAccessible::Id> FChildren;
};

// Qt calls the factory with the class name from the meta-object, namespace included, and tries
// base classes too. Renaming the class or its namespace without changing this string would
// silently drop the row children. Returning null lets Qt go on looking for another factory.
QAccessibleInterface* RowListAccessibleFactory(const QString& AClassName, QObject* AObject) {
  if (AClassName == QLatin1String("orv::ui::TRowList") && AObject && AObject->isWidgetType())
    return new TRowListAccessible(static_cast<QWidget*>(AObject));
  return nullptr;
}

} // namespace

// OnRowAccessibleCells has the final word when set, even if it returns nothing. Otherwise the
// row's text and check state are joined into one cell; an empty text with Checked set to false
// still gives a cell, while an empty text with no check state gives none.
std::vector<TRowAccessibleCell> TRowList::AccessibleCells(int32_t ARow) const {
  if (!ValidIndex(ARow))
    return {};
  if (OnRowAccessibleCells)
    return OnRowAccessibleCells(*this, ARow);
  TRowAccessibleCell cell;
  if (OnRowAccessibleText)
    cell.Text = OnRowAccessibleText(*this, ARow);
  if (OnRowAccessibleChecked)
    cell.Checked = OnRowAccessibleChecked(*this, ARow);
  if (cell.Text.empty() && !cell.Checked)
    return {};
  return {cell};
}

int32_t TRowList::VisibleRowCount() const {
  return int32_t(std::count_if(FRows.begin(), FRows.end(), [](const TVirtualRow& R) { return R.Visible; }));
}

// Finds the FRows index of the visible row with this ordinal. The decrement sits behind the
// Visible test, so hidden rows do not use up a count: with rows visible, hidden, visible, ordinal
// 1 gives index 2. Past the last visible row the result is -1.
int32_t TRowList::VisibleRowAt(int32_t AOrdinal) const {
  if (AOrdinal < 0)
    return -1;
  for (int32_t i = 0; i < RowCount(); ++i)
    if (FRows[std::size_t(i)].Visible && AOrdinal-- == 0)
      return i;
  return -1;
}

TRowList::TRowList(QWidget* AOwner) : QWidget(AOwner) {
  // Each time: the application object's end clears Qt's factory list, and a later one would
  // read no row of the list. Qt keeps one entry per factory.
  QAccessible::installFactory(RowListAccessibleFactory);
  FocusBarColor = palette().color(QPalette::Highlight);
  setFocusPolicy(Qt::StrongFocus);
  FViewport = new TRowListViewport(this);
  FViewport->setObjectName(QStringLiteral("RowListViewport"));
  FScrollBar = new QScrollBar(Qt::Vertical, this);
  // Clicking the bar must not take the keyboard focus away from the rows.
  FScrollBar->setFocusPolicy(Qt::NoFocus);
  FViewport->setFocusProxy(nullptr);
  // The hot row follows the mouse without a button held.
  FViewport->setMouseTracking(true);
  // From here on the viewport's events pass through eventFilter before the viewport sees them.
  FViewport->installEventFilter(this);
  // The viewport is told of one selected index only; this handler lets it ask about each row of a
  // multiple selection.
  FViewport->OnIsRowSelected = [this](TRowListViewport&, int32_t AIndex, bool& ASelected) {
    ASelected = IsRowSelected(AIndex);
  };
  const auto paint = [this](TRowListViewport&, QPainter& ACanvas, int32_t AIndex,
                            const TRowListRow&, const QRect& ARect,
                            const TRowListRowState& AState) {
    PaintRow(ACanvas, AIndex, ARect, AState);
  };
  FViewport->OnPaintItemRow = paint;
  FViewport->OnPaintGroupRow = paint;
  FViewport->OnScroll = [this](TRowListViewport&, int32_t ATop) {
    ViewportScrollChanged(ATop);
  };
  connect(FScrollBar, &QScrollBar::valueChanged, this,
          [this](int APosition) { ScrollBarPositionChanged(APosition); });
  // The model goes in after the handlers are set, so the viewport can already call back when it
  // first sees rows.
  FViewport->SetModel(&FModel);
  LayoutChildren();
  SyncScrollBar();
}

TRowList::~TRowList() {
  // The viewport paints through this object's handlers; it must not outlive them.
  FViewport->removeEventFilter(this);
  // Child widgets are deleted by the QWidget destructor, which runs after the members of this
  // class are gone, so the handlers have to be cleared here.
  FViewport->OnPaintItemRow = nullptr;
  FViewport->OnPaintGroupRow = nullptr;
  FViewport->OnIsRowSelected = nullptr;
  FViewport->OnScroll = nullptr;
}

// Appends a row and returns its FRows index. A height of zero or less selects the default for the
// row's kind. The layout is not marked dirty, so RelayoutRows can take its short path and add just
// the new row; inside an update batch nothing is laid out yet.
int32_t TRowList::AddRow(TVirtualRowKind AKind, int32_t AHeight, void* AData,
                             int32_t AGroupIndex, bool AVisible, int64_t ATag) {
  TVirtualRow row;
  row.Kind = AKind;
  row.Height = AHeight > 0 ? AHeight
                           : (AKind == TVirtualRowKind::vrkGroup ? DefaultGroupHeight
                                                                 : DefaultItemHeight);
  row.Data = AData;
  row.GroupIndex = AGroupIndex;
  row.Visible = AVisible;
  row.Tag = ATag;
  FRows.push_back(row);
  RelayoutRows();
  return RowCount() - 1;
}

// Batches nest: with a count of 2 the first call only lowers it to 1, and the second runs the
// layout. A call with no batch open does nothing.
void TRowList::EndUpdate() {
  if (FUpdateCount == 0)
    return;
  if (--FUpdateCount == 0)
    RelayoutRows();
}

// Lets the owner release each row's data while all rows still exist, then empties the list. The
// handler gets a copy, so what it writes there does not reach FRows. Focus is reset directly, so
// no OnFocusChanged follows.
void TRowList::ClearRows() {
  for (int32_t i = 0; i < RowCount(); ++i) {
    TVirtualRow copy = FRows[std::size_t(i)];
    if (OnFreeRowData)
      OnFreeRowData(*this, i, &copy);
  }
  FRows.clear();
  // Needed because RelayoutRows compares only row counts. If five rows are cleared and five others
  // added within one batch, the counts match and the old five would stay in FModel.
  FLayoutDirty = true;
  FFocusedIndex = -1;
  FHotRowIndex = -1;
  FViewport->SetFocusedRowIndex(-1);
  FViewport->SetHotRowIndex(-1);
  // May call OnSelectionChanged, whose handler then finds the list already empty.
  ClearRowSelection();
  RelayoutRows();
}

// Returns a copy, so changing it leaves the list as it is; the Set methods do that. Unlike those,
// which ignore a bad index, this one throws.
TVirtualRow TRowList::GetRow(int32_t AIndex) const {
  if (!ValidIndex(AIndex))
    throw std::out_of_range("Argument out of range: row index " + std::to_string(AIndex) +
                            " of " + std::to_string(FRows.size()) + " rows");
  return FRows[std::size_t(AIndex)];
}

void TRowList::SetRowVisible(int32_t AIndex, bool AVisible) {
  if (!ValidIndex(AIndex) || FRows[std::size_t(AIndex)].Visible == AVisible)
    return;
  FRows[std::size_t(AIndex)].Visible = AVisible;
  FLayoutDirty = true;
  RelayoutRows();
}

void TRowList::SetRowHeight(int32_t AIndex, int32_t AHeight) {
  if (!ValidIndex(AIndex) || FRows[std::size_t(AIndex)].Height == AHeight)
    return;
  // The value is stored as given: the fallback to a default height exists only in AddRow. A
  // negative height adds nothing to the tops of the rows below.
  FRows[std::size_t(AIndex)].Height = AHeight;
  FLayoutDirty = true;
  RelayoutRows();
}

// Has no test for an unchanged pointer, so each call with a valid index lays out every row again,
// or marks that to be done when the batch ends.
void TRowList::SetRowData(int32_t AIndex, void* AData) {
  if (!ValidIndex(AIndex))
    return;
  FRows[std::size_t(AIndex)].Data = AData;
  FLayoutDirty = true;
  RelayoutRows();
}

void TRowList::SetRowTag(int32_t AIndex, int64_t ATag) {
  if (ValidIndex(AIndex)) {
    FRows[std::size_t(AIndex)].Tag = ATag;
    // Only marks the layout as dirty. FModel keeps its copy of the old tag until the next
    // RelayoutRows.
    FLayoutDirty = true;
  }
}

// Brings FModel, focus, viewport and scroll bar in line with FRows. Inside a batch it returns at
// once and leaves FLayoutDirty as it is, so the last EndUpdate still knows whether a full layout
// is due.
void TRowList::RelayoutRows() {
  if (FUpdateCount > 0)
    return;
  // Rows only appended since the last layout (a message list that grows by a few rows a
  // pass) are laid out alone; any other change lays out every row.
  const bool append_only = !FLayoutDirty && FModel.RowCount() <= RowCount();
  if (!append_only)
    FModel.Clear();
  // Continues from the height already laid out. With heights 20, 30 and 25 and the middle row
  // hidden, a full layout gives tops 0, -1 and 20. Hidden rows are still added to the model so
  // that its indexes stay equal to those of FRows.
  int32_t sum = FModel.TotalHeight();
  for (std::size_t i = std::size_t(FModel.RowCount()); i < FRows.size(); ++i) {
    TVirtualRow& row = FRows[i];
    row.Top = row.Visible ? sum : -1;
    if (row.Visible)
      sum += std::max(row.Height, 0);
    FModel.AddRow(ModelKind(row.Kind), row.Height, row.Data, row.GroupIndex, row.Visible,
                  row.Tag);
  }
  FLayoutDirty = false;
  // If the focused row was hidden or no longer exists, focus goes to the nearest focusable row at
  // or below its place, or to the last row's place when the index is past the end. If nothing is
  // found, focus becomes -1.
  int32_t candidate = FFocusedIndex;
  if (FFocusedIndex >= 0 && (FFocusedIndex >= RowCount() || !FRows[std::size_t(FFocusedIndex)].Visible))
    candidate = RowCount() == 0 ? -1 : FindFocusableRow(std::min(FFocusedIndex, RowCount() - 1), 1);
  // No scrolling here, so a layout does not pull the view back to the focused row. OnFocusChanged
  // can fire at this point, before the scroll bar is updated.
  ApplyFocus(candidate, /*AScroll=*/false);
  FViewport->SetModel(&FModel);
  FViewport->SetHotRowIndex(FHotRowIndex);
  SyncScrollBar();
  // Runs after the bar has its new range, so that following the last row can reach the new bottom.
  KeepLastRowInView();
  FViewport->RefreshLayout();
  // Runs at the end of each completed layout. A handler that adds or changes rows causes another
  // layout and so another OnSync, so it must do that only under a condition that comes to an end.
  if (OnSync)
    OnSync(*this);
}

// Derives range, page and position of the bar from the model and the viewport. For a total of 500
// and a viewport height of 200 the page is 200 and the range is 0 to 300; when all rows fit, the
// range is 0 to 0.
void TRowList::SyncScrollBar() {
  const int total = std::max(FModel.TotalHeight(), 0);
  const int h = ViewportHeight();
  const int page = std::max(std::min(h, total), 0);
  const int max_pos = std::max(total - page, 0);
  const int pos = std::clamp(FViewport->ScrollTop(), 0, max_pos);
  // setRange and setValue can emit valueChanged. The flag makes ScrollBarPositionChanged ignore
  // that, so updating the bar does not scroll the viewport.
  FSyncingBar = true;
  FScrollBar->setRange(0, max_pos);
  FScrollBar->setPageStep(page);
  // The step is at least 24 pixels but no more than the total height, so a list 10 pixels high
  // steps by 10.
  const int small = total == 0 ? 1 : std::clamp(std::max(DefaultItemHeight, 24), 1, total);
  const int large = total == 0 ? 1 : std::clamp(std::max(h / 2, DefaultItemHeight), 1, total);
  FScrollBar->setSingleStep(small);
  // Qt's page step moves by a page; the large change is kept for the keys of the bar.
  (void)large;
  const bool can_scroll = FViewport->MaxScrollTop() > 0;
  // The bar goes away when there is nothing to scroll, or while locked if HideScrollBarWhenLocked
  // is set. Locked without that option, it stays in place but is disabled.
  FScrollBar->setVisible(!((FScrollLocked && HideScrollBarWhenLocked) || !can_scroll));
  FScrollBar->setEnabled(!FScrollLocked && can_scroll);
  if (FScrollBar->value() != pos)
    FScrollBar->setValue(pos);
  FSyncingBar = false;
  LayoutChildren();
}

void TRowList::LayoutChildren() {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // isHidden tells whether the bar itself was hidden. isVisible would also be false while the list
  // is not yet on screen, and the viewport would then be laid out over the bar's place.
  const bool shown = !FScrollBar->isHidden();
  // Placed by hand: as a scroll area places its bar. Whether the bar shows depends on the rows
  // the viewport fits, so bar and viewport are placed in the call that decides it, not later.
  FScrollBar->setGeometry(width() - bar, 0, bar, height());
  // At a width of 200 with a bar 16 wide, the viewport gets 184 while the bar shows and 200
  // otherwise.
  const QRect view(0, 0, std::max(width() - (shown ? bar : 0), 0), height());
  // Placed by hand: the viewport takes what the bar leaves (see above).
  if (FViewport->geometry() != view)
    FViewport->setGeometry(view);
}

// Acts only while scrolling is locked and following is on. The target is the last focusable row,
// so trailing hidden rows or rows refused by OnCanFocus are passed over.
void TRowList::KeepLastRowInView() {
  if (!FScrollLocked || !FollowLastRowWhileLocked)
    return;
  const int32_t last = FindFocusableRow(RowCount() - 1, -1);
  if (last >= 0)
    FViewport->EnsureRowVisible(last);
}

void TRowList::SetScrollLocked(bool V) {
  if (V == FScrollLocked)
    return;
  FScrollLocked = V;
  // The bar's visibility and enabled state depend on the lock, and the viewport's width on the
  // bar, so this comes before any scrolling to the last row.
  SyncScrollBar();
  if (!V && FollowLastRowOnUnlock) {
    const int32_t last = FindFocusableRow(RowCount() - 1, -1);
    if (last >= 0)
      ScrollIntoView(last);
  }
}

// Handles movement of the bar by the user. Changes made by this class are filtered out through
// FSyncingBar, and a locked list does not follow the bar.
void TRowList::ScrollBarPositionChanged(int APosition) {
  if (FSyncingBar || FScrollLocked)
    return;
  FViewport->SetScrollTop(
      std::clamp(APosition, 0, std::max(FModel.TotalHeight() - ViewportHeight(), 0)));
}

// The opposite direction: the viewport has scrolled and the bar follows. The flag stops the new
// bar value from being sent back to the viewport as another scroll.
void TRowList::ViewportScrollChanged(int32_t AScrollTop) {
  FSyncingBar = true;
  FScrollBar->setValue(
      std::clamp(AScrollTop, 0, std::max(FModel.TotalHeight() - ViewportHeight(), 0)));
  FSyncingBar = false;
  if (OnScrollChanged)
    OnScrollChanged(*this, AScrollTop);
}

// Searches beyond AFromIndex and never returns that row itself. It tests for focusable, not just
// visible. Going forward from -1 starts at row 0; going backward from an index past the end starts
// at the last row.
int32_t TRowList::FindNextVisible(int32_t AFromIndex, int ADirection) const {
  if (FRows.empty())
    return -1;
  if (ADirection < 0) {
    for (int32_t i = std::min(AFromIndex, RowCount()) - 1; i >= 0; --i)
      if (IsRowFocusable(i))
        return i;
    return -1;
  }
  for (int32_t i = std::max(AFromIndex + 1, 0); i < RowCount(); ++i)
    if (IsRowFocusable(i))
      return i;
  return -1;
}

// A hidden row is never focusable and the handler is not asked about it. For a visible row the
// answer is yes unless OnCanFocus sets the flag to false.
bool TRowList::IsRowFocusable(int32_t AIndex) const {
  if (!ValidIndex(AIndex) || !FRows[std::size_t(AIndex)].Visible)
    return false;
  bool allow = true;
  if (OnCanFocus)
    OnCanFocus(const_cast<TRowList&>(*this), AIndex, FRows[std::size_t(AIndex)].Kind, allow);
  return allow;
}

// Unlike FindNextVisible, the search includes the start row, which is first clamped into the list:
// 9 in a list of five rows starts at 4. It does not turn round at the end, so -1 means nothing in
// that direction.
int32_t TRowList::FindFocusableRow(int32_t AFrom, int ADirection) const {
  if (FRows.empty())
    return -1;
  AFrom = std::clamp(AFrom, 0, RowCount() - 1);
  for (int32_t i = AFrom; i >= 0 && i < RowCount(); i += ADirection < 0 ? -1 : 1)
    if (IsRowFocusable(i))
      return i;
  return -1;
}

void TRowList::FocusFirst() { SetFocusedIndex(FindFocusableRow(0, 1)); }
void TRowList::FocusLast() { SetFocusedIndex(FindFocusableRow(RowCount() - 1, -1)); }

// The common path for focus changes. A row that cannot take focus turns into -1, so the old focus
// is dropped rather than kept. FSelectedRows is left alone; the selection methods change it after
// calling this.
void TRowList::ApplyFocus(int32_t AIndex, bool AScroll) {
  if (AIndex >= 0 && !IsRowFocusable(AIndex))
    AIndex = -1;
  const int32_t old = FFocusedIndex;
  FFocusedIndex = AIndex;
  FViewport->SetFocusedRowIndex(AIndex);
  // Moves the viewport's single selected index along with the focus. ToggleRowSelection sets it
  // again afterwards, because its row may end up unselected.
  FViewport->SetSelectedRowIndex(AIndex);
  if (AScroll && AIndex >= 0)
    FViewport->EnsureRowVisible(AIndex);
  if (old != AIndex && OnFocusChanged)
    OnFocusChanged(*this, old, AIndex);
  FViewport->update();
}

void TRowList::SetHotRow(int32_t ARowIndex) {
  if (ARowIndex == FHotRowIndex)
    return;
  FHotRowIndex = ARowIndex;
  FViewport->SetHotRowIndex(ARowIndex);
}

void TRowList::ScrollIntoView(int32_t AIndex) {
  if (ValidIndex(AIndex))
    FViewport->EnsureRowVisible(AIndex);
}

// Takes the two indexes in either order and does nothing if one is out of range or hidden, since a
// hidden row has no usable top.
void TRowList::EnsureRowRangeVisible(int32_t ATopIndex, int32_t ABottomIndex) {
  const int32_t top = std::min(ATopIndex, ABottomIndex);
  const int32_t bottom = std::max(ATopIndex, ABottomIndex);
  if (FRows.empty() || top < 0 || bottom >= RowCount())
    return;
  const TVirtualRow& top_row = FRows[std::size_t(top)];
  const TVirtualRow& bottom_row = FRows[std::size_t(bottom)];
  if (!top_row.Visible || !bottom_row.Visible)
    return;
  const int h = ViewportHeight();
  // With no height yet there is no span to fit, so the upper row alone is passed on.
  if (h <= 0) {
    FViewport->EnsureRowVisible(top);
    return;
  }
  // With a height of 100 and rows from 150 to 210, the allowed tops are 110 to 150: a scroll top
  // of 0 becomes 110, 300 becomes 150, and 130 stays.
  int y = top_row.Top;
  const int span_end = bottom_row.Top + bottom_row.Height;
  // Fits: the least movement that shows both rows; otherwise the range's top row at the top.
  if (span_end - top_row.Top <= h)
    y = std::clamp(ScrollTop(), span_end - h, top_row.Top);
  FViewport->SetScrollTop(std::clamp(y, 0, std::max(FModel.TotalHeight() - h, 0)));
}

int32_t TRowList::ScrollTop() const { return FViewport->ScrollTop(); }
int32_t TRowList::ViewportHeight() const { return FViewport->height(); }

void TRowList::GetVisibleRange(int32_t& AFirst, int32_t& ALast) const {
  FModel.GetVisibleRange(ScrollTop(), ViewportHeight(), AFirst, ALast);
}

// Adds the first item and the first group inside the visible range, each -1 if there is none. For
// a range of 3 to 8 with items at 3 and 4 and a group at 5, they are 3 and 5. An empty range, with
// AFirst below 0, skips the loop.
void TRowList::GetVisibleRangeEx(int32_t& AFirst, int32_t& ALast, int32_t& AFirstItemIdx,
                                     int32_t& AFirstGroupIdx) const {
  GetVisibleRange(AFirst, ALast);
  AFirstItemIdx = -1;
  AFirstGroupIdx = -1;
  for (int32_t i = std::max(AFirst, 0); AFirst >= 0 && i <= ALast; ++i) {
    const bool group = FRows[std::size_t(i)].Kind == TVirtualRowKind::vrkGroup;
    if (group && AFirstGroupIdx < 0)
      AFirstGroupIdx = i;
    if (!group && AFirstItemIdx < 0)
      AFirstItemIdx = i;
  }
}

QRect TRowList::GetRowViewRect(int32_t ARowIndex) const {
  return FViewport->GetRowViewRect(ARowIndex);
}

// Refreshes the whole viewport, not just the one row; the index only decides whether anything
// happens.
void TRowList::InvalidateRow(int32_t AIndex) {
  if (ValidIndex(AIndex))
    FViewport->RefreshLayout();
}

void TRowList::InvalidateAll() { FViewport->RefreshLayout(); }

void TRowList::Sync() {
  FViewport->RefreshLayout();
  FViewport->update();
  if (OnSync)
    OnSync(*this);
}

// Searches the selection from the start, since FSelectedRows is kept in the order of selection and
// not sorted.
bool TRowList::IsRowSelected(int32_t AIndex) const {
  return std::find(FSelectedRows.begin(), FSelectedRows.end(), AIndex) != FSelectedRows.end();
}

// Takes in the focusable rows only, so hidden rows and rows refused by OnCanFocus stay out. The
// first of them becomes both anchor and focus, without scrolling to it.
void TRowList::SelectAll(bool ASelect) {
  if (!ASelect) {
    ClearRowSelection();
    return;
  }
  FSelectedRows.clear();
  for (int32_t i = 0; i < RowCount(); ++i)
    if (IsRowFocusable(i))
      FSelectedRows.push_back(i);
  FSelectionAnchor = FSelectedRows.empty() ? -1 : FSelectedRows.front();
  ApplyFocus(FSelectionAnchor, /*AScroll=*/false);
  FViewport->update();
  if (OnSelectionChanged)
    OnSelectionChanged(*this);
}

// Replaces the whole selection and makes the row the anchor for later Shift selections. -1 empties
// the selection. OnSelectionChanged is called even if the same row was selected before.
void TRowList::SelectSingleRow(int32_t AIndex, bool AScroll) {
  ApplyFocus(AIndex, AScroll);
  FSelectionAnchor = AIndex;
  FSelectedRows.clear();
  if (AIndex >= 0)
    FSelectedRows.push_back(AIndex);
  FViewport->SetSelectedRowIndex(AIndex >= 0 ? AIndex : -1);
  FViewport->update();
  if (OnSelectionChanged)
    OnSelectionChanged(*this);
}

// Focus and anchor move to the row even when the call deselects it.
void TRowList::ToggleRowSelection(int32_t AIndex, bool AScroll) {
  if (!IsRowFocusable(AIndex))
    return;
  ApplyFocus(AIndex, AScroll);
  FSelectionAnchor = AIndex;
  const auto it = std::find(FSelectedRows.begin(), FSelectedRows.end(), AIndex);
  if (it == FSelectedRows.end())
    FSelectedRows.push_back(AIndex);
  else
    FSelectedRows.erase(it);
  // If the row was just deselected, the viewport gets the most recently added row that remains:
  // with 2 and then 5 selected, toggling 5 passes on 2. With nothing left it gets -1.
  FViewport->SetSelectedRowIndex(IsRowSelected(AIndex) ? AIndex
                                 : FSelectedRows.empty() ? -1
                                                         : FSelectedRows.back());
  FViewport->update();
  if (OnSelectionChanged)
    OnSelectionChanged(*this);
}

// Selects from the anchor to AIndex in either direction. The anchor is kept, so repeated calls
// pivot on it: anchor 2 with index 5 selects 2 to 5, and then index 3 leaves 2 to 3. With AExtend
// the earlier selection stays as well. An anchor that cannot be focused is replaced by AIndex.
void TRowList::SelectRowRange(int32_t AAnchor, int32_t AIndex, bool AExtend, bool AScroll) {
  if (!IsRowFocusable(AIndex))
    return;
  if (!IsRowFocusable(AAnchor))
    AAnchor = AIndex;
  ApplyFocus(AIndex, AScroll);
  if (!AExtend)
    FSelectedRows.clear();
  // Rows that are already selected are skipped, so that FSelectedRows holds no duplicates; a
  // duplicate would survive a later toggle, which erases one entry only.
  for (int32_t i = std::min(AAnchor, AIndex); i <= std::max(AAnchor, AIndex); ++i)
    if (IsRowFocusable(i) && !IsRowSelected(i))
      FSelectedRows.push_back(i);
  FSelectionAnchor = AAnchor;
  FViewport->SetSelectedRowIndex(AIndex);
  FViewport->update();
  if (OnSelectionChanged)
    OnSelectionChanged(*this);
}

void TRowList::ClearRowSelection() {
  // No notification for a selection that is already empty.
  if (FSelectedRows.empty())
    return;
  FSelectedRows.clear();
  FViewport->SetSelectedRowIndex(-1);
  FViewport->update();
  if (OnSelectionChanged)
    OnSelectionChanged(*this);
}

// A negative row is what the search returns when it finds nothing, and then focus and selection
// stay where they are. Shift extends from the anchor, and Ctrl with Shift also keeps the earlier
// selection.
void TRowList::MoveTo(int32_t ARow, Qt::KeyboardModifiers AShift) {
  if (ARow < 0)
    return;
  if (AShift & Qt::ShiftModifier)
    SelectRowRange(FSelectionAnchor, ARow, (AShift & Qt::ControlModifier) != 0, true);
  else
    SetFocusedIndex(ARow);
}

// For a key that is not listed it returns false and leaves AAction untouched.
static bool MappedKey(int AKey, TVPMKeyAction& AAction) {
  switch (AKey) {
  case Qt::Key_Return: case Qt::Key_Enter: AAction = TVPMKeyAction::vkaEnter; return true;
  case Qt::Key_Space: AAction = TVPMKeyAction::vkaSpace; return true;
  case Qt::Key_PageUp: AAction = TVPMKeyAction::vkaPageUp; return true;
  case Qt::Key_PageDown: AAction = TVPMKeyAction::vkaPageDown; return true;
  case Qt::Key_End: AAction = TVPMKeyAction::vkaEnd; return true;
  case Qt::Key_Home: AAction = TVPMKeyAction::vkaHome; return true;
  case Qt::Key_Left: AAction = TVPMKeyAction::vkaLeft; return true;
  case Qt::Key_Up: AAction = TVPMKeyAction::vkaUp; return true;
  case Qt::Key_Right: AAction = TVPMKeyAction::vkaRight; return true;
  case Qt::Key_Down: AAction = TVPMKeyAction::vkaDown; return true;
  case Qt::Key_Delete: AAction = TVPMKeyAction::vkaDelete; return true;
  default: return false;
  }
}

// Returns whether the key was used up. With no row focused, the first focusable row is focused
// before the key is looked at, even for a key that turns out not to be mapped.
bool TRowList::HandleKeyDown(int AKey, Qt::KeyboardModifiers AShift) {
  if (FFocusedIndex < 0 && !FRows.empty())
    SetFocusedIndex(FindFocusableRow(0, 1));
  if (FFocusedIndex < 0)
    return false;
  TVPMKeyAction action{};
  if (!MappedKey(AKey, action))
    return false;
  bool handled = false;
  // The owner sees each mapped key first, and by setting handled it replaces the default action
  // below.
  if (OnKeyAction)
    OnKeyAction(*this, action, AShift, handled);
  if (handled)
    return true;
  const int32_t last = RowCount() - 1;
  switch (action) {
  case TVPMKeyAction::vkaEnter:
    // Enter has no default action on a group row, yet the key still counts as used.
    if (FRows[std::size_t(FFocusedIndex)].Kind != TVirtualRowKind::vrkItem)
      break;
    if ((AShift & Qt::ControlModifier) && OnProjectEdit)
      OnProjectEdit(*this, FFocusedIndex);
    else if (OnProjectRun)
      OnProjectRun(*this, FFocusedIndex, (AShift & Qt::AltModifier) != 0);
    break;
  // The page keys only scroll; focus and selection stay, whether or not Shift is held.
  case TVPMKeyAction::vkaPageUp: FViewport->ScrollBy(-ViewportHeight()); break;
  case TVPMKeyAction::vkaPageDown: FViewport->ScrollBy(ViewportHeight()); break;
  case TVPMKeyAction::vkaHome: MoveTo(FindFocusableRow(0, 1), AShift); break;
  case TVPMKeyAction::vkaEnd: MoveTo(FindFocusableRow(last, -1), AShift); break;
  case TVPMKeyAction::vkaUp:
    // On row 0 the search starts at 0 again and stays there. If no row above can be focused, as
    // with row 1 under a refused group, the result is -1 and MoveTo does nothing.
    MoveTo(FindFocusableRow(std::max(FFocusedIndex - 1, 0), -1), AShift);
    break;
  case TVPMKeyAction::vkaDown:
    MoveTo(FindFocusableRow(std::min(FFocusedIndex + 1, last), 1), AShift);
    break;
  // These keys have no default effect; they act only through OnKeyAction but are still reported as
  // used.
  case TVPMKeyAction::vkaSpace:
  case TVPMKeyAction::vkaLeft:
  case TVPMKeyAction::vkaRight:
  case TVPMKeyAction::vkaDelete:
    break;
  }
  return true;
}

void TRowList::PaintDefaultRow(QPainter& ACanvas, int32_t AIndex, const TVirtualRow& ARow,
                                   const QRect& ARect, const TVPMPaintRowState& AState) const {
  const bool group = ARow.Kind == TVirtualRowKind::vrkGroup;
  QRgb back = 0xFFFFFF;
  // The states rank in this order, so a row that is both focused and hot shows the focused colour.
  // Group rows have no colours for selected or odd.
  if (group)
    back = AState.IsFocused ? 0xF0EEEE : AState.IsHot ? 0xF0F0F0 : 0xF8F8F8;
  else
    back = AState.IsFocused    ? 0xE0F0FF
           : AState.IsSelected ? 0xD8E8FF
           : AState.IsHot      ? 0xF0F8FF
           : AState.IsOdd      ? 0xFAFAFA
                               : 0xFFFFFF;
  // fromRgb ignores the alpha byte, so the six-digit values above paint fully opaque.
  ACanvas.fillRect(ARect, QColor::fromRgb(back));
  if (AState.IsFocused)
    ACanvas.fillRect(QRect(ARect.left(), ARect.top(), 3, ARect.height()),
                     palette().color(QPalette::Highlight));
  QFont font = ACanvas.font();
  font.setBold(group);
  ACanvas.setFont(font);
  ACanvas.setPen(Qt::black);
  ACanvas.setClipRect(ARect);
  const QString caption = (group ? QStringLiteral("Group %1") : QStringLiteral("Row %1")).arg(AIndex);
  ACanvas.drawText(ARect.adjusted(10, 10, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption);
  ACanvas.setClipping(false);
}

void TRowList::PaintRow(QPainter& ACanvas, int32_t AIndex, const QRect& ARect,
                            const TVPMPaintRowState& AState) {
  // During a batch the viewport may still hold rows that are gone from FRows. After ClearRows
  // inside a batch, for example, FModel keeps the old rows until EndUpdate, and a paint would ask
  // for an index that no longer exists.
  if (!ValidIndex(AIndex))
    return;
  const TVirtualRow& row = FRows[std::size_t(AIndex)];
  // The default painting changes font, pen and clipping, so the state is restored before the
  // owner's handler gets the same painter.
  ACanvas.save();
  PaintDefaultRow(ACanvas, AIndex, row, ARect, AState);
  ACanvas.restore();
  const TPaintRow& paint = row.Kind == TVirtualRowKind::vrkGroup ? OnPaintGroupRow : OnPaintItemRow;
  // Paints on top of the default row, so whatever the handler leaves uncovered still shows the
  // default background and caption.
  if (paint)
    paint(*this, ACanvas, AIndex, row, ARect, AState);
}

// Hands the keyboard focus to the viewport, whose key events eventFilter listens to. The list
// takes it itself only when the viewport cannot.
void TRowList::FocusViewport() {
  if (FViewport->isVisible() && FViewport->focusPolicy() != Qt::NoFocus)
    FViewport->setFocus();
  else if (isVisible())
    QWidget::setFocus();
}

void TRowList::focusInEvent(QFocusEvent* AEvent) {
  QWidget::focusInEvent(AEvent);
  FocusViewport();
}

// Placed by hand: the bar and the viewport follow the new size (see LayoutChildren), and the
// painted rows are laid out again.
void TRowList::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  // The viewport must have its new height before SyncScrollBar reads it for the page and the
  // range.
  LayoutChildren();
  SyncScrollBar();
  // During a batch the final EndUpdate refreshes the viewport and calls OnSync.
  if (FUpdateCount > 0)
    return;
  FViewport->RefreshLayout();
  if (OnSync)
    OnSync(*this);
}

// Returning false lets the viewport handle the event as well; returning true ends it here.
bool TRowList::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched != FViewport)
    return QWidget::eventFilter(AWatched, AEvent);
  switch (AEvent->type()) {
  case QEvent::MouseButtonPress: {
    auto* mouse = static_cast<QMouseEvent*>(AEvent);
    const QPoint pos = mouse->position().toPoint();
    const int32_t row = FViewport->RowIndexAt(pos.y());
    if (row < 0)
      return false;
    FViewport->setFocus(Qt::MouseFocusReason);
    const Qt::KeyboardModifiers shift = mouse->modifiers();
    // The button is not tested, so a press of the right button changes the selection too. The
    // selection is updated before OnRowMouseDown, whose handler therefore sees the new state.
    if (shift & Qt::ShiftModifier)
      SelectRowRange(FSelectionAnchor, row, (shift & Qt::ControlModifier) != 0, true);
    else if (shift & Qt::ControlModifier)
      ToggleRowSelection(row, true);
    else
      SelectSingleRow(row, true);
    if (OnRowMouseDown)
      OnRowMouseDown(*this, row, FRows[std::size_t(row)], mouse->button(), shift, pos.x(),
                     pos.y() - FViewport->GetRowViewRect(row).top());
    return false;
  }
  case QEvent::MouseMove: {
    auto* mouse = static_cast<QMouseEvent*>(AEvent);
    const QPoint pos = mouse->position().toPoint();
    const int32_t row = FViewport->RowIndexAt(pos.y());
    SetHotRow(row);
    if (OnRowMouseMove) {
      // Over a row the handler gets y counted from the row's top: 130 in a row that starts at 100
      // gives 30. Away from the rows it gets index -1, a placeholder row marked as not visible,
      // and y counted from the viewport's top.
      if (row >= 0)
        OnRowMouseMove(*this, row, FRows[std::size_t(row)], mouse->modifiers(), pos.x(),
                       pos.y() - FViewport->GetRowViewRect(row).top());
      else
        OnRowMouseMove(*this, -1, TVirtualRow{TVirtualRowKind::vrkItem, 0, 0, nullptr, 0,
                                              false, 0, 0, 0},
                       mouse->modifiers(), pos.x(), pos.y());
    }
    return false;
  }
  case QEvent::Leave:
    // No further mouse move arrives once the pointer is outside, so the hot row has to be cleared
    // here.
    SetHotRow(-1);
    if (OnMouseLeave)
      OnMouseLeave(*this);
    return false;
  case QEvent::Wheel: {
    auto* wheel = static_cast<QWheelEvent*>(AEvent);
    const int delta = wheel->angleDelta().y();
    if (!FScrollLocked && delta != 0) {
      // The distance depends only on the sign of the delta. With a default item height of 40 and
      // three wheel lines, each event moves 120 pixels.
      const int step = std::max(DefaultItemHeight, 24) * std::max(QApplication::wheelScrollLines(), 1);
      FViewport->ScrollBy(delta > 0 ? -step : step);
    }
    // Consumed even when locked or when nothing moves, so that an enclosing scroll area does not
    // scroll instead.
    wheel->accept();
    return true;
  }
  // Qt has already sent the first click as an ordinary press, so the row is normally focused and
  // selected by now.
  case QEvent::MouseButtonDblClick: {
    auto* mouse = static_cast<QMouseEvent*>(AEvent);
    const QPoint at = mouse->position().toPoint();
    const int32_t row = FViewport->RowIndexAt(at.y());
    if (row < 0)
      return true;
    const Qt::KeyboardModifiers shift = mouse->modifiers();
    // A set OnRowDblClick replaces the default actions entirely, for group rows as well. Without
    // it only item rows react: Ctrl edits, otherwise the row is run, with Alt passed on as a flag.
    if (OnRowDblClick) {
      OnRowDblClick(*this, row, FRows[std::size_t(row)], shift, at.x(),
                    at.y() - FViewport->GetRowViewRect(row).top());
      return true;
    }
    if (FRows[std::size_t(row)].Kind != TVirtualRowKind::vrkItem)
      return true;
    if ((shift & Qt::ControlModifier) && OnProjectEdit)
      OnProjectEdit(*this, row);
    else if (!(shift & Qt::ControlModifier) && OnProjectRun)
      OnProjectRun(*this, row, (shift & Qt::AltModifier) != 0);
    return true;
  }
  case QEvent::KeyPress: {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (HandleKeyDown(key->key(), key->modifiers()))
      return true;
    // Tab and every other key stay with the list, unconsumed: the owner decides.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      key->ignore();
      return true;
    }
    return false;
  }
  default:
    return false;
  }
}

} // namespace orv::ui
