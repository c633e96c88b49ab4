/*
 * Orders the results of one side by a dependency graph, so that each comes after those it requires
 * as far as cycles allow. The constructor turns both dependency lists into raw key pairs, and
 * MakeCreate or MakeDrop then starts an OrderGraph run on one of them. A TRun makes a node for
 * each result, projects the raw pairs onto the nodes, breaks cycles by ignoring weak edges, then
 * sorts, checks and publishes. Its stages share node and edge numbers and must run in the order
 * Execute gives them, because later ones read arrays that earlier ones fill.
 */
#include "compare/graph_depend_sorter.h"

#include "core/base_list.h"
#include "core/text_compare.h"
#include "model/routines.h"
#include "model/sqlserver/sql_partition.h"
#include "model/table.h"
#include "model/view.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <queue>

namespace orv {

// A null list gives no edges, which lets a sorter be made for one direction only. The edges hold
// their own copies of the keys, so a later run does not read the lists for them.
TDependSorter3::TDependSorter3(const TBaseList* SourceDependents,
                               const TBaseList* TargetDependents, const TStringList* SchemaList,
                               TLoadType ConvertTo)
    : TDependSorter2(SourceDependents, TargetDependents, SchemaList, ConvertTo) {
  FCreateGraphEdges = BuildRawEdges(SourceDependents, /*FromTarget=*/false);
  FDropGraphEdges = BuildRawEdges(TargetDependents, /*FromTarget=*/true);
}

TDependSorter3::~TDependSorter3() = default;

// Turns each usable row into an edge from the key that must come first. For a view V that
// references a table T, the create side gets T -> V and the drop side V -> T. Rows that are not a
// TDependency or lack a name are left out.
std::vector<TDependSorter3RawEdge> TDependSorter3::BuildRawEdges(const TBaseList* Dependents,
                                                                 bool FromTarget) const {
  std::vector<TDependSorter3RawEdge> edges;
  if (!Dependents)
    return edges;
  edges.reserve(static_cast<size_t>(Dependents->Count()));
  for (TObject* object : *Dependents) {
    const auto* row = dynamic_cast<const TDependency*>(object);
    if (!row || row->ReferencedName.empty() || row->ReferencingName.empty())
      continue;
    // On the create side the referenced object comes first, on the drop side the referencing.
    std::string required = NormaliseKey(FromTarget ? row->ReferencingName : row->ReferencedName);
    std::string dependent = NormaliseKey(FromTarget ? row->ReferencedName : row->ReferencingName);
    // An object that references itself gives no edge, as nothing can come before itself.
    if (required.empty() || dependent.empty() || SameText(required, dependent))
      continue;
    edges.push_back({std::move(required), std::move(dependent), row->DependType});
  }
  return edges;
}

void TDependSorter3::MakeCreate() { OrderGraph(/*IsDrop=*/false); }

void TDependSorter3::MakeDrop() { OrderGraph(/*IsDrop=*/true); }

// ---- One ordering run --------------------------------------------------------------------

namespace {

// Index is the node's place in FNodes and also its rank when several nodes are ready. Outgoing and
// Incoming hold edge numbers, not node numbers; they stay valid because no edge is ever erased
// from FEdges.
struct TNode {
  int32_t Index = 0;
  TDependSortResult* ResultItem = nullptr;
  /// Where the side holds the result, for handing it over to FinalList.
  size_t Owned = 0;
  std::vector<int32_t> Outgoing;
  std::vector<int32_t> Incoming;
  int32_t Component = -1;
};

// FromNode has to come before ToNode. Ignored takes an edge out of all later passes without
// renumbering the others, and Direct is false for an edge found through another object in between.
struct TEdge {
  int32_t FromNode = 0;
  int32_t ToNode = 0;
  int32_t Strength = 0;
  TDepType DependType = TDepType::dtStd;
  bool Direct = false;
  bool Ignored = false;
};

/// A failure inside the topological order, named by its own stage.
class ETopology : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

bool IsA(const TClass* Class, const TClass& Of) { return Class && Class->InheritsFrom(Of); }

} // namespace

// Holds the working state of a single ordering; OrderGraph makes a new one each time, so nothing
// carries over from one run to the next. Lasting outcomes go straight into the sorter's own
// fields.
class TDependSorter3::TRun {
public:
  TRun(TDependSorter3& Sorter, bool IsDrop) : FSorter(Sorter), FIsDrop(IsDrop) {}

