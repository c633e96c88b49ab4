/*
 * Writes the CREATE statements for partition functions and partition schemes. Both Describe
 * methods clear the old script, check the object's type, and then write either the guarded
 * statement with its extended properties or, when a needed part is missing, an alert and a comment
 * line. A scheme also reports its function as a dependency.
 */
#include "script/sqlserver/sqlsvr_partition_script.h"

#include "script/sqlserver/sqlsvr_column_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/column.h"
#include "model/sqlserver/sql_partition.h"

#include <fmt/format.h>

namespace orv {

namespace {

std::string Trimmed(const std::string& Value) {
  const std::size_t begin = Value.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return {};
  return Value.substr(begin, Value.find_last_not_of(" \t\r\n") - begin + 1);
}

} // namespace

// Commas and blanks both separate, and runs of them give no empty names, so an unquoted name with
// a space becomes two. A double-quoted name keeps its separators, and a doubled quote inside
// stands for one: A, "B ""x"" C" gives A and B "x" C. A missing closing quote takes the rest of
// the text.
std::vector<std::string> SplitCommaText(const std::string& Text) {
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < Text.size()) {
    const char c = Text[i];
    if (c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    std::string name;
    if (c == '"') {
      ++i;
      while (i < Text.size()) {
        if (Text[i] == '"') {
          if (i + 1 < Text.size() && Text[i + 1] == '"') {
            name += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        name += Text[i++];
      }
    } else {
      while (i < Text.size() && Text[i] != ',' && Text[i] != ' ' && Text[i] != '\t' &&
             Text[i] != '\r' && Text[i] != '\n')
        name += Text[i++];
    }
    names.push_back(name);
  }
  return names;
}

bool TSQLSvrPartitionFunctionScript::Describe() {
  ClearAllScript();
  auto* function = dynamic_cast<TPartitionFunction*>(FScriptObject);
  if (!function)
    return false;
  AddHint("-- Partition Function");
  DoShowPrint(fmt::format("{} Partition Function", function->DisplayName()), false);
  std::string types;
  const int count = function->Params().Count();
  for (int i = 0; i < count; ++i) {
    auto* param = function->Params().As<TColumn>(i);
    if (!param)
      continue;
    TSQLSvrColumnScript column(FSchema, FTargetSchema, param, FMapList, FScriptMgr);
    // The column writer needs this writer's settings before it describes a type, or it would work
    // with its own.
    column.SetItems(*this);
    // Trimming removes the blank that the empty list puts before the first type; later types keep
    // theirs after the comma, as in "int, datetime".
    if (!param->Collation.empty())
      types = Trimmed(fmt::format("{} {} COLLATE {}", types, column.DescribeDataType(true),
                                  param->Collation));
    else
      types = Trimmed(fmt::format("{} {}", types, column.DescribeDataType(false)));
    if (i + 1 < count)
      types += ",";
  }
  if (types.empty()) {
    // Without a type the parentheses would be empty and the CREATE invalid. The result is still
    // true, unlike for an object of another class.
    MissingReference("Partition Function", function->DisplayName(), "parameter type");
    return true;
  }
  AddLine(DescribeIfExists(function->GetName(), true, gkPartitionFunction));
  AddLine(fmt::format("CREATE PARTITION FUNCTION {} ({})", Q(function->GetName()), types));
  // The side decides where a row equal to a boundary goes: with the single boundary 100, LEFT puts
  // 100 in partition 1 and RIGHT puts it in partition 2.
  AddLine(function->RightBoundary ? "AS RANGE RIGHT" : "AS RANGE LEFT");
  // RangeList goes in as stored, so its literals must already be valid T-SQL.
  AddStr(fmt::format("FOR VALUES ({})", function->RangeList), TEOC::teGO);
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProperties(function->Properties());
  return true;
}

bool TSQLSvrPartitionSchemeScript::Describe() {
  ClearAllScript();
  auto* scheme = dynamic_cast<TPartitionScheme*>(FScriptObject);
  if (!scheme)
    return false;
  AddHint("-- Partition Scheme");
  DoShowPrint(fmt::format("{} Partition Scheme", scheme->DisplayName()), false);
  if (scheme->FunctionName.empty()) {
    MissingReference("Partition Scheme", scheme->DisplayName(), "partition function");
    return true;
  }
  AddLine(DescribeIfExists(scheme->GetName(), true, gkPartitionScheme));
  AddLine("CREATE PARTITION SCHEME " + Q(scheme->GetName()));
  AddLine("AS PARTITION " + Q(scheme->FunctionName));
  std::string groups;
  // Names are quoted one by one after splitting, so FG1,FG2 gives [FG1], [FG2]; their order
  // matters, because partitions are assigned to filegroups in that order.
  for (const std::string& name : SplitCommaText(scheme->FileGroups))
    groups += (groups.empty() ? "" : ", ") + Q(name);
  // Without named filegroups every partition goes to PRIMARY: one name for all of them,
  // however many boundaries the function has.
  AddStr(groups.empty() ? fmt::format("ALL TO ({})", TSqlQuoteIdent("PRIMARY"))
                        : fmt::format("TO ({})", groups),
         TEOC::teGO);
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProperties(scheme->Properties());
  return true;
}

bool TSQLSvrPartitionSchemeScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK))
    return false;
  const auto* scheme = dynamic_cast<const TPartitionScheme*>(FScriptObject);
  // The function must exist before CREATE PARTITION SCHEME can name it. The filegroups are not
  // added here.
  if (scheme && !scheme->FunctionName.empty())
    ADependList.Add(scheme->FunctionName);
  return true;
}

void RegisterSqlSvrPartitionWriters() {
  // The text is the key the registry gets; renaming the class does not change it.
  RegisterSqlSvrWriter<TSQLSvrPartitionFunctionScript>("TSQLSvrPartitionFunctionScript");
  RegisterSqlSvrWriter<TSQLSvrPartitionSchemeScript>("TSQLSvrPartitionSchemeScript");
}

} // namespace orv
