/*
 * Lays the schema's object lists out as one flat vector of nodes linked by index, and answers
 * text, walking, search and filter queries over it. Build comes first: it adds the tree level by
 * level and records the objects in FObjectOrder, which the object-to-object walks and the search
 * step through. MakeColumns appends column nodes later, so vector order is not tree order and
 * NextInTreeOrder follows the links instead. ApplyFilter sets the Visible flags that FindText
 * reads, so a search passes over hidden objects. Adding a node can move the vector, so indices
 * survive it but references do not.
 */
#include "ui/schema/schema_tree_nodes.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/filter_list.h"
#include "model/oracle/oracle_table.h"
#include "model/regex_matcher.h"
#include "model/table.h"

#include <algorithm>

namespace orv::ui {

namespace {

/// Oracle nested tables and overflow segments are parts of other tables, not objects.
bool IsTreeObject(TObject* Item) {
  auto* object = dynamic_cast<TBaseObject*>(Item);
  if (!object)
    return false;
  if (auto* oracle = dynamic_cast<TOracleTable*>(object))
    return !oracle->Nested && oracle->IOTType != TIOTType::itOverflow;
  return true;
}

// FindObjectNode folds the search value with this and Matches folds the text, so both sides must
// keep using it for the plain containment test to work.
std::string LowerForFind(const std::string& Text, TFindFeatures Features) {
  return Features.Contains(TFindFeature::ffCaseSensitive) ? Text : AnsiLowerCase(Text);
}

} // namespace

TSchemaTreeNodes::TSchemaTreeNodes() : FRegEx(std::make_unique<TRegExMatcher>()) {}
// Defined here because the header only forward-declares TRegExMatcher, and unique_ptr needs the
// complete type to destroy it.
TSchemaTreeNodes::~TSchemaTreeNodes() = default;

// Drops the nodes but deletes no schema object, since the nodes only point at them. Node indices
// kept from before are meaningless afterwards.
void TSchemaTreeNodes::Clear() {
  FNodes.clear();
  FOwners.clear();
  FObjectOrder.clear();
  FRootCount = 0;
  FSchema = nullptr;
  TotalAfterFilter = TotalFiltered = TotalConstAfterFilter = 0;
}

int TSchemaTreeNodes::AddNode(const TSchemaNode& Node) {
  FNodes.push_back(Node);
  return int(FNodes.size()) - 1;
}

void TSchemaTreeNodes::Build(TBaseSchema* Schema) {
  Clear();
  if (!Schema)
    return;
  FSchema = Schema;
  // Set before the loop below, whose callback tests it to decide whether owners are collected.
  FOwnersFirst = Schema->GetSchemaType() == TLoadType::ltOracle;
  std::vector<TBaseList*> lists;
  Schema->BaseListLoop(
      [&](TBaseList& List, void*, void*) {
        // Sorted before any node is made, because the nodes take their rows from the list's order
        // at this moment.
        List.SortOwnerNameList();
        lists.push_back(&List);
        if (FOwnersFirst)
          for (TObject* item : List)
            if (auto* object = dynamic_cast<TBaseObject*>(item)) {
              const std::string owner = object->CleanOwner();
              // Owners are listed in the order they are first met across the lists, without
              // duplicates; the root rows follow that order.
              if (!owner.empty() && std::find(FOwners.begin(), FOwners.end(), owner) == FOwners.end())
                FOwners.push_back(owner);
            }
        return true;
      },
      nullptr, nullptr);

  // Children stay contiguous: each level is laid out after the one above it.
  auto add_objects = [&](int Parent, TBaseList& List, const std::string* Owner) {
    const std::string lower_owner = Owner ? AnsiLowerCase(*Owner) : std::string();
    // This reference is used only before the first AddNode; after that the vector may have been
    // reallocated, so the parent is indexed afresh.
    TSchemaNode& parent = FNodes[size_t(Parent)];
    parent.FirstChild = int(FNodes.size());
    int row = 0;
    for (TObject* item : List) {
      if (!IsTreeObject(item))
        continue;
      auto* object = static_cast<TBaseObject*>(item);
      if (Owner && AnsiLowerCase(object->CleanOwner()) != lower_owner)
        continue;
      TSchemaNode node;
      node.Kind = TSchemaNodeKind::snObject;
      node.Parent = Parent;
      // Rows count only the accepted objects, so skipped items leave no gap and FirstChild + Row
      // stays the node's index.
      node.Row = row++;
      node.Level = FNodes[size_t(Parent)].Level + 1;
      node.Object = object;
      auto* table = dynamic_cast<TBaseTable*>(object);
      // A table with columns starts with its count known but no column nodes, so HasChildren can
      // say yes while FirstChild is still -1.
      node.ChildrenMade = !table || table->Columns().Count() == 0;
      node.ChildCount = table ? table->Columns().Count() : 0;
      AddNode(node);
    }
    FNodes[size_t(Parent)].ChildCount = row;
    if (row == 0)
      FNodes[size_t(Parent)].FirstChild = -1;
  };

  // The roots are added before anything else in both layouts, so a root's node index equals its
  // row; Root, NextInTreeOrder and the loops here rely on that.
  if (!FOwnersFirst) {
    for (TBaseList* list : lists) {
      TSchemaNode group;
      group.Kind = TSchemaNodeKind::snGroup;
      group.Row = FRootCount++;
      group.List = list;
      AddNode(group);
    }
    for (int g = 0; g < FRootCount; ++g)
      add_objects(g, *FNodes[size_t(g)].List, nullptr);
  } else {
    for (size_t o = 0; o < FOwners.size(); ++o) {
      TSchemaNode owner;
      owner.Kind = TSchemaNodeKind::snOwner;
      owner.Row = FRootCount++;
      owner.OwnerIndex = int32_t(o);
      AddNode(owner);
    }
    for (int o = 0; o < FRootCount; ++o) {
      // With 2 owners and 3 lists, nodes 0-1 are the owners, 2-4 the groups of the first, 5-7
      // those of the second, and objects start at 8.
      FNodes[size_t(o)].FirstChild = int(FNodes.size());
      FNodes[size_t(o)].ChildCount = int(lists.size());
      if (lists.empty())
        FNodes[size_t(o)].FirstChild = -1;
      for (size_t l = 0; l < lists.size(); ++l) {
        TSchemaNode group;
        group.Kind = TSchemaNodeKind::snGroup;
        group.Parent = o;
        group.Row = int32_t(l);
        group.Level = 1;
        group.List = lists[l];
        AddNode(group);
      }
    }
    // Taken before objects are added, as the vector grows inside the loop and the bound must cover
    // the groups alone.
    const int groups_end = int(FNodes.size());
    for (int g = FRootCount; g < groups_end; ++g)
      add_objects(g, *FNodes[size_t(g)].List, &FOwners[size_t(FNodes[size_t(FNodes[size_t(g)].Parent)].OwnerIndex)]);
  }

  // The object order, walking the tree as it is shown.
  const int object_level = ObjectLevel();
  // Recursion stops at the object level, so columns are never visited here. Groups holding 2, 0
  // and 3 objects get ObjectPos 0, 2 and 2: an empty group points at the next object that follows
  // it.
  std::function<void(int)> walk = [&](int Node) {
    TSchemaNode& node = FNodes[size_t(Node)];
    node.ObjectPos = int32_t(FObjectOrder.size());
    if (node.Level == object_level) {
      FObjectOrder.push_back(Node);
      return;
    }
    for (int c = 0; c < node.ChildCount; ++c)
      walk(node.FirstChild + c);
  };
  for (int r = 0; r < FRootCount; ++r)
    walk(r);
}

// Appends a table's columns as one contiguous block at the end of the vector, the first time they
// are asked for. Later calls return at once, and so do calls for groups, owners and columns, whose
// ChildrenMade is true from the start.
void TSchemaTreeNodes::MakeColumns(int Node) {
  TSchemaNode& node = FNodes[size_t(Node)];
  if (node.ChildrenMade)
    return;
  auto* table = dynamic_cast<TBaseTable*>(static_cast<TBaseObject*>(node.Object));
  node.ChildrenMade = true;
  if (!table)
    return;
  const int first = int(FNodes.size());
  const int level = node.Level + 1;
  const int count = table->Columns().Count();
  for (int c = 0; c < count; ++c) {
    TSchemaNode column;
    column.Kind = TSchemaNodeKind::snColumn;
    column.Parent = Node;
    column.Row = c;
    column.Level = level;
    column.Object = table->Columns().Get(c);
    // Columns share their table's position, though the object walks go through the parent instead
    // of reading it.
    column.ObjectPos = FNodes[size_t(Node)].ObjectPos;
    AddNode(column);
  }
  // Indexed again because AddNode may have moved the vector, leaving the reference taken at the
  // top dangling.
  FNodes[size_t(Node)].FirstChild = first;
  FNodes[size_t(Node)].ChildCount = count;
}

int TSchemaTreeNodes::ChildCount(int Node) {
  if (Node < 0)
    return FRootCount;
  MakeColumns(Node);
  return FNodes[size_t(Node)].ChildCount;
}

bool TSchemaTreeNodes::HasChildren(int Node) const {
  return Node < 0 ? FRootCount > 0 : FNodes[size_t(Node)].ChildCount > 0;
}

int TSchemaTreeNodes::Child(int Node, int Row) {
  if (Node < 0)
    return Root(Row);
  // ChildCount has to run before FirstChild is read below, as it is what creates a table's columns
  // and sets FirstChild.
  if (Row < 0 || Row >= ChildCount(Node))
    return -1;
  return FNodes[size_t(Node)].FirstChild + Row;
}

std::string TSchemaTreeNodes::Text(int Node) const {
  if (Node < 0 || Node >= NodeCount())
    return {};
  const TSchemaNode& node = FNodes[size_t(Node)];
  switch (node.Kind) {
  case TSchemaNodeKind::snGroup: return node.List ? node.List->ListName : std::string();
  case TSchemaNodeKind::snOwner: return FOwners[size_t(node.OwnerIndex)];
  case TSchemaNodeKind::snObject: {
    auto* object = static_cast<TBaseObject*>(node.Object);
    // Under an owner node the bare name is enough; with types first the display name is used.
    return FOwnersFirst ? object->GetName() : object->DisplayName();
  }
  case TSchemaNodeKind::snColumn: {
    auto* column = dynamic_cast<TColumn*>(node.Object);
    if (!column)
      return {};
    const std::string type = DataTypeText ? DataTypeText(*column) : std::string();
    // Without DataTypeText the type is empty but both spaces stay, as in "ID  Not Null".
    return column->ColName + " " + type + " " + (column->Nullable ? "Null" : "Not Null");
  }
  }
  return {};
}

TBaseObject* TSchemaTreeNodes::SchemaObject(int Node) const {
  if (Node < 0 || Node >= NodeCount())
    return nullptr;
  const TSchemaNode& node = FNodes[size_t(Node)];
  switch (node.Kind) {
  case TSchemaNodeKind::snObject: return static_cast<TBaseObject*>(node.Object);
  // A column's parent is always its table, so the cast of the parent's object holds.
  case TSchemaNodeKind::snColumn: return static_cast<TBaseObject*>(FNodes[size_t(node.Parent)].Object);
  case TSchemaNodeKind::snGroup:
  case TSchemaNodeKind::snOwner: return nullptr;
  }
  return nullptr;
}

TObject* TSchemaTreeNodes::DragObject(int Node) const {
  if (Node < 0 || Node >= NodeCount())
    return nullptr;
  const TSchemaNode& node = FNodes[size_t(Node)];
  return node.Kind == TSchemaNodeKind::snObject || node.Kind == TSchemaNodeKind::snColumn ? node.Object : nullptr;
}

bool TSchemaTreeNodes::FullyVisible(int Node) const {
  for (; Node >= 0; Node = FNodes[size_t(Node)].Parent)
    if (!FNodes[size_t(Node)].Visible)
      return false;
  return true;
}

int TSchemaTreeNodes::NextAtObjectLevel(int Node) const {
  if (Node < 0)
    return FObjectOrder.empty() ? -1 : FObjectOrder.front();
  const TSchemaNode& node = FNodes[size_t(Node)];
  if (node.Kind == TSchemaNodeKind::snColumn)
    return NextAtObjectLevel(node.Parent);
  // An object steps one past its own position. A group or owner already holds the position of the
  // first object after its start, so it uses that unchanged: from a group with ObjectPos 5 the
  // next is entry 5, not 6.
  const size_t pos = node.Level == ObjectLevel() ? size_t(node.ObjectPos) + 1 : size_t(node.ObjectPos);
  return pos < FObjectOrder.size() ? FObjectOrder[pos] : -1;
}

int TSchemaTreeNodes::PrevAtObjectLevel(int Node) const {
  if (Node < 0)
    return FObjectOrder.empty() ? -1 : FObjectOrder.back();
  const TSchemaNode& node = FNodes[size_t(Node)];
  if (node.Kind == TSchemaNodeKind::snColumn)
    return PrevAtObjectLevel(node.Parent);
  // The same step serves objects and the levels above: a group with ObjectPos 5 goes back to entry
  // 4, the last object before the group begins.
  const int pos = node.ObjectPos - 1;
  return pos >= 0 ? FObjectOrder[size_t(pos)] : -1;
}

int TSchemaTreeNodes::NextInTreeOrder(int Node) const {
  if (Node < 0)
    return FRootCount > 0 ? 0 : -1;
  const TSchemaNode& node = FNodes[size_t(Node)];
  // A table whose columns are not made yet counts as a leaf here, since its FirstChild is not
  // valid.
  if (node.ChildrenMade && node.ChildCount > 0)
    return node.FirstChild;
  // Climbs until some level has a following sibling. Siblings are contiguous, so the next one is
  // the parent's FirstChild plus Row + 1, or simply Row + 1 among the roots.
  for (int at = Node; at >= 0; at = FNodes[size_t(at)].Parent) {
    const TSchemaNode& n = FNodes[size_t(at)];
    const int siblings = n.Parent < 0 ? FRootCount : FNodes[size_t(n.Parent)].ChildCount;
    if (n.Row + 1 < siblings)
      return n.Parent < 0 ? n.Row + 1 : FNodes[size_t(n.Parent)].FirstChild + n.Row + 1;
  }
  return -1;
}

int TSchemaTreeNodes::NextNodeAtLevel(int Node) const {
  int next = NextInTreeOrder(Node);
  while (next >= 0 && FNodes[size_t(next)].Kind == TSchemaNodeKind::snColumn) {
    // Past the columns: the table's own next sibling or its parent's.
    const TSchemaNode& column = FNodes[size_t(next)];
    int skip = column.Parent;
    next = -1;
    // The climb starts at the table itself, so the rest of its columns are stepped over in one go.
    for (int at = skip; at >= 0; at = FNodes[size_t(at)].Parent) {
      const TSchemaNode& n = FNodes[size_t(at)];
      const int siblings = n.Parent < 0 ? FRootCount : FNodes[size_t(n.Parent)].ChildCount;
      if (n.Row + 1 < siblings) {
        next = n.Parent < 0 ? n.Row + 1 : FNodes[size_t(n.Parent)].FirstChild + n.Row + 1;
        break;
      }
    }
  }
  return next;
}

// An empty result means the node cannot match, which is how groups, columns and hidden objects are
// passed over. Only the object's own Visible flag is checked, not its parents'.
std::string TSchemaTreeNodes::FindText(int Node, TFindFeatures Features) const {
  const TSchemaNode& node = FNodes[size_t(Node)];
  if (node.Kind == TSchemaNodeKind::snOwner)
    return Features.Contains(TFindFeature::ffIgnoreName) ? std::string() : FOwners[size_t(node.OwnerIndex)];
  if (node.Kind != TSchemaNodeKind::snObject || !node.Visible)
    return {};
  auto* object = static_cast<TBaseObject*>(node.Object);
  if (Features.Contains(TFindFeature::ffDeepSearch))
    return ObjectText ? ObjectText(*object) : std::string();
  if (Features.Contains(TFindFeature::ffIgnoreName))
    return object->GetName();
  return object->DisplayName();
}

bool TSchemaTreeNodes::Matches(const std::string& Value, const std::string& Text, TFindFeatures Features) {
  if (ForceRegEx) {
    // No value from the matcher means the expression gave no verdict, and the plain comparisons
    // below decide.
    const std::optional<bool> hit =
        FRegEx->Matches(Value, Text, !Features.Contains(TFindFeature::ffCaseSensitive));
    if (hit)
      return *hit;
  }
  if (Features.Contains(TFindFeature::ffExactOnOwner))
    return AnsiLowerCase(Value) == AnsiLowerCase(Text);
  // Ignores case whatever the flags say, and accepts the text with or without its part up to the
  // first dot: "emp" matches "scott.emp", where the dot is at 5 and the rest starts at 6.
  if (Features.Contains(TFindFeature::ffExact)) {
    const std::string value = AnsiLowerCase(Value);
    const std::string text = AnsiLowerCase(Text);
    if (value == text)
      return true;
    const size_t dot = text.find('.');
    return dot != std::string::npos && value == text.substr(dot + 1);
  }
  // Value is not folded here; it must arrive already folded by FindObjectNode.
  return LowerForFind(Text, Features).find(Value) != std::string::npos;
}

int TSchemaTreeNodes::FindObjectNode(const std::string& AFindValue, int Start, TFindFeatures Features) {
  if (TrimmedText(AFindValue).empty() || Start < 0 || Start >= NodeCount())
    return -1;
  const std::string value = LowerForFind(AFindValue, Features);
  const bool backwards = Features.Contains(TFindFeature::ffBackwards);
  // Start itself is tested first, whatever its kind; after that the walk visits object-level nodes
  // only.
  for (int node = Start; node >= 0; node = backwards ? PrevAtObjectLevel(node) : NextAtObjectLevel(node)) {
    const std::string text = FindText(node, Features);
    if (!text.empty() && Matches(value, text, Features))
      return node;
  }
  return -1;
}

int TSchemaTreeNodes::FindItem(const std::string& SText) {
  if (SText.empty() || FRootCount == 0)
    return -1;
  std::string text = SText;
  if (const size_t hash = text.find('#'); hash != std::string::npos)
    text.erase(hash, 1);
  // Node 0 is the first root, so the walk covers the whole object order. Objects hidden by the
  // filter are not found.
  return FindObjectNode(LowerCaseAscii(text), 0, {TFindFeature::ffExactOnOwner});
}

// Returns the filter's raw verdict, which ApplyFilter turns into visibility. ObjectTypeOnly comes
// back true only for a group when the filter has an object type condition.
bool TSchemaTreeNodes::EvalNode(TFilterList& Filter, int Node, bool& ObjectTypeOnly) {
  const TSchemaNode& node = FNodes[size_t(Node)];
  TFilterCompareValues values;
  TFilterList::EmptySearchValues(values);
  ObjectTypeOnly = false;
  switch (node.Kind) {
  case TSchemaNodeKind::snGroup:
    values.ObjectType = Text(Node);
    values.ObjectTypeOnly = ObjectTypeOnly = Filter.HasObjectTypeFilter();
    break;
  case TSchemaNodeKind::snOwner:
    values.Name = values.SchemaName = Text(Node);
    break;
  case TSchemaNodeKind::snObject:
  case TSchemaNodeKind::snColumn: {
    TBaseObject* object = SchemaObject(Node);
    if (!object)
      return Filter.FilterAction == TFilterAction::faInclude;
    // Objects are judged by their converted type, while a group is judged by its list name.
    values.ObjectType = FSchema ? FSchema->CvtObjectType(object->ObjectType(), false, false) : std::string();
    values.Name = object->DisplayName();
    values.ObjectName = object->GetName();
    values.SchemaName = object->CleanOwner();
    const auto& text = FilterText ? FilterText : ObjectText;
    // Both functions may be unset, and calling an empty std::function throws, hence the test.
    values.Data = text ? text(*object) : std::string();
    break;
  }
  }
  values.Active = true;
  return Filter.Eval(values);
}

// A null filter leaves the visibility and counts as they were; a filter without conditions makes
// every node visible.
void TSchemaTreeNodes::ApplyFilter(TFilterList* Filter) {
  if (!Filter)
    return;
  TotalAfterFilter = TotalFiltered = TotalConstAfterFilter = 0;
  const bool include = Filter->FilterAction == TFilterAction::faInclude;
  int node = FRootCount > 0 ? 0 : -1;
  while (node >= 0) {
    TSchemaNode& n = FNodes[size_t(node)];
    const bool group = n.Kind == TSchemaNodeKind::snGroup;
    if (!Filter->HasFilters()) {
      n.Visible = true;
    } else {
      bool type_only = false;
      const bool result = EvalNode(*Filter, node, type_only);
      // A group's verdict counts only when types are being filtered; otherwise it stays visible
      // and its objects are judged one by one. An excluding filter inverts the verdict, so a match
      // hides the node.
      n.Visible = group && !type_only ? true : (include ? result : !result);
      // Parents come before their children in tree order, so a visible child can turn a parent
      // hidden earlier in this pass visible again.
      if (n.Visible)
        for (int p = n.Parent; p >= 0; p = FNodes[size_t(p)].Parent)
          FNodes[size_t(p)].Visible = true;
    }
    if (group && !FNodes[size_t(node)].Visible) {
      // The objects of a hidden group keep their previous state: go to its next sibling.
      int next = -1;
      // Climbing from the group itself, without entering its children, is what leaves them
      // untouched.
      for (int at = node; at >= 0 && next < 0; at = FNodes[size_t(at)].Parent) {
        const TSchemaNode& a = FNodes[size_t(at)];
        const int siblings = a.Parent < 0 ? FRootCount : FNodes[size_t(a.Parent)].ChildCount;
        if (a.Row + 1 < siblings)
          next = a.Parent < 0 ? a.Row + 1 : FNodes[size_t(a.Parent)].FirstChild + a.Row + 1;
      }
      node = next;
      continue;
    }
    node = NextInTreeOrder(node);
  }
  // Counts owners, groups and objects alike, but not columns.
  for (int at = FRootCount > 0 ? 0 : -1; at >= 0; at = NextNodeAtLevel(at)) {
    const TSchemaNode& n = FNodes[size_t(at)];
    if (!n.Visible) {
      ++TotalFiltered;
      continue;
    }
    // Objects under a hidden group may still carry an old Visible flag, so the parent is checked
    // too: a hidden group with 3 objects adds 4 to TotalFiltered.
    if (n.Parent < 0 || FNodes[size_t(n.Parent)].Visible)
      ++TotalAfterFilter;
    else
      ++TotalFiltered;
    if (n.Kind == TSchemaNodeKind::snGroup && (!FOwnersFirst || FullyVisible(at)))
      ++TotalConstAfterFilter;
  }
}

} // namespace orv::ui
