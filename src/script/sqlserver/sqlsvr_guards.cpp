// Existence guards: the one-line catalog test in front of a create ("does not exist") or a
// drop ("exists"), and a module definition run through sp_executesql behind such a test.

#include "script/sqlserver/sqlsvr_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/utility_helper.h"
#include "project/options.h"

#include <fmt/format.h>

#include <charconv>

namespace orv {

// Guards belong to the scripter mode alone. Absent options count as wanting guards, the opposite
// of table options, where absent means off.
bool TSQLSvrScript::GuardsWanted() const {
  if (GenScriptMode != TGenScriptMode::gsmScripter)
    return false;
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  return !script || script->AddNotExistCheck;
}

namespace {

// Templates whose values are the prefix and then N1 (and, where it says so, N2). Every value
// is written as the inside of a '...' literal.
struct TGuardTemplate {
  // Compared with the FromWhere argument of DescribeIfExists, so the numbers must stay in step
  // with the guard kinds callers pass.
  int Kind;
  const char* Text;
  // 0: only N1; 1: N1 and N2 as given; 2: N1 and N2 as a plain name (schema).
  int Second;
};

// The number of placeholders in a row must agree with its Second value: with 0 two are filled,
// otherwise three. The texts are formatted at run time, so the compiler does not catch a row with
// too many, and fmt would throw when that kind is first used.
constexpr TGuardTemplate kTemplates[] = {
    {0, "{} ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('{}') )", 0},
    {1, "{} ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('{}') AND name = N'{}' )", 1},
    {3, "{} ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'{}' )", 0},
    {5,
     "{} ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'{}' AND schema_id = "
     "SCHEMA_ID(N'{}') )",
     2},
    {6, "{} ( SELECT 1 FROM sys.assemblies WHERE name = N'{}' )", 0},
    {7, "{} ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'{}' )", 0},
    {9, "{} ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('{}') )", 0},
    {10, "{} ( SELECT 1 FROM sys.fulltext_stoplists WHERE name = N'{}' )", 0},
    {12, "{} ( SELECT 1 FROM sys.remote_service_bindings WHERE name = N'{}' )", 0},
    {13, "{} ( SELECT 1 FROM sys.partition_schemes WHERE name = N'{}' )", 0},
    {14, "{} ( SELECT 1 FROM sys.partition_functions WHERE name = N'{}' )", 0},
    {15, "{} ( SELECT 1 FROM sys.routes WHERE name = N'{}' )", 0},
    {17, "{} ( SELECT 1 FROM sys.service_message_types WHERE name = N'{}' )", 0},
    {18, "{} ( SELECT 1 FROM sys.database_principals WHERE name = N'{}' )", 0},
    {19, "{} ( SELECT 1 FROM sys.column_master_keys WHERE name = N'{}' )", 0},
    {20, "{} ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'{}' )", 0},
    {21,
     "{} ( SELECT 1 FROM sys.security_policies WHERE name = N'{}' AND schema_id = "
     "SCHEMA_ID(N'{}') )",
     2},
    {22,
     "{} ( SELECT 1 FROM sys.check_constraints WHERE name = N'{}' AND schema_id = "
     "SCHEMA_ID(N'{}') )",
     2},
    {23, "{} ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('{}') AND name = N'{}' )", 1},
    {24, "{} ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'{}')", 0},
    {25, "{} ( SELECT 1 FROM sys.services WHERE name = N'{}' )", 0},
    {26, "{} ( SELECT 1 FROM sys.service_contracts WHERE name = N'{}' )", 0},
    {27, "{} ( SELECT 1 FROM sys.triggers WHERE name = N'{}' )", 0},
};

// Needed for each value put between quotes: a single quote in a name such as O'Neil would
// otherwise end the literal early.
std::string Lit(const std::string& Value) { return TSqlEscapeLiteral(Value); }

} // namespace

// Gives one condition without a line break at its end, or an empty text when guards are off or the
// kind is unknown. Force writes the guard even when the mode or options say no. The condition
// governs just the next statement, so callers must put the guarded statement directly behind it.
std::string TSQLSvrScript::DescribeIfExists(const std::string& ItemName, bool IsCreate,
                                            int FromWhere, const std::string& OtherName,
                                            bool Force, bool OtherIsList) {
  if (!Force && !GuardsWanted())
    return {};
  const std::string prefix = IsCreate ? "IF NOT EXISTS " : "IF EXISTS";
  // Names that are looked up by their catalog name are tested as the plain name: outer
  // brackets off and "]]" back to "]", then quoted as a literal.
  const std::string plain1 = TSqlPlainName(ItemName);
  const std::string plain2 = TSqlPlainName(OtherName);
  switch (FromWhere) {
  case gkSchemaObject:
    // Without a schema the test matches the name in any schema of the database.
    if (OtherName.empty())
      return fmt::format("{} ( SELECT 1 FROM sys.objects WHERE name = N'{}' )", prefix,
                         Lit(plain1));
    return fmt::format(
        "{} ( SELECT 1 FROM sys.objects WHERE name = N'{}' AND schema_id = SCHEMA_ID(N'{}') )",
        prefix, Lit(plain1), Lit(plain2));
  // TYPE_ID, like OBJECT_ID, parses a qualified and bracketed name itself, so ItemName is passed
  // on as it came and not as the plain name.
  case gkType:
    return fmt::format(fmt::runtime(IsCreate ? "IF TYPE_ID(N'{}') IS NULL" : "IF TYPE_ID(N'{}') IS NOT NULL"),
                       Lit(ItemName));
  case gkSchema:
    return fmt::format(fmt::runtime(IsCreate ? "IF SCHEMA_ID(N'{}') IS NULL"
                                : "IF SCHEMA_ID(N'{}') IS NOT NULL"),
                       Lit(plain1));
  case gkDatabaseUser:
    return fmt::format(fmt::runtime(IsCreate ? "IF DATABASE_PRINCIPAL_ID(N'{}') IS NULL"
                                : "IF DATABASE_PRINCIPAL_ID(N'{}') IS NOT NULL"),
                       Lit(ItemName));
  case gkColumn: {
    const std::string indent(prefix.size(), ' ');
    // Tests one column: table [dbo].[T] and column Id give OBJECT_ID('[dbo].[T]') and col.name =
    // 'Id'. The column is compared with the catalog's bare name, so it must come without brackets.
    if (!OtherIsList)
      return fmt::format("{} ( SELECT 1 FROM sys.objects obj\r\n"
                         "{}   INNER JOIN sys.columns col on obj.object_id = col.object_id\r\n"
                         "{}   WHERE obj.object_id = OBJECT_ID('{}') and col.name = '{}' )",
                         prefix, indent, indent, Lit(ItemName), Lit(OtherName));
    // Here OtherName goes into IN ( ... ) as it stands, so the caller must pass finished, escaped
    // literals such as 'A', 'B'. The guard holds as soon as one of them is found: a create is then
    // skipped, a drop is run.
    return fmt::format("{} ( SELECT top 1 1 FROM sys.objects obj\r\n"
                       "{}   INNER JOIN sys.columns col on obj.object_id = col.object_id\r\n"
                       "{}   WHERE obj.object_id = OBJECT_ID('{}') and col.name IN ({}) )",
                       prefix, indent, indent, Lit(ItemName), OtherName);
  }
  default:
    break;
  }
  for (const TGuardTemplate& entry : kTemplates) {
    if (entry.Kind != FromWhere)
      continue;
    switch (entry.Second) {
    case 0:
      // The name goes in unchanged, which suits OBJECT_ID: it needs the brackets to read a name
      // that contains a dot.
      return fmt::format(fmt::runtime(entry.Text), prefix, Lit(ItemName));
    case 1:
      return fmt::format(fmt::runtime(entry.Text), prefix, Lit(ItemName), Lit(OtherName));
    default:
      // Both names are compared with catalog values or given to SCHEMA_ID, so they go in without
      // their outer brackets.
      return fmt::format(fmt::runtime(entry.Text), prefix, Lit(plain1), Lit(plain2));
    }
  }
  // An unknown kind yields no guard rather than an error, and the statement then runs
  // unconditionally.
  return {};
}

std::string TSQLSvrScript::DescribeIfExists(const std::string& ItemName, bool IsCreate,
                                            const std::string& FromWhere,
                                            const std::string& OtherName, bool Force) {
  int kind = -1;
  const char* end = FromWhere.data() + FromWhere.size();
  // The whole text must be a number: for "12x" parsing stops at the x, which is not the end, and
  // no guard is written.
  if (std::from_chars(FromWhere.data(), end, kind).ptr != end)
    return {};
  return DescribeIfExists(ItemName, IsCreate, kind, OtherName, Force, false);
}

// CREATE FUNCTION and its like must be the first statement of a batch and so cannot follow an IF.
// Passing the text to sp_executesql gives it a batch of its own, which the guard in front can
// skip. In other modes, or with guards switched off, the definition comes back unchanged.
std::string TSQLSvrScript::Describe_IfE_Def(const TBasicObject* ItemName,
                                            const std::string& DefText, int FromWhere) {
  if (GenScriptMode != TGenScriptMode::gsmScripter)
    return DefText;
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  if (script && !script->AddNotExistCheck)
    return DefText;
  const std::string name = GetScriptName(ItemName);
  // The sign carries the direction: zero and above means "create if absent", below zero "run if
  // present". The offset of one keeps kind 0 usable both ways: -1 stands for kind 0 and -2 for
  // kind 1.
  const bool exists = FromWhere < 0;
  const int kind = exists ? -1 - FromWhere : FromWhere;
  const std::string guard = DescribeIfExists(name, !exists, kind, {}, false, false);
  std::string result = guard;
  // Without a guard the definition is still run through sp_executesql, only with no condition in
  // front.
  if (!guard.empty())
    result += "\r\n";
  result += fmt::format("exec sp_executesql N'{}'", Utility::Helper::SQLStringLiteral(DefText, false));
  return result;
}

} // namespace orv
