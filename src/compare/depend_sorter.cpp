/*
 * Groups schema change steps into one result per object, so that an object's steps move together,
 * and writes the ordered steps back into the caller's list. The constructor turns dependency rows
 * into sorted references and sets the exclusion rules. AddToList then sends a step either to the
 * exclusion list or to the keyed result of its side, MakeCreate or MakeDrop orders the results
 * into FSortedList, and SetFinalDependList moves the steps out in that order. Results hold plain
 * pointers to steps, so the caller's list must keep its steps alive until then. Protected items
 * are steps the sorter owns itself; they join the results through a Finalise call.
 */
#include "compare/depend_sorter.h"

#include "core/base_list.h"
#include "core/text_compare.h"
#include "model/routines.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_security.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/user.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

namespace orv {

// ---- Construction ------------------------------------------------------------------------

TDependSorter2::TDependSorter2(const TBaseList* SourceDependents,
                               const TBaseList* TargetDependents, const TStringList* SchemaList,
                               TLoadType ConvertTo)
    : FSchemaList(SchemaList) {
  // Must be set before BuildReferences, which reads it to decide whether names are folded. A later
  // SetCaseSensitive changes new keys only; the references stay as they were built.
  FCaseSensitive = ConvertTo == TLoadType::ltOracle;
  FMaxCircRef = 3;
  using D = TDescription;
  // The absent list tells which kind of sorter this is. When both lists are null, both groups of
  // rules are added.
  if (!SourceDependents) {
    // A drop sorter: foreign-key drops run first, search property lists last.
    AddExclusion(TSearchPropertyList::StaticClass(), D::tdNone, D::tdNone, true, false);
    // The three foreign-key rules are early, so their steps get DependSort 0. The search property
    // list rule ignores actions and matches on the class alone.
    AddExclusion(TBaseTable::StaticClass(), D::tdNone, D::tdDropAllFKs, false, true);
    AddExclusion(TBaseTable::StaticClass(), D::tdNone, D::tdDropRefFK, false, true);
    AddExclusion(TBaseTable::StaticClass(), D::tdNone, D::tdDropFK, false, true);
  }
  if (!TargetDependents) {
    // A create sorter: schemas first; late partition drops, referencing keys and users last.
    AddExclusion(TDBSchema::StaticClass(), D::tdCreateSchema, D::tdNone, false, true);
    // These rules match drop actions in the create action field, because a create sorter compares
    // CreateAction only.
    AddExclusion(TPartitionFunction::StaticClass(), D::tdDropPartitionFLater, D::tdNone, false,
                 false);
    AddExclusion(TPartitionScheme::StaticClass(), D::tdDropPartitionLater, D::tdNone, false,
                 false);
    AddExclusion(TBaseTable::StaticClass(), D::tdCreateRefFK, D::tdNone, false, false);
    AddExclusion(TBaseUser::StaticClass(), D::tdDropUser, D::tdNone, false, false);
  }
  FSourceDepend = BuildReferences(SourceDependents, /*FromTarget=*/false);
  FTargetDepend = BuildReferences(TargetDependents, /*FromTarget=*/true);
  // Second index over the same references, ordered by ReferenceName for the binary search in
  // FindDependencies. It holds plain pointers into the owning lists, so those lists must not lose
  // elements afterwards.
  for (const auto& [list, index] : {std::pair{&FSourceDepend, &FSourceByName},
                                    std::pair{&FTargetDepend, &FTargetByName}}) {
    for (const auto& reference : *list)
      index->push_back(reference.get());
    std::stable_sort(index->begin(), index->end(), [](const auto* a, const auto* b) {
      if (a->ReferenceName != b->ReferenceName)
        return a->ReferenceName < b->ReferenceName;
      return a->Referencing < b->Referencing;
    });
  }
}

TDependSorter2::~TDependSorter2() = default;

// Both containers go together: ByKey points into Owned and would dangle if only the results were
// dropped.
void TDependSorter2::TSide::Clear() {
  Owned.clear();
  ByKey.clear();
}

// Swaps the two names for target rows so that Referencing is on either side the object that has to
// wait. If view v reads table t, the source row becomes ReferenceName t, Referencing v (create t
// first), and the target row becomes ReferenceName v, Referencing t (drop v first).
std::vector<std::unique_ptr<TDependReference>>
TDependSorter2::BuildReferences(const TBaseList* Dependents, bool FromTarget) const {
  std::vector<std::unique_ptr<TDependReference>> references;
  if (!Dependents)
    return references;
  for (TObject* object : *Dependents) {
    const auto* row = dynamic_cast<const TDependency*>(object);
    // Skips list entries of another class and rows that name no referenced object.
    if (!row || row->ReferencedName.empty())
      continue;
    auto reference = std::make_unique<TDependReference>();
    reference->ReferenceName = FromTarget ? row->ReferencingName : row->ReferencedName;
    reference->Referencing = FromTarget ? row->ReferencedName : row->ReferencingName;
    if (!FCaseSensitive) {
      reference->ReferenceName = FoldName(reference->ReferenceName);
      reference->Referencing = FoldName(reference->Referencing);
    }
    references.push_back(std::move(reference));
  }
  // FindReverseDependencies searches this list by bisection on Referencing, so the order is
  // required. The stable sort keeps rows with the same Referencing in their input order.
  std::stable_sort(references.begin(), references.end(),
                   [](const auto& a, const auto& b) { return a->Referencing < b->Referencing; });
  return references;
}

// ---- Keys --------------------------------------------------------------------------------

static bool IsAscii(std::string_view Text) {
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass as
  // ASCII.
  return std::all_of(Text.begin(), Text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Object keys and reference names meet only when both fold alike, so they share this rule.
std::string TDependSorter2::FoldName(std::string_view Text) {
  return IsAscii(Text) ? LowerCaseAscii(Text) : AnsiLowerCase(Text);
}

// Turns a display name into the key under which steps are grouped. For SQL Server without case
// sensitivity, "[dbo].[Orders]" is folded to "[dbo].[orders]" and then stripped to "dbo.orders".
// The characters to strip follow FDBType, so set that before adding steps.
std::string TDependSorter2::NormaliseKey(std::string_view Text) const {
  if (Text.empty())
    return {};
  std::string key = FCaseSensitive ? std::string(Text) : FoldName(Text);
  std::string_view quotes;
  switch (FDBType) {
  case TLoadType::ltSQLServer:
    quotes = "[]";
    break;
  case TLoadType::ltOracle:
    quotes = "\"";
    break;
  case TLoadType::ltMySQL:
    quotes = "`";
    break;
  // Nothing is stripped for Postgres, so double quotes stay part of the key.
  case TLoadType::ltPostgres:
    break;
  }
  if (quotes.empty())
    return key;
  // Removes the quoting characters wherever they occur, not just around each name part.
  std::erase_if(key, [&](char c) { return quotes.find(c) != std::string_view::npos; });
  return key;
}

// Gives an empty name for null and for objects that are no TBaseObject; the callers take that as
// having no key.
static std::string DisplayNameOf(const TObject* Object) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  return object ? object->DisplayName() : std::string();
}

// Steps that carry a table are keyed by the table, so changes to its parts land in the table's
// result. A trigger is tested first and keeps a key of its own, even when UseTarget is set.
std::string TDependSorter2::CreateKey(const TDependItem& Item) const {
  if (Item.SrcDepend && Item.SrcDepend->Is<TTrigger>())
    return NormaliseKey(Item.SrcDepend->DisplayName());
  if (Item.UseTarget)
    return DropKey(Item);
  std::string name = Item.SrcTable ? Item.SrcTable->DisplayName() : std::string();
  if (name.empty())
    name = DisplayNameOf(Item.SrcDepend);
  return NormaliseKey(name);
}

// Target-side counterpart of CreateKey, which also calls it for UseTarget steps. Without any
// target object the key is empty.
std::string TDependSorter2::DropKey(const TDependItem& Item) const {
  if (Item.TgtDepend && Item.TgtDepend->Is<TTrigger>())
    return NormaliseKey(Item.TgtDepend->DisplayName());
  std::string name = Item.TgtTable ? Item.TgtTable->DisplayName() : std::string();
  if (name.empty())
    name = DisplayNameOf(Item.TgtDepend);
  return NormaliseKey(name);
}

int TDependSorter2::CompareKeys(std::string_view A, std::string_view B) {
  return CompareText(A, B);
}

bool TDependSorter2::ResultLess(const TDependSortResult& A, const TDependSortResult& B) {
  if (A.DependSort != B.DependSort)
    return A.DependSort < B.DependSort;
  return A.Key < B.Key;
}

void TDependSorter2::SortFinalList() {
  // Results equal in both DependSort and key keep the order in which they were published.
  std::stable_sort(FSortedList.begin(), FSortedList.end(),
                   [](const auto& a, const auto& b) { return ResultLess(*a, *b); });
}

// ---- Filling -----------------------------------------------------------------------------

void TDependSorter2::AddExclusion(const TClass& AClass, TDescription AsCreate,
                                  TDescription AsDrop, bool IgnoreAction, bool IsEarly) {
  // Keeps the address of AClass, so the class object must outlive the sorter. Rules are tried in
  // the order they were added.
  FExclusions.push_back({&AClass, AsCreate, AsDrop, IgnoreAction, IsEarly});
}

void TDependSorter2::AddCreateList(const TDependItemList& AList) {
  // The reservation is only a size hint, counting on about two steps per object; the map still
  // grows when more keys arrive.
  FCreate.ByKey.reserve(FCreate.ByKey.size() + AList.size() / 2);
  for (const auto& item : AList)
    AddToList(item.get(), /*IsDrop=*/false);
}

void TDependSorter2::AddDropList(const TDependItemList& AList) {
  FDrop.ByKey.reserve(FDrop.ByKey.size() + AList.size() / 2);
  for (const auto& item : AList)
    AddToList(item.get(), /*IsDrop=*/true);
}

// Finds the first rule that fits one of the step's objects and the action of the side being
// filled. The object loop is the outer one, so a rule fitting the dependent object wins over an
// earlier rule that fits only its table. Rule is written only when the result is true.
bool TDependSorter2::IsExcluded(const TDependItem& Item, bool IsDrop,
                                const TExclusion*& Rule) const {
  // Drop steps are judged by their target objects alone. Create steps look at the source objects
  // first and then at the target ones, which may be the only ones set.
  const TObject* drop_objects[] = {Item.TgtDepend, Item.TgtTable};
  const TObject* create_objects[] = {Item.SrcDepend, Item.SrcTable, Item.TgtDepend,
                                     Item.TgtTable};
  const auto objects = IsDrop ? std::span<const TObject* const>(drop_objects)
                              : std::span<const TObject* const>(create_objects);
  for (const TObject* object : objects) {
    if (!object)
      continue;
    for (const TExclusion& rule : FExclusions) {
      if (!rule.ExcludeClass || !object->InheritsFrom(*rule.ExcludeClass))
        continue;
      const bool action_matches = IsDrop ? rule.ExcludeDropAction == Item.DropAction
                                         : rule.ExcludeCreateAction == Item.CreateAction;
      if (rule.IgnoreActions || action_matches) {
        Rule = &rule;
        return true;
      }
    }
  }
  return false;
}

/// Adds a step to a result; the result keeps the action of the step that opened it.
static void AppendStep(TDependSortResult& Result, TDependItem* Item) {
  const int32_t action = Result.DepAction;
  Result.Add(Item);
  Result.DepAction = action;
}

static const TClass* ClassOf(const TObject* Object) {
  return Object ? &Object->ClassType() : nullptr;
}

// Exclusion is tested before the key, so an excluded step needs no name. Otherwise the first step
// with a key opens a result and later steps with that key join it. ItemClass, DepAction and
// OpeningStep therefore depend on the order in which steps are added.
bool TDependSorter2::AddToList(TDependItem* Item, bool IsDrop) {
  if (!Item)
    return true;
  if (Item->DropAction == TDescription::tdNone && Item->CreateAction == TDescription::tdNone)
    return true;
  const int action = Ord(IsDrop ? Item->DropAction : Item->CreateAction);
  const TExclusion* rule = nullptr;
  if (IsExcluded(*Item, IsDrop, rule)) {
    // Excluded steps are not grouped: each gets its own result, even when several share a key.
    auto result = std::make_unique<TDependSortResult>();
    result->Key = IsDrop ? DropKey(*Item) : CreateKey(*Item);
    result->ID = static_cast<int32_t>(FExclusionList.size()) + 1;
    // Early results sort at 0. Late ones count down from the largest int, so a higher action
    // number runs sooner among them: action 7 gives 2147483640 and runs before action 5 with
    // 2147483642.
    result->DependSort = rule->IsEarly ? 0 : 2147483647 - action;
    result->DepAction = 0;
    result->OpeningStep = Item;
    AppendStep(*result, Item);
    FExclusionList.push_back(std::move(result));
    return true;
  }
  std::string key = IsDrop ? DropKey(*Item) : CreateKey(*Item);
  // Without a key the step cannot be grouped. It stays unplaced, and SetFinalDependList later
  // appends it after the ordered steps with a diagnostic.
  if (key.empty())
    return true;
  TSide& side = Side(IsDrop);
  if (auto found = side.ByKey.find(key); found != side.ByKey.end()) {
    AppendStep(*found->second, Item);
    return true;
  }
  auto result = std::make_unique<TDependSortResult>();
  result->Key = key;
  result->ID = static_cast<int32_t>(side.Owned.size()) + 1;
  result->SortAsDrop = IsDrop;
  result->DepAction = action;
  result->OpeningStep = Item;
  // Drop steps and UseTarget steps are described by their target objects. The table's class takes
  // precedence over the object's, as in the keys.
  const bool from_target = IsDrop || Item->UseTarget;
  const TClass* table_class = ClassOf(from_target ? Item->TgtTable : Item->SrcTable);
  const TClass* object_class = ClassOf(from_target ? Item->TgtDepend : Item->SrcDepend);
  result->ItemClass = table_class ? table_class : object_class;
  // Only a source trigger gets here. Any other UseTarget step without target objects had an empty
  // key from DropKey and has already returned.
  if (!IsDrop && Item->UseTarget && !result->ItemClass)
    result->ItemClass = Item->SrcTable ? ClassOf(Item->SrcTable) : ClassOf(Item->SrcDepend);
  AppendStep(*result, Item);
  // The pointer is taken before the result moves into Owned. It stays valid as Owned grows,
  // because the result itself does not move in memory.
  side.ByKey.emplace(std::move(key), result.get());
  side.Owned.push_back(std::move(result));
  return true;
}

void TDependSorter2::MakeCreate() {
  // The outcome and diagnostics of an earlier run are reset, but the request flag FCancel is not
  // touched here.
  FCancelled = false;
  FDiagnostics.clear();
  ScanCreate();
  PublishLevels(/*IsDrop=*/false);
  // Works on results that are already published, so it has to follow PublishLevels. The drop side
  // has no such step.
  ReorderBySourceDependencies();
}

void TDependSorter2::MakeDrop() {
  FCancelled = false;
  FDiagnostics.clear();
  ScanDrop();
  PublishLevels(/*IsDrop=*/true);
}

// ---- The final list ----------------------------------------------------------------------

static std::string StepText(const TDependItem& Item) {
  std::string name = Item.SourceName();
  if (name.empty())
    name = Item.TargetName();
  return fmt::format("{} (drop={}, create={})", name.empty() ? std::string("(no name)") : name,
                     EnumName(Item.DropAction), EnumName(Item.CreateAction));
}

// Moves every step exactly once from AList or FHandedProtected into the new order. Plain step
// pointers serve as lookup keys; they remain valid because only ownership moves, not the step.
void TDependSorter2::SetFinalDependList(TDependItemList& AList) {
  if (FCancelled)
    return;
  std::unordered_map<const TDependItem*, size_t> in_list;
  in_list.reserve(AList.size());
  for (size_t index = 0; index < AList.size(); ++index)
    in_list.emplace(AList[index].get(), index);
  std::unordered_map<const TDependItem*, size_t> handed;
  for (size_t index = 0; index < FHandedProtected.size(); ++index)
    handed.emplace(FHandedProtected[index].get(), index);

  TDependItemList ordered;
  ordered.reserve(AList.size() + FHandedProtected.size());
  auto take = [&](const TDependItem* Step) {
    // An entry already moved is null, so a step that appears in two results is placed at its first
    // position only. A step found in neither list is skipped.
    if (auto at = in_list.find(Step); at != in_list.end()) {
      if (AList[at->second])
        ordered.push_back(std::move(AList[at->second]));
      return;
    }
    if (auto at = handed.find(Step); at != handed.end() && FHandedProtected[at->second])
      ordered.push_back(std::move(FHandedProtected[at->second]));
  };
  for (const auto& result : FSortedList) {
    // Orders the steps within one result; the order between results is already fixed by
    // FSortedList.
    result->Sort();
    for (TDependItem* step : result->DependList())
      take(step);
  }
  // The results still point at steps that are about to belong to the caller, so they are dropped
  // here.
  FSortedList.clear();
  // Steps that no result took (no actions, no key) stay in the script after the ordered ones.
  for (auto& step : AList) {
    if (!step)
      continue;
    // The text must be built before the move below, which leaves step null.
    FDiagnostics.push_back("Unplaced step kept after the ordered steps: " + StepText(*step));
    ordered.push_back(std::move(step));
  }
  for (auto& step : FHandedProtected) {
    if (!step)
      continue;
    FDiagnostics.push_back("Unplaced step kept after the ordered steps: " + StepText(*step));
    ordered.push_back(std::move(step));
  }
  FHandedProtected.clear();
  AList = std::move(ordered);
}

// ---- Protected items ---------------------------------------------------------------------

bool TDependSorter2::IsProtected(const TObject* ASubItem, TDescription Action,
                                 bool IsDrop) const {
  // Each side has its own index, so a create item does not block a drop item for the same
  // sub-item. On the drop side the cover works one way: a registered tdDropXMLIndex also answers
  // for tdDropSecXMLIndex, but not the reverse.
  const auto& index = IsDrop ? FProtectedByTarget : FProtectedBySource;
  const auto candidates = index.find(ASubItem);
  if (candidates == index.end())
    return false;
  // The actions are read from the items themselves: a parse callback may have changed them.
  for (const TDependItem* item : candidates->second) {
    if (!IsDrop) {
      // The index reflects the sub-item at registration time, so the item's current one is
      // compared again.
      if (item->SrcDepend == ASubItem && item->CreateAction == Action)
        return true;
      continue;
    }
    if (item->TgtDepend != ASubItem)
      continue;
    // A primary XML index drop also takes its secondary indexes with it.
    if (item->DropAction == Action ||
        (Action == TDescription::tdDropSecXMLIndex &&
         item->DropAction == TDescription::tdDropXMLIndex))
      return true;
  }
  return false;
}

// An alter item has both a source and a target sub-item and is entered in both indexes.
void TDependSorter2::IndexProtected(const TDependItem& Item) {
  if (Item.SrcDepend)
    FProtectedBySource[Item.SrcDepend].push_back(&Item);
  if (Item.TgtDepend)
    FProtectedByTarget[Item.TgtDepend].push_back(&Item);
}

void TDependSorter2::ClearProtectedIndex() {
  FProtectedBySource.clear();
  FProtectedByTarget.clear();
}

TDependItem& TDependSorter2::AppendProtected(std::unique_ptr<TDependItem> Item) {
  FProtectedItems.push_back(std::move(Item));
  IndexProtected(*FProtectedItems.back());
  return *FProtectedItems.back();
}

static TBasicObject& CheckSubItem(TObject* ASubItem, const char* Message) {
  // A null pointer fails the cast as well, so it throws just like an object of the wrong class.
  auto* sub_item = dynamic_cast<TBasicObject*>(ASubItem);
  if (!sub_item)
    throw EDependSorterAssertion(Message);
  return *sub_item;
}

static TBaseObject& CheckItem(TObject* Item) {
  auto* item = dynamic_cast<TBaseObject*>(Item);
  if (!item)
    throw EDependSorterAssertion("Your item in Add Protected is wrong type");
  return *item;
}

// Both objects are checked before anything is stored, so a throw leaves the protected items
// unchanged. The step fills the source fields only, which is where CreateKey and the create-side
// index look.
void TDependSorter2::AddCreateProtectedItem(TObject* ASubItem, TObject* Item,
                                            TDescription Action) {
  TBasicObject& sub_item = CheckSubItem(ASubItem, "Your subitem in Add Protection is wrong type");
  TBaseObject& parent = CheckItem(Item);
  if (IsProtected(&sub_item, Action, /*IsDrop=*/false))
    return;
  auto step = std::make_unique<TDependItem>();
  step->ID = static_cast<int32_t>(FProtectedItems.size());
  step->Marker = "API";
  step->SrcDepend = &sub_item;
  step->SrcTable = &parent;
  step->CreateAction = Action;
  AppendProtected(std::move(step));
}

// Mirrors AddCreateProtectedItem with the target fields and DropAction, so that DropKey can name
// the step.
void TDependSorter2::AddDropProtectedItem(TObject* ASubItem, TObject* Item,
                                          TDescription Action) {
  TBasicObject& sub_item = CheckSubItem(ASubItem, "Your subitem in Add Protection is wrong type");
  TBaseObject& parent = CheckItem(Item);
  if (IsProtected(&sub_item, Action, /*IsDrop=*/true))
    return;
  auto step = std::make_unique<TDependItem>();
  step->ID = static_cast<int32_t>(FProtectedItems.size());
  step->Marker = "API";
  step->TgtDepend = &sub_item;
  step->TgtTable = &parent;
  step->DropAction = Action;
  AppendProtected(std::move(step));
}

// Registers a create-side step that also knows its target objects. Duplicates are looked up by the
// source sub-item, so an earlier create item with the same sub-item and action counts too.
void TDependSorter2::AddAlterProtectedItem(TObject* ASubItem, TObject* Item,
                                           TObject* ATargetSubItem, TObject* TargetItem,
                                           TDescription Action) {
  TBasicObject& sub_item = CheckSubItem(ASubItem, "Your subitem in Add Protection is wrong type");
  TBasicObject& target_sub_item =
      CheckSubItem(ATargetSubItem, "Your target subitem in Add Protection is wrong type");
  if (IsProtected(&sub_item, Action, /*IsDrop=*/false))
    return;
  auto step = std::make_unique<TDependItem>();
  step->TgtDepend = &target_sub_item;
  // Unlike the sub-items, the parents are not enforced: one of the wrong type is stored as null.
  step->TgtTable = dynamic_cast<TBaseObject*>(TargetItem);
  step->SrcDepend = &sub_item;
  step->SrcTable = dynamic_cast<TBaseObject*>(Item);
  step->CreateAction = Action;
  step->DropAction = TDescription::tdNone;
  step->Marker = "AAPI";
  AppendProtected(std::move(step));
}

void TDependSorter2::RemoveProtection(const TObject* Item, bool IsDrop) {
  const auto removed = std::erase_if(FProtectedItems, [&](const auto& step) {
    const TObject* parent = IsDrop ? step->TgtTable : step->SrcTable;
    return parent == Item;
  });
  if (removed == 0)
    return;
  // The index holds plain pointers to the items just erased, so it is rebuilt from the remaining
  // ones.
  ClearProtectedIndex();
  for (const auto& step : FProtectedItems)
    IndexProtected(*step);
}

void TDependSorter2::RemoveAllProtectionCreate(const TObject* Item) {
  RemoveProtection(Item, /*IsDrop=*/false);
}

void TDependSorter2::RemoveAllProtectionDrop(const TObject* Item) {
  RemoveProtection(Item, /*IsDrop=*/true);
}

const std::vector<TDependItem*>& TDependSorter2::ProtectedList(bool IsFromDrop,
                                                                const TObject* ParentObject) {
  FMergeProtected.clear();
  // A create item has no TgtTable and a drop item no SrcTable, so a null parent would otherwise
  // match items of the opposite side.
  if (!ParentObject)
    return FMergeProtected;
  for (const auto& step : FProtectedItems) {
    const TObject* parent = IsFromDrop ? step->TgtTable : step->SrcTable;
    if (parent == ParentObject)
      FMergeProtected.push_back(step.get());
  }
  return FMergeProtected;
}

void TDependSorter2::ParseProtected(TObject* AScriptMgr, const TDependParser& ParseCallback) {
  if (!ParseCallback)
    return;
  // By index: a callback may register further items.
  for (size_t index = 0; index < FProtectedItems.size(); ++index)
    ParseCallback(AScriptMgr, *FProtectedItems[index]);
}

// Places the items and moves them to FHandedProtected, which keeps alive the steps that the
// results now point to. FProtectedItems ends up empty, so a second call places nothing, and the
// same sub-item and action can be registered again.
void TDependSorter2::FinaliseProtected(bool IsDrop) {
  for (auto& step : FProtectedItems) {
    AddToList(step.get(), IsDrop);
    FHandedProtected.push_back(std::move(step));
  }
  FProtectedItems.clear();
  ClearProtectedIndex();
}

void TDependSorter2::FinaliseProtectedCreate() { FinaliseProtected(/*IsDrop=*/false); }

void TDependSorter2::FinaliseProtectedDrop() { FinaliseProtected(/*IsDrop=*/true); }

// Forgets registered items only. Those already handed over stay, since results refer to them.
void TDependSorter2::ClearProtection() {
  FProtectedItems.clear();
  ClearProtectedIndex();
  FMergeProtected.clear();
}

// ---- Lookups -----------------------------------------------------------------------------

/// From the first element whose field equals AKey exactly, every element whose field equals it
/// ignoring case; empty without an exact match.
template <class TList, class TField>
static TDependReferences Collect(const TList& List, const std::string& AKey, TField Field) {
  TDependReferences found;
  // Bisection needs List sorted by the very field that Field returns, so a new caller must pass a
  // list with that order.
  auto first = std::lower_bound(List.begin(), List.end(), AKey,
                                [&](const auto& element, const std::string& key) {
                                  return Field(*element) < key;
                                });
  if (first == List.end() || Field(**first) != AKey)
    return found;
  // Stops at the first element that differs. The form &**at gives a plain pointer both for owning
  // lists and for the pointer indexes.
  for (auto at = first; at != List.end() && SameText(Field(**at), AKey); ++at)
    found.push_back(&**at);
  return found;
}

// AKey is compared as given, so it must already be folded like the reference names. If view v
// reads table t, "v" on the create side finds the reference whose ReferenceName is t.
TDependReferences TDependSorter2::FindReverseDependencies(const std::string& AKey,
                                                          bool IsFromDrop) const {
  return Collect(IsFromDrop ? FTargetDepend : FSourceDepend, AKey,
                 [](const TDependReference& r) -> const std::string& { return r.Referencing; });
}

// Uses the by-name indexes, as the owning lists are sorted by the other field. For view v reading
// table t, "t" on the create side finds v, while on the drop side "v" finds t.
TDependReferences TDependSorter2::FindDependencies(const std::string& AKey, bool IsFromDrop,
                                                   bool /*WithSort*/) const {
  return Collect(IsFromDrop ? FTargetByName : FSourceByName, AKey,
                 [](const TDependReference& r) -> const std::string& { return r.ReferenceName; });
}

} // namespace orv
