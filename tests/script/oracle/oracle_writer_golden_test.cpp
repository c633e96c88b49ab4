// Golden texts of every Oracle writer over the HR-like schema, in display, script and compare
// mode, made through the writer registry by the objects' class names; each script-mode text
// is also cut by the Oracle statement splitter, whose batches and REM messages are golden too.

#include "oracle_script_fixture.h"

#include "script/oracle/oracle_script_services.h"
#include "script/script_registry.h"

#include "model/oracle/oracle_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace orv::test {
namespace {

// Each listed object is taken from a freshly built schema, written by the writer the registry
// makes for it, and compared as text with a stored golden. A case holds a name and a lambda that
// picks the object out of a TOraHR, not an object pointer, so one case can be applied to as many
// schemas as a test builds. Write is the common path: class name to registry, writer to text, then
// mapped definition and alerts appended. The tests check that text against files, a second run and
// the splitter's batches.
struct TGoldenCase {
  const char* Name;
  std::function<TBasicObject*(TOraHR&)> Object;
};

// The name is the stem of the golden files, so it must stay unique: "employees" leads to
// employees.display.sql, employees.script.sql, employees.compare.sql and employees.script.split.
const TGoldenCase kCases[] = {
    {"employees", [](TOraHR& hr) -> TBasicObject* { return hr.Employees; }},
    {"departments", [](TOraHR& hr) -> TBasicObject* { return hr.Departments; }},
    {"countries_iot", [](TOraHR& hr) -> TBasicObject* { return hr.Countries; }},
    {"ext_jobs", [](TOraHR& hr) -> TBasicObject* { return hr.ExtJobs; }},
    {"sales_hist", [](TOraHR& hr) -> TBasicObject* { return hr.SalesHist; }},
    {"emp_details_view", [](TOraHR& hr) { return hr.EmpDetailsView; }},
    {"emp_object_view", [](TOraHR& hr) { return hr.ObjectView; }},
    {"add_job_history", [](TOraHR& hr) { return hr.AddJobHistory; }},
    {"get_salary", [](TOraHR& hr) { return hr.GetSalary; }},
    {"update_job_history", [](TOraHR& hr) { return hr.UpdateJobHistory; }},
    {"employees_seq", [](TOraHR& hr) { return hr.EmployeesSeq; }},
    {"emp_pkg", [](TOraHR& hr) { return hr.EmpPkg; }},
    {"emp_pkg_body", [](TOraHR& hr) { return hr.EmpPkgBody; }},
    {"address_t", [](TOraHR& hr) { return hr.AddressType; }},
    {"emp_synonym", [](TOraHR& hr) { return hr.EmpSynonym; }},
    {"emp_mv", [](TOraHR& hr) { return hr.EmpMView; }},
    {"emp_mv_log", [](TOraHR& hr) { return hr.EmpMViewLog; }},
    {"remote_link", [](TOraHR& hr) { return hr.RemoteLink; }},
};

struct TModeCase {
  TGenScriptMode Mode;
  const char* Suffix;
};
const TModeCase kModes[] = {{TGenScriptMode::gsmDisplay, "display"},
                            {TGenScriptMode::gsmScripter, "script"},
                            {TGenScriptMode::gsmCompare, "compare"}};

struct TOracleGolden : ::testing::Test {
  // The texts are the writers' own: definitions pass unchanged, whatever rewriter the
  // mapping library or an earlier test left installed.
  void SetUp() override {
    InstallOracleScriptServices();
    // Saved before the null goes in, since the other order would save the null and TearDown would
    // restore nothing. It is read after the services are installed, so a rewriter set by that step
    // is also suspended.
    FRewriter = DefinitionRewriter();
    SetDefinitionRewriter(nullptr);
  }
  void TearDown() override { SetDefinitionRewriter(FRewriter); }
  TDefinitionRewriter FRewriter = nullptr;

