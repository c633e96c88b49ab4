// The definition dependency extractor on SQL fragments of each dialect: which names land in
// which list.

#include "compare/def_depend_extract.h"

#include "core/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// Flattens a list into one comma-separated string so that a single comparison checks the names,
// their order and their number. An empty list gives "", which is what an expected "" asserts.
// Names are not quoted or escaped, so one name containing a comma reads the same as two names.
std::string Joined(const TStringList& List) {
  std::string text;
  // The separator depends on the index, not on whether text is still empty, so an empty first
  // entry stays visible: the items "" and "a" give ",a" rather than "a".
  for (int index = 0; index < List.Count(); ++index)
    text += (index ? "," : "") + List[index];
  return text;
}

// Writes a foreign key as table, ">", referenced table, in the order the extractor holds them: a
// table A referring to dbo.B gives "A>dbo.B". Just Table and Reference take part, so a test on
// this text says nothing about key columns or the constraint's name; the name is checked through
// Indexes.
std::string JoinedFKs(const std::vector<TFKItem>& FKs) {
  std::string text;
  // Testing text for emptiness is enough to find the first entry here, because an entry adds at
  // least its ">" and so text cannot stay empty after one pass.
  for (const TFKItem& fk : FKs)
    text += (text.empty() ? "" : ",") + fk.Table + ">" + fk.Reference;
  return text;
}

/// A fragment and the lists it gives; a list left null is not checked.
struct TFragmentCase {
  // The cases fill this struct with designated initializers, which C++ requires in declaration
  // order. Moving a member, or adding one in the middle and naming it out of turn in a case, stops
  // the tables below from compiling. The members a case leaves out keep the defaults given here.
  TLoadType Lang = TLoadType::ltSQLServer;
  const char* Sql = "";
  // Null and "" mean different things in the list members: null skips the comparison, while ""
  // demands that the list be empty. A case that must prove a word was not recorded therefore has
  // to write "" explicitly; leaving the member out proves nothing.
  const char* Tables = nullptr;
  const char* Functions = nullptr;
  // Columns are expected as the SQL writes them, qualifier included: t1.x and d.id stay as they
  // are, and an alias in front is not resolved to its table.
  const char* Columns = nullptr;
  // Takes user types only. Built-in ones such as int or varchar are expected to be absent, so a
  // table made solely of built-in types is checked against "".
  const char* DataTypes = nullptr;
  // Names of constraints are expected here beside real indexes: a primary key pk, a foreign key
  // FK_A and a check ck all turn up in this list.
  const char* Indexes = nullptr;
  const char* Others = nullptr;
  // Written in the form JoinedFKs produces, for example "dbo.t>dbo.u".
  const char* FKs = nullptr;
  // Unlike the lists above, null here is still a check: it means that no error message may arrive.
  const char* Error = nullptr;
};

// One-letter names keep the case tables readable. They live in the unnamed namespace, so they
// cannot clash with other source files, but within this one a local or parameter with the same
// letter would hide them.
constexpr TLoadType S = TLoadType::ltSQLServer;
constexpr TLoadType O = TLoadType::ltOracle;
constexpr TLoadType M = TLoadType::ltMySQL;
constexpr TLoadType P = TLoadType::ltPostgres;

// Runs the cases one after another and compares just the lists a case names. The checks are EXPECT
// and not ASSERT, so one wrong list neither hides the other mismatches of its fragment nor stops
// the cases after it.
void RunCases(const std::vector<TFragmentCase>& Cases) {
  for (const TFragmentCase& c : Cases) {
    // The checks below sit on the same source lines for each fragment, so a failure alone would
    // not tell which case broke. The trace adds the SQL text to the failure message and ends with
    // the loop iteration.
    SCOPED_TRACE(c.Sql);
    // A new extractor for each fragment keeps names, and whatever state a half-read clause leaves
    // behind, from reaching the next case. The cases can thus be reordered or removed freely.
    TDependencyExtract3 extract(c.Lang);
    std::string error;
    // The callback refers to the local string, so it is valid for this iteration alone. A later
    // message overwrites an earlier one: with several errors in a fragment, the last is the one
    // compared.
    extract.OnError = [&](const std::string& Msg) { error = Msg; };
    // True is expected even for the fragment that reports an error, so the return value and
    // OnError are separate signals. The quoted identifier mode is qiOff throughout, yet the Oracle
    // and PostgreSQL cases still expect double-quoted text to be read as names.
    EXPECT_TRUE(extract.ProcessObject(TQuoteIdentifier::qiOff, c.Sql));
    // This tests the pointer, not the text: "" is a non-null pointer, so an expected empty list
    // does reach the comparison.
    if (c.Tables) {
      // The comparison is exact. With "t1,t2" expected, the result "t2,t1", a second t1 or a
      // different letter case all fail, so the tests also fix the order in which names are
      // recorded.
      EXPECT_EQ(Joined(extract.Tables()), c.Tables);
    }
    if (c.Functions) {
      EXPECT_EQ(Joined(extract.Functions()), c.Functions);
    }
    if (c.Columns) {
      EXPECT_EQ(Joined(extract.Columns()), c.Columns);
    }
    if (c.DataTypes) {
      EXPECT_EQ(Joined(extract.DataTypes()), c.DataTypes);
    }
    if (c.Indexes) {
      EXPECT_EQ(Joined(extract.Indexes()), c.Indexes);
    }
    if (c.Others) {
      EXPECT_EQ(Joined(extract.Others()), c.Others);
    }
    if (c.FKs) {
      EXPECT_EQ(JoinedFKs(extract.FKs()), c.FKs);
    }
    // Runs for every case, so an unexpected message fails a fragment even when its lists are
    // right. The fallback "" equals the initial value of error, which is what remains when the
    // callback is not called.
    EXPECT_EQ(error, c.Error ? c.Error : "");
  }
}

// Covers how a name is turned into a list entry before clauses matter. Quoting is removed part by
// part and a doubled quote inside a name becomes one: [dbo].[T] is stored as dbo.T, and the Oracle
// name "my""tab" as my"tab. Temporary tables, marked by "#", are left out.
TEST(DependExtractTest, RecordingAndElements) {
  // In c.value('(/x)[1]', 'int') the part before the method is a column, so c goes to Columns and
  // Functions stays empty. The line holding just go separates two batches; it stands where an
  // alias of t1 could, and both t1 and t2 must still be found. An empty fragment is processed
  // successfully and yields empty lists.
  RunCases({
      {.Lang = S, .Sql = "", .Tables = "", .Functions = "", .Columns = ""},
      {.Lang = S, .Sql = "SELECT a FROM [dbo].[T]", .Tables = "dbo.T", .Columns = "a"},
      {.Lang = O, .Sql = "SELECT a FROM \"my\"\"tab\"", .Tables = "my\"tab"},
      {.Lang = S, .Sql = "SELECT a FROM #tmp", .Tables = ""},
      {.Lang = S, .Sql = "SELECT c.value('(/x)[1]', 'int') FROM T",
       .Tables = "T", .Functions = "", .Columns = "c"},
      // A call of nodes() is a rowset over the column, not a routine.
      {.Lang = S, .Sql = "SELECT c.nodes('/x') FROM T", .Functions = ""},
      {.Lang = S, .Sql = "SELECT dbo.f (x) FROM T", .Functions = "dbo.f"},
      // Only the SQL Server style takes a name followed by spaces and "(" for a call.
      {.Lang = O, .Sql = "SELECT dbo.f (x) FROM T", .Functions = ""},
      {.Lang = M, .Sql = "SELECT dbo.f (x) FROM T", .Functions = ""},
      {.Lang = S, .Sql = "SELECT TRUE FROM T", .Columns = ""},
      {.Lang = S, .Sql = "SELECT a FROM t1\ngo\nSELECT b FROM t2", .Tables = "t1,t2"},
  });
}