  void Execute();

private:
  void BuildNodes();
  void AddPartitionSchemeEdges();
  void IndexRawEdges();
  /// False when the run was cancelled.
  bool ProjectGraph();
  void FindComponents();
  void ResolveCycles();
  void ResolveComponent(const std::vector<int32_t>& Members);
  /// Whether edge A is broken before edge B: weaker first, then by the keys of its ends, then
  /// the earlier edge.
  bool BreaksBefore(int32_t A, int32_t B) const;
  bool CompareForBreak(int32_t A, int32_t B) const;
  /// Ranks every edge once by the order of breaking; the strengths no longer change then.
  void RankEdges();
  void TopologicalOrder();
  void ValidateOrder();
  void PublishResult();

  void AddEdge(int32_t From, int32_t To, TDepType DependType, bool Direct);
  /// The edge From to To, or -1.
  int32_t FindEdge(int32_t From, int32_t To) const;
  int32_t EdgeStrength(int32_t From, int32_t To, TDepType DependType, bool Direct) const;
  const TObject* RepresentativeObject(const TNode& Node) const;
  bool NodeLess(const TDependSortResult& A, const TDependSortResult& B) const;
  /// Numbers the strongly connected components of the edges that are not Ignored among
  /// Members (in Index order; Member tells them apart), writing FInner for them only.
  template <class TMember> void Components(const std::vector<int32_t>& Members, TMember Member);
  const std::string& Key(int32_t Node) const { return FNodes[size_t(Node)].ResultItem->Key; }

  TDependSorter3& FSorter;
  bool FIsDrop;
  // OrderGraph quotes this in its exception text to tell how far the run had got.
  std::string FStage = "initialise";
  bool FFailed = false;
  std::vector<TNode> FNodes;
  std::vector<TEdge> FEdges;
  // The views point into the Key strings of the results, which must stay unchanged during the run;
  // FKeyOfId also points into the sorter's raw edges.
  std::unordered_map<std::string_view, int32_t> FNodeByKey;
  // The raw edges as numbers: every key has an id (a node's key the node's index), and the
  // edges of one required key lie together, in row order, from FRawStart[id].
  std::vector<std::string_view> FKeyOfId;
  std::vector<int32_t> FRawStart;
  std::vector<int32_t> FRawTarget;
  std::vector<TDepType> FRawType;
  // The edge from the node being projected to each node, when FEdgeFrom says it is current.
  int32_t FProjecting = -1;
  std::vector<int32_t> FEdgeFrom;
  std::vector<int32_t> FEdgeTo;
  std::vector<int32_t> FComponentSizes;
  std::vector<int32_t> FOrder;
  /// Work arrays of the component passes, one entry per node.
  std::vector<int32_t> FInner;
  std::vector<char> FVisited;
  /// The part of a component each node lies in while its cycles are broken.
  std::vector<int32_t> FPartOf;
  std::vector<std::vector<int32_t>> FParts;
  std::vector<int32_t> FBreakRank;

