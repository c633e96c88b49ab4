/*
 * Presents the node store FNodes as a Qt tree and reports the node that gets the focus. The model
 * translates between node numbers and Qt indexes, the view draws rows and cut-off hints, and the
 * widget moves the focus, searches and hides rows. Load has to run first: it installs the text
 * callbacks, builds the nodes and resets the model. ApplyFilter then carries each node's Visible
 * flag over to the view's hidden rows. A change of the current index, by key, mouse or search,
 * arrives in FocusChanged, which passes the node to OnSelected.
 */
#include "ui/schema/schema_tree.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/definitions.h"
#include "model/dependency.h"
#include "model/table.h"
#include "script/script_manager.h"
#include "ui/schema/results_view.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QMimeData>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

namespace {

/// The object icon of a list by the schema's image number.
QIcon SchemaListIcon(int ImageIndex) {
  // Several numbers can share a picture: 2 and 4 both give the otSP one, 3 and 14 the trigger's. A
  // number without a case asks ObjectImage for -1.
  switch (ImageIndex) {
  case 0: return ObjectImage(int(TObjectType::otTable));
  case 1: return ObjectImage(int(TObjectType::otView));
  case 2:
  case 4: return ObjectImage(int(TObjectType::otSP));
  case 3:
  case 14: return ObjectImage(int(TObjectType::otTrigger));
  default: return ObjectImage(-1);
  }
}

constexpr int kOwnerImage = 45;
constexpr int kNodeHeight = 22;

/// Every node is 22 pixels high.
class TSchemaTreeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    // Only the height is replaced; the width still comes from the base class and so follows the
    // node's text.
    size.setHeight(kNodeHeight);
    return size;
  }
};

/// Tree keys go to the tab first (its walk and tab keys), then to the view. A node whose text
/// the tree's width cuts off shows it whole as its hint; the node under the pointer is hot.
class TSchemaTreeView : public QTreeView {
public:
  TSchemaTreeView(TfSchemaTree& Tree, TSchemaTreeModel& Model, QWidget* Parent)
      : QTreeView(Parent), FTree(Tree), FModel(Model) {}

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    // A key the callback reports as handled ends here, so the view does not also move its focus
    // for it.
    if (FTree.OnKey && FTree.OnKey(Event))
      return;
    QTreeView::keyPressEvent(Event);
  }
  bool viewportEvent(QEvent* Event) override {
    // Leaving the view enters no other node, so the hot node has to be cleared here. The event
    // still goes on to the base class below.
    if (Event->type() == QEvent::Leave)
      FModel.SetHotNode(-1);
    if (Event->type() != QEvent::ToolTip)
      return QTreeView::viewportEvent(Event);
    auto* help = static_cast<QHelpEvent*>(Event);
    const QModelIndex index = indexAt(help->pos());
    const QRect shown = visualRect(index);
    // A node is cut when it is scrolled off to the left or ends beyond the viewport. With a
    // viewport of 200, a left edge of 40, an icon 16 wide and a text of 140, TextWidth is 22 + 140
    // + 8 = 170, and 40 + 170 = 210 exceeds 200, so the hint appears.
    const bool cut = index.isValid() && (shown.left() < 0 || shown.left() + TextWidth(index) > viewport()->width());
    if (cut)
      QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), shown);
    else
      QToolTip::hideText();
    // The tooltip event ends here in both cases; over an uncut node or empty space a hint still
    // showing is taken down.
    return true;
  }

private:
  /// The width the node's picture and text take from the left of its cell.
  int TextWidth(const QModelIndex& Index) const {
    const int picture = Index.data(Qt::DecorationRole).isNull() ? 0 : iconSize().width() + 6;
    return picture + fontMetrics().horizontalAdvance(Index.data().toString()) + 8;
  }

  TfSchemaTree& FTree;
  TSchemaTreeModel& FModel;
};

} // namespace

// ---- TSchemaTreeModel ----