// Checks where a source list ends and which words in it are tables. In "t1 x, t2 y" the second
// word of a pair is an alias and is dropped. A common table expression's name has to be remembered
// until the main query, so that the later FROM c or JOIN d is not taken for a table, while the
// tables inside its own query are recorded.
TEST(DependExtractTest, QueryClauses) {
  // A name is listed once, at its first appearance: GROUP BY ROLLUP(a, b) repeats the selected
  // columns, yet the result is "a,b". In the three-table join, t1.x occurs in the first condition
  // and again as an argument of dbo.f, and Columns is still "a,t1.x,t2.y,t3.z". TOP (10) and
  // COUNT(*) look like calls but add no function.
  RunCases({
      {.Lang = S, .Sql = "SELECT a FROM t1, t2 WHERE t1.x = t2.y", .Tables = "t1,t2"},
      {.Lang = S, .Sql = "SELECT a FROM t1 x, t2 y", .Tables = "t1,t2"},
      {.Lang = S, .Sql = "SELECT a FROM @t", .Tables = ""},
      {.Lang = S, .Sql = "SELECT a FROM dbo.fn(1)", .Tables = "", .Functions = "dbo.fn"},
      // A common table expression is no table of its own.
      {.Lang = S, .Sql = "WITH c AS (SELECT a FROM t) SELECT * FROM c", .Tables = "t"},
      {.Lang = M, .Sql = "with c as (select a from t), d as (select b from u) select * from c join d",
       .Tables = "t,u"},
      {.Lang = S, .Sql = "SELECT a, b FROM t GROUP BY ROLLUP(a, b)", .Columns = "a,b"},
      {.Lang = S, .Sql = "SELECT TOP (10) a FROM t", .Tables = "t", .Columns = "a"},
      {.Lang = S, .Sql = "SELECT a FROM t GROUP BY a HAVING COUNT(*) > 1", .Tables = "t",
       .Functions = "", .Columns = "a"},
      {.Lang = S, .Sql = "SELECT a FROM t1 INNER JOIN dbo.T2 t2 ON t2.id = t1.id ORDER BY a DESC",
       .Tables = "t1,dbo.T2"},
      {.Lang = S, .Sql = "SELECT a FROM t1 UNION ALL SELECT b FROM t2", .Tables = "t1,t2"},
      // A join condition ends at the next join: every table of a chain is read.
      {.Lang = S,
       .Sql = "SELECT a FROM t1 LEFT JOIN t2 ON t1.x = t2.y INNER JOIN t3 ON t3.z = dbo.f(t1.x)",
       .Tables = "t1,t2,t3", .Functions = "dbo.f", .Columns = "a,t1.x,t2.y,t3.z"},
      {.Lang = S, .Sql = "CREATE TABLE t (a int) WITH (LEDGER = ON (LEDGER_VIEW = dbo.t_ledger))",
       .Tables = "t,dbo.t_ledger"},
      // An ON that belongs to no join, index or table is only a word.
      {.Lang = S, .Sql = "CREATE ON x", .Tables = "", .Columns = "", .Others = ""},
      {.Lang = S, .Sql = "SELECT a FROM (SELECT b FROM inner_t) x WHERE a > 1",
       .Tables = "inner_t"},
      {.Lang = M, .Sql = "select `db`.`t`.`a` AS `a` from (`db`.`t` join `db`.`u` on((`db`.`t`.`id` = `db`.`u`.`id`)))",
       .Tables = "db.t,db.u"},
  });
}

TEST(DependExtractTest, ExpressionsAndFunctions) {
  // In CAST the type follows AS, while in CONVERT it is the first argument: CONVERT(varchar(20),
  // d, 120) gives the column d alone, with neither the lengths nor the style number leaving a
  // trace. A sequence after NEXT VALUE FOR is expected among the tables. Indexes is pinned to
  // empty for FOR XML PATH because XML and PATH are also words of CREATE XML INDEX.
  RunCases({
      {.Lang = S, .Sql = "SELECT dbo.f(a, b) FROM T", .Tables = "T", .Functions = "dbo.f",
       .Columns = "a,b"},
      {.Lang = S, .Sql = "SELECT a FROM T (NOLOCK)", .Tables = "T", .Functions = ""},
      {.Lang = S, .Sql = "SELECT CAST(x AS dbo.Money2) FROM T", .DataTypes = "dbo.Money2"},
      {.Lang = S, .Sql = "SELECT CAST(x AS int) FROM T", .Columns = "x", .DataTypes = ""},
      {.Lang = S, .Sql = "SELECT CONVERT(varchar(20), d, 120) FROM T", .Columns = "d",
       .DataTypes = ""},
      {.Lang = S, .Sql = "SELECT NEXT VALUE FOR dbo.Seq1 OVER (ORDER BY x)",
       .Tables = "dbo.Seq1"},
      {.Lang = S, .Sql = "SELECT CASE WHEN a = 1 THEN b ELSE c END FROM T",
       .Columns = "a,b,c"},
      {.Lang = S, .Sql = "SELECT a FROM T FOR XML PATH('x'), ROOT('y')", .Indexes = ""},
      {.Lang = S, .Sql = "SELECT COUNT(*), MAX(b) FROM T", .Tables = "T", .Functions = ""},
  });
}

