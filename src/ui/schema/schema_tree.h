#pragma once
// TfSchemaTree: the schema view's object tree, a tree view over a lazy model of the schema's
// lists (TSchemaTreeNodes): selection, filter, search, the walk from object to object, and
// drags that carry the object's name under our own MIME type.

#include "ui/schema/schema_tree_nodes.h"

#include <QtCore/QAbstractItemModel>
#include <QtGui/QColor>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>

class QKeyEvent;
class QMimeData;

namespace orv {
class TBaseObject;
class TBaseSchema;
class TFilterList;
class TObject;
class TProjectListItem;
class TScriptManager;
} // namespace orv

namespace orv::ui {

/// The MIME type of a dragged tree node; the data is the node's drop text (UTF-8).
inline constexpr const char* kSchemaNodeMime = "application/x-orv-schema-node";

class TSchemaTreeModel : public QAbstractItemModel {
public:
  explicit TSchemaTreeModel(TSchemaTreeNodes& Nodes) : FNodes(Nodes) {}
  QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
  QModelIndex parent(const QModelIndex& Child) const override;
  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 1; }
  bool hasChildren(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& Indexes) const override;
  /// The node of an index, -1 for the root.
  static int NodeOf(const QModelIndex& Index) { return Index.isValid() ? int(Index.internalId()) - 1 : -1; }
  QModelIndex IndexOf(int Node) const;
  void Reset() {
    beginResetModel();
    FHotNode = -1;
    endResetModel();
  }
  std::function<std::string(int Node)> DropText;
  /// The text colour of a group whose objects the filter hides all ("Grid.Normal"'s).
  QColor PlainGroupText = QColor(128, 128, 128);
  /// The node under the pointer (hot tracking), -1 for none; drawn in HotText.
  void SetHotNode(int Node);
  int HotNode() const { return FHotNode; }
  QColor HotText = QColor(0, 128, 255);

private:
  TSchemaTreeNodes& FNodes;
  int FHotNode = -1;
};

class TfSchemaTree : public QWidget {
public:
  explicit TfSchemaTree(QWidget* Parent);
  ~TfSchemaTree() override;

  TBaseSchema* Schema = nullptr;
  TFilterList* SchemaFilter = nullptr;
  TProjectListItem* CurPMItem = nullptr;
  /// The tab's display script manager (not owned); gives the column and object texts.
  TScriptManager* ScriptManager = nullptr;
  /// Set by the tab before it tears the tree down: the tree then answers nothing.
  bool DoingRefresh = false;
  /// Raised on every focus change: (text, object or nil, node).
  std::function<void(const std::string& ItemName, TBaseObject* Object, int Node)> OnSelected;
  /// Where a selected node's text goes first (the tab's back history).
  std::function<void(const std::string&)> AddBack;
  std::function<bool(QKeyEvent*)> OnKey;

  void Load();
  bool IsReady() const { return !DoingRefresh; }
  TSchemaTreeNodes& Nodes() { return FNodes; }
  QTreeView* View() const { return FView; }
  TSchemaTreeModel* Model() const { return FModel; }
  bool IsFirstConstants() const { return !FNodes.OwnersFirst(); }
  int NodeObjectLevel() const { return FNodes.ObjectLevel(); }
  int FocusedNode() const;
  std::string GetNodeText(int Node) const { return FNodes.Text(Node); }
  TBaseObject* GetSchemaObject(int Node) const { return FNodes.SchemaObject(Node); }
  TObject* GetDragObject(int Node) const { return FNodes.DragObject(Node); }
  bool IsFocusAnObject() const;
  void SetForceRegEx(bool Value) { FNodes.ForceRegEx = Value; }

  void ApplyFilter();
  int TotalAfterFilter() const { return FNodes.TotalAfterFilter; }
  int TotalFiltered() const { return FNodes.TotalFiltered; }
  int TotalConstAfterFilter() const { return FNodes.TotalConstAfterFilter; }
  int TotalLevel1() const { return FNodes.TotalLevel1(); }

  /// Finds from the node after the focused one; false when nothing more matches.
  bool SearchItem(const std::string& FindValue, TFindFeatures Features);
  /// "Go to Item": focuses the object of that name; false when there is none.
  bool FindItem(const std::string& SText);
  /// Focuses and selects a node, and tells OnSelected.
  void FindSchemaNode(int Node);
  void NextObject(bool Sibling);
  void PrevObject(bool Sibling);
  void MakeFirstFocusNode(bool Force);
  void ExpandContract();
  bool CurrentlyExpanded() const { return FCurrentlyExpanded; }
  void SetAllColors();

private:
  void FocusNode(int Node);
  void FocusChanged(const QModelIndex& Current);
  void SyncHidden(const QModelIndex& Parent);

  TSchemaTreeNodes FNodes;
  TSchemaTreeModel* FModel = nullptr;
  QTreeView* FView = nullptr;
  bool FCurrentlyExpanded = false;
};

} // namespace orv::ui
