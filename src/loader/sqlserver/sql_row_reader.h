#pragma once
// TSQLRowReader: typed reads of the current row of a query other than the loader's shared one
// (the extra queries walked beside it). A Null reads as empty text, 0 or False.

#include "loader/general_query.h"

#include <string>

namespace orv {

struct TSQLRowReader {
  TGeneralQuery& Q;
  bool Null(int I) const { return Q.FieldIsNull(I); }
  std::string Text(int I) const { return Null(I) ? std::string() : Q.FieldAsString(I, "", false); }
  int32_t Int(int I) const { return Null(I) ? 0 : static_cast<int32_t>(Q.FieldAsInt64(I, 0)); }
  bool Bool(int I) const { return !Null(I) && Q.IsField(I, false); }
};

} // namespace orv
