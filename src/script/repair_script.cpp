/*
 * Produces the text of a database repair script in two calls around a question to the user.
 * DatabaseRepairPrecheck refuses a missing or unsuitable schema and proposes a name;
 * DatabaseRepairFor takes the answer, trims it and has DatabaseRepairScript build the document.
 * The name is quoted once per form in TRepairNames, and the lines then pick the form that fits
 * where they use it. Nothing here connects to a server or runs a statement.
 */
#include "script/repair_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "model/sqlserver/sql_schema.h"
#include "core/line_text.h"

#include <vector>

namespace orv {

// Blank text gives an empty string, which DatabaseRepairFor relies on to refuse the answer. For "
// Sales " the first kept index is 1 and the last is 5, so 5 - 1 + 1 = 5 characters are copied.
static std::string TrimRepairName(const std::string& Text) {
  const auto first = Text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// The quoted forms of one name: bracketed, as a Unicode string, and the three checker
// commands as Unicode strings.
namespace {
// Bn must stay declared before C1, C2 and C3: members are initialised in declaration order, and
// those three are built from it. They are quoted twice, first as an identifier and then as a
// string holding the whole command. The name O'Hara is [O'Hara] in Bn, and its quote is doubled
// inside the command strings.
struct TRepairNames {
  std::string Bn, Ns, C1, C2, C3;

  explicit TRepairNames(const std::string& Name)
      : Bn(TSqlQuoteIdent(Name)), Ns(TSqlNLiteral(Name)),
        C1(TSqlNLiteral("DBCC CHECKDB (" + Bn + ") WITH ALL_ERRORMSGS, TABLERESULTS;")),
        C2(TSqlNLiteral("DBCC CHECKDB (" + Bn +
                        ", REPAIR_REBUILD) WITH ALL_ERRORMSGS, TABLERESULTS;")),
        C3(TSqlNLiteral("DBCC CHECKDB (" + Bn +
                        ", REPAIR_ALLOW_DATA_LOSS) WITH ALL_ERRORMSGS, TABLERESULTS;")) {}
};
} // namespace

std::string DatabaseRepairScript(const std::string& ServerName, const std::string& DatabaseName) {
  const TRepairNames run(DatabaseName);
  // Commented-out statements take the name kept on their line (CommentLine), as every comment.
  const std::string& bn = run.Bn;
  const std::string& t = DatabaseName;
  // Every commented-out statement that contains a name must go through this, because a line break
  // in the name would otherwise leave the rest of it outside the comment, as live text.
  const auto rem = [](const std::string& Text) { return CommentLine(Text); };
  // Statements without comment marks run if the user executes the document as a whole: the status
  // queries, the plain checks, and SET ONLINE and SET MULTI_USER near the end. A new step that
  // changes data belongs among the commented lines, with its GO commented too.
  const std::vector<std::string> lines = {
      "-- Internal helper for recovering a disposable SQL Server test database.",
      "-- Review each step before running anything.",
      "-- This output is intentionally created as a document tab and is not executed by SQL "
      "Larch.",
      "--",
      rem("Server: " + ServerName),
      rem("Database: " + t),
      "--",
      "-- Use this only for development/test databases you are prepared to repair or rebuild.",
      "-- If the database is ONLINE, stop and investigate before running repair commands.",
      "",
      "SELECT name, state_desc, user_access_desc",
      "FROM sys.databases",
      "WHERE name = " + run.Ns + ";",
      "GO",
      "",
      "-- SQL Larch Query Tab",
      "-- LARCHEXEC forces EXEC/DBCC TABLERESULTS through the result-set path for local grid "
      "output.",
      "-- Checker",
      "larchexec sp_executesql " + run.C1 + ";",
      "GO",
      "",
      "-- SSMS / Azure Data Studio",
      "-- Use these commands when you want the plain DBCC form outside SQL Larch.",
      "-- Checker",
      "DBCC CHECKDB (" + run.Bn + ") WITH ALL_ERRORMSGS;",
      "GO",
      "",
      "-- Lowest-risk built-in repair. Use this only when CHECKDB specifically says "
      "REPAIR_REBUILD is enough.",
      "-- Do not run REPAIR_REBUILD while the database is in EMERGENCY mode.",
      rem("ALTER DATABASE " + bn + " SET SINGLE_USER WITH ROLLBACK IMMEDIATE;"),
      "-- GO",
      "-- SQL Larch Query Tab",
      rem("larchexec sp_executesql " + run.C2 + ";"),
      "-- GO",
      "-- SSMS / Azure Data Studio",
      rem("DBCC CHECKDB (" + bn + ", REPAIR_REBUILD) WITH ALL_ERRORMSGS;"),
      "-- GO",
      rem("ALTER DATABASE " + bn + " SET MULTI_USER;"),
      "-- GO",
      "",
      "-- Last-resort destructive repair. This can delete rows/pages and break referential "
      "integrity.",
      "-- Use only if you cannot restore from backup and only need to salvage what remains.",
      "-- Emergency-mode repair is supported only for REPAIR_ALLOW_DATA_LOSS, not "
      "REPAIR_REBUILD.",
      rem("ALTER DATABASE " + bn + " SET EMERGENCY;"),
      "-- GO",
      rem("ALTER DATABASE " + bn + " SET SINGLE_USER WITH ROLLBACK IMMEDIATE;"),
      "-- GO",
      "-- SQL Larch Query Tab",
      rem("larchexec sp_executesql " + run.C3 + ";"),
      "-- GO",
      "-- SSMS / Azure Data Studio",
      rem("DBCC CHECKDB (" + bn + ", REPAIR_ALLOW_DATA_LOSS) WITH ALL_ERRORMSGS;"),
      "-- GO",
      "-- After REPAIR_ALLOW_DATA_LOSS, validate constraints and relationships manually.",
      "-- DBCC CHECKCONSTRAINTS WITH ALL_CONSTRAINTS;",
      "-- GO",
      "-- More destructive log/schema salvage if the database still will not recover and you "
      "have no usable backup.",
      "-- Review file paths carefully before using this attach/rebuild-log path.",
      rem("EXEC master.dbo.sp_detach_db @dbname = " + run.Ns + ";"),
      "-- GO",
      rem("CREATE DATABASE " + bn + " ON"),
      rem("  (FILENAME = N'<full path to " + t + ".mdf>')"),
      "-- FOR ATTACH_REBUILD_LOG;",
      "-- GO",
      "-- Exit emergency mode and restore normal access.",
      "ALTER DATABASE " + run.Bn + " SET ONLINE;",
      "GO",
      "ALTER DATABASE " + run.Bn + " SET MULTI_USER;",
      "GO",
      "-- If the status query below still shows is_read_only = 1, uncomment the next line.",
      rem("ALTER DATABASE " + bn + " SET READ_WRITE;"),
      "-- GO",
      "SELECT name, state_desc, user_access_desc, is_read_only",
      "FROM sys.databases",
      "WHERE name = " + run.Ns + ";",
      "GO",
      "",
      "-- Re-run the checker after any repair step before trusting the database again.",
  };
  std::string out;
  for (const std::string& line : lines)
    out += line + "\r\n";
  return out;
}

TViewText DatabaseRepairPrecheck(const TSchema* Source) {
  // Null is tested before the cast, since a cast of null also yields null and would give the wrong
  // message.
  if (!Source)
    return TViewText::Refused("Load a source schema before generating a fix script");
  if (!dynamic_cast<const TSQLSvrBaseSchema*>(Source))
    return TViewText::Refused("Fix Database currently only supports SQL Server schemas");
  // The proposed name may be empty when the schema has no database name; the refusal of a blank
  // name comes only with the user's answer.
  return {"Fix Database", TrimRepairName(Source->DatabaseName), {}};
}

// The kind of schema is not tested again, so DatabaseRepairPrecheck has to come first. Source
// supplies only the server name; the database is the one the user typed, which may differ from the
// proposal.
TViewText DatabaseRepairFor(const TSchema& Source, const std::string& Answer) {
  const std::string name = TrimRepairName(Answer);
  if (name.empty())
    return TViewText::Refused("Enter a database name before generating the repair script");
  return {"Fix Database - " + name, DatabaseRepairScript(Source.ServerName, name), {}};
}

} // namespace orv