QModelIndex TSchemaTreeModel::index(int Row, int Column, const QModelIndex& Parent) const {
  if (Column != 0)
    return {};
  // An index carries its node number plus one: node 0 is stored as 1, which leaves 0, the id of an
  // invalid index, free. Every createIndex call in this model must use the same shift.
  const int node = FNodes.Child(NodeOf(Parent), Row);
  return node < 0 ? QModelIndex() : createIndex(Row, 0, quintptr(node + 1));
}

QModelIndex TSchemaTreeModel::parent(const QModelIndex& Child) const {
  const int node = NodeOf(Child);
  if (node < 0)
    return {};
  const int parent = FNodes.Node(node).Parent;
  // Qt compares indexes by row, column and id, so the parent's index needs the parent's own row,
  // not the child's, to equal the one that index() makes.
  return parent < 0 ? QModelIndex() : createIndex(FNodes.Node(parent).Row, 0, quintptr(parent + 1));
}

QModelIndex TSchemaTreeModel::IndexOf(int Node) const {
  // A number out of range gives an invalid index, so callers can pass -1 for "no node" and need
  // only test isValid.
  return Node < 0 || Node >= FNodes.NodeCount() ? QModelIndex()
                                                : createIndex(FNodes.Node(Node).Row, 0, quintptr(Node + 1));
}

int TSchemaTreeModel::rowCount(const QModelIndex& Parent) const { return FNodes.ChildCount(NodeOf(Parent)); }

bool TSchemaTreeModel::hasChildren(const QModelIndex& Parent) const { return FNodes.HasChildren(NodeOf(Parent)); }

QVariant TSchemaTreeModel::data(const QModelIndex& Index, int Role) const {
  const int node = NodeOf(Index);
  if (node < 0)
    return {};
  switch (Role) {
  case Qt::DisplayRole:
  case Qt::AccessibleTextRole: return QString::fromStdString(FNodes.Text(node));
  case Qt::ForegroundRole: {
    // A group whose objects the filter hides all is drawn in the grid's plain colour, even
    // under the pointer; any other hot node in the hot colour.
    const TSchemaNode& n = FNodes.Node(node);
    // An empty QVariant leaves the text in the view's own colour.
    const QVariant hot = node == FHotNode ? QVariant(HotText) : QVariant();
    if (n.Kind != TSchemaNodeKind::snGroup || FNodes.OwnersFirst() || n.ChildCount == 0)
      return hot;
    // One visible child is enough to keep the normal colour. The children of a node are numbered
    // in a row: with FirstChild 12 and ChildCount 3 they are nodes 12, 13 and 14.
    for (int c = 0; c < n.ChildCount; ++c)
      if (FNodes.Node(n.FirstChild + c).Visible)
        return hot;
    return PlainGroupText;
  }
  case Qt::DecorationRole: {
    const TSchemaNode& n = FNodes.Node(node);
    if (n.Kind == TSchemaNodeKind::snOwner)
      return SmallImage(kOwnerImage);
    // Of the nodes that are not owners, only a group tied to a list can have a picture; objects
    // and columns show text alone.
    if (n.Kind != TSchemaNodeKind::snGroup || !n.List)
      return {};
    // The schema shown numbers its own lists (a dialect adds lists of its own); a list it
    // gives no picture shows none.
    const int picture = FNodes.Schema() ? FNodes.Schema()->ListImageIndex(n.List->ListName) : -1;
    if (picture < 0)
      return {};
    return SchemaListIcon(picture);
  }
  default: return {};
  }
}