  friend class TDependSorter3;
};

bool TDependSorter3::TRun::NodeLess(const TDependSortResult& A, const TDependSortResult& B) const {
  if (A.DepAction != B.DepAction)
    return A.DepAction < B.DepAction;
  if (const int keys = CompareKeys(A.Key, B.Key); keys != 0)
    return keys < 0;
  return A.ID < B.ID;
}

void TDependSorter3::TRun::BuildNodes() {
  FStage = "build nodes";
  TSide& side = FSorter.Side(FIsDrop);
  std::vector<size_t> owned(side.Owned.size());
  for (size_t index = 0; index < owned.size(); ++index)
    owned[index] = index;
  // Sorts positions rather than the owning pointers, so that side.Owned keeps its order and
  // node.Owned can point into it until PublishResult takes the results out.
  std::stable_sort(owned.begin(), owned.end(), [&](size_t a, size_t b) {
    return NodeLess(*side.Owned[a], *side.Owned[b]);
  });
  FNodes.resize(owned.size());
  FNodeByKey.reserve(owned.size());
  for (size_t index = 0; index < owned.size(); ++index) {
    TNode& node = FNodes[index];
    node.Index = static_cast<int32_t>(index);
    node.Owned = owned[index];
    node.ResultItem = side.Owned[owned[index]].get();
    // With equal keys the first node keeps the entry, so raw edges attach to that node and not to
    // the later ones.
    FNodeByKey.emplace(node.ResultItem->Key, node.Index);
  }
}

// Chooses the object from the opening step: the target's on the drop side or when the step says
// UseTarget, otherwise the source's, with the table preferred. The result can be null, which the
// dynamic_cast in AddPartitionSchemeEdges turns into a skipped node.
const TObject* TDependSorter3::TRun::RepresentativeObject(const TNode& Node) const {
  const TDependItem* step = Node.ResultItem->OpeningStep;
  if (!step)
    return nullptr;
  if (FIsDrop || step->UseTarget)
    return step->TgtTable ? static_cast<const TObject*>(step->TgtTable) : step->TgtDepend;
  return step->SrcTable ? static_cast<const TObject*>(step->SrcTable) : step->SrcDepend;
}

// A partition scheme and its function: on the drop side, and for late drops, the scheme goes
// first; otherwise the function is created before its scheme.
void TDependSorter3::TRun::AddPartitionSchemeEdges() {
  if (FSorter.DBType() != TLoadType::ltSQLServer)
    return;
  for (const TNode& node : FNodes) {
    const auto* scheme = dynamic_cast<const TPartitionScheme*>(RepresentativeObject(node));
    if (!scheme)
      continue;
    const auto found = FNodeByKey.find(FSorter.NormaliseKey(scheme->FunctionName));
    if (found == FNodeByKey.end())
      continue;
    const std::vector<TDependItem*>& steps = node.ResultItem->DependList();
    const bool late = std::any_of(steps.begin(), steps.end(), [](const TDependItem* step) {
      return step->CreateAction == TDescription::tdDropPartitionFLater ||
             step->CreateAction == TDescription::tdDropPartitionLater;
    });
    if (FIsDrop || late)
      AddEdge(node.Index, found->second, TDepType::dtStd, true);
    else
      AddEdge(found->second, node.Index, TDepType::dtStd, true);
  }
}

// Replaces key strings by numbers so that the walk in ProjectGraph needs no hashing. The ids start
// from the node map, so a node's id is its index and other keys are numbered from FNodes.size()
// up; with 3 nodes the first other key gets 3. ProjectGraph tells the two kinds apart by that
// limit.
void TDependSorter3::TRun::IndexRawEdges() {
  FStage = "index raw edges";
  const auto& raw = FIsDrop ? FSorter.FDropGraphEdges : FSorter.FCreateGraphEdges;
  std::unordered_map<std::string_view, int32_t> ids(FNodeByKey);
  ids.reserve(FNodes.size() + raw.size());
  FKeyOfId.resize(FNodes.size());
  for (const TNode& node : FNodes)
    FKeyOfId[size_t(node.Index)] = node.ResultItem->Key;
  auto id_of = [&](const std::string& Key) {
    const auto [at, added] = ids.try_emplace(Key, static_cast<int32_t>(FKeyOfId.size()));
    if (added)
      FKeyOfId.push_back(Key);
    return at->second;
  };
  std::vector<std::pair<int32_t, int32_t>> edges; // required id, dependent id
  edges.reserve(raw.size());
  for (const TDependSorter3RawEdge& edge : raw) {
    // Done as its own statement so that the required key gets its number first; the evaluation
    // order of two calls in one argument list is not fixed.
    const int32_t required = id_of(edge.RequiredKey);
    edges.emplace_back(required, id_of(edge.DependentKey));
  }
  // Grouped by required key, keeping the order of the rows within a group.
  FRawStart.assign(FKeyOfId.size() + 1, 0);
  // Counts go one slot to the right, so that the running sum yields start positions: groups of 2,
  // 0 and 1 edges give 0, 2, 2, 3. The last entry is the end of the last group.
  for (const auto& edge : edges)
    ++FRawStart[size_t(edge.first) + 1];
  for (size_t id = 1; id < FRawStart.size(); ++id)
    FRawStart[id] += FRawStart[id - 1];
  std::vector<int32_t> fill(FRawStart.begin(), FRawStart.end() - 1);
  FRawTarget.resize(edges.size());
  FRawType.resize(edges.size());
  for (size_t index = 0; index < edges.size(); ++index) {
    const auto at = size_t(fill[size_t(edges[index].first)]++);
    FRawTarget[at] = edges[index].second;
    FRawType[at] = raw[index].DependType;
  }
  FEdges.reserve(FEdges.size() + raw.size());
}

// Each node's dependants, found breadth-first: a walk passes through objects without a step of
// their own (views, functions this script does not touch) and stops at every node.
bool TDependSorter3::TRun::ProjectGraph() {
  FStage = "project selected graph";
  const auto node_count = static_cast<int32_t>(FNodes.size());
  std::vector<int32_t> seen(FKeyOfId.size(), -1);
  std::vector<int32_t> queue;
  FEdgeFrom.assign(FNodes.size(), -1);
  FEdgeTo.assign(FNodes.size(), -1);
  for (const TNode& node : FNodes) {
    if (FSorter.Cancel())
      return false;
    FProjecting = node.Index;
    // Edges added before the projection, those of partition schemes, are entered into the lookup
    // tables, or AddEdge would not find them and would store a second edge for the pair.
    for (const int32_t edge_index : node.Outgoing) {
      FEdgeFrom[size_t(FEdges[size_t(edge_index)].ToNode)] = node.Index;
      FEdgeTo[size_t(FEdges[size_t(edge_index)].ToNode)] = edge_index;
    }
    const std::string_view own = node.ResultItem->Key;
    queue.clear();
    queue.push_back(node.Index);
    seen[size_t(node.Index)] = node.Index;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int32_t id = queue[head];
      const bool direct = id == node.Index || SameText(FKeyOfId[size_t(id)], own);
      for (int32_t at = FRawStart[size_t(id)]; at < FRawStart[size_t(id) + 1]; ++at) {
        const int32_t target = FRawTarget[size_t(at)];
        // A node ends the walk in this direction, since its own walk covers what lies behind it.
        // If T leads to V, V to P, and V has no result, T gets an indirect edge to P. A node may
        // be reached repeatedly, and AddEdge keeps the strongest edge.
        if (target < node_count) {
          AddEdge(node.Index, target, FRawType[size_t(at)], direct);
          continue;
        }
        if (seen[size_t(target)] == node.Index)
          continue;
        seen[size_t(target)] = node.Index;
        queue.push_back(target);
      }
    }
  }
  FProjecting = -1;
  return true;
}

