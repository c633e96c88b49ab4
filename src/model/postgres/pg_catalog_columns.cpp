#include "model/postgres/pg_catalog_columns.h"

namespace orv::PostgreSQL::Columns {

// "rw.oid" already yields "oid"; anything else (a cast, a call, another column) needs the alias.
static bool YieldsName(const std::string& Expression, const std::string& Name) {
  if (Expression == Name)
    return true;
  if (Expression.size() <= Name.size() + 1 || !Expression.ends_with("." + Name))
    return false;
  for (size_t k = 0; k + Name.size() + 1 < Expression.size(); ++k) {
    const char c = Expression[k];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

std::string SelectItem(const std::string& Expression, const std::string& Name) {
  if (Expression.empty() || YieldsName(Expression, Name))
    return Expression.empty() ? Name : Expression;
  return Expression + " as " + Name;
}

} // namespace orv::PostgreSQL::Columns
