// STAND-IN: the file-table text that the SQL Server 2008 table writer will give (its options,
// indexes, constraints, full-text index, foreign keys, triggers and properties). Until then a
// file table is written as its name line, AS FILETABLE and its directory and collation.

#include "script/sqlserver/sqlsvr_storage_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "model/sqlserver/sql_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orv {

bool TSQLSvrFileTableScript::DescribeFileTableStandIn() {
  const auto* table = dynamic_cast<const TSQLFileTable*>(FScriptObject);
  if (!table)
    return false;
  AddStr(DescribeName(4, true) + " AS FILETABLE", TEOC::teNo);
  std::string options;
  if (!table->Directory.empty())
    options = "FILETABLE_DIRECTORY = " + TSqlNLiteral(table->Directory);
  // A collation is a bare name; anything else would change the statement.
  const bool plainCollation = std::all_of(table->FTCollation.begin(), table->FTCollation.end(),
                                          [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  if (!table->FTCollation.empty() && plainCollation)
    options += (options.empty() ? "" : ", ") +
               fmt::format("FILETABLE_COLLATE_FILENAME = {}", table->FTCollation);
  if (!options.empty())
    AddStr(fmt::format("WITH ({})", options), TEOC::teNo);
  AddGo();
  return true;
}

} // namespace orv
