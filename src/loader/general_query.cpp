#include "loader/general_query.h"

#include "db/field_type.h"

#include <utility>

namespace orv {

TGeneralQuery::TGeneralQuery(std::unique_ptr<db::TDbQuery> Query) : FQuery(std::move(Query)) {}

TGeneralQuery::~TGeneralQuery() { EndServed(); }

void TGeneralQuery::Serve(std::unique_ptr<db::TDbQuery> Rows, std::unique_ptr<db::TDbConnection> Session) {
  Close();
  FOwnQuery = std::exchange(FQuery, std::move(Rows));
  FServedSession = std::move(Session);
}

void TGeneralQuery::EndServed() noexcept {
  if (!FOwnQuery)
    return;
  // The served query goes before the session it ran on.
  FQuery = std::move(FOwnQuery);
  FServedSession.reset();
}

bool TGeneralQuery::FieldIsNull(int FieldNumber) const {
  if (FieldNumber < 0 || FieldNumber >= FQuery->FieldCount())
    return true;
  return FQuery->IsNull(FieldNumber);
}

int32_t TGeneralQuery::FieldAsInt(int FieldNumber, int32_t NullValue) const {
  return FieldIsNull(FieldNumber) ? NullValue : FQuery->AsInteger(FieldNumber);
}

int64_t TGeneralQuery::FieldAsInt64(int FieldNumber, int32_t NullValue) const {
  return FieldIsNull(FieldNumber) ? int64_t{NullValue} : FQuery->AsInt64(FieldNumber);
}

double TGeneralQuery::FieldAsFloat(int FieldNumber, double NullValue) const {
  return FieldIsNull(FieldNumber) ? NullValue : FQuery->AsFloat(FieldNumber);
}

TDateTime TGeneralQuery::FieldAsDateTime(int FieldNumber, TDateTime NullValue) const {
  return FieldIsNull(FieldNumber) ? NullValue : FQuery->AsDateTime(FieldNumber);
}

static std::string TrimControl(const std::string& Text) {
  size_t b = 0, e = Text.size();
  while (b < e && static_cast<unsigned char>(Text[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(Text[e - 1]) <= ' ')
    --e;
  return Text.substr(b, e - b);
}

std::string TGeneralQuery::FieldAsString(int FieldNumber, const std::string& NullValue,
                                         bool AutoTrim) const {
  std::string value = FieldIsNull(FieldNumber) ? NullValue : FQuery->AsString(FieldNumber);
  return AutoTrim ? TrimControl(value) : value;
}

bool TGeneralQuery::IsField(int FieldNumber, bool NullValue) const {
  if (FieldNumber < 0 || FieldNumber >= FQuery->FieldCount())
    return NullValue;
  if (FQuery->IsNull(FieldNumber))
    return false;
  if (FQuery->FieldDef(FieldNumber).DataType == db::TFieldType::ftBoolean)
    return FQuery->AsBoolean(FieldNumber);
  return FQuery->AsInt64(FieldNumber) == 1;
}

int TGeneralQuery::Require(std::string_view FName) const {
  int index = FQuery->FindField(FName);
  if (index < 0)
    throw EFieldNotFound("Expected to locate the field by name but not found: " +
                         std::string(FName));
  return index;
}

bool TGeneralQuery::FieldByNameAsBool(std::string_view FName, bool NullValue) const {
  int index = Require(FName);
  return FQuery->IsNull(index) ? NullValue : FQuery->AsBoolean(index);
}

int32_t TGeneralQuery::FieldByNameAsInt(std::string_view FName, int32_t NullValue) const {
  int index = Require(FName);
  return FQuery->IsNull(index) ? NullValue : FQuery->AsInteger(index);
}

std::string TGeneralQuery::FieldByNameAsString(std::string_view FName,
                                               const std::string& NullValue) const {
  int index = Require(FName);
  return FQuery->IsNull(index) ? NullValue : FQuery->AsString(index);
}

} // namespace orv
