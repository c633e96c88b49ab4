#include "db/db_value.h"

#include "db/value_text.h"

#include <fmt/format.h>

namespace orv::db {

TDbValue TDbValue::DateTime(TDateTime Value) {
  TDbValue value;
  value.FValue = TDateTimeBox{Value};
  return value;
}

std::string TDbValue::ToText() const {
  switch (Kind()) {
  case TDbValueKind::vkNull:
    return {};
  case TDbValueKind::vkBoolean:
    return AsBoolean() ? "true" : "false";
  case TDbValueKind::vkInteger:
    return fmt::format("{}", AsInteger());
  case TDbValueKind::vkFloat:
    return FormatFloatText(AsFloat());
  case TDbValueKind::vkString:
    return AsString();
  case TDbValueKind::vkBytes:
    return std::string(AsBytes().begin(), AsBytes().end());
  case TDbValueKind::vkDateTime:
    return FormatDateTimeText(AsDateTime());
  }
  return {};
}

} // namespace orv::db