Qt::ItemFlags TSchemaTreeModel::flags(const QModelIndex& Index) const {
  if (!Index.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void TSchemaTreeModel::SetHotNode(int Node) {
  if (Node == FHotNode)
    return;
  // The old index is taken before FHotNode changes, since both rows need repainting: going from
  // node 5 to 8 repaints those two, going to -1 only the old one.
  const QModelIndex was = IndexOf(FHotNode);
  FHotNode = Node;
  for (const QModelIndex& changed : {was, IndexOf(Node)})
    if (changed.isValid())
      emit dataChanged(changed, changed, {Qt::ForegroundRole});
}

QStringList TSchemaTreeModel::mimeTypes() const { return {QString::fromLatin1(kSchemaNodeMime)}; }

QMimeData* TSchemaTreeModel::mimeData(const QModelIndexList& Indexes) const {
  if (Indexes.isEmpty())
    return nullptr;
  // The same text is stored twice: under the tree's own type for targets that know it, and as
  // plain text for those that accept any text. The caller takes ownership of the object.
  auto* data = new QMimeData;
  const int node = NodeOf(Indexes.first());
  const std::string text = DropText ? DropText(node) : FNodes.Text(node);
  data->setData(kSchemaNodeMime, QByteArray::fromStdString(text));
  data->setText(QString::fromStdString(text));
  return data;
}

// ---- TfSchemaTree ----

TfSchemaTree::TfSchemaTree(QWidget* Parent) : QWidget(Parent) {
  setObjectName("fSchemaTree");
  setWindowTitle("Schema Tree");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FModel = new TSchemaTreeModel(FNodes);
  FModel->setParent(this);
  FView = new TSchemaTreeView(*this, *FModel, this);
  FView->setItemDelegate(new TSchemaTreeDelegate(FView));
  FView->setObjectName("SchemaTree");
  FView->setAccessibleName("Schema objects");
  FView->header()->hide();
  // The view may measure one row and use its height for all, which is right only while the
  // delegate gives every row the same height.
  FView->setUniformRowHeights(true);
  FView->setDragEnabled(true);
  FView->setDragDropMode(QAbstractItemView::DragOnly);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->setModel(FModel);
  // Without mouse tracking the view emits entered only while a button is held, and nodes would not
  // turn hot under a moving pointer.
  FView->setMouseTracking(true);
  QObject::connect(FView, &QAbstractItemView::entered, this,
                   [this](const QModelIndex& Index) { FModel->SetHotNode(TSchemaTreeModel::NodeOf(Index)); });
  layout->addWidget(FView);
  // setModel gives the view a new selection model, so this connection must come after it; another
  // setModel call would need it made again.
  QObject::connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this](const QModelIndex& Current) { FocusChanged(Current); });
}

// The view and the model are child objects, deleted by the QWidget base after FNodes is gone.
// Detaching the model first keeps the view from reading nodes during that teardown.
TfSchemaTree::~TfSchemaTree() { FView->setModel(nullptr); }

void TfSchemaTree::Load() {
  if (!Schema)
    return;
  DoingRefresh = false;
  FNodes.ForceRegEx = false;
  // The callbacks look at ScriptManager when they are called, not now, so a manager set later is
  // used; until then they return empty text. They also catch the writer's exceptions, so one bad
  // object does not stop a build or a search.
  FNodes.DataTypeText = [this](TObject& Column) -> std::string {
    if (!ScriptManager)
      return {};
    try {
      return ScriptManager->Describe(static_cast<TBasicObject*>(&Column), TDescription::tdDataType);
    } catch (const std::exception&) {
      // A column the writer cannot describe shows its name and nullability alone.
      AddCaughtDiagnostic("schema view", "A column's data type could not be described");
      return {};
    }
  };
  FNodes.ObjectText = [this](TBaseObject& Object) -> std::string {
    if (!ScriptManager)
      return {};
    try {
      // Tables are tested first because they need the tdTable form. An object that is neither a
      // table nor a TGeneralDefinition falls through to the empty text, whereas FilterText below
      // describes any object.
      if (dynamic_cast<TBaseTable*>(&Object))
        return ScriptManager->Describe(&Object, TDescription::tdTable);
      if (dynamic_cast<TGeneralDefinition*>(&Object))
        return ScriptManager->Describe(&Object);
    } catch (const std::exception&) {
      // An object the writer cannot describe has no text to search: it does not match.
      AddCaughtDiagnostic("schema view", "An object's text could not be described");
    }
    return {};
  };
  FNodes.FilterText = [this](TBaseObject& Object) -> std::string {
    if (!ScriptManager)
      return {};
    try {
      if (dynamic_cast<TBaseTable*>(&Object))
        return ScriptManager->Describe(&Object, TDescription::tdTable);
      return ScriptManager->Describe(&Object);
    } catch (const std::exception&) {
      // An object the writer cannot describe is filtered on its names alone.
      AddCaughtDiagnostic("schema view", "An object's text for the filter could not be described");
      return {};
    }
  };
  FNodes.Build(Schema);
  // After Build an old node number may name a different node, so the model is reset before the
  // view works with its indexes again.
  FModel->Reset();
  FCurrentlyExpanded = false;
}