// Checks that one clause can feed several lists. A named foreign key puts its name in Indexes, the
// referenced table in Tables and the pair in FKs, whose left side is the table being created, so
// that table has to be known before the constraint is read.
TEST(DependExtractTest, ColumnsConstraintsIndexes) {
  // A CREATE INDEX without its ON reports a message, but the index name read before that point is
  // kept. The file group after the statement's own ON is expected in Tables. Collation names and
  // encryption settings are no columns, whereas the key CEK1 is expected in Columns. PERIOD FOR
  // SYSTEM_TIME repeats two columns that are already listed, so it adds nothing.
  RunCases({
      {.Lang = S,
       .Sql = "CREATE TABLE A (B_ID int, CONSTRAINT FK_A FOREIGN KEY (B_ID) REFERENCES dbo.B (ID))",
       .Tables = "A,dbo.B", .Indexes = "FK_A", .FKs = "A>dbo.B"},
      {.Lang = S,
       .Sql = "CREATE INDEX IX ON dbo.T (A, B) INCLUDE (D) WITH (FILLFACTOR = 80) ON [PRIMARY]",
       .Tables = "dbo.T,PRIMARY", .Columns = "A,B,D", .Indexes = "IX"},
      {.Lang = S, .Sql = "CREATE INDEX IX dbo.T (A)", .Indexes = "IX",
       .Error = "Expected ON in Create Index"},
      {.Lang = S, .Sql = "CREATE TABLE t (c xml(CONTENT dbo.MySchemas))",
       .DataTypes = "dbo.MySchemas"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (c varchar(10) COLLATE Latin1_General_CI_AS NOT NULL)",
       .Columns = "c", .DataTypes = ""},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, ValidFrom datetime2, ValidTo datetime2, "
              "PERIOD FOR SYSTEM_TIME (ValidFrom, ValidTo))",
       .Columns = "a,ValidFrom,ValidTo"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (c int ENCRYPTED WITH (COLUMN_ENCRYPTION_KEY = CEK1, "
              "ENCRYPTION_TYPE = RANDOMIZED, ALGORITHM = 'AEAD_AES_256_CBC_HMAC_SHA_256'))",
       .Columns = "c,CEK1"},
  });
}

// A view, trigger or synonym does not record its own name in Tables, neither when created nor when
// dropped, unlike a table, which does. The fragments therefore expect just what the object refers
// to: a trigger's table, the tables its body touches and a synonym's target with all three name
// parts.
TEST(DependExtractTest, ViewsTriggersSynonymsPolicies) {
  // In the security policy one predicate names two things, the function dbo.fn and, after ON, the
  // table dbo.orders. ON in the STATE option that follows must not start another table. In the
  // Oracle trigger seq.nextval is expected in Functions although no bracket follows it, and the
  // row references :new.id and :NEW.id must not join it there.
  RunCases({
      {.Lang = S, .Sql = "CREATE VIEW v AS SELECT a FROM t", .Tables = "t"},
      {.Lang = S, .Sql = "CREATE VIEW v (c1, c2) AS SELECT a, b FROM t", .Tables = "t"},
      {.Lang = O, .Sql = "CREATE VIEW v OF hr.emp_t WITH OBJECT IDENTIFIER (id) AS SELECT * FROM emps",
       .Tables = "hr.emp_t,emps"},
      {.Lang = S,
       .Sql = "CREATE TRIGGER tr ON dbo.t AFTER INSERT AS UPDATE dbo.log SET n = n + 1",
       .Tables = "dbo.t,dbo.log"},
      {.Lang = S, .Sql = "IF OBJECT_ID('tr') IS NOT NULL DROP TRIGGER tr", .Tables = ""},
      {.Lang = S, .Sql = "IF OBJECT_ID('v') IS NOT NULL DROP VIEW v", .Tables = ""},
      {.Lang = S, .Sql = "CREATE SYNONYM s FOR otherdb.dbo.t", .Tables = "otherdb.dbo.t"},
      {.Lang = S, .Sql = "DROP SYNONYM s", .Tables = "", .Columns = ""},
      {.Lang = S,
       .Sql = "CREATE SECURITY POLICY p ADD FILTER PREDICATE dbo.fn(tenant_id) ON dbo.orders "
              "WITH (STATE = ON)",
       .Tables = "dbo.orders", .Functions = "dbo.fn"},
      // ON DATABASE and ON ALL SERVER name a trigger's scope, not a table.
      {.Lang = S, .Sql = "CREATE TRIGGER tr ON DATABASE FOR CREATE_TABLE AS SELECT 1",
       .Tables = ""},
      {.Lang = S, .Sql = "CREATE TRIGGER tr ON ALL SERVER FOR LOGON AS SELECT 1", .Tables = ""},
      {.Lang = O,
       .Sql = "CREATE OR REPLACE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN "
              ":new.id := seq.nextval; pkg.log(:NEW.id); END;",
       .Tables = "t", .Functions = "seq.nextval,pkg.log"},
  });
}

// In an Oracle body a dotted name counts as a packaged routine even without a bracket, as
// pkg.limit shows, so a row reference has to be recognised by its prefix before that rule applies.
// The last two fragments differ just in the case of :NEW and :new and expect the same list; a
// case-sensitive match would add one of them to Functions.
TEST(DependExtractTest, OracleRowPrefixesIgnoreCase) {
  // :NEW.id and :new.id are one reference: neither is a packaged routine.
  RunCases({
      {.Lang = O,
       .Sql = "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN "
              "x := :NEW.id + :new.qty; log_pkg.put(:NEW.id); END;",
       .Tables = "t", .Functions = "log_pkg.put"},
      {.Lang = O,
       .Sql = "CREATE TRIGGER tr BEFORE UPDATE ON t FOR EACH ROW BEGIN "
              "IF :NEW.a > pkg.limit THEN x := 1; END IF; END;",
       .Functions = "pkg.limit"},
      {.Lang = O,
       .Sql = "CREATE TRIGGER tr BEFORE UPDATE ON t FOR EACH ROW BEGIN "
              "IF :new.a > pkg.limit THEN x := 1; END IF; END;",
       .Functions = "pkg.limit"},
  });
}

// A routine's own name is not a dependency, while the user types of its parameters are. AS has
// several roles in a header: in EXECUTE AS OWNER it names a user, and the next AS opens the body.
// Confusing the two would record OWNER as a type or lose the table in the body.
TEST(DependExtractTest, StatementsAndRoutineHeaders) {
  // The literal in EXEC ('SELECT * FROM T') is itself read as SQL, which is how T gets into
  // Tables. The MySQL blocks depend on the semicolon closing a FROM or WHERE clause: in "FROM v5;
  // CALL p4(a, b)" v5 is a table and p4 a function, and an unclosed clause would lose p4 or list
  // it wrongly.
  RunCases({
      {.Lang = S, .Sql = "CREATE PROCEDURE p @a int, @b dbo.MyType AS SELECT 1",
       .Tables = "", .Functions = "", .DataTypes = "dbo.MyType"},
      {.Lang = S,
       .Sql = "CREATE FUNCTION f (@x nvarchar(50)) RETURNS int AS BEGIN RETURN 1 END",
       .DataTypes = ""},
      {.Lang = S, .Sql = "CREATE PROCEDURE p WITH EXECUTE AS OWNER AS SELECT a FROM t",
       .Tables = "t", .Columns = "a", .DataTypes = ""},
      {.Lang = S, .Sql = "EXEC dbo.usp_Load 1, 2", .Functions = "dbo.usp_Load"},
      {.Lang = S, .Sql = "EXEC ('SELECT * FROM T')", .Tables = "T"},
      {.Lang = S, .Sql = "CREATE FUNCTION f() RETURNS TABLE AS RETURN (SELECT * FROM T)",
       .Tables = "T"},
      {.Lang = S, .Sql = "CREATE ASSEMBLY a EXTERNAL NAME [Asm].[Cls].[Meth]",
       .Tables = "Asm.Cls.Meth"},
      {.Lang = S, .Sql = "CREATE PROCEDURE p AS DROP PROCEDURE q", .Functions = ""},
      {.Lang = M,
       .Sql = "CREATE DEFINER=`root`@`%` PROCEDURE `p`(IN a INT, OUT b dom_t)\nBEGIN\n"
              "  INSERT INTO log_t (n) SELECT COUNT(*) FROM orders;\n  CALL other_p(a);\nEND",
       .Tables = "log_t,orders"},
      // A FROM that ends its statement does not swallow the next one.
      {.Lang = M, .Sql = "BEGIN SELECT 1 FROM v5; CALL p4(a, b); END", .Tables = "v5",
       .Functions = "p4"},
      {.Lang = M, .Sql = "BEGIN UPDATE t1 SET n = a WHERE id = b; CALL p4(a); END",
       .Tables = "t1", .Functions = "p4"},
      {.Lang = M,
       .Sql = "CREATE FUNCTION `f`(x INT) RETURNS int(11)\nRETURN (SELECT COUNT(*) FROM orders WHERE id = x)",
       .Tables = "orders"},
  });
}

// Covers the target of a modifying statement, which may come with or without INTO or FROM. Table
// variables (@t) and temporary tables (#tmp) are skipped as targets, but the source after them is
// still read. SELECT a INTO archive does record archive in SQL Server, where that form creates a
// table.
TEST(DependExtractTest, DataModification) {
  // DELETE t FROM t JOIN u names its target twice and gives "t,u", with t once. For UPDATE TOP the
  // count may be bracketed with a space, bracketed without one, or bare; in each form the table is
  // the name after the count, so reading TOP as the table, or 5 as its end, would lose t. MERGE
  // aliases x and y are not tables.
  RunCases({
      {.Lang = S, .Sql = "INSERT INTO dbo.t (a, b) VALUES (1, @x)", .Tables = "dbo.t",
       .Columns = "a,b"},
      {.Lang = S, .Sql = "INSERT dbo.t VALUES (1)", .Tables = "dbo.t"},
      {.Lang = S, .Sql = "INSERT INTO @t (a) SELECT 1", .Tables = ""},
      {.Lang = S, .Sql = "SELECT a INTO #tmp FROM t", .Tables = "t"},
      {.Lang = S, .Sql = "SELECT a INTO archive FROM t", .Tables = "archive,t"},
      {.Lang = S, .Sql = "UPDATE t SET a = b + 1 WHERE c = 2", .Tables = "t",
       .Columns = "a,b,c"},
      {.Lang = S, .Sql = "DELETE TOP (5) FROM t", .Tables = "t"},
      // TOP and its count, in each of its forms, come before the updated table.
      {.Lang = S, .Sql = "UPDATE TOP (5) t SET a = 1", .Tables = "t", .Columns = "a"},
      {.Lang = S, .Sql = "UPDATE TOP(5) dbo.t SET a = 1", .Tables = "dbo.t", .Columns = "a"},
      {.Lang = S, .Sql = "UPDATE TOP 5 t SET a = b WHERE c = 2", .Tables = "t", .Columns = "a,b,c"},
      {.Lang = S, .Sql = "DELETE t FROM t JOIN u ON u.id = t.id", .Tables = "t,u"},
      // The source after USING is a table the statement reads.
      {.Lang = S,
       .Sql = "MERGE INTO t AS x USING s AS y ON x.id = y.id WHEN MATCHED THEN UPDATE SET a = y.a;",
       .Tables = "t,s"},
      {.Lang = S, .Sql = "SET NOCOUNT ON", .Columns = ""},
      {.Lang = S, .Sql = "SET @v = dbo.f(1)", .Functions = "dbo.f"},
  });
}

// Most fragments put a column of a user type after the option under test. If the option is read
// too far, that column disappears from DataTypes; if it ends too soon, its leftover words turn up
// as names. A table type such as dbo.tt is not entered in Tables, yet its columns' user types are.
TEST(DependExtractTest, TablesAndColumnOptions) {
  // The arguments of IDENTITY are optional, so they may be consumed only when a bracket really
  // follows. With "IDENTITY, name dbo.n10, k dbo.k" nothing belongs to the option, and both
  // dbo.n10 and dbo.k must be found. The generated columns expect "a,valid_from,tx,c": ROW, START,
  // HIDDEN and TRANSACTION_ID are keywords there.
  RunCases({
      {.Lang = S,
       .Sql = "CREATE TABLE dbo.t (a int, b dbo.udt, CONSTRAINT fk FOREIGN KEY (b) "
              "REFERENCES dbo.u (id))",
       .Tables = "dbo.t,dbo.u", .DataTypes = "dbo.udt", .FKs = "dbo.t>dbo.u"},
      {.Lang = S, .Sql = "ALTER TABLE t ADD c int", .Tables = "t"},
      // A table variable's first column is no table.
      {.Lang = S, .Sql = "DECLARE @t TABLE (a int)", .Tables = ""},
      {.Lang = S, .Sql = "CREATE TYPE dbo.tt AS TABLE (a int, b dbo.udt)", .Tables = "",
       .DataTypes = "dbo.udt"},
      {.Lang = S, .Sql = "IF OBJECT_ID('t') IS NOT NULL DROP TABLE t", .Tables = "t"},
      {.Lang = S, .Sql = "CREATE INDEX ix ON t (a) INCLUDE (b, c)", .Columns = "a,b,c"},
      {.Lang = S, .Sql = "CREATE TABLE t (c int NOT NULL DEFAULT NEXT VALUE FOR dbo.seq)",
       .Tables = "t,dbo.seq"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (ssn char(11) MASKED WITH (FUNCTION = 'default()') NULL, d dbo.x)",
       .DataTypes = "dbo.x"},
      {.Lang = S, .Sql = "CREATE TABLE t (id int IDENTITY(1, 1), name dbo.n10)",
       .DataTypes = "dbo.n10"},
      // IDENTITY without arguments does not swallow the columns after it.
      {.Lang = S, .Sql = "CREATE TABLE t (id int IDENTITY, name dbo.n10, k dbo.k)",
       .DataTypes = "dbo.n10,dbo.k"},
      // The words of a period or ledger column are no names; what follows them is read.
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, valid_from datetime2 GENERATED ALWAYS AS ROW START HIDDEN "
              "NOT NULL, tx bigint GENERATED ALWAYS AS TRANSACTION_ID START, c dbo.udt)",
       .Tables = "t", .Columns = "a,valid_from,tx,c", .DataTypes = "dbo.udt"},
      // A default's own function is a dependency; a built-in one is not.
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int DEFAULT dbo.fn(), b datetime DEFAULT getdate(), "
              "c int DEFAULT 0, d dbo.udt)",
       .Functions = "dbo.fn", .DataTypes = "dbo.udt"},
  });
}

