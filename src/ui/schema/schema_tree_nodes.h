#pragma once
// TSchemaTreeNodes: the schema view's object tree as plain nodes over the schema model (no
// Qt): groups (object lists) first, or owners first for an Oracle schema; the node texts, the
// walk from object to object, finding by name or text, and the filter's visibility and counts.
// Nodes hold pointers into the schema; a table's column nodes are made when first asked for.

#include "core/core_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {
class TBaseList;
class TBaseObject;
class TBaseSchema;
class TFilterList;
class TObject;
class TRegExMatcher;
} // namespace orv

namespace orv::ui {

enum class TSchemaNodeKind { snGroup, snOwner, snObject, snColumn };

struct TSchemaNode {
  TSchemaNodeKind Kind = TSchemaNodeKind::snGroup;
  int32_t Parent = -1;
  /// The position under the parent (or among the roots).
  int32_t Row = 0;
  int32_t Level = 0;
  /// Children are contiguous from FirstChild; a table's columns come once asked for.
  int32_t FirstChild = -1;
  int32_t ChildCount = 0;
  bool ChildrenMade = true;
  /// The owner's index in Owners() for an owner node.
  int32_t OwnerIndex = -1;
  /// The object list of a group.
  TBaseList* List = nullptr;
  /// The schema object of an object node, the column of a column node.
  TObject* Object = nullptr;
  bool Visible = true;
  /// Position among the object-level nodes in tree order: an object's own, or for a node above
  /// the object level the first object after its start.
  int32_t ObjectPos = 0;
};

using TFindFeatures = TSet<TFindFeature>;

class TSchemaTreeNodes {
public:
  TSchemaTreeNodes();
  ~TSchemaTreeNodes();
  TSchemaTreeNodes(const TSchemaTreeNodes&) = delete;
  TSchemaTreeNodes& operator=(const TSchemaTreeNodes&) = delete;

  /// The display script manager's texts; without them column types and deep texts are empty.
  /// DataType: a column's type text. ObjectText: a table's table text, a definition's text;
  /// empty for other objects (deep search and content filters read it).
  std::function<std::string(TObject& Column)> DataTypeText;
  std::function<std::string(TBaseObject& Object)> ObjectText;
  /// The text content filters read: a table's table text, any other object's own text; the
  /// find text when not set.
  std::function<std::string(TBaseObject& Object)> FilterText;

  /// Builds the lists: every visible object list of the schema in its own order, each sorted
  /// by owner and name; owners first for an Oracle schema. Nothing for a nil schema.
  void Build(TBaseSchema* Schema);
  /// The schema the nodes were built from; null before the first build.
  TBaseSchema* Schema() const { return FSchema; }
  void Clear();

  bool OwnersFirst() const { return FOwnersFirst; }
  int ObjectLevel() const { return FOwnersFirst ? 2 : 1; }
  int RootCount() const { return FRootCount; }
  /// The node of a root row, or -1.
  int Root(int Row) const { return Row >= 0 && Row < FRootCount ? Row : -1; }
  /// The child count, making a table's column nodes on first use.
  int ChildCount(int Node);
  /// Whether the node has children, without making them.
  bool HasChildren(int Node) const;
  int Child(int Node, int Row);
  const TSchemaNode& Node(int Node) const { return FNodes[size_t(Node)]; }
  int NodeCount() const { return int(FNodes.size()); }
  const std::vector<std::string>& Owners() const { return FOwners; }

  /// The text of a node: list name, owner name, display name (types first) or bare name
  /// (owners first), "name type Null|Not Null" for a column. Empty for -1.
  std::string Text(int Node) const;
  /// The object of an object node; a column node's table; nil for groups, owners and -1.
  TBaseObject* SchemaObject(int Node) const;
  /// The object of an object node, the column of a column node, nil otherwise.
  TObject* DragObject(int Node) const;
  /// The number of object-level nodes, hidden ones included.
  int TotalLevel1() const { return int(FObjectOrder.size()); }
  /// Whether the node and every parent are visible.
  bool FullyVisible(int Node) const;

  /// The next object-level node after Node in tree order (-1 at the end); from a column, the
  /// next after its table. NextAtObjectLevel(-1) is the first object.
  int NextAtObjectLevel(int Node) const;
  int PrevAtObjectLevel(int Node) const;
  /// The next node in tree order among the nodes made so far, -1 at the end.
  int NextInTreeOrder(int Node) const;
  /// The next node in tree order, skipping columns: a column's next is its table's next sibling,
  /// else the next sibling of the table's parent.
  int NextNodeAtLevel(int Node) const;

  /// Visits Start, then the object-level nodes after it (before it with ffBackwards) until one
  /// matches; -1 when none does, the value is blank, or the walk runs out (it does not wrap).
  int FindObjectNode(const std::string& Value, int Start, TFindFeatures Features);
  /// "Go to Item": drops the first "#", ASCII lower case, exact on the display name. -1 when
  /// not found.
  int FindItem(const std::string& Text);
  /// Searches are regular expressions (an invalid one falls back to containment).
  bool ForceRegEx = false;

  /// Applies Filter to the nodes' visibility and fills the counts; nothing for a nil filter.
  void ApplyFilter(TFilterList* Filter);
  int TotalAfterFilter = 0;
  int TotalFiltered = 0;
  int TotalConstAfterFilter = 0;

private:
  int AddNode(const TSchemaNode& Node);
  void MakeColumns(int Node);
  std::string FindText(int Node, TFindFeatures Features) const;
  bool Matches(const std::string& Value, const std::string& Text, TFindFeatures Features);
  bool EvalNode(TFilterList& Filter, int Node, bool& ObjectTypeOnly);

  std::vector<TSchemaNode> FNodes;
  std::vector<std::string> FOwners;
  /// The object-level nodes in tree order.
  std::vector<int32_t> FObjectOrder;
  int FRootCount = 0;
  bool FOwnersFirst = false;
  TBaseSchema* FSchema = nullptr;
  std::unique_ptr<TRegExMatcher> FRegEx;
};

} // namespace orv::ui
