// Every Oracle writer of the HR schema's objects with the object named to end its REM, comment
// and message lines: each line-breaking character followed by SQL*Plus commands (HOST, @, a
// blank line and a "." line, which end a statement) and SQL. SQL*Plus reads the script line by
// line, so no part of the name may stand outside a literal, a quoted name or a comment line.

#include "oracle_script_fixture.h"

#include "script/oracle/oracle_script.h"
#include "script/oracle/oracle_script_services.h"
#include "script/script_registry.h"

#include "core/base_object.h"
#include "model/oracle/oracle_table.h"
#include "support/hostile_names.h"
#include "support/sql_parse_check.h"
#include "sqltext/client_command_lines.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

/// Where Marker stands outside a literal, a quoted name, a comment and a SQL*Plus command line
/// (REM, PROMPT, SET at a line's start), each as the text around it; a literal or name left
/// open at the end counts too.
std::vector<std::string> MarkersInCode(const std::string& Text, const std::string& Marker) {
  enum class S { Code, Str, Name, Line, Block };
  S state = S::Code;
  std::vector<std::string> found;
  bool line_start = true;
  for (std::size_t i = 0; i < Text.size();) {
    const char c = Text[i];
    if (state == S::Code && line_start) {
      const std::size_t first = Text.find_first_not_of(" \t", i);
      for (const char* command : {"REM", "PROMPT", "SET "})
        if (first != std::string::npos && Text.compare(first, std::char_traits<char>::length(command), command) == 0) {
          state = S::Line;
          break;
        }
    }
    line_start = c == '\n' || c == '\r';
    switch (state) {
    case S::Code:
      if (Text.compare(i, Marker.size(), Marker) == 0) {
        found.push_back(Text.substr(i > 30 ? i - 30 : 0, 60));
        i += Marker.size();
        continue;
      }
      if (Text.compare(i, 2, "--") == 0)
        state = S::Line;
      else if (Text.compare(i, 2, "/*") == 0)
        state = S::Block, ++i;
      else if (c == '\'')
        state = S::Str;
      else if (c == '"')
        state = S::Name;
      break;
    case S::Str:
    case S::Name:
      if (c == (state == S::Str ? '\'' : '"')) {
        if (i + 1 < Text.size() && Text[i + 1] == c)
          ++i;
        else
          state = S::Code;
      }
      break;
    case S::Line:
      if (c == '\n' || c == '\r')
        state = S::Code;
      break;
    case S::Block:
      if (Text.compare(i, 2, "*/") == 0)
        state = S::Code, ++i;
      break;
    }
    ++i;
  }
  if (state == S::Str || state == S::Name || state == S::Block)
    found.push_back("a literal, name or comment open at the end");
  return found;
}

/// Whether a line of Text (a line ends at CR or LF) holds only ".": the hostile names' statement
/// end, after which SQL*Plus reads their HOST and @ lines as its commands.
bool HasDotLine(const std::string& Text) {
  for (std::size_t at = 0; at < Text.size(); ++at) {
    if ((at > 0 && Text[at - 1] != '\n' && Text[at - 1] != '\r') || Text[at] != '.')
      continue;
    if (at + 1 == Text.size() || Text[at + 1] == '\n' || Text[at + 1] == '\r')
      return true;
  }
  return false;
}

// The parser check reads the scripter's create texts whose names hold a lone CR, LF or CR LF and
// no blank line or "." line: SQL*Plus ends a statement at those even inside a quoted name, which
// no escaping of a REM line mends, and sqlfluff's lexer takes the other controls for blanks.
bool ParsedAsSqlPlusCutsIt(const hostile::TBreak& Break, bool Plain) {
  return Plain && (Break.Text == "\n" || Break.Text == "\r" || Break.Text == "\r\n");
}