// A table-level key, UNIQUE or CHECK constraint lists columns, not column definitions: its names
// are never taken for types, and the column definitions after it (with the user types they
// depend on) are still read.
TEST(DependExtractTest, TableLevelConstraintsKeepTheColumnsAfterThem) {
  // The trailing column, such as c dbo.udt, works as a probe. A constraint that swallows too much,
  // or whose closing bracket is taken for the table's, loses dbo.udt; one read too briefly leaves
  // option words among the names. For "a int, PRIMARY KEY (a) WITH (FILLFACTOR = 80), c dbo.udt"
  // the reader returns to column level after two bracket pairs and gives "a,c", with a listed
  // once. Fragments with a SELECT after the table check the opposite edge, that b is a queried
  // column and not a definition.
  RunCases({
      {.Lang = S, .Sql = "CREATE TABLE t (a int, UNIQUE (a, b))", .Columns = "a,b",
       .DataTypes = ""},
      {.Lang = S, .Sql = "CREATE TABLE t (a int, PRIMARY KEY (a, b))", .Columns = "a,b",
       .DataTypes = ""},
      {.Lang = S, .Sql = "CREATE TABLE t (a int, CONSTRAINT pk PRIMARY KEY (a, b))",
       .Columns = "a,b", .DataTypes = "", .Indexes = "pk"},
      {.Lang = S, .Sql = "CREATE TABLE t (a int, PRIMARY KEY (a), c dbo.udt)",
       .Columns = "a,c", .DataTypes = "dbo.udt"},
      {.Lang = S, .Sql = "CREATE TABLE t (PRIMARY KEY (a), b dbo.udt)", .Columns = "b",
       .DataTypes = "dbo.udt"},
      {.Lang = S, .Sql = "CREATE TABLE t (a int, CONSTRAINT pk PRIMARY KEY (a), c dbo.udt)",
       .Columns = "a,c", .DataTypes = "dbo.udt", .Indexes = "pk"},
      {.Lang = S, .Sql = "CREATE TABLE t (a int, CHECK (a > 0), c dbo.udt)", .Columns = "a,c",
       .DataTypes = "dbo.udt"},
      {.Lang = S, .Sql = "CREATE TABLE t (a int, UNIQUE (a), c dbo.udt)", .Columns = "a,c",
       .DataTypes = "dbo.udt"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, CONSTRAINT fk FOREIGN KEY (a) REFERENCES u (id), c dbo.udt)",
       .Tables = "t,u", .DataTypes = "dbo.udt", .FKs = "t>u"},
      // The table still ends at its own closing bracket: what follows is no column.
      {.Lang = S, .Sql = "CREATE TABLE t (a int, UNIQUE (a)) SELECT b FROM u",
       .Tables = "t,u", .Columns = "a,b", .DataTypes = ""},
      {.Lang = S, .Sql = "DECLARE @t TABLE (a int, PRIMARY KEY (a), c dbo.udt) SELECT b FROM u",
       .Tables = "u", .DataTypes = "dbo.udt"},
      // Index options and a file group after a key's column list, and a bracketed default:
      // the columns after them are still read.
      {.Lang = S, .Sql = "CREATE TABLE t (a int, PRIMARY KEY (a) WITH (FILLFACTOR = 80), c dbo.udt)",
       .Tables = "t", .Columns = "a,c", .DataTypes = "dbo.udt"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, UNIQUE (a) WITH (IGNORE_DUP_KEY = ON) ON [PRIMARY], "
              "c dbo.udt)",
       .Tables = "t", .Columns = "a,c", .DataTypes = "dbo.udt"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, CONSTRAINT pk PRIMARY KEY CLUSTERED (a ASC) WITH "
              "(PAD_INDEX = OFF, FILLFACTOR = 90) ON [PRIMARY], c dbo.udt)",
       .Tables = "t", .Columns = "a,c", .DataTypes = "dbo.udt", .Indexes = "pk"},
      {.Lang = S, .Sql = "CREATE TABLE t (a datetime DEFAULT (getdate()), c dbo.udt)",
       .Tables = "t", .Columns = "a,c", .DataTypes = "dbo.udt"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a datetime CONSTRAINT df DEFAULT (getdate()) NOT NULL, c dbo.udt)",
       .Tables = "t", .Columns = "a,c", .DataTypes = "dbo.udt"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int NOT NULL PRIMARY KEY CLUSTERED WITH (FILLFACTOR = 80), "
              "c dbo.udt)",
       .Tables = "t", .Columns = "a,c", .DataTypes = "dbo.udt"},
      {.Lang = S, .Sql = "CREATE TABLE t (a int CHECK (a > 0), c dbo.udt)", .Tables = "t",
       .Columns = "a,c", .DataTypes = "dbo.udt"},
      {.Lang = S, .Sql = "CREATE TABLE t (a int REFERENCES u (id), c dbo.udt)",
       .Tables = "t,u", .DataTypes = "dbo.udt", .FKs = "t>u"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, CONSTRAINT pk PRIMARY KEY (a) WITH FILLFACTOR = 80, "
              "c dbo.udt)",
       .Tables = "t", .Columns = "a,c", .DataTypes = "dbo.udt", .Indexes = "pk"},
      // A function's table return reads its keys and checks as a table does.
      {.Lang = S,
       .Sql = "CREATE FUNCTION f (@x int) RETURNS @t TABLE (a int DEFAULT (0), b dbo.udt, "
              "PRIMARY KEY (a) WITH (IGNORE_DUP_KEY = ON), c dbo.udt2) AS BEGIN INSERT @t "
              "SELECT a, b, c FROM dbo.T RETURN END",
       .Tables = "dbo.T", .Columns = "a,b,c", .DataTypes = "dbo.udt,dbo.udt2"},
      {.Lang = S,
       .Sql = "CREATE FUNCTION f () RETURNS @t TABLE (a int PRIMARY KEY, b dbo.udt, CHECK (a > 0), "
              "UNIQUE (b), INDEX ix (b), CONSTRAINT ck CHECK (b <> ''), c dbo.udt2) AS BEGIN "
              "RETURN END",
       .Columns = "a,b,c", .DataTypes = "dbo.udt,dbo.udt2", .Indexes = "ix,ck"},
      // A sparse column and a column set name no columns of their own.
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int SPARSE NULL, cs xml COLUMN_SET FOR ALL_SPARSE_COLUMNS, "
              "c dbo.udt)",
       .Tables = "t", .Columns = "a,cs,c", .DataTypes = "dbo.udt"},
      // A foreign key's actions name no table.
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, CONSTRAINT fk FOREIGN KEY (a) REFERENCES u (id) ON DELETE "
              "CASCADE ON UPDATE NO ACTION, c dbo.udt)",
       .Tables = "t,u", .Columns = "a,id,c", .DataTypes = "dbo.udt", .Indexes = "fk",
       .FKs = "t>u"},
      {.Lang = S, .Sql = "CREATE TABLE t (a int REFERENCES u (id) ON DELETE SET NULL, c dbo.udt)",
       .Tables = "t,u", .Columns = "a,id,c", .DataTypes = "dbo.udt"},
      {.Lang = S,
       .Sql = "ALTER TABLE t ADD CONSTRAINT fk FOREIGN KEY (a) REFERENCES u (id) ON DELETE "
              "CASCADE ON UPDATE SET DEFAULT",
       .Tables = "t,u", .Columns = "a,id", .FKs = "t>u"},
      {.Lang = S, .Sql = "CREATE TABLE t (a int, CONSTRAINT uq UNIQUE (a) ON ps (a), c dbo.udt)",
       .Tables = "t", .Columns = "a,c", .DataTypes = "dbo.udt", .Indexes = "uq", .Others = "ps"},
      // The table's own options still name its history table.
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, PRIMARY KEY (a) WITH (FILLFACTOR = 80)) WITH "
              "(SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.t_history))",
       .Tables = "t,dbo.t_history", .Columns = "a"},
      // PostgreSQL casts, types of several words and identity columns name no columns, and an
      // Oracle temporary table's ON COMMIT clause names no table.
      {.Lang = P, .Sql = "CREATE TABLE t (a text DEFAULT 'x'::text, b my_type)", .Tables = "t",
       .Columns = "a,b", .DataTypes = "my_type"},
      {.Lang = P, .Sql = "CREATE TABLE t (a varchar(10) DEFAULT 'x'::varchar(10), b my_type)",
       .Tables = "t", .Columns = "a,b", .DataTypes = "my_type"},
      {.Lang = P,
       .Sql = "CREATE TABLE t (a varchar(10) DEFAULT ('x'::character varying)::text, b my_type)",
       .Tables = "t", .Columns = "a,b", .DataTypes = "my_type"},
      {.Lang = P, .Sql = "CREATE TABLE t (a integer DEFAULT c::integer, b my_type)", .Tables = "t",
       .Columns = "a,c,b", .DataTypes = "my_type"},
      {.Lang = P, .Sql = "CREATE TABLE t (a timestamp with time zone, b my_type)", .Tables = "t",
       .Columns = "a,b", .DataTypes = "my_type"},
      {.Lang = P,
       .Sql = "CREATE TABLE t (a time without time zone DEFAULT now(), b timestamp(3) with time "
              "zone NOT NULL, c my_type)",
       .Tables = "t", .Columns = "a,b,c", .DataTypes = "my_type"},
      {.Lang = P, .Sql = "CREATE TABLE t (a integer GENERATED ALWAYS AS IDENTITY, b my_type)",
       .Tables = "t", .Columns = "a,b", .DataTypes = "my_type"},
      {.Lang = P,
       .Sql = "CREATE TABLE t (a bigint GENERATED BY DEFAULT AS IDENTITY (START WITH 1 "
              "INCREMENT BY 1), b my_type)",
       .Tables = "t", .Columns = "a,b", .DataTypes = "my_type"},
      {.Lang = P,
       .Sql = "CREATE TABLE t (a integer GENERATED ALWAYS AS IDENTITY (START WITH 1), b integer "
              "GENERATED ALWAYS AS (a * 2) STORED, c my_type)",
       .Tables = "t", .Columns = "a,b,c", .DataTypes = "my_type"},
      {.Lang = O,
       .Sql = "CREATE TABLE t (a NUMBER GENERATED BY DEFAULT ON NULL AS IDENTITY, b emp_t)",
       .Tables = "t", .Columns = "a,b", .DataTypes = "emp_t"},
      {.Lang = P,
       .Sql = "CREATE TABLE t (b my_type, a int GENERATED ALWAYS AS IDENTITY); SELECT c FROM u",
       .Tables = "t,u", .Columns = "b,a,c", .DataTypes = "my_type"},
      {.Lang = P, .Sql = "CREATE TEMPORARY TABLE t (a integer, b my_type) ON COMMIT DROP",
       .Tables = "t", .Columns = "a,b", .DataTypes = "my_type"},
      // A user type cast to is a type the definition uses.
      {.Lang = P, .Sql = "CREATE VIEW v AS SELECT a::my_type, b::double precision AS c FROM t",
       .Tables = "t", .Columns = "a,b", .DataTypes = "my_type"},
      {.Lang = O,
       .Sql = "CREATE TABLE t (a TIMESTAMP(6) WITH LOCAL TIME ZONE, b LONG RAW, c emp_t)",
       .Tables = "t", .Columns = "a,b,c", .DataTypes = "emp_t"},
      // Elsewhere a WITH after a time type is a clause of its own.
      {.Lang = S,
       .Sql = "CREATE PROCEDURE p @d time WITH EXECUTE AS OWNER AS SELECT a FROM t",
       .Tables = "t", .Functions = "", .Columns = "a"},
      {.Lang = O,
       .Sql = "CREATE GLOBAL TEMPORARY TABLE t (a NUMBER, b emp_t) ON COMMIT DELETE ROWS",
       .Tables = "t", .Columns = "a,b", .DataTypes = "emp_t"},
      {.Lang = O,
       .Sql = "CREATE GLOBAL TEMPORARY TABLE t (a NUMBER, b emp_t) ON COMMIT PRESERVE ROWS",
       .Tables = "t", .Columns = "a,b", .DataTypes = "emp_t"},
  });
}

