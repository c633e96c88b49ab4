#include "script/depender.h"

#include "script/compare_links.h"
#include "compare/graph_depend_sorter.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "model/index.h"
#include "model/table.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace orv {

TDepender::TDepender()
    : AScript(std::make_unique<TStringList>()) {
  SetIsMemType(0);
}

TDepender::~TDepender() = default;

void TDepender::SetDependentList(TBaseList* Value) {
  FDependentList = Value;
  InvalidateStepIndex();
}

void TDepender::SetCancelScript(bool Value) {
  FCancelScript.store(Value);
  if (!Value)
    return;
  if (FDependSortCreate)
    FDependSortCreate->SetCancel(true);
  if (FDependSortDrop)
    FDependSortDrop->SetCancel(true);
}

bool TDepender::TStepKey::operator==(const TStepKey& Other) const {
  return std::equal(std::begin(Objects), std::end(Objects), std::begin(Other.Objects)) &&
         Drop == Other.Drop && Create == Other.Create && UseTarget == Other.UseTarget;
}

std::size_t TDepender::TStepKeyHash::operator()(const TStepKey& Key) const {
  std::size_t h = std::hash<int64_t>()((int64_t(Key.Drop) << 32) ^ Key.Create ^ Key.UseTarget);
  for (const void* object : Key.Objects)
    h = h * 1099511628211ULL ^ std::hash<const void*>()(object);
  return h;
}

TDepender::TStepKey TDepender::KeyOf(const TDependItem& Item) {
  return {{Item.SrcDepend, Item.SrcTable, Item.TgtDepend, Item.TgtTable},
          Ord(Item.DropAction),
          Ord(Item.CreateAction),
          Item.UseTarget};
}

void TDepender::EnsureStepIndex() {
  if (FIndexedList == FDependentList && FIndexedCount == FDependentList->Count())
    return;
  FStepIndex.clear();
  for (int i = 0; i < FDependentList->Count(); ++i)
    if (auto* item = FDependentList->As<TDependItem>(i))
      FStepIndex.emplace(KeyOf(*item), i);
  FIndexedList = FDependentList;
  FIndexedCount = FDependentList->Count();
}

void TDepender::NewScript(TBasicObject* Source, TBaseObject* SourceParent, TBasicObject* Target,
                          TBaseObject* TargetParent, TDescription DropAction,
                          TDescription CreateAction, bool CreateFromTarget) {
  if (!FDependentList)
    return;
  EnsureStepIndex();
  auto item = std::make_unique<TDependItem>();
  item->SrcDepend = Source;
  item->SrcTable = SourceParent;
  item->TgtDepend = Target;
  item->TgtTable = TargetParent;
  item->DropAction = DropAction;
  item->CreateAction = CreateAction;
  item->UseTarget = CreateFromTarget;
  const TStepKey key = KeyOf(*item);
  if (FStepIndex.count(key))
    return;
  TDependItem* added = item.get();
  const int index = FDependentList->Add(std::move(item));
  added->ID = index;
  FStepIndex.emplace(key, index);
  FIndexedCount = FDependentList->Count();
}

void TDepender::NewCreateScript(TBasicObject* Source, TBaseObject* SourceParent,
                                TDescription CreateAction) {
  if (Source || SourceParent)
    NewScript(Source, SourceParent, nullptr, nullptr, TDescription::tdNone, CreateAction, false);
}

void TDepender::NewDropScript(TBasicObject* Target, TBaseObject* TargetParent,
                              TDescription DropAction) {
  if (Target || TargetParent)
    NewScript(nullptr, nullptr, Target, TargetParent, DropAction, TDescription::tdNone, false);
}

void TDepender::NewCreateDDL(TBasicObject* Source, TBaseObject* SourceParent,
                             TDescription CreateAction) {
  if (!FDependentList)
    return;
  const int before = FDependentList->Count();
  NewScript(Source, SourceParent, nullptr, nullptr, TDescription::tdNone, CreateAction, false);
  if (FDependentList->Count() == before)
    return;
  if (!DDLList)
    DDLList = std::make_unique<TList>();
  DDLList->Add(FDependentList->Last());
}

void TDepender::HoldForDDLRestart(TDependItem& Item) {
  if (!DDLList)
    DDLList = std::make_unique<TList>();
  if (DDLList->IndexOf(&Item) < 0)
    DDLList->Add(&Item);
}

int TDepender::ObjInActionList(const TBasicObject* AObj, const TBaseObject* AParent,
                               bool InTgt) const {
  if (!FDependentList)
    return -1;
  for (int i = 0; i < FDependentList->Count(); ++i) {
    const auto* item = FDependentList->As<TDependItem>(i);
    if (!item)
      continue;
    const TBasicObject* object = InTgt ? item->TgtDepend : item->SrcDepend;
    const TBaseObject* parent = InTgt ? item->TgtTable : item->SrcTable;
    if (object == AObj && (!AParent || parent == AParent))
      return i;
  }
  return -1;
}

