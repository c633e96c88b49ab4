// Owners and names that would end a quoted name early if a writer put its quotes around them
// by hand: each dialect's writer doubles its own closing quote, so the text stays one name, and
// refuses a NUL character with an error that shows the name.

#include "model/postgres/pg_ddl.h"
#include "script/mysql/mysql_script.h"
#include "script/oracle/oracle_script.h"
#include "script/sqlserver/sqlsvr_script.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace orv::test {
namespace {

struct TQuotedCase {
  std::string Name;
  const char* SqlServer;
  const char* MySql;
  const char* Oracle;
  const char* Postgres;
};

const TQuotedCase kCases[] = {
    {"a]b", "[a]]b]", "`a]b`", "\"a]b\"", "\"a]b\""},
    // No Oracle name can hold a double quote: that writer leaves such an object out with an
    // "Unwritable name" alert instead.
    {"a\"b", "[a\"b]", "`a\"b`", nullptr, "\"a\"\"b\""},
    {"a`b", "[a`b]", "`a``b`", "\"a`b\"", "\"a`b\""},
    {"a'b", "[a'b]", "`a'b`", "\"a'b\"", "\"a'b\""},
    {"a\nb", "[a\nb]", "`a\nb`", "\"a\nb\"", "\"a\nb\""},
    // A name that closes the quote and goes on as a statement.
    {"x]; DROP TABLE t; --", "[x]]; DROP TABLE t; --]", "`x]; DROP TABLE t; --`",
     "\"x]; DROP TABLE t; --\"", "\"x]; DROP TABLE t; --\""},
};

const std::string kNulName("a\0b", 3);

// The message of what Call throws; empty when it throws nothing.
template <typename TCall> std::string ErrorOf(TCall Call) {
  try {
    Call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

struct TWriterQuotingFixture : ::testing::Test {
  TProjectFixture Project;
  TSQLSvrScript SqlServer{Project.Source, Project.Target, nullptr, nullptr, nullptr};
  TMySQLScript MySql{Project.Source, Project.Target, nullptr, nullptr, nullptr};
  TOracleScript Oracle{Project.Source, Project.Target, nullptr, nullptr, nullptr};

  void SetUp() override {
    for (TBaseScript* writer : std::initializer_list<TBaseScript*>{&SqlServer, &MySql, &Oracle})
      writer->SetOptions(&Project.Options());
  }
};

TEST_F(TWriterQuotingFixture, OwnerAndNameStayOneIdentifierEach) {
  for (const TQuotedCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    const std::string sql_server = c.SqlServer;
    EXPECT_EQ(SqlServer.DisplayOwnerName(c.Name, c.Name), sql_server + "." + sql_server);
    EXPECT_EQ(SqlServer.MapOwner(c.Name, true, false, false), sql_server + ".");
    EXPECT_EQ(SqlServer.GetScriptNameOf(c.Name, c.Name), sql_server + "." + sql_server);

    const std::string my_sql = c.MySql;
    EXPECT_EQ(MySql.DisplayOwnerName(c.Name, c.Name), my_sql + "." + my_sql);
    EXPECT_EQ(MySql.MapOwner(c.Name, true, false, true), my_sql);

    if (c.Oracle) {
      const std::string oracle = c.Oracle;
      EXPECT_EQ(Oracle.DisplayOwnerName(c.Name, c.Name), oracle + "." + oracle);
      EXPECT_EQ(Oracle.MapOwner(c.Name, true, false, false), oracle + ".");
    }

    const std::string postgres = c.Postgres;
    EXPECT_EQ(PostgreSQL::DDL::QualifiedNameSQL(c.Name, c.Name), postgres + "." + postgres);
  }
}

TEST_F(TWriterQuotingFixture, NoBracketsWritesNamesBare) {
  SqlServer.FWithBrackets = false;
  MySql.WithBrackets = false;
  EXPECT_EQ(SqlServer.DisplayOwnerName("dbo", "T"), "dbo.T");
  EXPECT_EQ(MySql.DisplayOwnerName("shop", "T"), "shop.T");
  MySql.WithBrackets = true;
  Project.Compare().IgnoreOwners = true;
  EXPECT_EQ(MySql.DisplayOwnerName("shop", "a`b"), "`a``b`");
}

TEST_F(TWriterQuotingFixture, ANulCharacterIsRefusedNamingTheName) {
  const std::string shown = "\"a\\0b\"";
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"SQL Server owner", [&] { SqlServer.DisplayOwnerName(kNulName, "t"); }},
      {"SQL Server name", [&] { SqlServer.DisplayOwnerName("dbo", kNulName); }},
      {"MySQL owner", [&] { MySql.MapOwner(kNulName, true, false, false); }},
      {"MySQL name", [&] { MySql.DisplayOwnerName("shop", kNulName); }},
      {"Oracle owner", [&] { Oracle.MapOwner(kNulName, true, false, false); }},
      {"Oracle name", [&] { Oracle.DisplayOwnerName("HR", kNulName); }},
      {"PostgreSQL schema", [&] { PostgreSQL::DDL::QualifiedNameSQL(kNulName, "t"); }},
      {"PostgreSQL name", [&] { PostgreSQL::DDL::QualifiedNameSQL("public", kNulName); }},
  };
  for (const auto& [label, call] : calls) {
    SCOPED_TRACE(label);
    const std::string error = ErrorOf(call);
    EXPECT_NE(error.find(shown), std::string::npos) << error;
  }
}

} // namespace
} // namespace orv::test
