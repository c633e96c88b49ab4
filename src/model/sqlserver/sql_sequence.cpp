#include "model/sqlserver/sql_sequence.h"

#include "model/data_map.h"
#include "model/model_text.h"
#include "model/schema.h"
#include "model/sqlserver/sql_permission.h"

#include "core/alert_list.h"
#include "core/text_compare.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <optional>

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSequence, TOrigin::tdboSQLSvr)
void TSequence::DeclareProperties(TClassBuilder<TSequence>& B) {
  B.Field("StartValue", &TSequence::StartValue);
  B.Field("Increment", &TSequence::Increment);
  B.Field("Minimum", &TSequence::Minimum);
  B.Field("Maximum", &TSequence::Maximum);
  B.Field("isCycling", &TSequence::IsCycling);
  B.Field("isCached", &TSequence::IsCache);
  B.Field("CacheSize", &TSequence::CacheSize);
  B.Field("SysType", &TSequence::SysType);
  B.Field("UserType", &TSequence::UserType);
  B.Field("Size", &TSequence::Size);
  B.Field("CurrentValue", &TSequence::CurrentValue);
  B.Field("IsExhausted", &TSequence::IsExhausted);
  B.ReadOnly("Properties", &TSequence::PropertiesList);
  B.ReadOnly("Permissions", &TSequence::PermissionsList);
}

TSequence::TSequence() {
  SetObjectType(TObjectType::otSequence);
  Permissions().ChangeStoreClass(TSQLPermission::StaticClass());
}

std::string TSequence::TransStr(const std::string& Value, const std::string&, const TObject*,
                                TDataMapList* FuncMapList) {
  this->FuncMapList = FuncMapList;
  return Value;
}

int64_t TSequence::TransInt(int64_t Value, const std::string&, const TObject*, TDataMapList*) {
  return Value;
}

// A number read from an Oracle sequence text. Oracle keeps up to 28 digits; a number beyond
// 64 bits is clamped to the nearer end of the range and marked, never lost.
struct TSequenceNumber {
  int64_t Value = 0;
  bool Clamped = false;
};

// The leading number of the text; with Whole, only when the number is the whole text.
static std::optional<TSequenceNumber> ReadSequenceNumber(const std::string& Text, bool Whole) {
  const std::string t = ModelText::Trimmed(Text);
  const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  const char* last = t.data() + t.size();
  TSequenceNumber number;
  auto [ptr, ec] = std::from_chars(first, last, number.Value);
  if (ptr == first || (Whole && ptr != last))
    return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    number.Value = *first == '-' ? std::numeric_limits<int64_t>::min()
                                 : std::numeric_limits<int64_t>::max();
    number.Clamped = true;
  }
  return number;
}

// A value that had to be clamped is worth a warning: the sequence no longer continues where
// the Oracle one does.
static void WarnClamped(const TSequence& Sequence, const char* What, const std::string& Text,
                        int64_t Value) {
  TSchema* schema = DataMapOwnerSchema(Sequence.FuncMapList);
  if (!schema)
    return;
  schema->SchemaAlerts().AddAlert(
      TErrorState::esWarning, "",
      fmt::format("Sequence {}: {} {} lies beyond the 64-bit range and is set to {}.",
                  Sequence.DisplayName(), What, ModelText::Trimmed(Text), Value),
      static_cast<int32_t>(TObjectType::otSequence), Sequence.DisplayName(), false);
}

void TSequence::SetTableView(TObject*, TObject* OriginalObject) {
  const auto* source = dynamic_cast<const TBaseSequence*>(OriginalObject);
  if (!source || !ModelText::IsFromDialect(source, TOrigin::tdboOracle))
    return;
  const auto increment = ReadSequenceNumber(source->IncValue, /*Whole=*/false);
  Increment = increment ? increment->Value : 0;
  if (increment && increment->Clamped)
    WarnClamped(*this, "the increment", source->IncValue, Increment);
  // Oracle's default limits have 28 digits and stand for "no limit": clamped without a word.
  const auto minimum = ReadSequenceNumber(source->MinValue, /*Whole=*/true);
  Minimum = minimum ? minimum->Value : std::numeric_limits<int64_t>::min();
  const auto maximum = ReadSequenceNumber(source->MaxValue, /*Whole=*/true);
  Maximum = maximum ? maximum->Value : std::numeric_limits<int64_t>::max();
  IsCycling = source->Cycle;
  SysType = "bigint";
  UserType = "bigint";
  Size = "19, 0";
  // A last number that was never read starts the sequence at 1.
  const auto last = ReadSequenceNumber(source->LastNumber, /*Whole=*/true);
  StartValue = last ? last->Value : 1;
  if (last && last->Clamped)
    WarnClamped(*this, "the last number", source->LastNumber, StartValue);
  CurrentValue = StartValue;
  if (Increment == 0 && Minimum == 0)
    Increment = 1;
}

void TSequence::FixUpSnapshot() {
  if (!UserType.empty() && SameText(UserType, SysType))
    UserType = "sys";
}

} // namespace orv