// Rates how much it costs to break an edge, the weakest going first. The type sets a base value,
// then the classes override it, and the later rule wins. A foreign key between tables gets 5, a
// procedure's reference 10 whatever its type, a view over a table 1200, and a table that
// references a function 1500. Only dtStd looks at Direct.
int32_t TDependSorter3::EdgeStrength(TDepType DependType, bool Direct, const TClass* Referencing,
                                     const TClass* Referenced) {
  int32_t strength = 0;
  switch (DependType) {
  case TDepType::dtStd:
    strength = Direct ? 100 : 80;
    break;
  case TDepType::dtDefault:
  case TDepType::dtRule:
    strength = 40;
    break;
  case TDepType::dtFK:
    strength = 5;
    break;
  case TDepType::dtTrigger:
    strength = 20;
    break;
  case TDepType::dtUDT:
  case TDepType::dtSchema:
  case TDepType::dtRole:
    strength = 900;
    break;
  }
  if (IsA(Referencing, TStoredProcedure::StaticClass()))
    strength = 10;
  else if (IsA(Referencing, TUserFunction::StaticClass()) &&
           IsA(Referenced, TBaseTable::StaticClass()))
    strength = 30;
  if (IsA(Referencing, TBaseView::StaticClass()))
    return IsA(Referenced, TBaseTable::StaticClass()) ? 1200 : 1000;
  if (IsA(Referencing, TBaseTable::StaticClass()) && IsA(Referenced, TUserFunction::StaticClass()))
    strength = 1500;
  return strength;
}

int32_t TDependSorter3::TRun::EdgeStrength(int32_t From, int32_t To, TDepType DependType,
                                           bool Direct) const {
  // The referencing end is the later one of a create and the earlier one of a drop.
  const TClass* referencing = FNodes[size_t(FIsDrop ? From : To)].ResultItem->ItemClass;
  const TClass* referenced = FNodes[size_t(FIsDrop ? To : From)].ResultItem->ItemClass;
  return TDependSorter3::EdgeStrength(DependType, Direct, referencing, referenced);
}

int32_t TDependSorter3::TRun::FindEdge(int32_t From, int32_t To) const {
  if (From == FProjecting)
    return FEdgeFrom[size_t(To)] == From ? FEdgeTo[size_t(To)] : -1;
  for (const int32_t edge_index : FNodes[size_t(From)].Outgoing)
    if (FEdges[size_t(edge_index)].ToNode == To)
      return edge_index;
  return -1;
}

