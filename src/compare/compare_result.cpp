#include "compare/compare_result.h"

#include "compare/compare_result_group.h"
#include "core/base_object.h"

#include <array>

namespace orv {

namespace {
struct TStatusTexts {
  TObjectStatus Status;
  const char* Name;       // what reports show
  const char* FilterWord; // what the result filter joins
};
constexpr std::array<TStatusTexts, 5> kStatusTexts{{
    {TObjectStatus::osSame, "Equal", "Same"},
    {TObjectStatus::osAdded, "Not in Source", "Not in Source"},
    {TObjectStatus::osDeleted, "Not in Target", "Not in Target"},
    {TObjectStatus::osModified, "Modified", "Different"},
    {TObjectStatus::osColOrderDiffers, "Column order Different", "Cols Different"},
}};

const TStatusTexts* FindStatus(TObjectStatus Status) {
  for (const TStatusTexts& row : kStatusTexts)
    if (row.Status == Status)
      return &row;
  return nullptr;
}
} // namespace

std::string ObjectStatusText(TObjectStatus Status) {
  const TStatusTexts* row = FindStatus(Status);
  return row ? row->FilterWord : "ERROR - NO STATUS";
}

std::string ObjectStatusName(TObjectStatus Status) {
  const TStatusTexts* row = FindStatus(Status);
  return row ? row->Name : "";
}

ORV_IMPLEMENT_CLASS(TCompareResult)
void TCompareResult::DeclareProperties(TClassBuilder<TCompareResult>& B) {
  B.Prop("Status", &TCompareResult::Status, &TCompareResult::SetStatus);
  B.ReadOnly("Source", &TCompareResult::Source);
  B.ReadOnly("Target", &TCompareResult::Target);
  B.Prop("Selected", &TCompareResult::Selected, &TCompareResult::SetSelected);
  B.ReadOnly("Properties", &TCompareResult::GetProperties);
  B.Field("ForceTableRecreate", &TCompareResult::ForceTableRecreate).Public();
  B.Field("CheckConstraintModified", &TCompareResult::CheckConstraintModified);
  B.Field("ConstraintModified", &TCompareResult::ConstraintModified);
  B.Field("IndexModified", &TCompareResult::IndexModified);
  B.Field("ColumnModified", &TCompareResult::ColumnModified);
  B.Field("SubPropertyModified", &TCompareResult::SubPropertyModified);
  B.ReadOnly("ResultParent", &TCompareResult::ResultParent).Public();
  B.Field("DefinitionModified", &TCompareResult::DefinitionModified);
  B.Prop("ModFieldsList", &TCompareResult::ModFieldsList, &TCompareResult::SetModFieldsList);
  B.Field("ScriptSelected", &TCompareResult::ScriptSelected).Public();
  B.Field("GenRecreate", &TCompareResult::GenRecreate).Public();
  B.Prop("GenStatus", &TCompareResult::GenStatus, &TCompareResult::SetGenStatus).Public();
  B.Field("ForceDropCreate", &TCompareResult::ForceDropCreate);
  B.ReadOnly("IsACopy", &TCompareResult::IsACopy).Public();
  B.Field("IsComputedAlter", &TCompareResult::IsComputedAlter).Public();
  B.Field("IsMapped", &TCompareResult::IsMapped).Public();
  B.Field("FKModified", &TCompareResult::FKModified);
  B.Field("StopAutoMap", &TCompareResult::StopAutoMap);
}

TCompareResult::TCompareResult()
    : FOwnProperties(std::make_unique<TBaseList>("", TCompareResultGroup::StaticClass())),
      FProperties(FOwnProperties.get()) {}

// A copy leaves the shared list to the result that made it: releasing it here keeps it intact.
TCompareResult::~TCompareResult() {
  if (FIsACopy)
    return;
  FOwnProperties->Clear();
}

TCompareResultGroup& TCompareResult::AddGroup(std::unique_ptr<TCompareResultGroup> Group) {
  TCompareResultGroup& added = *Group;
  FProperties->Add(std::move(Group));
  return added;
}

void TCompareResult::ShareProperties(TCompareResult& Other) {
  FIsACopy = true;
  FProperties = Other.FProperties;
}

bool TCompareResult::HasModField(const std::string& PropName) const {
  const std::string needle = PropName + ",";
  for (size_t at = FModFieldsList.find(needle); at != std::string::npos;
       at = FModFieldsList.find(needle, at + 1))
    if (at == 0 || FModFieldsList[at - 1] == ',')
      return true;
  return false;
}

bool TCompareResult::CountsAsDifference() const {
  return (FStatus != TObjectStatus::osSame || FGenStatus != TObjectStatus::osSame) &&
         FStatus != TObjectStatus::osColOrderDiffers;
}

void TCompareResult::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TCompareResult*>(Source);
  if (!other)
    return;
  ScriptSelected = other->ScriptSelected;
  FGenStatus = other->FGenStatus;
  GenRecreate = other->GenRecreate;
  ForceTableRecreate = other->ForceTableRecreate;
  FResultParent = other->FResultParent;
  FStatus = other->FStatus;
  FSource = other->FSource;
  FTarget = other->FTarget;
  SetSelected(other->FSelected);
  ColumnModified = other->ColumnModified;
  ConstraintModified = other->ConstraintModified;
  IndexModified = other->IndexModified;
  CheckConstraintModified = other->CheckConstraintModified;
  SubPropertyModified = other->SubPropertyModified;
  DefinitionModified = other->DefinitionModified;
  ForceDropCreate = other->ForceDropCreate;
  FModFieldsList = other->FModFieldsList;
}

} // namespace orv