int TfSchemaTree::FocusedNode() const { return TSchemaTreeModel::NodeOf(FView->currentIndex()); }

bool TfSchemaTree::IsFocusAnObject() const {
  const int node = FocusedNode();
  return node >= 0 && FNodes.Node(node).Level == FNodes.ObjectLevel();
}

void TfSchemaTree::FocusChanged(const QModelIndex& Current) {
  // With no listener for the selection, the step is not recorded through AddBack either.
  if (!IsReady() || !OnSelected)
    return;
  const int node = TSchemaTreeModel::NodeOf(Current);
  const std::string text = FNodes.Text(node);
  if (AddBack)
    AddBack(text);
  OnSelected(text, FNodes.SchemaObject(node), node);
}

void TfSchemaTree::SyncHidden(const QModelIndex& Parent) {
  const int parent = TSchemaTreeModel::NodeOf(Parent);
  const int count = FNodes.ChildCount(parent);
  for (int row = 0; row < count; ++row) {
    const int node = FNodes.Child(parent, row);
    const TSchemaNode& n = FNodes.Node(node);
    // The flag is set both ways, so rows hidden by an earlier filter come back when their node is
    // visible again.
    FView->setRowHidden(row, Parent, !n.Visible);
    // The descent stops at objects, so the columns below them are never hidden on their own.
    if (n.Kind != TSchemaNodeKind::snObject && n.Kind != TSchemaNodeKind::snColumn)
      SyncHidden(FModel->index(row, 0, Parent));
  }
}

void TfSchemaTree::ApplyFilter() {
  if (!SchemaFilter || !IsReady())
    return;
  FNodes.ApplyFilter(SchemaFilter);
  // Updates stay off during the pass so the view does not repaint for each hidden row.
  FView->setUpdatesEnabled(false);
  SyncHidden({});
  FView->setUpdatesEnabled(true);
}

void TfSchemaTree::FocusNode(int Node) {
  const QModelIndex index = FModel->IndexOf(Node);
  if (!index.isValid())
    return;
  FView->selectionModel()->clearSelection();
  // Moving the current index is what triggers FocusChanged; if the node is already current,
  // nothing is reported. The scrollTo after it also opens collapsed parents.
  FView->setCurrentIndex(index);
  FView->scrollTo(index);
}

bool TfSchemaTree::SearchItem(const std::string& FindValue, TFindFeatures Features) {
  if (!IsReady() || TrimmedText(FindValue).empty())
    return false;
  const int focused = FocusedNode();
  const bool backwards = Features.Contains(TFindFeature::ffBackwards);
  // The search starts one object beyond the focus, so repeated calls step from hit to hit: with
  // node 7 focused and 8 the next object, it begins at 8. Without a focus, a forward search begins
  // at node 0, provided there is a root. A start of -1 means there is nowhere to look, and the
  // search fails.
  int start = -1;
  if (focused >= 0)
    start = backwards ? FNodes.PrevAtObjectLevel(focused) : FNodes.NextAtObjectLevel(focused);
  else
    start = backwards ? FNodes.PrevAtObjectLevel(-1) : (FNodes.RootCount() > 0 ? 0 : -1);
  const int hit = start < 0 ? -1 : FNodes.FindObjectNode(FindValue, start, Features);
  if (hit < 0)
    return false;
  FocusNode(hit);
  return true;
}

bool TfSchemaTree::FindItem(const std::string& SText) {
  if (!IsReady())
    return false;
  const int hit = FNodes.FindItem(SText);
  if (hit < 0)
    return false;
  // The text is recorded only after a hit, and before the focus moves, so it precedes the entry
  // that FocusChanged adds.
  if (AddBack)
    AddBack(SText);
  FindSchemaNode(hit);
  return true;
}