/// Each line break, with a name that SQL*Plus cuts even inside its quotes and one it does not.
std::vector<std::pair<hostile::TBreak, bool>> Cases() {
  std::vector<std::pair<hostile::TBreak, bool>> cases;
  for (const hostile::TBreak& b : hostile::LineBreaks())
    for (const bool plain : {false, true})
      cases.emplace_back(b, plain);
  return cases;
}

TEST(OracleHostileLines, NoPartOfANameStandsOutsideItsQuotesOrItsLine) {
  InstallOracleScriptServices();
  int refused = 0;
  for (const auto& [b, plain] : Cases()) {
    const std::string name = plain ? "ZQa" + b.Text + "HOST ZQb" + b.Text + "@ZQc"
                                   : "ZQa" + b.Text + "HOST ZQb" + b.Text + b.Text + "." + b.Text + "@ZQc";
    TOraHR hr;
    TOraRun run(&hr.Schema);
    const std::vector<TBasicObject*> objects = {
        hr.Employees,      hr.Departments, hr.EmpDetailsView, hr.AddJobHistory, hr.GetSalary,
        hr.UpdateJobHistory, hr.EmployeesSeq, hr.EmpPkg,      hr.EmpPkgBody,    hr.AddressType,
        hr.EmpSynonym,     hr.EmpMView,    hr.EmpMViewLog,    hr.HRUser,        hr.RemoteLink};
    int written = 0;
    std::vector<TParseScript> scripts;
    for (TBasicObject* object : objects) {
      auto* named = dynamic_cast<TBaseObject*>(object);
      ASSERT_NE(named, nullptr);
      const std::string kind = named->ScriptClass();
      named->SetName(name);
      for (const TGenScriptMode mode : {TGenScriptMode::gsmScripter, TGenScriptMode::gsmCompare}) {
        SCOPED_TRACE(std::string(b.Label) + " " + kind + (mode == TGenScriptMode::gsmScripter ? " scripter" : " compare"));
        for (const bool drop : {false, true}) {
          std::unique_ptr<TBaseScript> base = ScriptRegistry().CreateWriter(TLoadType::ltOracle, kind, &hr.Schema,
                                                                             nullptr, object, nullptr, &run.Manager);
          auto* writer = dynamic_cast<TOracleScript*>(base.get());
          ASSERT_NE(writer, nullptr) << kind;
          run.Prepare(*writer, mode);
          writer->ShowPrint = true;
          writer->ShowHints = true;
          if (drop)
            writer->DescribeDrop(object);
          else
            writer->Describe();
          const std::string text = OraAllText(*writer);
          written += text.find("REM ") != std::string::npos ? 1 : 0;
          for (const std::string& problem : MarkersInCode(text, "ZQ"))
            ADD_FAILURE() << "in code: " << problem << "\n" << text;
          // A name that ends SQL*Plus's statement inside its quotes is found by the check every
          // saved script passes, so that no such script is handed out; one whose breaks SQL*Plus
          // does not cut at, or whose HOST and @ lines stay inside an unended statement, and the
          // writers' own lines trip nothing.
          const auto found = FindClientCommandLine(text, TLineClient::lcSqlPlus);
          EXPECT_EQ(found.has_value(), HasDotLine(text))
              << (found ? ClientCommandRefusal(*found, TLineClient::lcSqlPlus) : "no refusal") << "\n" << text;
          refused += found.has_value();
          if (mode == TGenScriptMode::gsmScripter && !drop)
            scripts.push_back({std::string("hostile ") + b.Label + " " + kind, "11", text});
        }
      }
    }
    EXPECT_GT(written, 10) << "the writers wrote their REM lines";
    // What SQL*Plus runs of the texts the independent parser takes (or the reviewed list names).
    if (ParsedAsSqlPlusCutsIt(b, plain))
      ExpectScriptsParse(TParseDialect::pdOracle, scripts);
  }
  EXPECT_GT(refused, 50) << "the names' statement ends reached the texts";
}

} // namespace
} // namespace orv::test
