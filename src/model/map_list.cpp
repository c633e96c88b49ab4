/*
 * Keeps pairs of source and target names and answers lookups in both directions, schema lists per
 * side and the default-schema question. The name setters derive the IsNew flags and reset the IDs,
 * so code that copies or swaps entries has to carry those values itself. SetActive decides whether
 * the three name lookups translate or hand back their input; the schema lists and IsDefault ignore
 * that switch. AllowSingle decides whether one-sided entries are listed and whether RemoveUnmapped
 * deletes anything.
 */
#include "model/map_list.h"

#include "model/model_text.h"

#include "core/text_compare.h"

#include <algorithm>
#include <vector>

namespace orv {

ORV_IMPLEMENT_CLASS(TMapItem)
void TMapItem::DeclareProperties(TClassBuilder<TMapItem>& B) {
  // The name is declared ahead of its IsNew flag because SetSourceName recomputes the flag; set in
  // this order, a stored flag has the last word. The target pair follows the same order.
  B.Prop("SourceName", &TMapItem::SourceName, &TMapItem::SetSourceName);
  B.Field("SourceIsNew", &TMapItem::SourceIsNew);
  B.Prop("TargetName", &TMapItem::TargetName, &TMapItem::SetTargetName);
  B.Field("TargetIsNew", &TMapItem::TargetIsNew);
  B.Field("ObjectType", &TMapItem::ObjectType);
  B.Field("SourceBaseType", &TMapItem::SourceBaseType);
  B.Field("TargetBaseType", &TMapItem::TargetBaseType);
  B.Field("IsDefaultItem", &TMapItem::IsDefaultItem);
  B.Field("Orignal", &TMapItem::Orignal);
}

// A non-empty name leaves SourceID as it was, so a caller that changes the name must update the ID
// itself.
void TMapItem::SetSourceName(const std::string& Value) {
  FSourceName = Value;
  SourceIsNew = Value.empty();
  if (Value.empty())
    SourceID = -1;
}

void TMapItem::SetTargetName(const std::string& Value) {
  FTargetName = Value;
  TargetIsNew = Value.empty();
  if (Value.empty())
    TargetID = -1;
}

void TMapItem::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TMapItem*>(Source);
  if (!src)
    return;
  // Fields are copied directly instead of through the setters, so flags and IDs that differ from
  // what the names imply survive. A null source or one of another type changes nothing.
  FSourceName = src->FSourceName;
  SourceIsNew = src->SourceIsNew;
  FTargetName = src->FTargetName;
  TargetIsNew = src->TargetIsNew;
  ObjectType = src->ObjectType;
  SourceBaseType = src->SourceBaseType;
  TargetBaseType = src->TargetBaseType;
  IsDefaultItem = src->IsDefaultItem;
  Orignal = src->Orignal;
  SourceFailed = src->SourceFailed;
  TargetFailed = src->TargetFailed;
  SourceID = src->SourceID;
  TargetID = src->TargetID;
}

ORV_IMPLEMENT_CLASS(TMapList)
void TMapList::DeclareProperties(TClassBuilder<TMapList>& B) {
  B.Prop("Active", &TMapList::Active, &TMapList::SetActive);
  B.Field("ApplyAsFilter", &TMapList::ApplyAsFilter);
}

TMapList::TMapList(TComponent* AOwner) : TBaseCollection(TMapItem::StaticClass()), FOwner(AOwner) {}

void TMapList::SetActive(bool Value) {
  // Only the change from on to off clears the list; setting false on a list that is already off
  // keeps entries added meanwhile.
  if (FActive && !Value) {
    Clear();
    ApplyAsFilter = false;
  }
  FActive = Value;
}

static std::string Folded(const std::string& S, bool IgnoreCase) {
  return IgnoreCase ? AnsiLowerCase(S) : S;
}

// The search stops at the first match, so with A to X followed by A to Y, "A" gives "X".
std::string TMapList::Mapped(const std::string& SrcValue, bool IgnoreCase) const {
  if (!FActive)
    return SrcValue;
  const std::string sought = Folded(SrcValue, IgnoreCase);
  for (int i = 0; i < Count(); ++i)
    if (Folded(GetItem(i)->SourceName(), IgnoreCase) == sought)
      return GetItem(i)->TargetName();
  return SrcValue;
}

std::string TMapList::MappedValue(const std::string& SrcValue, bool IgnoreCase) const {
  if (!FActive)
    return SrcValue;
  const std::string sought = Folded(SrcValue, IgnoreCase);
  std::string result = SrcValue;
  // There is no early exit, so a later match replaces an earlier one: with A to X and B to X, "X"
  // gives "B".
  for (int i = 0; i < Count(); ++i)
    if (Folded(GetItem(i)->TargetName(), IgnoreCase) == sought)
      result = GetItem(i)->SourceName();
  return result;
}

static std::string WithoutQuotes(std::string S) {
  std::erase(S, '"');
  return S;
}

std::string TMapList::MappedTargetValue(const std::string& TgtValue, bool IgnoreCase) const {
  if (!FActive)
    return TgtValue;
  // Quotes are removed wherever they stand, not just at the ends, so "a"."b" in quotes matches
  // a.b. Without a match the caller gets its text back with the quotes still in it.
  const std::string sought = Folded(WithoutQuotes(TgtValue), IgnoreCase);
  for (int i = 0; i < Count(); ++i)
    if (Folded(WithoutQuotes(GetItem(i)->SourceName()), IgnoreCase) == sought)
      return GetItem(i)->TargetName();
  return TgtValue;
}