// An index inside a column list needs no ON with a table, while a separate CREATE INDEX does. The
// fragment ending in "CREATE INDEX ix2 ON v (c)" checks that the inline rule does not outlive its
// table: ix_a, ix_c and ix2 are all indexes, and v is still found as a table.
TEST(DependExtractTest, IndexesDeclaredInATablesColumnListKeepTheColumnsAfterThem) {
  // In the first MySQL table the key columns a and b are already known, so the keys add just d and
  // g, giving "a,b,d,g,c". Quoting decides the meaning of key: bare KEY starts an index, while the
  // backquoted word is a column with type my_t. After USING INDEX, the name pk_ix is an index, but
  // TABLESPACE users names neither an index nor a column.
  RunCases({
      {.Lang = S, .Sql = "CREATE TABLE t (a int, INDEX ix NONCLUSTERED (a), c dbo.udt)",
       .Tables = "t", .Columns = "a,c", .DataTypes = "dbo.udt", .Indexes = "ix"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, INDEX ix (a DESC, b) INCLUDE (d) WHERE a > 0 WITH "
              "(FILLFACTOR = 80) ON [PRIMARY], c dbo.udt)",
       .Tables = "t", .Columns = "a,b,d,c", .DataTypes = "dbo.udt", .Indexes = "ix",
       .Others = "PRIMARY"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int, c dbo.udt, INDEX ix NONCLUSTERED HASH (a) WITH "
              "(BUCKET_COUNT = 8)) SELECT b FROM u",
       .Tables = "t,u", .Columns = "a,c,b", .DataTypes = "dbo.udt", .Indexes = "ix"},
      // After a column's type; then a CREATE INDEX of its own still needs its ON.
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int INDEX ix_a, c dbo.udt INDEX ix_c NONCLUSTERED) CREATE INDEX "
              "ix2 ON v (c)",
       .Tables = "t,v", .Columns = "a,c", .DataTypes = "dbo.udt", .Indexes = "ix_a,ix_c,ix2"},
      {.Lang = S, .Sql = "DECLARE @t TABLE (a int INDEX ix_a CLUSTERED, c dbo.udt) SELECT b FROM u",
       .Tables = "u", .Columns = "a,c,b", .DataTypes = "dbo.udt", .Indexes = "ix_a"},
      // MySQL's keys; a column named `key` is still a column.
      {.Lang = M,
       .Sql = "CREATE TEMPORARY TABLE t (a int, b int, UNIQUE KEY ux (b), UNIQUE uy (a), KEY ix "
              "(b) USING BTREE, FULLTEXT KEY ft (d), SPATIAL INDEX sx (g), c my_t)",
       .Tables = "t", .Columns = "a,b,d,g,c", .DataTypes = "my_t", .Indexes = "ux,uy,ix,ft,sx"},
      {.Lang = M, .Sql = "CREATE TEMPORARY TABLE t (a int, `key` my_t, c int)", .Tables = "t",
       .Columns = "a,key,c", .DataTypes = "my_t", .Indexes = ""},
      // A key's USING INDEX (Oracle, PostgreSQL): an index named there is one.
      {.Lang = O,
       .Sql = "CREATE TABLE t (a NUMBER(10), CONSTRAINT pk PRIMARY KEY (a) USING INDEX TABLESPACE "
              "users, b emp_t)",
       .Tables = "t", .Columns = "a,b", .DataTypes = "emp_t", .Indexes = "pk"},
      {.Lang = O,
       .Sql = "CREATE TABLE t (a NUMBER, CONSTRAINT pk PRIMARY KEY (a) USING INDEX pk_ix, b emp_t)",
       .Tables = "t", .Columns = "a,b", .DataTypes = "emp_t", .Indexes = "pk,pk_ix"},
      {.Lang = O,
       .Sql = "CREATE TABLE t (a NUMBER PRIMARY KEY USING INDEX (CREATE INDEX ix ON t (a)), "
              "b emp_t)",
       .Tables = "t", .Columns = "a,b", .DataTypes = "emp_t"},
      {.Lang = P,
       .Sql = "CREATE TABLE t (a integer, CONSTRAINT pk PRIMARY KEY (a) USING INDEX TABLESPACE ts, "
              "b my_type)",
       .Tables = "t", .Columns = "a,b", .DataTypes = "my_type", .Indexes = "pk"},
  });
}

