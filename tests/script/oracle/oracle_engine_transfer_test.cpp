// Column data across an Oracle table recreate: the Oracle SQL selected for each column, the
// literal of a new NOT NULL column, LONG and hidden columns, and the data alerts.

#include "oracle_engine_fixture.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// Runs the recreate engine's column rules one at a time on small hand-made tables. A test adds
// columns to a TOraPair, calls one engine method, then reads the outcome from the return value,
// from the changed column (TargetName, Keep) or from the alerts gathered in the pair. TTransfer
// bundles a pair with its source table EMP and the bound engine; P must stay the first member,
// because Table and E are initialised from it in declaration order.
struct TTransfer {
  TOraPair P;
  TOracleTable& Table = OraTable(*P.Source, "EMP");
  TOracle_MakeScriptEngine& E = P.Bound();
  // The caller keeps the first returned reference while adding a second column to the same table,
  // so adding a column must not move the earlier ones.
  TOracleColumn& Column(const std::string& Name, const std::string& Type, int32_t Precision,
                        int32_t Scale, int32_t Size) {
    TOracleColumn& column = OraColumn(Table, Name, Type, Size);
    column.Precision = Precision;
    column.Scale = Scale;
    return column;
  }
};

TEST(OracleEngineTransfer, SelectedExpressionsAndAlerts) {
  struct TCase {
    const char* Name;
    const char* New;
    int32_t NP, NS, NSize;
    const char* Old;
    int32_t OP, OS, OSize;
    const char* Expression;
    TErrorState Alert; // esNone: no alert
  };
  // Integer digits are precision minus scale. NUMBER(10,2) holds 8, NUMBER(12,2) holds 10, so that
  // widening fits and gets a CAST; NUMBER(10,4) holds 6, so the same precision can still overflow
  // and is reported. Precision and scale of -1 stand for a NUMBER without limits.
  const TCase cases[] = {
      {"wider number", "NUMBER", 12, 2, 0, "NUMBER", 10, 2, 0, "CAST(\"first name\" AS NUMBER (12,2))",
       TErrorState::esNone},
      {"narrower precision", "NUMBER", 10, 2, 0, "NUMBER", 12, 2, 0, "\"first name\"",
       TErrorState::esBad},
      {"more scale, same precision: fewer integer digits", "NUMBER", 10, 4, 0, "NUMBER", 10, 2, 0,
       "\"first name\"", TErrorState::esBad},
      {"to an unbounded number", "NUMBER", -1, -1, 0, "NUMBER", 10, 2, 0, "\"first name\"",
       TErrorState::esNone},
      {"shorter text", "VARCHAR2", 0, 0, 20, "VARCHAR2", 0, 0, 50, "SUBSTR(\"first name\", 1, 20)",
       TErrorState::esBad},
      {"longer text", "VARCHAR2", 0, 0, 80, "CHAR", 0, 0, 50, "\"first name\"", TErrorState::esNone},
      {"date to timestamp family", "DATE", 0, 0, 0, "DATE", 0, 0, 0, "\"first name\"",
       TErrorState::esNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Alerts collect in the pair, so each case needs its own for the count of exactly one to mean
    // anything.
    TTransfer t;
    TOracleColumn& fresh = t.Column("NEW", c.New, c.NP, c.NS, c.NSize);
    TOracleColumn& old = t.Column("first name", c.Old, c.OP, c.OS, c.OSize);
    ASSERT_TRUE(t.E.CanTransferColumnData(fresh, old));
    EXPECT_TRUE(t.E.BuildTransferCast(fresh, old));
    // The select expression is built from the old column's quoted name but stored on the new
    // column.
    EXPECT_EQ(fresh.TargetName, c.Expression);
    EXPECT_EQ(fresh.NonScriptState, 0);
    const std::vector<std::string> alerts = t.P.Alerts();
    if (c.Alert == TErrorState::esNone) {
      // The message is evaluated just when the check fails, and then the list has a first element.
      EXPECT_TRUE(alerts.empty()) << alerts.front();
    } else {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_TRUE(t.P.HasAlert(c.Alert, "HR.EMP"));
      // No precision change is ever fatal: the copy either fits or is reported as bad.
      EXPECT_FALSE(t.P.HasAlert(TErrorState::esFatal, ""));
    }
  }
}

TEST(OracleEngineTransfer, WhichTypesCarryData) {
  struct TCase {
    const char* New;
    const char* Old;
    bool Carries;
  };
  // Letter case and a length in the type name make no difference to the match.
  const TCase cases[] = {
      {"NUMBER(10)", "number", true},       {"date", "DATE", true},
      {"timestamp(6)", "TIMESTAMP(6) WITH TIME ZONE", true},
      {"varchar2(10)", "CHAR(10)", true},  {"clob", "BLOB", true},
      {"number", "VARCHAR2(10)", false},    {"raw(16)", "ROWID", true},
  };
  TTransfer t;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.New) + " from " + c.Old);
    TOracleColumn& fresh = t.Column("A", c.New, 0, 0, 0);
    TOracleColumn& old = t.Column("B", c.Old, 0, 0, 0);
    EXPECT_EQ(t.E.CanTransferColumnData(fresh, old), c.Carries);
  }
}