// Keeps at most one edge per ordered pair. A stronger one replaces strength, type and Direct
// together, so that these describe the same reference; at equal strength the first stays. A
// foreign key at 5 followed by a default at 40 leaves 40.
void TDependSorter3::TRun::AddEdge(int32_t From, int32_t To, TDepType DependType, bool Direct) {
  if (From == To)
    return;
  const int32_t strength = EdgeStrength(From, To, DependType, Direct);
  if (const int32_t found = FindEdge(From, To); found != -1) {
    TEdge& edge = FEdges[size_t(found)];
    if (strength > edge.Strength) {
      edge.Strength = strength;
      edge.DependType = DependType;
      edge.Direct = Direct;
    }
    return;
  }
  const auto index = static_cast<int32_t>(FEdges.size());
  FEdges.push_back({From, To, strength, DependType, Direct, false});
  FNodes[size_t(From)].Outgoing.push_back(index);
  FNodes[size_t(To)].Incoming.push_back(index);
  if (From == FProjecting) {
    FEdgeFrom[size_t(To)] = From;
    FEdgeTo[size_t(To)] = index;
  }
}

// Kosaraju's method with explicit stacks: finishing order along Outgoing edges, then components
// along Incoming edges taken from the last finished node back.
template <class TMember>
void TDependSorter3::TRun::Components(const std::vector<int32_t>& Members, TMember Member) {
  // Only the entries of Members are reset, so a call on one part of a component does not touch
  // those of other nodes.
  FInner.resize(FNodes.size(), -1);
  FVisited.resize(FNodes.size(), 0);
  for (const int32_t node : Members) {
    FInner[size_t(node)] = -1;
    FVisited[size_t(node)] = 0;
  }
  std::vector<int32_t> finished;
  finished.reserve(Members.size());
  std::vector<std::pair<int32_t, size_t>> stack; // node, next edge position
  for (const int32_t start : Members) {
    if (FVisited[size_t(start)])
      continue;
    FVisited[size_t(start)] = 1;
    stack.push_back({start, 0});
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      const std::vector<int32_t>& outgoing = FNodes[size_t(node)].Outgoing;
      bool descended = false;
      while (next < outgoing.size()) {
        const TEdge& edge = FEdges[size_t(outgoing[next++])];
        if (edge.Ignored || FVisited[size_t(edge.ToNode)] || !Member(edge.ToNode))
          continue;
        FVisited[size_t(edge.ToNode)] = 1;
        // The push may move the stack's storage and leave node and next dangling, so the inner
        // loop ends at once and they are bound anew. The position was advanced before, so the node
        // later resumes at its following edge.
        stack.push_back({edge.ToNode, 0});
        descended = true;
        break;
      }
      if (descended)
        continue;
      finished.push_back(node);
      stack.pop_back();
    }
  }
  int32_t number = 0;
  std::vector<int32_t> pending;
  // The last finished node not yet numbered lies in a component that no other unnumbered component
  // leads into, so following edges backwards collects exactly that component.
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
    if (FInner[size_t(*it)] != -1)
      continue;
    FInner[size_t(*it)] = number;
    pending.push_back(*it);
    while (!pending.empty()) {
      const int32_t node = pending.back();
      pending.pop_back();
      for (const int32_t edge_index : FNodes[size_t(node)].Incoming) {
        const TEdge& edge = FEdges[size_t(edge_index)];
        if (edge.Ignored || FInner[size_t(edge.FromNode)] != -1 || !Member(edge.FromNode))
          continue;
        FInner[size_t(edge.FromNode)] = number;
        pending.push_back(edge.FromNode);
      }
    }
    ++number;
  }
}

void TDependSorter3::TRun::FindComponents() {
  FStage = "find strongly connected components";
  std::vector<int32_t> all(FNodes.size());
  for (size_t index = 0; index < all.size(); ++index)
    all[index] = int32_t(index);
  Components(all, [](int32_t) { return true; });
  for (TNode& node : FNodes) {
    node.Component = FInner[size_t(node.Index)];
    if (size_t(node.Component) >= FComponentSizes.size())
      FComponentSizes.resize(size_t(node.Component) + 1, 0);
    ++FComponentSizes[size_t(node.Component)];
  }
}

void TDependSorter3::TRun::ResolveCycles() {
  FStage = "resolve cycles";
  std::vector<std::vector<int32_t>> members(FComponentSizes.size());
  for (const TNode& node : FNodes)
    members[size_t(node.Component)].push_back(node.Index);
  std::vector<char> handled(FComponentSizes.size(), 0);
  for (const TNode& node : FNodes) {
    const auto component = size_t(node.Component);
    if (handled[component])
      continue;
    handled[component] = 1;
    // A component of one node has no cycle, because AddEdge refuses edges from a node to itself.
    if (members[component].size() > 1)
      ResolveComponent(members[component]);
  }
}