// Checks that statements nested in blocks and conditions are read like top-level ones. IF EXISTS
// (SELECT 1 FROM t) DROP TABLE u has to give both tables, so reading must go on with the statement
// after the condition's closing bracket. Oracle's INSERTING is a predicate and must be neither a
// column nor a function.
TEST(DependExtractTest, BlocksConditionsDeclarations) {
  // One DECLARE may hold several variables, with or without a start value; the reader has to skip
  // "= 1" and the comma to reach dbo.udt, and it must not list varchar. REPLACE occurs in two
  // roles, as part of CREATE OR REPLACE and as a function whose first argument is a column, so the
  // words before it matter.
  RunCases({
      {.Lang = S, .Sql = "BEGIN SELECT a FROM t; END", .Tables = "t"},
      {.Lang = S, .Sql = "IF EXISTS (SELECT 1 FROM t) DROP TABLE u", .Tables = "t,u"},
      {.Lang = O, .Sql = "BEGIN IF INSERTING THEN x := 1; END IF; END;", .Functions = "",
       .Columns = ""},
      {.Lang = S, .Sql = "DECLARE @a int = 1, @b dbo.udt, @c varchar(10) = @x",
       .DataTypes = "dbo.udt"},
      {.Lang = S, .Sql = "DECLARE c CURSOR FOR SELECT a FROM t", .Tables = "t"},
      {.Lang = O, .Sql = "CREATE OR REPLACE TYPE t AS OBJECT (a number)", .Functions = ""},
      {.Lang = S, .Sql = "SELECT REPLACE(a, 'x', 'y') FROM t", .Tables = "t", .Columns = "a"},
  });
}

// The Oracle forms spread an object type over several lists: attributes go to Columns, attribute
// and return types to DataTypes, methods to Functions. The type named after UNDER or OF is
// expected in Tables, and the new type's own name is recorded nowhere in these lists.
TEST(DependExtractTest, OracleUserDefinedTypes) {
  // Fragments with IS repeat those with AS and expect identical lists, so a change to one spelling
  // has to cover the other. "HR"."EMP_T" loses its quotes part by part and becomes HR.EMP_T. For
  // the class name GeoLib.[GeoLib.Point] the joined text is GeoLib.GeoLib.Point: once the brackets
  // are gone, a period inside a part looks like a separator.
  RunCases({
      {.Lang = O,
       .Sql = "CREATE TYPE emp_t AS OBJECT (id number, dept dept_t, MEMBER FUNCTION total "
              "RETURN money_t)",
       .Tables = "", .Functions = "total", .Columns = "id,dept",
       .DataTypes = "dept_t,money_t"},
      {.Lang = O, .Sql = "CREATE TYPE mgr_t UNDER emp_t (reports dept_t)",
       .Tables = "emp_t,dept_t", .Columns = "", .DataTypes = "dept_t"},
      {.Lang = O, .Sql = "CREATE TYPE emp_tab AS TABLE OF hr.emp_t", .Tables = "hr.emp_t"},
      {.Lang = O, .Sql = "CREATE TYPE v AS VARRAY(10) OF \"HR\".\"EMP_T\"", .Tables = "HR.EMP_T"},
      // IS reads as AS does.
      {.Lang = O,
       .Sql = "CREATE TYPE emp_t IS OBJECT (id number, dept dept_t, MEMBER FUNCTION total "
              "RETURN money_t)",
       .Tables = "", .Functions = "total", .Columns = "id,dept",
       .DataTypes = "dept_t,money_t"},
      {.Lang = O, .Sql = "CREATE OR REPLACE TYPE emp_tab IS TABLE OF hr.emp_t",
       .Tables = "hr.emp_t"},
      {.Lang = O, .Sql = "CREATE TYPE v IS VARRAY(10) OF emp_t", .Tables = "emp_t"},
      // A method whose "(" follows its name keeps its own name.
      {.Lang = O,
       .Sql = "CREATE TYPE emp_t AS OBJECT (id number, MEMBER FUNCTION total(x number) "
              "RETURN money_t)",
       .Functions = "total", .Columns = "id", .DataTypes = "money_t"},
      {.Lang = S, .Sql = "CREATE TYPE dbo.t FROM varchar(10)", .Tables = "", .DataTypes = ""},
      {.Lang = S, .Sql = "DROP TYPE t", .Tables = ""},
      // A CLR type names the assembly class it is made from.
      {.Lang = S, .Sql = "CREATE TYPE dbo.Point EXTERNAL NAME GeoLib.[GeoLib.Point]",
       .Tables = "GeoLib.GeoLib.Point"},
  });
}

