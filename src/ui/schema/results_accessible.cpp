/*
 * Gives assistive tools their reading of the results tree and tells them when checks change. Qt
 * asks the installed factory for an interface to a tree; that interface numbers the header cells
 * and the cells of the shown rows in one sequence and makes each child on first request. A child
 * keeps a tree pointer and a place, and asks the tree what stands there on each call, so sorting,
 * filtering or collapsing needs no update here. Everything rests on the tree's shown-row ordinals:
 * children, hit tests, focus, selection and notifications all convert through them.
 */
#include "ui/schema/results_accessible.h"

#include "ui/schema/compare_rows.h"
#include "ui/schema/results_view.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <utility>

namespace orv::ui {

namespace {

// The children are numbered as Qt numbers a tree's: the header's cells first, then the cells
// of each shown row, a column after another. Qt's focus events name a cell by that number, so
// a reader following the focus lands on the cell this interface gives for it.

int ResultsColumnCount(const TResultsTree& Tree) { return Tree.model() ? Tree.model()->columnCount() : 0; }

// A column caption as a child of the tree. It holds the logical column, so it stays with its
// column when the user moves sections, and it turns invalid once the tree is gone or the model has
// fewer columns.
class TResultsHeaderCellAccessible : public QAccessibleInterface {
public:
  TResultsHeaderCellAccessible(TResultsTree* Tree, int Column) : FTree(Tree), FColumn(Column) {}
  bool isValid() const override { return FTree && FColumn < ResultsColumnCount(*FTree); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FTree ? FTree->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return FTree ? QAccessible::queryAccessibleInterface(FTree.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text Text) const override {
    if (!isValid() || Text != QAccessible::Name)
      return {};
    const QAbstractItemModel* rows = FTree->model();
    // The accessible text comes first because the status and check columns have empty display
    // captions; the other columns give no accessible text and fall through to the caption they
    // show.
    const QString name = rows->headerData(FColumn, Qt::Horizontal, Qt::AccessibleTextRole).toString();
    return name.isEmpty() ? rows->headerData(FColumn, Qt::Horizontal, Qt::DisplayRole).toString() : name;
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid())
      return {};
    const QHeaderView* header = FTree->header();
    const QPoint origin = header->mapToGlobal(QPoint(0, 0));
    // The section position is relative to the header's visible area and so already counts
    // horizontal scrolling; adding the header's global origin gives screen coordinates.
    return {origin.x() + header->sectionViewportPosition(FColumn), origin.y(), header->sectionSize(FColumn),
            header->height()};
  }
  QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invalid = !isValid();
    // The isValid() test comes first because it also covers a destroyed tree, which the header
    // calls after it would dereference.
    state.invisible = isValid() && (FTree->header()->isHidden() || FTree->header()->isSectionHidden(FColumn));
    return state;
  }

private:
  // Becomes null when the tree is destroyed, so a reader still holding this interface gets empty
  // answers instead of reaching a dead widget.
  QPointer<TResultsTree> FTree;
  int FColumn;
};

// One cell of a shown row, named by the row's ordinal among the shown rows and its logical column.
// After a sort or a collapse the same object describes whatever result now stands at that place,
// and it is invalid while the ordinal lies past the last shown row.
class TResultsCellAccessible : public QAccessibleInterface,
                               public QAccessibleTableCellInterface,
                               public QAccessibleActionInterface {
public:
  TResultsCellAccessible(TResultsTree* Tree, int Ordinal, int Column) : FTree(Tree), FOrdinal(Ordinal), FColumn(Column) {}

  /// The cell's index as the tree shows it now: the cell stands for a place, not a result.
  QModelIndex Index() const {
    if (!FTree || FColumn >= ResultsColumnCount(*FTree))
      return {};
    // ShownRow gives the row's first-column index, or an invalid one for an ordinal out of range;
    // isValid() and the methods that test the index rest on that.
    const QModelIndex first = FTree->ShownRow(FOrdinal);
    return first.isValid() ? first.siblingAtColumn(FColumn) : QModelIndex();
  }
  const TResult* Row() const {
    auto* results = FTree ? dynamic_cast<const TResultsModel*>(FTree->model()) : nullptr;
    // Null for a group row as well as for an invalid index, since the model gives a result for
    // item rows alone.
    return results ? results->RowAt(Index()) : nullptr;
  }
  /// The check cell of a row that shows a check box.
  bool IsCheckBox() const {
    // Column 4 is the check column. A group row, or a row that cannot be checked, makes this
    // false, and the cell is then read as an ordinary tree item.
    const TResult* row = FColumn == 4 ? Row() : nullptr;
    return row && row->CanCheck();
  }

  bool isValid() const override { return Index().isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FTree ? FTree->window()->windowHandle() : nullptr; }
  // The explicit casts matter: with several base classes each base lies at its own offset, and the
  // void pointer must point at the very base the caller will cast it back to.
  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (Type == QAccessible::ActionInterface)
      return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }
  QAccessibleInterface* parent() const override {
    return FTree ? QAccessible::queryAccessibleInterface(FTree.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text Text) const override {
    const QModelIndex index = Index();
    if (!index.isValid())
      return {};
    if (Text == QAccessible::Description)
      return index.data(Qt::AccessibleDescriptionRole).toString();
    if (Text != QAccessible::Name)
      return {};
    const QString name = index.data(Qt::AccessibleTextRole).toString();
    return name.isEmpty() ? index.data(Qt::DisplayRole).toString() : name;
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QModelIndex index = Index();
    if (!index.isValid())
      return {};
    const QRect local = FTree->visualRect(index);
    // The tree gives an empty rectangle for an index it does not lay out, such as one in a hidden
    // column. Returning early keeps that from becoming a false position on the screen.
    if (local.isNull())
      return {};
    return {FTree->viewport()->mapToGlobal(local.topLeft()), local.size()};
  }
  QAccessible::Role role() const override { return IsCheckBox() ? QAccessible::CheckBox : QAccessible::TreeItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    const QModelIndex index = Index();
    if (!index.isValid()) {
      state.invalid = true;
      return state;
    }
    const QRect shown(FTree->mapToGlobal(QPoint(0, 0)), FTree->size());
    // A row scrolled out of the tree's area counts as invisible though it is still a child. An
    // empty rectangle intersects nothing, so a cell without a place on the screen is invisible
    // too.
    state.invisible = !shown.intersects(rect());
    state.selectable = true;
    state.focusable = true;
    state.extSelectable = FTree->selectionMode() == QAbstractItemView::ExtendedSelection;
    state.selected = FTree->selectionModel() && FTree->selectionModel()->isSelected(index);
    state.focused = FTree->currentIndex() == index;
    if (IsCheckBox()) {
      state.checkable = true;
      // Row() cannot be null here, because IsCheckBox() has just found a row at this place.
      state.checked = Row()->Selected;
    }
    // The model hangs children below column 0 alone, so a group's first cell carries the expand
    // state and its other cells do not.
    if (FColumn == 0 && FTree->model()->hasChildren(index)) {
      state.expandable = true;
      state.expanded = FTree->isExpanded(index);
      state.collapsed = !state.expanded;
    }
    return state;
  }

  // The check cell's toggle checks or unchecks its row; any other cell's selects its row or
  // takes it out of the selection, as Qt's cells do.
  QStringList actionNames() const override { return isValid() ? QStringList{toggleAction()} : QStringList{}; }
  void doAction(const QString& Action) override {
    const QModelIndex index = Index();
    if (Action != toggleAction() || !index.isValid())
      return;
    // A check cell returns here even without a handler, so its toggle never falls through to
    // changing the selection. The handler gets the index and does the checking itself.
    if (IsCheckBox()) {
      if (FTree->OnToggleCheck)
        FTree->OnToggleCheck(index);
      return;
    }
    QItemSelectionModel* selection = FTree->selectionModel();
    if (selection)
      selection->select(index, (isSelected() ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) |
                                   QItemSelectionModel::Rows);
  }
  QStringList keyBindingsForAction(const QString& Action) const override {
    return Action == toggleAction() && IsCheckBox() ? QStringList{QStringLiteral("Space")} : QStringList{};
  }

  bool isSelected() const override {
    const QModelIndex index = Index();
    return index.isValid() && FTree->selectionModel() && FTree->selectionModel()->isSelected(index);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    QAccessibleInterface* tree = parent();
    // The header cells are the tree's first children, so the logical column is itself the child
    // number of the caption.
    QAccessibleInterface* header = tree ? tree->child(FColumn) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return FColumn; }
  int rowIndex() const override { return FOrdinal; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

private:
  QPointer<TResultsTree> FTree;
  int FOrdinal;
  int FColumn;
};

class TResultsTreeAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
  explicit TResultsTreeAccessible(QWidget* Widget) : QAccessibleWidget(Widget, QAccessible::Tree) {}
  ~TResultsTreeAccessible() override {
    // The registered ids are owned here. Deleting each one frees its cell and takes it out of Qt's
    // table; without this the cells would stay registered after their tree's interface is gone.
    for (QAccessible::Id id : std::as_const(FChildren))
      QAccessible::deleteAccessibleInterface(id);
  }
  TResultsTree* Tree() const { return static_cast<TResultsTree*>(widget()); }
  int Columns() const { return ResultsColumnCount(*Tree()); }

  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::TableInterface)
      return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
  }
  // The added 1 is the header line. With 7 columns and 3 shown rows there are (3 + 1) * 7 = 28
  // children; with no columns there are none, which also keeps the division in child() from
  // running with zero.
  int childCount() const override { return Columns() == 0 ? 0 : (Tree()->ShownRowCount() + 1) * Columns(); }
  // Gives the child of a number, making it on the first request and handing out the same object
  // afterwards. The range is tested before the cache, so a cell made while more rows were shown is
  // not returned once its number is past the end.
  QAccessibleInterface* child(int Logical) const override {
    if (Logical < 0 || Logical >= childCount())
      return nullptr;
    if (auto found = FChildren.constFind(Logical); found != FChildren.constEnd())
      return QAccessible::accessibleInterface(*found);
    const int columns = Columns();
    // Numbers below the column count are captions. With 7 columns, 18 gives row 18 / 7 - 1 = 1 and
    // column 18 % 7 = 4, the check cell of the second shown row.
    QAccessibleInterface* made = Logical < columns
                                     ? static_cast<QAccessibleInterface*>(new TResultsHeaderCellAccessible(Tree(), Logical))
                                     : new TResultsCellAccessible(Tree(), Logical / columns - 1, Logical % columns);
    // Registration hands the object to Qt's table and gives the id by which the destructor removes
    // it.
    FChildren.insert(Logical, QAccessible::registerAccessibleInterface(made));
    return made;
  }
  // The reverse of child(), by a search through the cells made so far. A cell whose number is now
  // past the end gives -1, as does an interface that is not a child of this tree.
  int indexOfChild(const QAccessibleInterface* Child) const override {
    for (auto it = FChildren.constBegin(); it != FChildren.constEnd(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == Child)
        return it.key() < childCount() ? it.key() : -1;
    return -1;
  }
  QAccessibleInterface* childAt(int X, int Y) const override {
    // indexAt works in viewport coordinates, and the viewport starts below the header, so the
    // point is mapped through the viewport and not through the tree.
    const QPoint at = Tree()->viewport()->mapFromGlobal(QPoint(X, Y));
    return CellOf(Tree()->indexAt(at));
  }
  QAccessibleInterface* focusChild() const override {
    return Tree()->hasFocus() ? CellOf(Tree()->currentIndex()) : nullptr;
  }

  // ---- QAccessibleTableInterface: rows are the shown rows ----
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int Row, int Column) const override {
    if (Row < 0 || Column < 0 || Column >= Columns())
      return nullptr;
    // Row + 1 skips the header line: row 0, column 4 of 7 is child 11. A row past the end is not
    // tested above because child() refuses the number it leads to.
    return child((Row + 1) * Columns() + Column);
  }
  int selectedCellCount() const override { return int(SelectedIndexes().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& index : SelectedIndexes())
      if (QAccessibleInterface* cell = CellOf(index))
        cells.append(cell);
    return cells;
  }
  QString columnDescription(int Column) const override {
    QAccessibleInterface* header = Column >= 0 && Column < Columns() ? child(Column) : nullptr;
    return header ? header->text(QAccessible::Name) : QString();
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return int(selectedRows().size()); }
  int columnCount() const override { return Columns(); }
  int rowCount() const override { return Tree()->ShownRowCount(); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    // Gives ordinals among the shown rows, not model rows; a selected row that is not shown has
    // ordinal -1 and is skipped.
    if (QItemSelectionModel* selection = Tree()->selectionModel())
      for (const QModelIndex& index : selection->selectedRows())
        if (const int ordinal = Tree()->ShownOrdinal(index); ordinal >= 0)
          rows.append(ordinal);
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int Row) const override {
    const QModelIndex index = Tree()->ShownRow(Row);
    QItemSelectionModel* selection = Tree()->selectionModel();
    // The selection model counts rows within their parent, so the ordinal is first turned into an
    // index: the third shown row may be row 1 of the first group.
    return index.isValid() && selection && selection->isRowSelected(index.row(), index.parent());
  }
  bool selectRow(int Row) override { return SelectRow(Row, QItemSelectionModel::Select); }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int Row) override { return SelectRow(Row, QItemSelectionModel::Deselect); }
  bool unselectColumn(int) override { return false; }
  // The cells stand for places and read the tree as it is now: nothing to move.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  /// The cell of Index when its row is shown.
  QAccessibleInterface* CellOf(const QModelIndex& Index) const {
    // The ordinal is found from the index's row whatever its column, and the column is then added
    // to the child number. An index that is invalid or not shown gives null, which the callers
    // take as no cell.
    const int ordinal = Tree()->ShownOrdinal(Index);
    return ordinal < 0 ? nullptr : child((ordinal + 1) * Columns() + Index.column());
  }