bool TDependSorter3::TRun::BreaksBefore(int32_t A, int32_t B) const {
  return FBreakRank[size_t(A)] < FBreakRank[size_t(B)];
}

// Later comparisons then need two array reads instead of string comparisons. CompareForBreak ends
// with the edge number, so no two edges tie and the ranks are unambiguous.
void TDependSorter3::TRun::RankEdges() {
  std::vector<int32_t> order(FEdges.size());
  for (size_t index = 0; index < order.size(); ++index)
    order[index] = int32_t(index);
  std::sort(order.begin(), order.end(),
            [this](int32_t a, int32_t b) { return CompareForBreak(a, b); });
  FBreakRank.assign(FEdges.size(), 0);
  for (size_t rank = 0; rank < order.size(); ++rank)
    FBreakRank[size_t(order[rank])] = int32_t(rank);
}

bool TDependSorter3::TRun::CompareForBreak(int32_t A, int32_t B) const {
  const TEdge& a = FEdges[size_t(A)];
  const TEdge& b = FEdges[size_t(B)];
  if (a.Strength != b.Strength)
    return a.Strength < b.Strength;
  if (const int from = CompareKeys(Key(a.FromNode), Key(b.FromNode)); from != 0)
    return from < 0;
  if (const int to = CompareKeys(Key(a.ToNode), Key(b.ToNode)); to != 0)
    return to < 0;
  return A < B;
}

// An edge lies on a cycle exactly when both its ends share a strongly connected component of the
// edges that remain. Each break takes the weakest such edge of the whole component; since a break
// changes the cycles of its own part only, just that part is split again, and the weakest edge of
// every part waits in a heap.
void TDependSorter3::TRun::ResolveComponent(const std::vector<int32_t>& Members) {
  // Edges are no longer added at this stage, so the first component with a cycle builds the ranks
  // and the others reuse them.
  if (FBreakRank.size() != FEdges.size())
    RankEdges();
  FPartOf.resize(FNodes.size(), -1);
  // Part numbers stay unique over all components, so that no node of another component ever
  // passes for a member.
  std::vector<std::vector<int32_t>>& parts = FParts;
  auto by_weakness = [this](const std::pair<int32_t, int32_t>& a,
                            const std::pair<int32_t, int32_t>& b) {
    // The queue puts its largest element on top, so the arguments are swapped to get the weakest
    // edge there.
    return BreaksBefore(b.first, a.first); // a min-heap of (edge, part)
  };
  std::priority_queue<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>,
                      decltype(by_weakness)>
      weakest(by_weakness);
  // Splits a set of nodes (all of one part) into the parts of its remaining cycles.
  auto split = [&](const std::vector<int32_t>& Nodes, int32_t Part) {
    Components(Nodes, [&](int32_t node) { return FPartOf[size_t(node)] == Part; });
    // Components numbers from 0 on every call; this maps those numbers to part numbers that are
    // unique for the run.
    std::unordered_map<int32_t, int32_t> part_of_inner;
    for (const int32_t node : Nodes) {
      const auto [at, added] =
          part_of_inner.try_emplace(FInner[size_t(node)], static_cast<int32_t>(parts.size()));
      if (added)
        parts.emplace_back();
      parts[size_t(at->second)].push_back(node);
    }
    for (const auto& [inner, part] : part_of_inner)
      for (const int32_t node : parts[size_t(part)])
        FPartOf[size_t(node)] = part;
    for (const auto& [inner, part] : part_of_inner) {
      int32_t best = -1;
      for (const int32_t node : parts[size_t(part)])
        for (const int32_t edge_index : FNodes[size_t(node)].Outgoing) {
          // An edge counts only when both ends lie in the same part. A part of a single node finds
          // none and never enters the heap.
          const TEdge& edge = FEdges[size_t(edge_index)];
          if (edge.Ignored || FPartOf[size_t(edge.ToNode)] != part)
            continue;
          if (best == -1 || BreaksBefore(edge_index, best))
            best = edge_index;
        }
      if (best != -1)
        weakest.push({best, part});
    }
  };
  // A temporary part number below -1, distinct from the real ones, which start at 0, and from the
  // -1 of untouched nodes: component 0 gives -2, component 3 gives -5.
  const int32_t outer = -2 - FNodes[size_t(Members.front())].Component;
  for (const int32_t node : Members)
    FPartOf[size_t(node)] = outer;
  split(Members, outer);
  // With A -> B at 5 and B -> A at 1200, the first is ignored, both nodes become parts of their
  // own and the heap is empty. Any edge chosen is still on a cycle, since its part was split after
  // the last break in it.
  while (!weakest.empty()) {
    const auto [chosen, part] = weakest.top();
    weakest.pop();
    TEdge& edge = FEdges[size_t(chosen)];
    edge.Ignored = true;
    ++FSorter.FCycleBreakCount;
    // An edge this strong is chosen only if everything else in its part is at least as strong. The
    // order is still published, but Execute reports failure.
    const bool hard = edge.Strength >= 100;
    if (hard)
      ++FSorter.FHardCycleBreakCount;
    FSorter.FDiagnostics.push_back(fmt::format(
        "{} cycle edge {} -> {} (type={}, strength={})", hard ? "Unresolved hard" : "Deferred",
        Key(edge.FromNode), Key(edge.ToNode), Ord(edge.DependType), edge.Strength));
    // Moved out first: split appends to parts, which could invalidate a reference into it.
    const std::vector<int32_t> nodes = std::move(parts[size_t(part)]);
    split(nodes, part);
  }
}