bool TDepender::ObjExistsForAction(const TBaseObject* AObject, TDescription AAction) const {
  if (!FDependentList)
    return false;
  for (TObject* object : *FDependentList) {
    const auto* item = dynamic_cast<const TDependItem*>(object);
    if (item && item->SrcTable == AObject && item->CreateAction == AAction)
      return true;
  }
  return false;
}

bool TDepender::IsActionUnique(TDescription AAction, bool AsCreate) const {
  if (!FDependentList)
    return true;
  for (TObject* object : *FDependentList) {
    const auto* item = dynamic_cast<const TDependItem*>(object);
    if (item && (AsCreate ? item->CreateAction : item->DropAction) == AAction)
      return false;
  }
  return true;
}

void TDepender::ChangeScript(const TBaseObject* AParent) {
  if (!FDependentList)
    return;
  for (int i = FDependentList->Count() - 1; i >= 0; --i) {
    const auto* item = FDependentList->As<TDependItem>(i);
    if (!item || item->CreateAction == TDescription::tdRecreateTable)
      continue;
    if (item->SrcTable == AParent || item->TgtTable == AParent)
      FDependentList->Delete(i);
  }
  InvalidateStepIndex();
}

void TDepender::ResetDependent(int BackToItem) {
  if (!FDependentList || FDependentList->Empty())
    return;
  while (FDependentList->Count() > std::max(BackToItem, 0))
    FDependentList->Delete(FDependentList->Count() - 1);
  InvalidateStepIndex();
}

void TDepender::AddAlert(TErrorState Level, const std::string& Header, const std::string& Detail,
                         int32_t ObjectType, const std::string& ObjectName, bool Drop) {
  if (!FAlerts)
    return;
  FAlerts->AddAlert(Level, Header, Detail, ObjectType, ObjectName, Drop);
}

void TDepender::AlertNotWritten(const std::string& Statement, const std::string& ObjectName,
                                const std::exception& Error) {
  const std::string detail =
      fmt::format("{} could not be written and was left out of the script: {}", Statement, Error.what());
  if (!FAlerts) {
    AddDiagnostic("script", detail);
    return;
  }
  AddAlert(TErrorState::esBad, "Not Scripted", detail, -1, ObjectName, false);
}

void TDepender::ClearAlerts() {
  if (FAlerts)
    FAlerts->Clear();
}

void TDepender::SortUsingDependencies(TList& AList, bool IsDrop) {
  AList.Sort([IsDrop](const TObject* a, const TObject* b) {
    const auto* x = dynamic_cast<const TDependItem*>(a);
    const auto* y = dynamic_cast<const TDependItem*>(b);
    if (!x || !y)
      return 0;
    const int px = Ord(IsDrop ? x->DropAction : x->CreateAction);
    const int py = Ord(IsDrop ? y->DropAction : y->CreateAction);
    if (px != py)
      return px < py ? -1 : 1;
    return x->ID < y->ID ? -1 : (x->ID > y->ID ? 1 : 0);
  });
  if (TBaseList* rows = IsDrop ? FTargetDependents : FSourceDependents)
    SortDependencyIDList(*rows);
}

// An order that had to drop a hard dependency (a cycle of views, say) is still written, but
// the script may then fail where one object needs the other: the user is told which edge went.
void TDepender::ReportSortFailure(const TDependSorter2& Sorter, bool IsDrop) {
  const auto* graph = dynamic_cast<const TDependSorter3*>(&Sorter);
  if (!graph || graph->Status() != TDependSorter3Status::ds3Failed)
    return;
  std::string detail;
  for (const std::string& line : graph->Diagnostics())
    detail += (detail.empty() ? "" : "\r\n") + line;
  AddAlert(TErrorState::esWarning,
           IsDrop ? "The drops could not be ordered by every dependency"
                  : "The creates could not be ordered by every dependency",
           detail, -1, "", IsDrop);
}

void TDepender::SortCreateSide(TDependItemList& AList) {
  if (!FDependSortCreate)
    return;
  FDependSortCreate->AddCreateList(AList);
  FDependSortCreate->FinaliseProtectedCreate();
  FDependSortCreate->MakeCreate();
  FDependSortCreate->SetFinalDependList(AList);
  ReportSortFailure(*FDependSortCreate, /*IsDrop=*/false);
}

void TDepender::SortDropSide(TDependItemList& AList) {
  if (!FDependSortDrop)
    return;
  FDependSortDrop->AddDropList(AList);
  FDependSortDrop->FinaliseProtectedDrop();
  FDependSortDrop->MakeDrop();
  FDependSortDrop->SetFinalDependList(AList);
  ReportSortFailure(*FDependSortDrop, /*IsDrop=*/true);
}

