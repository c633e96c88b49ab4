/*
 * Carries a named value between models and out of a snapshot. TransStr and TransVariant rewrite an
 * incoming property only when the source object comes from Oracle; for other sources the base
 * class result stands. FixUpSnapshot works on the stored value alone, guided by PropValueDT, and
 * the sort functions build their keys from the owner and property names.
 */
#include "model/extended_property.h"

#include "model/constraint_object.h"
#include "model/model_text.h"

#include "core/text_compare.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>

namespace orv {

ORV_IMPLEMENT_CLASS(TExtendedProperty)
void TExtendedProperty::DeclareProperties(TClassBuilder<TExtendedProperty>& B) {
  B.Field("Parent", &TExtendedProperty::Parent);
  B.Field("ParentType", &TExtendedProperty::ParentType);
  B.Field("ParentOwner", &TExtendedProperty::ParentOwner);
  B.Field("OwnerName", &TExtendedProperty::OwnerName);
  B.Field("OwnerType", &TExtendedProperty::OwnerType);
  B.Field("TypeDesc", &TExtendedProperty::TypeDesc).NotCompared();
  B.Field("PropName", &TExtendedProperty::PropName);
  B.Field("PropValue", &TExtendedProperty::PropValue);
  B.Field("ForeignKey", &TExtendedProperty::ForeignKey);
  B.Field("PropValueDT", &TExtendedProperty::PropValueDT);
}

std::string TExtendedProperty::Get_SortValue() const {
  return fmt::format("{} {} {}", OwnerName, OwnerType, PropName);
}

void TExtendedProperty::SetTableView(TObject*, TObject*) {}

std::string TExtendedProperty::TransStr(const std::string& Value, const std::string& PropName_,
                                        const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TBasicObject::TransStr(Value, PropName_, ObjClass, FuncMapList);
  if (!ModelText::IsFromDialect(ObjClass, TOrigin::tdboOracle))
    return result;
  if (SameText(PropName_, "PropName")) {
    // An Oracle comment is SQL Server's description property; a table comment belongs to the
    // table itself rather than to a part of it.
    if (!SameText(OwnerType, "Column")) {
      // Parent must be copied before it is cleared, and Parent and OwnerType must already be
      // filled when PropName is translated. With Parent "EMP" and OwnerType "Table", OwnerName
      // becomes "EMP" while Parent and ParentType end up empty.
      OwnerName = Parent;
      Parent.clear();
      ParentType.clear();
    }
    return "MS_Description";
  }
  if (SameText(PropName_, "PropValue"))
    return ModelText::NormaliseLineBreaks(ModelText::RemoveEnclosingQuotes(Value));
  // Other Oracle texts only lose their quotes. Like the PropValue branch, this starts again from
  // Value and drops the base class result.
  return ModelText::RemoveEnclosingQuotes(Value);
}

TVariant TExtendedProperty::TransVariant(const TVariant& Value, const std::string& PropName_,
                                         const TObject* ObjClass, TDataMapList* FuncMapList) {
  TVariant result = TBasicObject::TransVariant(Value, PropName_, ObjClass, FuncMapList);
  if (!ModelText::IsFromDialect(ObjClass, TOrigin::tdboOracle) || !SameText(PropName_, "PropValue"))
    return result;
  return TVariant(
      ModelText::NormaliseLineBreaks(ModelText::RemoveEnclosingQuotes(Value.ToString())));
}

// Succeeds only when the whole text is one number from Min to Max. from_chars accepts no leading
// blank or plus sign and stops at the first foreign character, so "12a" fails on the end pointer,
// and a number too large for int64_t fails on ec.
static std::optional<int64_t> ParseWhole(const std::string& Text, int64_t Min, int64_t Max) {
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (Text.empty() || ec != std::errc() || ptr != Text.data() + Text.size())
    return std::nullopt;
  if (value < Min || value > Max)
    return std::nullopt;
  return value;
}

void TExtendedProperty::FixUpSnapshot() {
  // A value that is not text is left alone, so a second run changes nothing.
  const auto* text = std::get_if<std::string>(&PropValue.Storage());
  if (!text)
    return;
  struct TRange {
    const char* Type;
    int64_t Min, Max;
  };
  static const TRange kRanges[] = {
      {"tinyint", 0, 255},
      {"smallint", std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()},
      {"int", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
      {"bigint", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()},
  };
  for (const TRange& r : kRanges) {
    if (!SameText(PropValueDT, r.Type))
      continue;
    // For tinyint, "200" becomes the integer 200 while "300" stays text. The pointer text refers
    // into PropValue, so it must not be read after this assignment.
    if (std::optional<int64_t> v = ParseWhole(ModelText::Trimmed(*text), r.Min, r.Max))
      PropValue = TVariant(*v);
    return;
  }
}

int TExtendedProperty::SortProperty(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TExtendedProperty*>(Item1);
  const auto* b = dynamic_cast<const TExtendedProperty*>(Item2);
  if (!a || !b)
    return 0;
  // TypeDesc takes part here but not in Get_SortValue, so the two orders can differ within one
  // owner name.
  auto key = [](const TExtendedProperty& p) {
    return fmt::format("{} {} {} {}", p.OwnerName, p.TypeDesc, p.OwnerType, p.PropName);
  };
  return CompareSortKeys(key(*a), key(*b));
}

} // namespace orv
