/*
 * Keeps the outcome of comparing one object pair: statuses, flags, nested groups and the set of
 * properties that differ. That set is a sorted vector of slots into the source class's published
 * properties, so a source must be set before anything is marked, and replacing it with one of
 * another class translates the marks by name. The query methods all read the slots through the
 * current source. The nested groups live in a list owned by the result that created it; a sharing
 * copy only points to that list, so the owner must outlive the copy. Status texts come from one
 * table with two wordings for each status.
 */
#include "compare/compare_result.h"

#include "compare/compare_result_group.h"
#include "core/base_object.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace orv {

namespace {
struct TStatusTexts {
  TObjectStatus Status;
  const char* Name;       // what reports show
  const char* FilterWord; // what the result filter joins
};
// Rows are found by their Status value, so their order is free. A new status needs a row here and
// a larger array size, or it gets the fallback texts below.
constexpr std::array<TStatusTexts, 5> kStatusTexts{{
    {TObjectStatus::osSame, "Equal", "Same"},
    {TObjectStatus::osAdded, "Not in Source", "Not in Source"},
    {TObjectStatus::osDeleted, "Not in Target", "Not in Target"},
    {TObjectStatus::osModified, "Modified", "Different"},
    {TObjectStatus::osColOrderDiffers, "Column order Different", "Cols Different"},
}};

// The pointer refers to the static table and stays valid; null means the value has no row.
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
  // Built from the marks at each read, not stored.
  B.ReadOnly("ModFieldsList", &TCompareResult::ModFieldsList);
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

// FProperties can take its pointer from FOwnProperties only because the class declares
// FOwnProperties first; members are initialized in declaration order.
TCompareResult::TCompareResult()
    : FOwnProperties(std::make_unique<TBaseList>("", TCompareResultGroup::StaticClass())),
      FProperties(FOwnProperties.get()) {}

// A copy leaves the shared list to the result that made it: releasing it here keeps it intact.
TCompareResult::~TCompareResult() {
  if (FIsACopy)
    return;
  FOwnProperties->Clear();
}

// The reference is taken before the move, which leaves Group null. Group must not be null. On a
// sharing copy the group lands in the shared list, so the owner sees it as well.
TCompareResultGroup& TCompareResult::AddGroup(std::unique_ptr<TCompareResultGroup> Group) {
  TCompareResultGroup& added = *Group;
  FProperties->Add(std::move(Group));
  return added;
}

void TCompareResult::ShareProperties(TCompareResult& Other) {
  FIsACopy = true;
  // Takes the list Other currently uses, not the one Other owns, so a copy of a copy still points
  // to the original list.
  FProperties = Other.FProperties;
}

void TCompareResult::SetSource(const TBasicObject* Value) {
  // Slots stay meaningful within one class, so marks need translating only when there are some and
  // both sources exist with different classes.
  if (FChanged.empty() || !FSource || !Value || &FSource->ClassType() == &Value->ClassType()) {
    FSource = Value;
    return;
  }
  // Must run before FSource changes, since it resolves slots through the old class. A property at
  // slot 3 there may sit at slot 5 in the new class; marking it again by name finds the right
  // place.
  const std::vector<const TPropInfo*> changed = ChangedProperties();
  FChanged.clear();
  FSource = Value;
  for (const TPropInfo* prop : changed)
    MarkChanged(prop->Name());
}

// Matches the descriptor itself first, then falls back to the name, so a descriptor taken from
// another class still resolves if the source's class publishes a property of that name.
static uint16_t SlotOf(const TBasicObject* Source, const TPropInfo* Prop, std::string_view Name) {
  if (!Source)
    throw std::logic_error("property \"" + std::string(Name) +
                           "\" marked changed on a compare result without a source");
  const auto& props = Source->ClassType().PublishedProperties();
  for (size_t slot = 0; slot < props.size(); ++slot)
    if (props[slot] == Prop)
      return static_cast<uint16_t>(slot);
  const int slot = Source->ClassType().PublishedIndexOf(Name);
  if (slot < 0)
    throw std::logic_error("property \"" + std::string(Name) + "\" marked changed is not one of " +
                           Source->ClassName());
  return static_cast<uint16_t>(slot);
}

void TCompareResult::MarkChanged(const TPropInfo& Prop) {
  const uint16_t slot = SlotOf(FSource, &Prop, Prop.Name());
  // Keeps FChanged ascending and free of duplicates, which Changed's binary search and
  // OnlyChanged's size test need. With {1, 4}, marking 3 gives {1, 3, 4}; marking 4 again changes
  // nothing.
  auto at = std::lower_bound(FChanged.begin(), FChanged.end(), slot);
  if (at == FChanged.end() || *at != slot)
    FChanged.insert(at, slot);
}

void TCompareResult::MarkChanged(std::string_view PropName) {
  // A missing source and an unknown name both end in SlotOf's exception, so prop is not null when
  // dereferenced below. This relies on FindPublished and PublishedIndexOf knowing the same names.
  const TPropInfo* prop = FSource ? FSource->ClassType().FindPublished(PropName) : nullptr;
  if (!prop)
    SlotOf(FSource, nullptr, PropName); // throws, naming the property
  MarkChanged(*prop);
}

// Unlike MarkChanged, an unknown name or missing source answers false instead of throwing.
bool TCompareResult::Changed(std::string_view PropName) const {
  if (!FSource || FChanged.empty())
    return false;
  const int slot = FSource->ClassType().PublishedIndexOf(PropName);
  // The sign is tested before the cast, because -1 would turn into slot 65535.
  return slot >= 0 &&
         std::binary_search(FChanged.begin(), FChanged.end(), static_cast<uint16_t>(slot));
}

bool TCompareResult::OnlyChanged(std::string_view PropName) const {
  return FChanged.size() == 1 && Changed(PropName);
}

std::vector<const TPropInfo*> TCompareResult::ChangedProperties() const {
  std::vector<const TPropInfo*> props;
  if (!FSource)
    return props;
  const auto& published = FSource->ClassType().PublishedProperties();
  for (uint16_t slot : FChanged)
    props.push_back(published[slot]);
  return props;
}

std::string TCompareResult::ModFieldsList() const {
  std::string text;
  // The comma after the last name stays: two marks give "Name,Length,", none gives an empty
  // string.
  for (const TPropInfo* prop : ChangedProperties())
    text.append(prop->Name()).append(",");
  return text;
}

// A result with Status osSame still counts if GenStatus differs, while osColOrderDiffers in Status
// rules it out whatever GenStatus says.
bool TCompareResult::CountsAsDifference() const {
  return (FStatus != TObjectStatus::osSame || FGenStatus != TObjectStatus::osSame) &&
         FStatus != TObjectStatus::osColOrderDiffers;
}

// The nested groups are not copied; ShareProperties is the way to make them visible in another
// result.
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
  // Set directly rather than through SetSource, which would translate this result's old marks;
  // those are replaced below by slots that already fit the new source.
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
  FChanged = other->FChanged;
}

} // namespace orv