void TfSchemaTree::FindSchemaNode(int Node) {
  const QModelIndex index = FModel->IndexOf(Node);
  if (!index.isValid())
    return;
  FView->selectionModel()->clearSelection();
  // Setting the index that is already current emits no signal, so FocusChanged is called directly.
  // This way a search for the focused object still reports it, and either branch reports it once.
  if (FView->currentIndex() == index)
    FocusChanged(index);
  else
    FView->setCurrentIndex(index);
  FView->scrollTo(index);
}

void TfSchemaTree::NextObject(bool Sibling) {
  const QModelIndex current = FView->currentIndex();
  if (!current.isValid())
    return;
  QModelIndex next;
  if (Sibling) {
    // Hidden rows are skipped. When no visible sibling follows, the search goes on one level up,
    // behind the parent: from the last child of row 0, with row 1 hidden, the focus goes to row 2.
    // It climbs no further than that.
    for (int row = current.row() + 1; row < FModel->rowCount(current.parent()) && !next.isValid(); ++row)
      if (!FView->isRowHidden(row, current.parent()))
        next = FModel->index(row, 0, current.parent());
    if (!next.isValid() && current.parent().isValid()) {
      const QModelIndex parent = current.parent();
      for (int row = parent.row() + 1; row < FModel->rowCount(parent.parent()) && !next.isValid(); ++row)
        if (!FView->isRowHidden(row, parent.parent()))
          next = FModel->index(row, 0, parent.parent());
    }
  } else {
    // This follows the rows as displayed, so it enters expanded nodes and passes over the contents
    // of collapsed ones.
    next = FView->indexBelow(current);
  }
  if (next.isValid())
    FocusNode(TSchemaTreeModel::NodeOf(next));
}

void TfSchemaTree::PrevObject(bool Sibling) {
  const QModelIndex current = FView->currentIndex();
  if (!current.isValid())
    return;
  QModelIndex prev;
  if (Sibling) {
    for (int row = current.row() - 1; row >= 0 && !prev.isValid(); --row)
      if (!FView->isRowHidden(row, current.parent()))
        prev = FModel->index(row, 0, current.parent());
    // Unlike NextObject, the way back ends at the parent itself, not at one of the parent's
    // siblings.
    if (!prev.isValid() && current.parent().isValid())
      prev = current.parent();
  } else {
    prev = FView->indexAbove(current);
  }
  if (prev.isValid())
    FocusNode(TSchemaTreeModel::NodeOf(prev));
}

void TfSchemaTree::MakeFirstFocusNode(bool Force) {
  const QModelIndex current = FView->currentIndex();
  // Unless forced, a current node whose row is not hidden is kept, and the keyboard focus is left
  // where it is.
  if (!Force && current.isValid() && !FView->isRowHidden(current.row(), current.parent()))
    return;
  for (int row = 0; row < FModel->rowCount(); ++row)
    if (!FView->isRowHidden(row, {})) {
      // The row is passed as a node number, which relies on the roots being numbered from 0 in row
      // order.
      FocusNode(row);
      break;
    }
  if (FView->isVisible())
    FView->setFocus();
}

void TfSchemaTree::ExpandContract() {
  // The flag records the last call, not what the view shows: nodes opened by hand do not change
  // it, and the first call after Load expands.
  const bool was = FCurrentlyExpanded;
  FCurrentlyExpanded = !FCurrentlyExpanded;
  if (was)
    FView->collapseAll();
  else
    FView->expandAll();
}

void TfSchemaTree::SetAllColors() {
  if (TColorList* colors = ColorList()) {
    colors->GridColor("Grid", FView);
    FModel->PlainGroupText = ToQColor(colors->PaintFGColor("Grid.Normal"));
  }
  // The unfocused selection stays in the tree's own blue (amber in a dark look), the look
  // chosen by the colour list's rule.
  QPalette palette = FView->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   ToQColor(TColorList::AsColor(TColor(0xFF8000), TColor(0x66C2FF))));
  FView->setPalette(palette);
  // PlainGroupText changes without a dataChanged signal, so the repaint is asked for here.
  FView->viewport()->update();
}

} // namespace orv::ui
