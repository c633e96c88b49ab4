// The keyword table, reserved words and handler override of the dependency extractor, and the
// extractor's behaviour on repeated use, traces and bad input.

#include "compare/def_depend_extract.h"
#include "compare/depend_keywords.h"

#include "sqltext/parser_assertion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace orv {
namespace {

constexpr TLoadType S = TLoadType::ltSQLServer;
constexpr TLoadType O = TLoadType::ltOracle;
constexpr TLoadType M = TLoadType::ltMySQL;
constexpr TLoadType P = TLoadType::ltPostgres;

// The comma goes before every item but the first, so an empty list gives an empty string. The
// tests below rely on that to check that nothing was extracted.
std::string Joined(const TStringList& List) {
  std::string text;
  for (int index = 0; index < List.Count(); ++index)
    text += (index ? "," : "") + List[index];
  return text;
}

// The counts are exact, so a keyword or reserved word added to or removed from a dialect's table
// has to be matched here. A zero in the last column means that the dialect has no SET option
// words.
TEST(DependKeywordsTest, TableSizesPerDialect) {
  // Every registration of the listing, "iif" and "indexkey_property" apart.
  struct TCase {
    TLoadType Lang;
    std::size_t Entries, Reserved, SetOptions;
  };
  for (const TCase& c : std::vector<TCase>{{S, 406, 186, 39}, {O, 214, 1875, 0},
                                           {M, 213, 219, 0}, {P, 201, 219, 0}}) {
    SCOPED_TRACE(EnumName(c.Lang));
    EXPECT_EQ(DependKeywords(c.Lang).Entries.size(), c.Entries);
    EXPECT_EQ(ReservedWordMap(c.Lang).size(), c.Reserved);
    EXPECT_EQ(SetOptionWords(c.Lang).size(), c.SetOptions);
  }
  // The text opens with a bracket and a comma before its first word, so even that word has a
  // separator in front of it.
  EXPECT_EQ(ReservedWordText(S).substr(0, 5), "(,ADD");
  EXPECT_EQ(ReservedWordText(P), ReservedWordText(M));
}

// A word gets two independent answers: the handler that reads it, and whether it is reserved and
// so cannot be an alias. On SQL Server "cursor" is reserved but has no handler, while "route" has
// a handler and is not reserved. The three spellings of "select" show that the lookup ignores
// case, and "make_ref" shows that the same word can be known to one dialect and unknown to
// another.
TEST(DependKeywordsTest, WordTestAndAliasWordTest) {
  struct TCase {
    TLoadType Lang;
    const char* Word;
    TDependHandler Handler;
    bool Reserved;
  };
  using T = TDependencyExtract3;
  const std::vector<TCase> cases = {
      {S, "SELECT", &T::SelectMode, true},
      {S, "select", &T::SelectMode, true},
      {S, "Select", &T::SelectMode, true},
      {S, "PROC", &T::ProcedureMode, true},
      {S, "orders", nullptr, false},
      {S, "cursor", nullptr, true},
      {S, "remote", nullptr, false},
      {S, "database", &T::TriggerOnNameMode, true},
      {S, "route", &T::ContractMode, false},
      {S, "iif", &T::SystemFunction, false},
      {S, "indexkey_property", &T::SystemFunction, false},
      {S, "getdate", &T::SystemFunction, false},
      {S, "make_ref", nullptr, false},
      {S, "under", nullptr, false},
      {O, "make_ref", &T::MakeRefMode, true},
      {O, "under", &T::UnderMode, true},
      {O, "force", &T::IgnoreToken, true},
      {M, "date_add", &T::SystemFunction, false},
      {M, "now", &T::SystemFunction, false},
      {M, "getdate", nullptr, false},
      {M, "read_only", &T::IgnoreToken, false},
      {P, "read_only", nullptr, false},
      {P, "output", nullptr, false},
      {P, "select", &T::SelectMode, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.Lang)) + " " + c.Word);
    // The extractor is const and has processed no text: both lookups depend only on the dialect
    // given to the constructor.
    const TDependencyExtract3 extract(c.Lang);
    EXPECT_TRUE(extract.WordTest(c.Word) == c.Handler);
    EXPECT_EQ(extract.AliasWordTest(c.Word), c.Reserved);
  }
}