// Broker objects have no expected list of their own in these cases: the queue of a service and the
// activation procedure of a queue are expected in Columns, a schema collection in Tables. Whoever
// looks for such a dependency in the results should not search by the kind of object.
TEST(DependExtractTest, ServiceBrokerAndFullText) {
  // The line break between dbo.q and its bracket matters, since a bracket directly after the name
  // is read as a call. SELECT service FROM t checks that the word alone does not open a broker
  // statement. In the full-text index, LANGUAGE 1033 belongs to title and must not hide body; the
  // catalog cat1 is recorded, the file group fg is not.
  RunCases({
      {.Lang = S, .Sql = "CREATE SERVICE s AUTHORIZATION dbo ON QUEUE dbo.q\n(c1, c2)",
       .Columns = "dbo.q,c1,c2", .Others = "c1,c2"},
      {.Lang = S,
       .Sql = "CREATE MESSAGE TYPE m VALIDATION = VALID_XML WITH SCHEMA COLLECTION dbo.sc",
       .Tables = "dbo.sc"},
      {.Lang = S,
       .Sql = "CREATE QUEUE q WITH ACTIVATION (STATUS = ON, PROCEDURE_NAME = dbo.p, "
              "MAX_QUEUE_READERS = 1, EXECUTE AS SELF)",
       .Columns = "dbo.p"},
      {.Lang = S, .Sql = "SELECT service FROM t", .Tables = "t"},
      {.Lang = S,
       .Sql = "CREATE CONTRACT c AUTHORIZATION dbo (m1 SENT BY INITIATOR, m2 SENT BY TARGET)",
       .Columns = "m1"},
      {.Lang = S,
       .Sql = "CREATE FULLTEXT INDEX ON dbo.t\n(title LANGUAGE 1033, body)\nKEY INDEX pk ON "
              "(cat1, FILEGROUP fg)\nWITH STOPLIST = OFF, SEARCH PROPERTY LIST = spl",
       .Tables = "dbo.t,cat1,spl", .Columns = "title,body"},
      {.Lang = S, .Sql = "ALTER FULLTEXT INDEX ON t ENABLE", .Tables = ""},
      // A "(" right after the queue name makes it a call: the queue is not recorded, its
      // column list still is.
      {.Lang = S, .Sql = "CREATE SERVICE s AUTHORIZATION dbo ON QUEUE dbo.q(c1, c2)",
       .Columns = "c1,c2", .Others = "c1,c2"},
      // STOPLIST = names nothing (the "=" follows); STOPLIST sl names sl.
      {.Lang = S, .Sql = "CREATE FULLTEXT INDEX ON dbo.t WITH STOPLIST sl",
       .Tables = "dbo.t,sl"},
  });
}

// Dynamic SQL is assembled before it is read. 'SELECT * FROM ' + 'T2' becomes SELECT * FROM T2,
// which names a table although neither literal does so alone. In N'SELECT ''x'' FROM T3' the
// doubled quotes become single ones, so x is a string and T3 the table.
TEST(DependExtractTest, MoreStatementForms) {
  // SELECT COUNT(*) INTO n records just emp in Oracle, because n is a variable there; the same
  // shape in SQL Server would name a new table, so the dialect has to be known when INTO is read.
  // In the package and type bodies the routines being defined are not listed, but the ones they
  // call, audit_pkg.log and pkg.calc, are.
  RunCases({
      {.Lang = S,
       .Sql = "BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = "
              "N'us_english') SELECT a FROM dbo.t END",
       .Tables = "dbo.t"},
      {.Lang = S, .Sql = "PRINT dbo.f(1)", .Functions = "dbo.f"},
      {.Lang = S, .Sql = "CREATE XML INDEX sx ON dbo.t (x) USING XML INDEX px FOR PATH",
       .Tables = "dbo.t", .Indexes = "px"},
      // The INDEX after PRIMARY XML begins the index's own statement, not a key's USING INDEX.
      {.Lang = S, .Sql = "CREATE PRIMARY XML INDEX pxi ON dbo.t (c)", .Tables = "dbo.t",
       .Indexes = "pxi"},
      {.Lang = S,
       .Sql = "CREATE COLUMN ENCRYPTION KEY cek WITH VALUES (COLUMN_MASTER_KEY = cmk1, "
              "ALGORITHM = 'RSA_OAEP', ENCRYPTED_VALUE = 0x01)",
       .Columns = "cmk1"},
      {.Lang = S,
       .Sql = "CREATE TABLE t (a int) WITH (SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.t_hist))",
       .Tables = "t,dbo.t_hist"},
      // Literals joined by "+" are one dynamic statement; quotes inside are undone.
      {.Lang = S, .Sql = "EXEC ('SELECT * FROM ' + 'T2')", .Tables = "T2"},
      {.Lang = S, .Sql = "EXEC (N'SELECT ''x'' FROM T3')", .Tables = "T3"},
      // EXECUTE AS switches the context: it calls nothing.
      {.Lang = S, .Sql = "EXECUTE AS USER = 'x'", .Functions = ""},
      {.Lang = S, .Sql = "SELECT a FROM t CROSS APPLY dbo.tvf(t.id) x", .Tables = "t",
       .Functions = "dbo.tvf"},
      {.Lang = O,
       .Sql = "CREATE TYPE BODY emp_t AS MEMBER FUNCTION total RETURN money_t IS BEGIN "
              "RETURN pkg.calc(1); END; END;",
       .Functions = "pkg.calc", .DataTypes = "money_t"},
      {.Lang = O,
       .Sql = "CREATE OR REPLACE PACKAGE BODY pay AS PROCEDURE recalc(p IN NUMBER) IS BEGIN "
              "UPDATE emp SET sal = sal + p; audit_pkg.log('x'); END; END pay;",
       .Tables = "emp", .Functions = "audit_pkg.log"},
      // SELECT ... INTO fills variables outside SQL Server.
      {.Lang = O,
       .Sql = "CREATE OR REPLACE FUNCTION f RETURN NUMBER IS n NUMBER; BEGIN "
              "SELECT COUNT(*) INTO n FROM emp; RETURN n; END;",
       .Tables = "emp"},
      {.Lang = M, .Sql = "BEGIN SELECT COUNT(*) INTO v_n FROM orders; END", .Tables = "orders"},
      {.Lang = M,
       .Sql = "BEGIN INSERT INTO audit_log (id) VALUES (NEW.id); UPDATE totals SET n = n + 1; END",
       .Tables = "audit_log,totals"},
  });
}

// The rarer expression clauses: what each names, and that nothing after them is lost.
TEST(DependExtractTest, RarerExpressionClauses) {
  // In the nested call the expected order is "dbo.g,dbo.f", the inner function first: the outer
  // name is recorded after its arguments have been read. Moving that step would find the same two
  // names and still fail here. For MAKE_REF the position of the argument decides the list, so
  // hr.emp_v is a table and e.id a column.
  RunCases({
      // MAKE_REF names the object table or view first; the key arguments are columns.
      {.Lang = O, .Sql = "SELECT MAKE_REF(hr.emp_v, e.id) FROM emps e",
       .Tables = "hr.emp_v,emps", .Functions = "", .Columns = "e.id"},
      // FOR JSON and FOR BROWSE options name nothing; the query before them still counts.
      {.Lang = S, .Sql = "SELECT a FROM dbo.t FOR JSON PATH, ROOT('x')", .Tables = "dbo.t",
       .Columns = "a", .Indexes = ""},
      {.Lang = S, .Sql = "SELECT a FROM dbo.t FOR BROWSE", .Tables = "dbo.t", .Columns = "a"},
      // IS NULL names nothing; the column before it is kept.
      {.Lang = S, .Sql = "SELECT a FROM t WHERE b IS NOT NULL", .Tables = "t", .Columns = "a,b"},
      // A nested call's arguments are read.
      {.Lang = S, .Sql = "SELECT dbo.f(dbo.g(a)) FROM t", .Functions = "dbo.g,dbo.f"},
  });
}

// Trigger bodies, OUTPUT lists and other statement parts the clause tables above leave out.
TEST(DependExtractTest, TriggerBodiesAndOutputLists) {
  // In "IF UPDATE(qty) UPDATE dbo.log SET n = 1" the same word appears twice in a row: with a
  // bracket it tests a column, without one it starts a statement. Treating both alike would lose
  // qty or dbo.log. An OUTPUT list has no closing bracket and ends at the next clause word, such
  // as VALUES or WHERE; the prefix in inserted.a is kept.
  RunCases({
      // IF UPDATE(column) in a trigger tests a column of the trigger's table.
      {.Lang = S,
       .Sql = "CREATE TRIGGER tr ON dbo.t AFTER UPDATE AS IF UPDATE(qty) UPDATE dbo.log SET n = 1",
       .Tables = "dbo.t,dbo.log", .Functions = "", .Columns = "qty,n"},
      // The EXECUTE AS user of a trigger is no name of the schema.
      {.Lang = S, .Sql = "CREATE TRIGGER tr ON dbo.t WITH EXECUTE AS OWNER AFTER UPDATE AS SELECT 1",
       .Tables = "dbo.t", .Columns = ""},
      {.Lang = O,
       .Sql = "CREATE TRIGGER tr BEFORE UPDATE ON t FOR EACH ROW BEGIN IF UPDATING THEN "
              "x := 1; END IF; END;",
       .Tables = "t", .Functions = ""},
      // OUTPUT lists are read as select lists.
      {.Lang = S, .Sql = "INSERT INTO dbo.t (a) OUTPUT inserted.a VALUES (1)", .Tables = "dbo.t",
       .Columns = "a,inserted.a"},
      {.Lang = S, .Sql = "DELETE FROM dbo.t OUTPUT deleted.id WHERE x = 1", .Tables = "dbo.t"},
      // An INSERT without a column list ends its target at the table; the query reads on.
      {.Lang = S, .Sql = "INSERT INTO dbo.t SELECT a FROM dbo.u", .Tables = "dbo.t,dbo.u"},
      // FETCH ... INTO fills variables, never tables (the cursor after FROM is still read as
      // a source, as the keyword table leaves FETCH to the clause handlers).
      {.Lang = S, .Sql = "FETCH NEXT FROM c INTO @a, @b", .Tables = "c"},
      // BEGIN ATOMIC without options: the block still reads the query's tables.
      {.Lang = S, .Sql = "BEGIN ATOMIC SELECT a FROM dbo.t END", .Tables = "dbo.t"},
  });
}