// Takes nodes without open requirements, smallest number first, and releases those that waited for
// them. If FOrder stays short, a cycle is left; that only sets FFailed, so the results are still
// published, while an invalid index throws.
void TDependSorter3::TRun::TopologicalOrder() {
  FStage = "topological order";
  std::string stage = "initialise";
  try {
    const auto count = static_cast<int32_t>(FNodes.size());
    std::vector<int32_t> indegree(size_t(count), 0);
    stage = "calculate indegrees";
    for (size_t edge_index = 0; edge_index < FEdges.size(); ++edge_index) {
      const TEdge& edge = FEdges[edge_index];
      if (edge.Ignored)
        continue;
      if (edge.ToNode < 0 || edge.ToNode >= count)
        throw ETopology(fmt::format("edge {} has invalid target {}", edge_index, edge.ToNode));
      ++indegree[size_t(edge.ToNode)];
    }
    // Nodes are numbered in node order, so the smallest number is the first ready node.
    stage = "seed ready heap";
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> ready;
    for (int32_t node = 0; node < count; ++node)
      if (indegree[size_t(node)] == 0)
        ready.push(node);
    stage = "consume ready heap";
    while (!ready.empty()) {
      const int32_t node = ready.top();
      ready.pop();
      FOrder.push_back(node);
      for (const int32_t edge_index : FNodes[size_t(node)].Outgoing) {
        if (edge_index < 0 || size_t(edge_index) >= FEdges.size())
          throw ETopology(fmt::format("node {} has invalid edge {}", node, edge_index));
        const TEdge& edge = FEdges[size_t(edge_index)];
        if (edge.Ignored)
          continue;
        if (--indegree[size_t(edge.ToNode)] < 0)
          throw ETopology(fmt::format("negative indegree for node {} after edge {}", edge.ToNode,
                                      edge_index));
        if (indegree[size_t(edge.ToNode)] == 0)
          ready.push(edge.ToNode);
      }
    }
  } catch (const std::exception& e) {
    throw ETopology(fmt::format("topology {}: {}", stage, e.what()));
  }
  if (FOrder.size() == FNodes.size())
    return;
  FFailed = true;
  FSorter.FDiagnostics.push_back(
      fmt::format("Internal graph error: topological sort returned {} of {} nodes", FOrder.size(),
                  FNodes.size()));
}

void TDependSorter3::TRun::ValidateOrder() {
  FStage = "validate order";
  std::vector<int32_t> position(FNodes.size(), -1);
  for (size_t at = 0; at < FOrder.size(); ++at)
    position[size_t(FOrder[at])] = int32_t(at);
  for (const TEdge& edge : FEdges) {
    if (edge.Ignored)
      continue;
    const int32_t from = position[size_t(edge.FromNode)];
    const int32_t to = position[size_t(edge.ToNode)];
    if (from != -1 && to != -1 && from < to)
      continue;
    FFailed = true;
    FSorter.FDiagnostics.push_back(fmt::format("Validation failed: {} must precede {}",
                                               Key(edge.FromNode), Key(edge.ToNode)));
  }
}

