#pragma once
// The independent parser check of the SQL Server and Oracle scripts: a script is cut into
// statements the way sqlcmd (at GO lines) and SQL*Plus (at "/" lines and a closing ";") cut
// it, and each statement goes through sqlfluff. A statement sqlfluff refuses passes only when
// the reviewed allow-list (tests/fixtures/sqlparse/allow_list.txt) names the vendor-documented
// construct the parser lacks.

#include <string>
#include <vector>

namespace orv::test {

enum class TParseDialect { pdTSql, pdOracle };

/// One statement of a script, with the line it starts on.
struct TCutStatement {
  int Line = 0;
  std::string Text;
};

/// The batches sqlcmd runs: text between lines that hold only GO (any case, an optional
/// count). Client commands (":setvar", ":on error") and batches of blanks and comments are
/// not statements.
std::vector<TCutStatement> CutAtGoLines(const std::string& Script);

/// The statements SQL*Plus runs: a PL/SQL unit (CREATE PROCEDURE, FUNCTION, PACKAGE, TRIGGER,
/// TYPE, or a DECLARE/BEGIN block) ends at a line holding only "/", any other statement at a
/// ";" that closes its line or at a "/" line. SQL*Plus commands (REM, PROMPT, SET, ...) are
/// not statements; a blank line ends a SQL statement, as SQL*Plus does unless SQLBLANKLINES is
/// set, so a statement broken by one is refused rather than glued back together.
std::vector<TCutStatement> CutAsSqlPlus(const std::string& Script);

struct TParseTally {
  int Statements = 0;
  int Accepted = 0;
  int AllowListed = 0;
  /// Statements the allow-list names as faults of ours not mended yet ("fault:" entries).
  int KnownFaults = 0;
  /// "name:line: reason: statement head" for each statement neither accepted nor allow-listed.
  std::vector<std::string> Refused;
  void Add(const TParseTally& Other);
};

struct TParseScript {
  std::string Name;  // shown in the refusals, e.g. "golden permission_table.sql 2019"
  std::string Label; // the dialect level the figures are recorded under, e.g. "2019"
  std::string Text;
};

/// Cuts and parses every script, in parallel chunks of sqlfluff processes; results are cached
/// by statement text in the build tree. Figures go, per dialect and label, to the file named
/// by ORV_SQLPARSE_TALLY when it is set (one tab-separated line per call and label).
TParseTally ParseScripts(TParseDialect Dialect, const std::vector<TParseScript>& Scripts);

/// ParseScripts, failing the current test with every refusal.
void ExpectScriptsParse(TParseDialect Dialect, const std::vector<TParseScript>& Scripts);

} // namespace orv::test