// Runs common query shapes under the PostgreSQL setting, to show that the shared clause reading
// also works there: schema-qualified names, a join, a subquery inside IN and an INSERT fed by a
// query.
TEST(DependExtractTest, PostgresFragments) {
  // Double quotes are dropped but the letter case inside them stays, so "MyTable" is stored as
  // MyTable. Of the two casts only money2 is expected, since built-in types are filtered out by
  // name.
  RunCases({
      {.Lang = P, .Sql = "SELECT t.a, public.f(t.b) FROM public.t JOIN s.u ON u.id = t.id",
       .Tables = "public.t,s.u", .Functions = "public.f"},
      {.Lang = P, .Sql = "CREATE VIEW v AS SELECT a FROM \"MyTable\"", .Tables = "MyTable"},
      {.Lang = P, .Sql = "SELECT a FROM t WHERE b IN (SELECT c FROM u)", .Tables = "t,u"},
      {.Lang = P, .Sql = "INSERT INTO log_t (a) SELECT a FROM src", .Tables = "log_t,src"},
      // The PostgreSQL text uses the MySQL type list: int is built in, money2 is not.
      {.Lang = P, .Sql = "SELECT CAST(x AS int), CAST(y AS money2) FROM t",
       .DataTypes = "money2"},
  });
}

// Shows that the words ignored as names depend on the dialect: the same query drops read_only in
// MySQL and keeps it as a column in SQL Server.
TEST(DependExtractTest, WordDropping) {
  // Moving a word between the dialects' lists changes which columns are reported, so the first two
  // cases must be read as a pair. The PostgreSQL case checks that an ordinary table name survives
  // the dropping there.
  RunCases({
      {.Lang = M, .Sql = "SELECT read_only FROM t", .Columns = ""},
      {.Lang = S, .Sql = "SELECT read_only FROM t", .Columns = "read_only"},
      {.Lang = P, .Sql = "SELECT a FROM t", .Tables = "t"},
  });
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Calls AddFunction directly, without parsing any SQL, to pin what this method does with a
// finished name.
TEST(DependExtractTest, MethodCallsOnColumns) {
  TDependencyExtract3 extract(TLoadType::ltSQLServer);
  // The method value is recognised by the last part of the name: the rest, c, is recorded as a
  // column and no function is added.
  extract.AddFunction("c.value");
  // Here c.nodes stays a function, while the fragment SELECT c.nodes('/x') in RecordingAndElements
  // expects none. The rule for nodes is therefore applied while SQL is read and not in
  // AddFunction.
  extract.AddFunction("c.nodes");
  extract.AddFunction("[dbo].[f]");
  EXPECT_EQ(Joined(extract.Columns()), "c");
  // The two functions appear in the order of the calls, and the brackets of [dbo].[f] are gone, so
  // a caller may pass a name still quoted.
  EXPECT_EQ(Joined(extract.Functions()), "c.nodes,dbo.f");
}

// The event words of a trigger are also statement words. In "FOR INSERT, UPDATE AS SELECT" they
// must not open an INSERT or UPDATE, or the comma and AS would be taken for a target. After the
// header's AS the same words do start statements, and their tables count.
TEST(DependExtractTest, TriggerEventsOutputTargetsAndClauseModes) {
  // OUTPUT ... INTO adds a second target in the middle of a statement, and reading then resumes:
  // t1, t2 and t3 must all be found in the INSERT with a query. After an EXEC argument OUTPUT is
  // just a marker with no list. WITH TIES starts no table expression, ON PARTITIONS names no
  // table, and UNDER introduces a parent type in CREATE TYPE but adds nothing after a table.
  RunCases({
      {.Lang = S,
       .Sql = "CREATE TRIGGER tr ON dbo.t AFTER UPDATE AS IF UPDATE(col1) INSERT INTO dbo.log (x) "
              "SELECT b FROM dbo.u",
       .Tables = "dbo.t,dbo.log,dbo.u", .Columns = "col1,x,b"},
      {.Lang = S, .Sql = "CREATE TRIGGER tr ON dbo.t FOR INSERT, UPDATE AS SELECT a FROM dbo.u",
       .Tables = "dbo.t,dbo.u", .Columns = "a"},
      {.Lang = S, .Sql = "CREATE TRIGGER tr ON dbo.t INSTEAD OF DELETE AS SELECT a FROM dbo.u",
       .Tables = "dbo.t,dbo.u", .Columns = "a"},
      {.Lang = O,
       .Sql = "CREATE TRIGGER tr AFTER INSERT ON emp FOR EACH ROW BEGIN INSERT INTO audit_t (x) "
              "VALUES (1); END;",
       .Tables = "emp,audit_t"},
      {.Lang = S, .Sql = "INSERT INTO t1 (a) OUTPUT inserted.a INTO t2 SELECT b FROM t3",
       .Tables = "t1,t2,t3", .Columns = "a,inserted.a,b"},
      {.Lang = S, .Sql = "DELETE FROM t1 OUTPUT deleted.a INTO t2 WHERE c = 1", .Tables = "t1,t2",
       .Columns = "deleted.a,c"},
      {.Lang = S, .Sql = "UPDATE dbo.t SET a = 1 OUTPUT deleted.a INTO dbo.log WHERE b = 2",
       .Tables = "dbo.t,dbo.log", .Columns = "a,deleted.a,b"},
      {.Lang = S,
       .Sql = "MERGE INTO dbo.t AS d USING dbo.s AS s ON d.id = s.id WHEN MATCHED THEN UPDATE SET "
              "d.a = s.a OUTPUT inserted.id INTO dbo.log",
       .Tables = "dbo.t,dbo.s,dbo.log", .Columns = "d.id,s.id,d.a,s.a,inserted.id"},
      {.Lang = S, .Sql = "EXEC p @x = 1 OUTPUT", .Tables = "", .Functions = "p"},
      {.Lang = S, .Sql = "CREATE INDEX ix ON dbo.T (a) INCLUDE (b, c)", .Tables = "dbo.T",
       .Columns = "a,b,c", .Indexes = "ix"},
      {.Lang = S, .Sql = "SELECT TOP 5 WITH TIES a FROM t ORDER BY a", .Tables = "t",
       .Columns = "a"},
      {.Lang = S, .Sql = "SELECT TOP (5) WITH TIES a, b FROM t JOIN u ON t.x = u.x ORDER BY a",
       .Tables = "t,u", .Columns = "a,b,t.x,u.x"},
      {.Lang = S, .Sql = "CREATE VIEW v AS SELECT TOP 5 WITH TIES a FROM dbo.t ORDER BY a",
       .Tables = "dbo.t"},
      {.Lang = S, .Sql = "SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 5 ROWS ONLY",
       .Tables = "t"},
      {.Lang = S,
       .Sql = "CREATE INDEX ix ON dbo.T (a) WITH (DATA_COMPRESSION = PAGE ON PARTITIONS (1, 2))",
       .Tables = "dbo.T", .Columns = "a", .Indexes = "ix"},
      {.Lang = O, .Sql = "CREATE TYPE emp_t UNDER person_t (salary NUMBER)", .Tables = "person_t"},
      {.Lang = O, .Sql = "CREATE TABLE t (a number) UNDER x", .Tables = "t"},
  });
}

} // namespace
} // namespace orv