/// A reader that answers "SelectMode" with its own handler and keeps the rest.
class TCountingExtract : public TDependencyExtract3 {
public:
  explicit TCountingExtract(TLoadType Lang) : TDependencyExtract3(Lang) {
    // The table is resolved in the base constructor, before this class exists: rebuild it.
    ClearReservedWords();
    // A virtual call now reaches the override below, so the name "SelectMode" is bound to
    // MySelectMode.
    LoadReservedWords();
  }
  int Selects = 0;

  // Counts the call and then hands the same arguments to the base handler by its qualified name,
  // so the extraction result stays that of the base class.
  ORV_DEPEND_HANDLER(MySelectMode) {
    ++Selects;
    TDependencyExtract3::SelectMode(buffer, currentToken, Processed);
  }

protected:
  TDependHandler FindHandler(std::string_view Name) const override {
    // The cast is needed because a pointer to a derived member does not convert implicitly to a
    // pointer to a base member. Calling through it is valid only on a TCountingExtract object,
    // which holds here because the table belongs to the object that built it.
    if (Name == "SelectMode")
      return static_cast<TDependHandler>(&TCountingExtract::MySelectMode);
    return TDependencyExtract3::FindHandler(Name);
  }
};

TEST(DependKeywordsTest, DerivedExtractorOverridesOneHandler) {
  TCountingExtract extract(S);
  EXPECT_FALSE(extract.WordTest("select") == &TDependencyExtract3::SelectMode);
  EXPECT_TRUE(extract.WordTest("from") == &TDependencyExtract3::FromMode);
  extract.ProcessObject(TQuoteIdentifier::qiOff, "SELECT a FROM t; SELECT b FROM u");
  // Two statements in one text give two calls, and the tables of both are still collected, so the
  // override did not replace the base reading.
  EXPECT_EQ(extract.Selects, 2);
  EXPECT_EQ(Joined(extract.Tables()), "t,u");
}

TEST(DependExtractFaultTest, SecondProcessObjectStartsClean) {
  TDependencyExtract3 extract(S);
  extract.ProcessObject(TQuoteIdentifier::qiOff,
                        "CREATE TABLE a (x int REFERENCES b (id)) ON fg1 EXEC ('SELECT * FROM d')");
  // These two assertions prove that the first run left something behind; without them the
  // emptiness checks after the second run could pass for nothing.
  ASSERT_EQ(extract.FKs().size(), 1u);
  ASSERT_EQ(extract.ExecExtras().size(), 1u);
  extract.ProcessObject(TQuoteIdentifier::qiOff, "SELECT c FROM e");
  EXPECT_EQ(Joined(extract.Tables()), "e");
  EXPECT_EQ(Joined(extract.Others()), "");
  EXPECT_TRUE(extract.FKs().empty());
  EXPECT_TRUE(extract.ExecExtras().empty());
}

TEST(DependExtractFaultTest, TracesMaskStringLiterals) {
  TDependencyExtract3 extract(S);
  std::string trace;
  extract.OnTrace = [&](const std::string& Msg) { trace += Msg + "\n"; };
  extract.ProcessObject(TQuoteIdentifier::qiOff,
                        "CREATE SYMMETRIC KEY k ENCRYPTION BY PASSWORD = 'S3cret!pw'");
  // This check comes first because the next one would also pass on an empty trace. The next one
  // looks only for the start of the literal, so a shortened copy of it would be caught too.
  EXPECT_NE(trace.find("CreateAlterMode Step=enter"), std::string::npos);
  EXPECT_EQ(trace.find("S3cret"), std::string::npos) << trace;
}