std::vector<std::string> TMapList::SchemaMapNames(TMapSide MapSide) const {
  std::vector<std::string> names;
  for (int i = 0; i < Count(); ++i) {
    const TMapItem& item = *GetItem(i);
    if (item.ObjectType != TMapType::mtSchema)
      continue;
    const bool source = MapSide == TMapSide::msSource;
    const bool is_new = source ? item.SourceIsNew : item.TargetIsNew;
    const bool failed = source ? item.SourceFailed : item.TargetFailed;
    const bool other_new = source ? item.TargetIsNew : item.SourceIsNew;
    // With AllowSingle off, an entry that has a source name but whose target is new is left out of
    // both lists: its other side fails the source list and its own side fails the target list.
    if (is_new || failed || (!AllowSingle && other_new))
      continue;
    names.push_back(source ? item.SourceName() : item.TargetName());
  }
  return names;
}

std::string TMapList::SchemaMapList(TMapSide MapSide) const {
  std::string out;
  for (const std::string& name : SchemaMapNames(MapSide))
    out += (out.empty() ? "" : ",") + UpperCaseAscii(name);
  return out;
}

// An empty list accepts any value. Otherwise the value must agree with the first entry's Orignal,
// if that is filled, and must also be among the mapped names of the chosen side.
bool TMapList::IsDefault(const std::string& Value, bool AsTgt) const {
  if (Count() == 0)
    return true;
  // Whole names are compared: "db" is not the default because "dbo" is.
  const std::string& pair = GetItem(0)->Orignal;
  if (!pair.empty()) {
    // For "dbo,main" the source side is "dbo" and the target side "main". This comparison is
    // case-sensitive, unlike the one against the list below, and a pair without a comma matches
    // nothing.
    const size_t comma = pair.find(',');
    if (comma == std::string::npos)
      return false;
    const std::string side = AsTgt ? pair.substr(comma + 1) : pair.substr(0, comma);
    if (side != Value)
      return false;
  }
  const std::string list = SchemaMapList(AsTgt ? TMapSide::msTarget : TMapSide::msSource);
  // For "A,B" the pieces start at 0 and 2, and the next start, 4, ends the loop. The bound
  // includes list.size(), so an empty list text still yields one empty piece, which matches only
  // an empty Value.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos)
      end = list.size();
    if (SameText(std::string_view(list).substr(start, end - start), Value))
      return true;
    start = end + 1;
  }
  return false;
}

void TMapList::RemoveUnmapped() {
  if (AllowSingle)
    return;
  // Runs backwards because a deletion shifts the later entries down; going forwards would skip the
  // one after each deletion.
  for (int i = Count() - 1; i >= 0; --i) {
    const TMapItem& item = *GetItem(i);
    if (item.SourceIsNew || item.SourceFailed || item.TargetIsNew || item.TargetFailed)
      Delete(i);
  }
}

void TMapList::Validate() {
  // Backwards again, for the sake of deletions. Unlike RemoveUnmapped this looks at the names
  // alone and ignores AllowSingle, so one-sided entries go too.
  for (int i = Count() - 1; i >= 0; --i) {
    const TMapItem& item = *GetItem(i);
    if (ModelText::Trimmed(item.SourceName()).empty() ||
        ModelText::Trimmed(item.TargetName()).empty())
      Delete(i);
  }
}

void TMapList::SortList(TMapSortStyle Style, bool) {
  if (Style != TMapSortStyle::mssName)
    return;
  // Stable, so entries of equal names keep their order.
  std::vector<int> order(Count());
  for (int i = 0; i < Count(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return GetItem(a)->SourceName() < GetItem(b)->SourceName();
  });
  // The pointers are collected before anything moves, because the first SetIndex would make the
  // positions held in order out of date.
  std::vector<TMapItem*> items;
  for (int i : order)
    items.push_back(GetItem(i));
  for (int pos = 0; pos < static_cast<int>(items.size()); ++pos)
    items[pos]->SetIndex(pos);
}

void TMapList::SwapMap() {
  for (int i = 0; i < Count(); ++i) {
    TMapItem& item = *GetItem(i);
    const std::string source = item.SourceName();
    // Flags and IDs are saved first because the setters below overwrite them: an empty target name
    // moved to the source side would reset SourceID to -1. They are put back crosswise after both
    // names are set.
    const bool source_new = item.SourceIsNew, target_new = item.TargetIsNew;
    const int32_t source_id = item.SourceID, target_id = item.TargetID;
    item.SetSourceName(item.TargetName());
    item.SetTargetName(source);
    item.SourceIsNew = target_new;
    item.TargetIsNew = source_new;
    item.SourceID = target_id;
    item.TargetID = source_id;
    std::swap(item.SourceBaseType, item.TargetBaseType);
    std::swap(item.SourceFailed, item.TargetFailed);
  }
}

void TMapList::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TMapList*>(Source);
  if (!src)
    return;
  FActive = src->FActive;
  MapStyle = src->MapStyle;
  ApplyAsFilter = src->ApplyAsFilter;
  Clear();
  for (int i = 0; i < src->Count(); ++i)
    Add()->Assign(src->GetItem(i));
}

} // namespace orv