private:
  QModelIndexList SelectedIndexes() const {
    QItemSelectionModel* selection = Tree()->selectionModel();
    return selection ? selection->selectedIndexes() : QModelIndexList{};
  }
  // Shared by selecting and unselecting a row. False tells the reader that nothing was changed,
  // because the ordinal has no row or the tree has no selection model.
  bool SelectRow(int Row, QItemSelectionModel::SelectionFlag How) {
    const QModelIndex index = Tree()->ShownRow(Row);
    QItemSelectionModel* selection = Tree()->selectionModel();
    if (!index.isValid() || !selection)
      return false;
    selection->select(index, How | QItemSelectionModel::Rows);
    return true;
  }

  // Child number to registered id, filled on demand by child(), which is const; hence mutable.
  mutable QHash<int, QAccessible::Id> FChildren;
};

QAccessibleInterface* ResultsTreeAccessibleFactory(const QString& ClassName, QObject* Object) {
  // The name must match the one in the class's meta-object, namespace included. For another class
  // the factory returns null, and Qt goes on to its other factories.
  if (ClassName == QLatin1String("orv::ui::TResultsTree") && Object && Object->isWidgetType())
    return new TResultsTreeAccessible(static_cast<QWidget*>(Object));
  return nullptr;
}

} // namespace