// An Oracle type's reading is traced step by step in the stated line forms, so that a misread
// definition can be followed.
TEST(DependExtractFaultTest, OracleTypeReadingIsTracedStepByStep) {
  TDependencyExtract3 extract(TLoadType::ltOracle);
  std::vector<std::string> lines;
  extract.OnTrace = [&](const std::string& Msg) { lines.push_back(Msg); };
  extract.ProcessObject(TQuoteIdentifier::qiOff, "CREATE TYPE emp_tab AS TABLE OF hr.emp_t");
  // Lines are compared whole, so field order and blanks count. The expected texts have two blanks
  // after the Entire value when the token ends with tbSpace, and one when it ends with tbNone.
  const auto has = [&](const std::string& Line) {
    return std::find(lines.begin(), lines.end(), Line) != lines.end();
  };
  std::string all;
  for (const std::string& line : lines)
    all += line + "\n";
  EXPECT_TRUE(has("UDTMode Step=enter Element=TYPE TokenString=TYPE Entire=TYPE  Ends=tbSpace"))
      << all;
  EXPECT_TRUE(has("UDTMode Step=token ItemPosition=1 TypeNameHandled=False State=exsSymbol "
                  "Element=emp_tab TokenString=emp_tab Entire=emp_tab  Ends=tbSpace "
                  "RawTokenValue=emp_tab"))
      << all;
  EXPECT_TRUE(has("UDTMode Step=dispatch-collection-handler")) << all;
  EXPECT_TRUE(has("HandleOracleCollectionType Step=after-addtable State=exsSymbol "
                  "Element=hr.emp_t TokenString=emp_t Entire=emp_t Ends=tbNone "
                  "Observed=hr.emp_t PendingQualifier= ElementName=hr.emp_t Tables=hr.emp_t"))
      << all;
  // Calling rfind with position 0 tests for a prefix: only the start of the last line is fixed,
  // and its remaining fields are free to change.
  EXPECT_EQ(lines.back().rfind("CreateAlterMode Step=after-processnext", 0), 0u) << all;
}

TEST(DependExtractFaultTest, RealisticNestingStillReads) {
  // Forty derived tables deep is well inside the nesting bound.
  std::string sql = "t0";
  // Each pass wraps the text so far: level 0 gives "(SELECT a FROM t0 x0)", level 1 gives "(SELECT
  // a FROM (SELECT a FROM t0 x0) x1)". The aliases x0 to x39 and y must not be reported as tables,
  // so "t0" alone is expected.
  for (int level = 0; level < 40; ++level)
    sql = "(SELECT a FROM " + sql + " x" + std::to_string(level) + ")";
  sql = "SELECT a FROM " + sql + " y";
  TDependencyExtract3 extract(S);
  ASSERT_NO_THROW(extract.ProcessObject(TQuoteIdentifier::qiOff, sql));
  EXPECT_EQ(Joined(extract.Tables()), "t0");
}

TEST(DependExtractFaultTest, BadInputEndsWithoutCrashOrHang) {
  // The text with a zero byte needs the explicit length, because construction from a plain
  // character pointer would stop at that byte. Its 20 bytes are the 19 written ones and the
  // literal's own terminator.
  std::vector<std::string> texts = {
      std::string(20000, '('),
      "SELECT a FROM t WHERE (((((",
      "SELECT dbo.f(dbo.g(dbo.h(",
      "CREATE PROCEDURE p @a",
      "))))) SELECT ) FROM )",
      std::string("SELECT \0\xff\xfe\x01 FROM t\x80", 20),
      "CREATE TYPE t AS OBJECT (",
      "MERGE INTO t USING",
      "DECLARE @t TABLE (",
  };
  // Five thousand calls that are opened and never closed, far beyond the forty levels that must
  // still be readable.
  std::string deep = "SELECT ";
  for (int index = 0; index < 5000; ++index)
    deep += "f(";
  texts.push_back(deep);
  for (const TLoadType lang : {S, O, M, P}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text.substr(0, 40));
      TDependencyExtract3 extract(lang);
      // Finishing normally and throwing one of these two exceptions are both accepted. An
      // exception of another type leaves the try block and fails the test.
      try {
        extract.ProcessObject(TQuoteIdentifier::qiOff, text);
      } catch (const EDependParse&) {
        // Too deep to read: the caller reports it as a definition it cannot parse.
      } catch (const EParserAssertion&) {
      }
    }
  }
  TDependencyExtract3 extract(S);
  // The loop above accepts a normal return as well, so the refusal of the deep text is required
  // separately here.
  EXPECT_THROW(extract.ProcessObject(TQuoteIdentifier::qiOff, deep), EDependParse);
}

} // namespace
} // namespace orv