TEST(OracleEngineTransfer, NewNotNullColumnsGetAnOracleLiteral) {
  struct TCase {
    const char* Type;
    const char* Value;
    bool Kept;
  };
  // Oracle treats '' as NULL, which a NOT NULL column rejects, hence the single blank for text. A
  // type without a literal returns false and leaves TargetName empty.
  const TCase cases[] = {
      {"NUMBER", "0", true},
      {"BINARY_DOUBLE", "0", true},
      {"DATE", "SYSDATE", true},
      {"TIMESTAMP(6)", "SYSTIMESTAMP", true},
      {"BLOB", "EMPTY_BLOB()", true},
      {"CLOB", "EMPTY_CLOB()", true},
      {"RAW(16)", "HEXTORAW('00')", true},
      {"VARCHAR2(10)", "' '", true},
      {"UNIQUEIDENTIFIER", "SYS_GUID()", true},
      {"GEOMETRY", "", false},
  };
  TTransfer t;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type);
    TOracleColumn& column = t.Column("C", c.Type, 0, 0, 0);
    column.Nullable = false;
    EXPECT_EQ(t.E.AssignTransferDefault(column), c.Kept);
    EXPECT_EQ(column.TargetName, c.Value);
  }
}

TEST(OracleEngineTransfer, LongAndHiddenColumnsAreLeftOut) {
  struct TCase {
    const char* Type;
    bool Hidden;
    bool Kept;
    bool Alerted;
  };
  // LONGITUDE_T shares its first letters with LONG but must be kept, so a bare prefix test would
  // fail here. A hidden column is dropped without an alert.
  const TCase cases[] = {
      {"LONG", false, false, true},
      {"LONG RAW", false, false, true},
      {"VARCHAR2(10)", true, false, false},
      {"VARCHAR2(10)", false, true, false},
      {"LONGITUDE_T", false, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type);
    TTransfer t;
    TOracleColumn& column = t.Column("C", c.Type, 0, 0, 0);
    column.HiddenColumn = c.Hidden;
    // Keep starts true, so a false afterwards comes from the check itself.
    column.Keep = true;
    t.E.CheckColumnTransfer(column);
    EXPECT_EQ(column.Keep, c.Kept);
    EXPECT_EQ(t.P.HasAlert(TErrorState::esBad, "cannot insert LONG"), c.Alerted);
  }
}

TEST(OracleEngineTransfer, ExternalTablesLoseTheirData) {
  for (bool to_external : {true, false}) {
    TOraPair p;
    TOracleTable& s = OraTable(*p.Source, "EXT");
    TOracleTable& g = OraTable(*p.Target, "EXT");
    OraColumn(s, "ID", "NUMBER");
    OraColumn(g, "ID", "NUMBER");
    (to_external ? s : g).ExternalName = "ORACLE_LOADER";
    // The first argument is the new shape and the second the existing table; an external table on
    // either side is fatal.
    p.Bound().MapRecreateTable(&s, &g);
    EXPECT_TRUE(p.HasAlert(TErrorState::esFatal, to_external ? "Changing to External Table"
                                                              : "from External Table"));
  }
}

TEST(OracleEngineTransfer, QuotedNamesStayAsTheyAre) {
  TOraPair p;
  EXPECT_EQ(p.Bound().QuoteName("first name"), "\"first name\"");
  // A name already in quotes must not be quoted a second time.
  EXPECT_EQ(p.Bound().QuoteName("\"X\""), "\"X\"");
}

} // namespace
} // namespace orv::test