// The partition rule comes ahead of the action and looks only at the first step of each result; an
// empty step list skips it.
static bool ExclusionLess(const TDependSortResult& A, const TDependSortResult& B) {
  // A late partition scheme drop goes before the drop of its function.
  const TDependItem* a = A.DependList().empty() ? nullptr : A.DependList().front();
  const TDependItem* b = B.DependList().empty() ? nullptr : B.DependList().front();
  if (a && b) {
    if (a->CreateAction == TDescription::tdDropPartitionLater &&
        b->CreateAction == TDescription::tdDropPartitionFLater)
      return true;
    if (b->CreateAction == TDescription::tdDropPartitionLater &&
        a->CreateAction == TDescription::tdDropPartitionFLater)
      return false;
  }
  if (A.DepAction != B.DepAction)
    return A.DepAction < B.DepAction;
  if (const int keys = CompareText(A.Key, B.Key); keys != 0)
    return keys < 0;
  return A.ID < B.ID;
}

void TDependSorter3::TRun::PublishResult() {
  FStage = "sort exclusions";
  TResultList early, late;
  // Must be decided before publishing, because publish overwrites DependSort. A value of 0 puts an
  // exclusion ahead of the graph, any other value behind it.
  for (auto& result : FSorter.FExclusionList)
    (result->DependSort == 0 ? early : late).push_back(std::move(result));
  FSorter.FExclusionList.clear();
  auto by_exclusion_order = [](const auto& a, const auto& b) { return ExclusionLess(*a, *b); };
  std::stable_sort(early.begin(), early.end(), by_exclusion_order);
  std::stable_sort(late.begin(), late.end(), by_exclusion_order);

  FStage = "publish result";
  TSide& side = FSorter.Side(FIsDrop);
  TResultList& final_list = FSorter.FSortedList;
  final_list.clear();
  int32_t running = 0;
  auto publish = [&](std::unique_ptr<TDependSortResult> result) {
    // Levels run on through all groups: with 2 early results, 3 nodes and 1 late result they are 1
    // to 2, 3 to 5, and 6.
    result->DependSort = ++running;
    final_list.push_back(std::move(result));
  };
  for (auto& result : early)
    publish(std::move(result));
  std::vector<char> placed(FNodes.size(), 0);
  for (const int32_t node : FOrder) {
    placed[size_t(node)] = 1;
    // Only the pointer moves; the result stays where it is in memory, so ResultItem and the key
    // views remain usable.
    publish(std::move(side.Owned[FNodes[size_t(node)].Owned]));
  }
  // Nodes the order could not place keep their steps in the script, after the ordered ones.
  for (const TNode& node : FNodes)
    if (!placed[size_t(node.Index)])
      publish(std::move(side.Owned[node.Owned]));
  for (auto& result : late)
    publish(std::move(result));
  FSorter.SortFinalList();
  side.Clear();
}

void TDependSorter3::TRun::Execute() {
  BuildNodes();
  AddPartitionSchemeEdges();
  IndexRawEdges();
  // Cancelling is possible only up to here. No result has been moved yet, so the side still holds
  // them all and FSortedList is as it was.
  if (!ProjectGraph()) {
    FSorter.FStatus = TDependSorter3Status::ds3Failed;
    FSorter.FDiagnostics.push_back("Dependency ordering cancelled");
    FSorter.FCancelled = true;
    return;
  }
  FindComponents();
  ResolveCycles();
  TopologicalOrder();
  // After a failed sort the missing nodes have no position, and each of their edges would be
  // reported as well.
  if (!FFailed)
    ValidateOrder();
  PublishResult();
  // A broken edge of strength 100 or more outweighs any number of softer ones.
  if (FFailed || FSorter.FHardCycleBreakCount >= 1)
    FSorter.FStatus = TDependSorter3Status::ds3Failed;
  else if (FSorter.FCycleBreakCount >= 1)
    FSorter.FStatus = TDependSorter3Status::ds3SuccessWithDeferredEdges;
  else
    FSorter.FStatus = TDependSorter3Status::ds3Success;
}

// Resets the outcome fields, since the same sorter may run more than once, and keeps run outside
// the try block so that the handler can still read its stage and counts.
void TDependSorter3::OrderGraph(bool IsDrop) {
  FDiagnostics.clear();
  FStatus = TDependSorter3Status::ds3NotRun;
  FCycleBreakCount = 0;
  FHardCycleBreakCount = 0;
  FCancelled = false;
  TRun run(*this, IsDrop);
  try {
    run.Execute();
  } catch (const std::exception& e) {
    FStatus = TDependSorter3Status::ds3NotRun;
    throw EDependSorter3(fmt::format("DependSorter3 failed during {} (nodes={}, edges={}, "
                                     "ordered={}): {}",
                                     run.FStage, run.FNodes.size(), run.FEdges.size(),
                                     run.FOrder.size(), e.what()));
  }
}

} // namespace orv