  /// One writer's text for Object in Mode, made by the registry from the object's class name.
  static std::string Write(TOraHR& HR, TBasicObject* Object, TGenScriptMode Mode, bool Triggers) {
    TOraRun run(&HR.Schema);
    // The cast to a reference throws std::bad_cast for an object that is no TBaseObject, which
    // fails the test at once.
    const std::string class_name = dynamic_cast<TBaseObject&>(*Object).ScriptClass();
    std::unique_ptr<TBaseScript> base = ScriptRegistry().CreateWriter(
        TLoadType::ltOracle, class_name, &HR.Schema, nullptr, Object, nullptr,
        &run.Manager);
    // An ASSERT cannot be used in a function that returns a value. A null base casts to a null
    // writer, so the check below ends both cases, no writer and a writer of another family, with
    // an empty text.
    EXPECT_NE(base, nullptr) << class_name;
    auto* writer = dynamic_cast<TOracleScript*>(base.get());
    if (!writer)
      return {};
    run.Prepare(*writer, Mode);
    writer->ShowPrint = Mode == TGenScriptMode::gsmScripter;
    writer->IncludeTriggerinTable = Triggers;
    writer->Describe();
    std::string text = OraAllText(*writer);
    // Read after Describe, so the golden shows the mapped definition as it stands once the writer
    // has run. Objects that are no TBaseDefinition get no such section.
    if (Mode == TGenScriptMode::gsmCompare)
      if (const auto* definition = dynamic_cast<const TBaseDefinition*>(Object))
        text += "-- MappedDef:\n" + definition->MappedDef + "\n";
    // Alerts are part of the text, so one that appears or disappears breaks the golden.
    for (const std::string& alert : run.AlertTexts())
      text += "-- alert " + alert + "\n";
    return text;
  }
};

TEST_F(TOracleGolden, EveryWriterInEveryMode) {
  for (const TGoldenCase& c : kCases)
    for (const TModeCase& mode : kModes) {
      SCOPED_TRACE(std::string(c.Name) + "." + mode.Suffix);
      // A new schema for each mode keeps anything a writer leaves on the objects out of the next
      // mode's text.
      TOraHR hr;
      const std::string text = Write(hr, c.Object(hr), mode.Mode, true);
      ExpectOracleGolden(std::string(c.Name) + "." + mode.Suffix + ".sql", text);
      if (mode.Mode != TGenScriptMode::gsmScripter)
        continue;
      const TOraSplit split = SplitOracle(text);
      EXPECT_TRUE(split.Errors.empty());
      // Prints are listed before the batches, so this golden does not record how the two
      // interleave.
      std::string batches;
      for (const std::string& print : split.Prints)
        batches += "-- print: " + print + "\n";
      for (const std::string& batch : split.Batches)
        batches += "-- batch --\n" + batch + "\n";
      ExpectOracleGolden(std::string(c.Name) + ".script.split", batches);
    }
}

TEST_F(TOracleGolden, TwoRunsGiveTheSameText) {
  for (const TGoldenCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    // Two separate schemas: text that depended on object addresses or on state left by the first
    // run would differ.
    TOraHR first, second;
    EXPECT_EQ(Write(first, c.Object(first), TGenScriptMode::gsmScripter, true),
              Write(second, c.Object(second), TGenScriptMode::gsmScripter, true));
  }
}

TEST_F(TOracleGolden, EveryWriterClassIsRegisteredButTheColumnWriter) {
  for (const char* name :
       {"TOracleScript", "TOracleTableScript", "TOracleViewScript", "TOracleMaterialViewScript",
        "TOracleMaterialViewScriptLog", "TOracleUDTScript", "TOracleSPScript", "TOracleFuncScript",
        "TOracleTriggerScript", "TOracleSequenceScript", "TOraclePackageScript",
        "TOraclePackageBodyScript", "TOraDBSchemaScript", "TOracleUserScript",
        "TOracleDBLinkScript", "TOracleXMLSchemaCollectionScript", "TOracleCatalogScript",
        "TOracleSynonymScript"})
    EXPECT_TRUE(ScriptRegistry().HasWriter(TLoadType::ltOracle, name)) << name;
  EXPECT_FALSE(ScriptRegistry().HasWriter(TLoadType::ltOracle, "TOracleColumnScript"));
}

TEST_F(TOracleGolden, AWholeScriptSplitsIntoTheStatementsOfItsWriters) {
  // The writers' texts one after the other, framed as a script: no statement of one writer
  // runs into the next one's.
  std::size_t expected = 0;
  TOracleScript framing(nullptr, nullptr, nullptr, nullptr, nullptr);
  std::string script = framing.DescribeScriptStartSettings() + "\n";
  for (const TGoldenCase& c : kCases) {
    TOraHR hr;
    const std::string text = Write(hr, c.Object(hr), TGenScriptMode::gsmScripter, true);
    // Each text is split alone first. Texts of 2 and 3 batches must still give 5 when joined; a
    // last statement without its end would merge with the next and give 4.
    expected += SplitOracle(text).Batches.size();
    script += text;
  }
  script += framing.DescribeScriptEndSettings();
  const TOraSplit split = SplitOracle(script);
  EXPECT_TRUE(split.Errors.empty());
  // Must stop the test here, because back() on an empty list is undefined.
  ASSERT_FALSE(split.Prints.empty());
  EXPECT_EQ(split.Prints.back(), "Script complete");
  std::size_t statements = 0;
  for (const std::string& batch : split.Batches)
    if (batch.rfind("SET DEFINE", 0) != 0)
      ++statements;
  EXPECT_EQ(statements, expected);
}

} // namespace
} // namespace orv::test