TBasicObject* TDepender::FindSourceObject(const TBasicObject* Target,
                                          const TBaseObject* SourceTable) const {
  const auto* index = dynamic_cast<const TIndex*>(Target);
  const auto* table = dynamic_cast<const TBaseColumnObject*>(SourceTable);
  if (!index || !table)
    return nullptr;
  for (TObject* object : table->Indexes())
    if (auto* candidate = dynamic_cast<TIndex*>(object))
      if (SameText(candidate->IndexName(), index->IndexName()))
        return candidate;
  return nullptr;
}

std::string DescriptionToText(TDescription Value) {
  using D = TDescription;
  static const std::pair<D, const char*> kNames[] = {
      {D::tdNone, "tdNone"},
      {D::tdTable, "tdTable"},
      {D::tdColumn, "tdColumn"},
      {D::tdDataType, "tdDataType"},
      {D::tdUDT, "tdUDT"},
      {D::tdComment, "tdComment"},
      {D::tdSelect, "tdSelect"},
      {D::tdCompareInfo, "tdCompareInfo"},
      {D::tdIndexCompareInfo, "tdIndexCompareInfo"},
      {D::tdFKCompareInfo, "tdFKCompareInfo"},
      {D::tdTrigger, "tdTrigger"},
      {D::tdStopDDLTrigger, "tdStopDDLTrigger"},
      {D::tdDropAllProps, "tdDropAllProps"},
      {D::tdDropProperty, "tdDropProperty"},
      {D::tdDropPerm, "tdDropPerm"},
      {D::tdDropXMLIndex, "tdDropXMLIndex"},
      {D::tdDropFullTextIndex, "tdDropFullTextIndex"},
      {D::tdDropRefFK, "tdDropRefFK"},
      {D::tdDropSchemaBoundView, "tdDropSchemaBoundView"},
      {D::tdDropConstraint, "tdDropConstraint"},
      {D::tdDropDefault, "tdDropDefault"},
      {D::tdDropComputedColumn, "tdDropComputedColumn"},
      {D::tdDropIndex, "tdDropIndex"},
      {D::tdDropPK, "tdDropPk"},
      {D::tdUnBindUDT, "tdUnBindUDT"},
      {D::tdDropView, "tdDropView"},
      {D::tdDropRule, "tdDropRule"},
      {D::tdDropTrigger, "tdDropTrigger"},
      {D::tdDropTableItem, "tdDropTableItem"},
      {D::tdDropColumn, "tdDropColumn"},
      {D::tdUpdateTableDrops, "tdUpdateTableDrops"},
      {D::tdAlterDownUDT, "tdAlterDownUDT"},
      {D::tdDropTable, "tdDropTable"},
      {D::tdDropUDT, "tdDropUDT"},
      {D::tdDropObject, "tdDropObject"},
      {D::tdCreateUDTObject, "tdCreateUDTObject"},
      {D::tdRecreateTable, "tdRecreateTable"},
      {D::tdCreateObject, "tdCreateObject"},
      {D::tdCreateColumn, "tdCreateColumn"},
      {D::tdAlterColumn, "tdAlterColumn"},
      {D::tdUpdateTableCreates, "tdUpdateTableCreates"},
      {D::tdAlterTableItem, "tdAlterTableItem"},
      {D::tdCreateTableItem, "tdCreateTableItem"},
      {D::tdAlterDefObject, "tdAlterDefObject"},
      {D::tdCreateConstraints, "tdCreateConstraints"},
      {D::tdAlterObject, "tdAlterObject"},
      {D::tdAlterUDTObject, "tdAlterUDTObject"},
      {D::tdCreateChecks, "tdCreateChecks"},
      {D::tdAlterUpUDT, "tdAlterUpUDT"},
      {D::tdBindRule, "tdBindRule"},
      {D::tdCreateSchemaBoundView, "tdCreateSchemaBoundView"},
      {D::tdCreateTrigger, "tdCreateTrigger"},
      {D::tdCreateViewTrigger, "tdCreateViewTrigger"},
      {D::tdCreateTriggers, "tdCreateTriggers"},
      {D::tdCreateRefFK, "tdCreateRefFK"},
      {D::tdCreateExtProps, "tdCreateExtProps"},
      {D::tdReBind, "tdReBind"},
      {D::tdCreateFullTextIndex, "tdCreateFullTextIndex"},
      {D::tdCreatePerms, "tdCreatePerms"},
      {D::tdCreateExtProp, "tdCreateExtProp"},
      {D::tdAlterExtProp, "tdAlterExtProp"},
      {D::tdAlterPerm, "tdAlterPerm"},
      {D::tdCreatePerm, "tdCreatePerm"},
      {D::tdStartDDLTrigger, "tdStartDDLTrigger"},
  };
  for (const auto& [value, name] : kNames)
    if (value == Value)
      return name;
  return std::to_string(Ord(Value));
}

bool IntegerInList(int64_t Value, std::initializer_list<int64_t> Values) {
  return std::find(Values.begin(), Values.end(), Value) != Values.end();
}

} // namespace orv
