#include "model/sqlserver/sql_sequence.h"

#include "model/model_text.h"
#include "model/sqlserver/sql_permission.h"

#include "core/text_compare.h"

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

// The whole text as a 64-bit number, or nothing. Oracle limits reach 28 digits; those beyond
// 64 bits mean "no limit".
static std::optional<int64_t> WholeInt64(const std::string& Text) {
  const std::string t = ModelText::Trimmed(Text);
  int64_t value = 0;
  const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
    return std::nullopt;
  return value;
}

// The leading number of the text, as far as it goes; 0 when it starts with none.
static int64_t LeadingInt64(const std::string& Text) {
  const std::string t = ModelText::Trimmed(Text);
  int64_t value = 0;
  const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  std::from_chars(first, t.data() + t.size(), value);
  return value;
}

void TSequence::SetTableView(TObject*, TObject* OriginalObject) {
  const auto* source = dynamic_cast<const TBaseSequence*>(OriginalObject);
  if (!source || !ModelText::IsFromDialect(source, TOrigin::tdboOracle))
    return;
  Increment = LeadingInt64(source->IncValue);
  Minimum = WholeInt64(source->MinValue).value_or(std::numeric_limits<int64_t>::min());
  Maximum = WholeInt64(source->MaxValue).value_or(std::numeric_limits<int64_t>::max());
  IsCycling = source->Cycle;
  SysType = "bigint";
  UserType = "bigint";
  Size = "19, 0";
  StartValue = WholeInt64(source->LastNumber).value_or(1);
  CurrentValue = StartValue;
  if (Increment == 0 && Minimum == 0)
    Increment = 1;
}

void TSequence::FixUpSnapshot() {
  if (!UserType.empty() && SameText(UserType, SysType))
    UserType = "sys";
}

} // namespace orv
