/*
 * Turns the numeric codes of a permission into words and defines the order in which permissions
 * are listed. The words come from Action and ProtectType, while the sort uses ActionName, so
 * ActionName must be filled before sorting.
 */
#include "model/permission.h"

#include "model/constraint_object.h"

#include <fmt/format.h>

namespace orv {

ORV_IMPLEMENT_CLASS(TPermission)
void TPermission::DeclareProperties(TClassBuilder<TPermission>& B) {
  B.Field("User", &TPermission::User);
  B.Field("ProtectType", &TPermission::ProtectType);
  B.Field("Column", &TPermission::Column);
  B.Field("ID", &TPermission::ID).NotCompared();
}

std::string TPermission::ActionAsString() const {
  // Higher bits are masked off before the lookup: 449 is 256 + 193 and so still reads as "SELECT".
  switch (Action & 0xFF) {
  case 26: return "REFERENCES";
  case 178: return "CREATE FUNCTION";
  case 193: return "SELECT";
  case 195: return "INSERT";
  case 196: return "DELETE";
  case 197: return "UPDATE";
  case 198: return "CREATE TABLE";
  case 207: return "CREATE VIEW";
  case 222: return "CREATE PROCEDURE";
  case 224: return "EXECUTE";
  case 233: return "CREATE DEFAULT";
  case 236: return "CREATE RULE";
  default: return {};
  }
}

std::string TPermission::ProtectTypeAsString() const {
  switch (ProtectType) {
  case 204: return "Grant With Grant";
  case 205: return "Grant";
  case 206: return "Deny";
  default: return {};
  }
}

int TPermission::SortPermission(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TPermission*>(Item1);
  const auto* b = dynamic_cast<const TPermission*>(Item2);
  // Items that are not permissions, or are null, compare as equal to anything.
  if (!a || !b)
    return 0;
  auto key = [](const TPermission& p) {
    // The fields are joined in order of weight, for example "app SELECT 205 id"; an empty column
    // leaves the key ending in a space.
    return fmt::format("{} {} {} {}", p.User, p.ActionName, p.ProtectType, p.Column);
  };
  return CompareSortKeys(key(*a), key(*b));
}

} // namespace orv
