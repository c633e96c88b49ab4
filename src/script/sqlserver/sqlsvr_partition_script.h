#pragma once
// Partition functions and partition schemes: CREATE PARTITION FUNCTION with its parameter
// types and boundary values, CREATE PARTITION SCHEME with its filegroups. A changed function
// or scheme is dropped (the common guarded drop) and created again.

#include "script/sqlserver/sqlsvr_object_script.h"

#include <vector>

namespace orv {

class TSQLSvrPartitionFunctionScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
};

class TSQLSvrPartitionSchemeScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  /// The inherited rule, then the scheme's function.
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
};

/// The names of a comma text: commas and blanks separate, a double-quoted name may hold either.
std::vector<std::string> SplitCommaText(const std::string& Text);

void RegisterSqlSvrPartitionWriters();

} // namespace orv