// Qt ignores a factory that is already in its list, so a call from each tree adds it once.
void InstallResultsTreeAccessible() { QAccessible::installFactory(ResultsTreeAccessibleFactory); }

void NotifyResultsChecksChanged(TResultsTree& Tree, const QModelIndex& Index) {
  // The cast yields null when the interface registered for the tree is of another type, and then
  // there are no cells of this kind to report on.
  auto* tree = dynamic_cast<TResultsTreeAccessible*>(QAccessible::queryAccessibleInterface(&Tree));
  if (!tree)
    return;
  // The index may be in any column; the check cell of its row is the one reported. A valid index
  // whose row is not shown has no cell and goes on to the report for the whole check column.
  if (QAccessibleInterface* cell = Index.isValid() ? tree->CellOf(Index.siblingAtColumn(4)) : nullptr) {
    QAccessible::State changed;
    // In a state change event a set flag means that this state changed, not that it is now on; the
    // reader asks the cell for the current value.
    changed.checked = true;
    QAccessibleStateChangeEvent event(cell, changed);
    QAccessible::updateAccessibility(&event);
    return;
  }
  QAccessibleTableModelChangeEvent event(tree, QAccessibleTableModelChangeEvent::DataChanged);
  event.setFirstRow(0);
  // With no shown row the last row is held at 0 instead of becoming -1. The range covers the check
  // column alone, so the other columns are not reported as changed.
  event.setLastRow(std::max(tree->rowCount() - 1, 0));
  event.setFirstColumn(4);
  event.setLastColumn(4);
  QAccessible::updateAccessibility(&event);
}

} // namespace orv::ui
