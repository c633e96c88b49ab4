/*
 * Writes the T-SQL for a database's extended properties and for its filegroups. Each writing
 * method starts by clearing the writer's script, so text from an earlier call is gone even when
 * the new call returns false. The filegroup statements build on one another: the group is added
 * first, then a file inside it, then the default flag. The registration function at the end enters
 * both writers under their class names.
 */
#include "script/sqlserver/sqlsvr_storage_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

// ---- Database properties ----------------------------------------------------------------------

bool TSQLSvrDBScript::Describe() {
  ClearAllScript();
  auto* database = dynamic_cast<TSQLDatabaseProperties*>(FScriptObject);
  if (!database)
    return false;
  AddHint("-- Database Properties");
  DoShowPrint(fmt::format("{} Database Properties", database->DisplayName()), false);
  // The property statements carry no hint or progress line of their own.
  const bool hints = ShowHints;
  const bool print = ShowPrint;
  ShowHints = false;
  ShowPrint = false;
  if (Want_ExtProperties())
    DescribeExtendedProperties(database->Properties());
  ShowHints = hints;
  ShowPrint = print;
  return true;
}

// The properties to drop come from the object passed in, while the writer's own object only has to
// exist. If the passed object is null or of another type, the heading alone is written and the
// result is still true.
bool TSQLSvrDBScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  if (!FScriptObject)
    return false;
  AddHint("-- Database Properties");
  DoShowPrint("Dropping Database Properties", true);
  auto* target = dynamic_cast<TSQLDatabaseProperties*>(SchemaTargetObject);
  if (!target)
    return true;
  const bool hints = ShowHints;
  const bool print = ShowPrint;
  ShowHints = false;
  ShowPrint = false;
  DescribeDropExtProperties(target->Properties());
  ShowHints = hints;
  ShowPrint = print;
  return true;
}

// ---- Filegroups -------------------------------------------------------------------------------

bool TSQLFileSpaceScript::Describe(const TSQLFileSpace* FSObject) {
  ClearAllScript();
  if (!FSObject || IsAzureLevel())
    return false;
  const std::string name = FSObject->GetName();
  DoShowPrint(fmt::format("File Group {} ", name), false);
  if (name.empty()) {
    MissingReference("File Group", name, "name");
    return false;
  }
  const std::string indent = ISpaces();
  bool wantFile = false;
  if (FSObject->TypeCode == "FG") {
    AddLine(Describe_AlterDatabase());
    AddStr(fmt::format("{}ADD FILEGROUP {}", indent, Q(name)), TEOC::teGO);
    wantFile = true;
  } else if (FSObject->TypeCode == "FX") {
    // A level that cannot add the filegroup gets no file for it either: ADD FILE ... TO
    // FILEGROUP would name a group that the script never made and fail.
    wantFile = GenScriptAs > 2012;
    if (wantFile) {
      AddLine(Describe_AlterDatabase());
      AddStr(fmt::format("{}ADD FILEGROUP {} CONTAINS MEMORY_OPTIMIZED_DATA", indent, Q(name)),
             TEOC::teGO);
    }
  } else if (FSObject->TypeCode == "FD") {
    // The level must be above 2005, so 2008 gets the group and its file, and 2005 gets neither.
    wantFile = GenScriptAs > 2005;
    if (wantFile) {
      AddLine(Describe_AlterDatabase());
      AddStr(fmt::format("{}ADD FILEGROUP {} CONTAINS FILESTREAM", indent, Q(name)), TEOC::teGO);
    }
  }
  const auto* target = dynamic_cast<const TSQLSvrBaseSchema*>(FTargetSchema);
  // A null target schema, or one of another class, leaves the path empty, and then no file is
  // added.
  const std::string path = target ? target->DefaultFilePath : std::string();
  if (wantFile && !path.empty() && LowerCaseAscii(path) != "none") {
    const std::string suffix = fmt::format("_dl_{}", NewFileSuffix());
    AddLine(Describe_AlterDatabase());
    // Path and name are joined without a separator, so the path has to end with one: "D:\Data\"
    // and "FG1" give "D:\Data\FG1_dl_" plus the new suffix and ".mdf". The logical file name
    // carries the same suffix.
    AddStr(fmt::format("{}ADD FILE (NAME = {}, FILENAME = {}) TO FILEGROUP {} ", indent,
                       Q(name + suffix), TSqlNLiteral(path + name + suffix + ".mdf"), Q(name)),
           TEOC::teGO);
  }
  // Stands after ADD FILE because SQL Server refuses to make a filegroup without files the
  // default.
  if (FSObject->IsDefault && FSObject->TypeCode == "FG") {
    AddLine(Describe_AlterDatabase());
    AddStr(fmt::format("{}MODIFY FILEGROUP {} DEFAULT", indent, Q(name)), TEOC::teGO);
  }
  return true;
}

void RegisterSqlSvrStorageWriters() {
  RegisterSqlSvrWriter<TSQLSvrDBScript>("TSQLSvrDBScript");
  RegisterSqlSvrWriter<TSQLFileSpaceScript>("TSQLFileSpaceScript");
}

} // namespace orv
