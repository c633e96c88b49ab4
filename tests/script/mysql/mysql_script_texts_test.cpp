// Texts of the MySQL writers and manager as tables of cases: the script's start and end,
// partition clauses, CREATE DATABASE, column defaults and NULL forms, database qualifiers,
// header tokens, quoting of hostile names, and the engine's table recreate decisions.

#include "mysql_round_trip.h"

#include "script/mysql/mysql_column_script.h"
#include "script/mysql/mysql_definition_scripts.h"
#include "script/mysql/mysql_table_script.h"

#include "compare/compare_result_group.h"
#include "compare/depend_sorter.h"
#include "script/compare_links.h"
#include "model/dependency.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/role.h"
#include "model/sqlserver/sql_security.h"
#include "project/mysql_options.h"
#include "project/schema_option_families.h"

#include "core/alert_list.h"
#include "core/trace_ids.h"
#include "core/text_compare.h"

#include "model/foreign_key.h"

#include "script/script_manager.h"

#include <gtest/gtest.h>

#include <tuple>

namespace orv::test {
namespace {

// Shared ground for the tests below. Google Test builds a new fixture object for each test, so the
// project, its options and the Source schema start fresh each time and a test may leave options
// changed at its end. Inside one test nothing is reset: options switched on stay on, and tables
// added to Source stay there, which is why several tests put an option back halfway.
struct TTexts : ::testing::Test {
  // Services are installed before the project is made, so that whatever the project's construction
  // asks for is already there. The header test compares a time stamp with a constant, which can
  // hold only while the clock these tests see is a fixed one.
  void SetUp() override {
    InstallMySQLTestServices();
    Project = MySQLScriptProject();
  }
  // Goes through Project on each call and does not cache, because some tests replace Project
  // between cases. Fetch the options again after such a replacement: a reference taken earlier
  // belongs to the old project.
  TOptions& Options() { return *Project->Options(); }
  // The cast to a reference throws std::bad_cast if the project carries script options of another
  // kind, so a wrongly built project fails the test at once and no null pointer has to be checked
  // by the callers.
  TMySQLScriptOptions& Script() {
    return dynamic_cast<TMySQLScriptOptions&>(*Options().GetScriptOptions());
  }
  // Builds a new manager per call, so each expectation sees the options and the target name as
  // they stand at that moment. The manager is handed plain pointers to Source and Target, so the
  // target has to stay alive as long as the manager is in use. Without a target it still serves
  // texts that need none, as in the CREATE DATABASE test.
  std::unique_ptr<TMySQLScriptManager> Manager(TMySQLSchema* Target = nullptr) {
    auto manager = std::make_unique<TMySQLScriptManager>(&Source, Target, nullptr, false);
    manager->SetOptions(&Options());
    return manager;
  }
  // Adds a table to Source and gives back a reference to it. The reference is taken before the
  // move: moving the unique_ptr hands over ownership but leaves the table at its address, so the
  // reference stays good while Source holds the table. Names are not checked for duplicates; a
  // loop may add "t" once per case, and the writers find the right one because they are given the
  // object and not its name.
  TMySQLTable& Table(const std::string& Name) {
    auto table = std::make_unique<TMySQLTable>();
    table->SetName(Name);
    TMySQLTable& added = *table;
    Source.Tables().Add(std::move(table));
    return added;
  }
  // Adds a column that accepts NULL and has no default, which callers then change through the
  // returned reference. The parameter Table hides the fixture's function of that name in this
  // body.
  TMySQLColumn& Column(TMySQLTable& Table, const std::string& Name, const std::string& Type) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = Name;
    column->SetDataType(Type);
    // The base type is the type text up to the first parenthesis: "varchar(9)" gives "varchar".
    // For "int" find returns npos, and substr(0, npos) keeps the whole text, so types without a
    // length need no case of their own.
    column->BaseType = Type.substr(0, Type.find('('));
    // The link back to the table is what lets a column writer name the table in statements such as
    // ALTER TABLE `t` MODIFY COLUMN, since it is given the column alone.
    column->InTable = &Table;
    column->Nullable = true;
    TMySQLColumn& added = *column;
    Table.Columns().Add(std::move(column));
    return added;
  }
  // Adds one partition row. Each row repeats the method and the expression "id", and the clause is
  // put together from all rows of the table. It is static so that the captureless lambdas in the
  // recreate cases further down can call it without a fixture object.
  static void Partition(TMySQLTable& Table, const std::string& Name, const std::string& Method,
                        const std::string& Bound, int32_t Ordinal) {
    auto row = std::make_unique<TMySQLTablePartition>();
    row->SetName(Name);
    row->PMethod = Method;
    row->Expression = "id";
    row->Description = Bound;
    row->Partition = Ordinal;
    Table.Partitions().Add(std::move(row));
  }
  // Owns the options and, in the engine tests, both schemas. Assigning a new project destroys the
  // old one, and with it the tables that pointers from Pair refer to.
  std::unique_ptr<TSchemaCompareProject> Project;
  // The source side for writers that are tested without the engine. It owns the tables made by
  // Table. Being declared after Project, it is destroyed before it.
  TMySQLSchema Source;
};

TEST_F(TTexts, ScriptStartAndEnd) {
  // The target's name is changed between the expectations and not copied anywhere, so each Manager
  // call shows the current one. The name sh`op checks that a back-quote inside an identifier is
  // doubled, giving `sh``op`; left single it would end the identifier early and make the USE
  // statement invalid.
  TMySQLSchema target;
  target.DatabaseName = "shop";
  Script().AddHeaderComments = false;
  Script().AddUseInSchema = false;
  EXPECT_EQ(Manager(&target)->Describe_Start(), "SET SESSION SQL_MODE = '';");
  Script().AddUseInSchema = true;
  EXPECT_EQ(Manager(&target)->Describe_Start(), "SET SESSION SQL_MODE = '';\r\nUSE `shop`;");
  target.DatabaseName = "sh`op";
  EXPECT_EQ(Manager(&target)->Describe_Start(), "SET SESSION SQL_MODE = '';\r\nUSE `sh``op`;");
  // The closing line starts with a line break of its own, so it stands apart from whatever
  // statement came before it, and it is a SELECT because that is how these scripts print a
  // message.
  EXPECT_EQ(Manager(&target)->Describe_End(), "\r\nSELECT 'Script complete';\r\n");
}

TEST_F(TTexts, HeaderTokensInAnyLetterCase) {
  TMySQLSchema target;
  target.ServerName = "srv";
  target.DatabaseName = "shop";
  Script().AddUseInSchema = false;
  Script().AddHeaderComments = true;
  // The comment holds a line break on purpose: the header has to put "-- " before each of its
  // lines, or the second one would reach the server as SQL. The tokens are spelled in three
  // different letter cases, and %ACTION% comes out as "Update".
  Script().Comments = "%ACTION% %ApplyServer%.%applyDATABASE%\r\nat %TimeStamp%";
  EXPECT_EQ(Manager(&target)->Describe_Start(),
            "-- Update srv.shop\r\n-- at 2026-01-02 03:04:05\r\nSET SESSION SQL_MODE = '';");
  // With the header option still on but no comment text, the script must begin straight with the
  // SET statement: an empty comment gives no lone "-- " line.
  Script().Comments.clear();
  EXPECT_EQ(Manager(&target)->Describe_Start(), "SET SESSION SQL_MODE = '';");
}

TEST_F(TTexts, PartitionClauses) {
  // Bounds holds one entry per partition, so its length is also the number of partitions. For HASH
  // and KEY the entries are empty texts that only count.
  struct TCase {
    const char* Method;
    std::vector<std::string> Bounds;
    const char* Expected;
  };
  // RANGE and LIST write one line per partition with its bound; HASH writes a number instead, so
  // four empty bounds give PARTITIONS 4. A single KEY partition gives no PARTITIONS part at all.
  // MAXVALUE passes through as it stands, inside the parentheses like any other bound. The
  // expected spaces are exact, including the double one before PARTITIONS and the one before the
  // semicolon after KEY.
  const TCase cases[] = {
      {"RANGE", {"10", "20", "MAXVALUE"},
       "PARTITION BY RANGE (id)\r\n ( PARTITION `p0` VALUES LESS THAN (10),\r\n"
       "   PARTITION `p1` VALUES LESS THAN (20),\r\n"
       "   PARTITION `p2` VALUES LESS THAN (MAXVALUE) );\r\n"},
      {"RANGE COLUMNS", {"5", "MAXVALUE"},
       "PARTITION BY RANGE COLUMNS (id)\r\n ( PARTITION `p0` VALUES LESS THAN (5),\r\n"
       "   PARTITION `p1` VALUES LESS THAN (MAXVALUE) );\r\n"},
      {"LIST", {"1,2", "3"},
       "PARTITION BY LIST (id)\r\n ( PARTITION `p0` VALUES IN (1,2),\r\n"
       "   PARTITION `p1` VALUES IN (3) );\r\n"},
      {"HASH", {"", "", "", ""}, "PARTITION BY HASH (id)  PARTITIONS 4;\r\n"},
      {"KEY", {""}, "PARTITION BY KEY (id) ;\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Method);
    // A table per method, all of them left in Source. That does no harm, as each writer is bound
    // to the one table it is given.
    TMySQLTable& table = Table(std::string("t_") + c.Method);
    for (std::size_t i = 0; i < c.Bounds.size(); ++i)
      Partition(table, "p" + std::to_string(i), c.Method, c.Bounds[i], static_cast<int>(i + 1));
    TMySQLTableScript writer(&Source, nullptr, &table, nullptr, nullptr);
    writer.SetOptions(&Options());
    // The clause is asked for on its own, without CREATE TABLE before it. Its text ends in ";",
    // which shows that the partition clause closes the whole statement; the closing line of the
    // table therefore has to leave its own semicolon out when partitions follow.
    writer.DescribePartitions(&table);
    EXPECT_EQ(writer.ScriptAsText(), c.Expected);
  }
}

// A partition row without a method (the one default partition of a table taken over from SQL
// Server) partitions nothing: the table ends with its options and ";", with no PARTITION BY.
TEST_F(TTexts, APartitionRowWithoutAMethodWritesNoPartitionClause) {
  TMySQLTable& table = Table("t_converted");
  Column(table, "id", "int");
  // Name, method and bound are empty and only the row exists. A writer that looked just at the
  // number of rows would start a PARTITION BY clause here with nothing to put in it.
  Partition(table, "", "", "", 1);
  TMySQLTableScript writer(&Source, nullptr, &table, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.GenScriptMode = TGenScriptMode::gsmScripter;
  writer.Describe();
  const std::string text = writer.ScriptAsText();
  // The whole text is passed to the failure message, since a missing or extra clause is hard to
  // place from a position alone.
  EXPECT_EQ(text.find("PARTITION"), std::string::npos) << text;
  EXPECT_NE(text.find(";\r\n"), std::string::npos) << text;
  // The last line break followed by ")" marks the end of the column list; adding 2 steps over the
  // break, so the rest starts at ")". That rest must end in a newline and, by the next check, hold
  // a semicolon, so the semicolon belongs to the closing line and not to some earlier statement.
  EXPECT_EQ(text.substr(text.rfind("\r\n)") + 2).back(), '\n') << text;
  EXPECT_NE(text.substr(text.rfind("\r\n)") + 2).find(";"), std::string::npos) << text;
}

// Index clauses: the USING part only for tables whose engine is exactly MEMORY, a primary
// key named "primary" in any case without a CONSTRAINT name, a comment even on an otherwise
// empty text, and the "-- Indexes" header before each run of standalone indexes.
TEST_F(TTexts, IndexClauses) {
  TMySQLTable& table = Table("t");
  Column(table, "a", "int");
  Column(table, "b", "int");
  // Adds an index over one column to the table and returns it. IndexStyle is "HASH" on every index
  // made here, so where an expected text lacks USING HASH the table's engine is the reason and not
  // a missing style. The returned references stay good when more indexes are added, because the
  // list takes over heap objects that do not move.
  const auto add_index = [&](const std::string& Name, TIndexType Type, bool Unique,
                             const std::string& Column) -> TMySQLIndex& {
    auto index = std::make_unique<TMySQLIndex>();
    index->SetIndexName(Name);
    index->IndexType = Type;
    index->IsUnique = Unique;
    index->IndexStyle = "HASH";
    index->InTableView = &table;
    auto col = std::make_unique<TMySQLConstraintCol>();
    col->ColName = Column;
    index->Columns().Add(std::move(col));
    TMySQLIndex& added = *index;
    table.Indexes().Add(std::move(index));
    return added;
  };
  TMySQLIndex& pk = add_index("PRIMARY", TIndexType::itPrimary, true, "a");
  TMySQLIndex& plain = add_index("ix_b", TIndexType::itIndex, false, "b");
  TMySQLTableScript writer(&Source, nullptr, &table, nullptr, nullptr);
  writer.SetOptions(&Options());
  // Set after SetOptions, so that no indent brought by the options can replace it. With 0 the
  // inline forms can be compared without leading blanks.
  writer.IndentSpaces = 0;

  // The engine name is compared letter for letter: "memory" in small letters gets no USING part,
  // although it differs from the first row in case alone.
  struct TEngineCase {
    const char* Engine;
    const char* Expected;
  } engines[] = {
      {"MEMORY", "CREATE INDEX `ix_b` ON `t` (`b`) USING HASH"},
      {"memory", "CREATE INDEX `ix_b` ON `t` (`b`)"},
      {"InnoDB", "CREATE INDEX `ix_b` ON `t` (`b`)"},
  };
  for (const TEngineCase& c : engines) {
    // The writer holds a pointer to the table, so a change of engine shows in the next text
    // without making a new writer.
    table.Engine = c.Engine;
    EXPECT_EQ(writer.DescribeIndex(&plain, "t", false, false, 0, false), c.Expected) << c.Engine;
  }
  table.Engine = "InnoDB";

  // PKMode decides how much of an inline primary key is written. Modes 0 and 1 give the key; mode
  // 2 drops the key text but still writes its comment, so with no comment the result is empty and
  // with one it is " COMMENT 'the key'", leading blank included. The apostrophe in "it's" is
  // doubled because the comment becomes a string literal.
  struct TKeyCase {
    const char* Name;
    int PKMode;
    const char* Comment;
    const char* Expected;
  } keys[] = {
      {"PRIMARY", 1, "", "PRIMARY KEY (`a`)"},
      {"primary", 0, "", "PRIMARY KEY (`a`)"},
      {"pk_t", 1, "", "CONSTRAINT `pk_t` PRIMARY KEY (`a`)"},
      {"PRIMARY", 2, "", ""},
      {"PRIMARY", 2, "the key", " COMMENT 'the key'"},
      {"PRIMARY", 1, "it's", "PRIMARY KEY (`a`) COMMENT 'it''s'"},
  };
  for (const TKeyCase& c : keys) {
    pk.SetIndexName(c.Name);
    pk.Comment = c.Comment;
    EXPECT_EQ(writer.DescribeIndex(&pk, "t", true, false, c.PKMode, false), c.Expected)
        << c.Name << " " << c.PKMode;
  }
  // The loop leaves the key named PRIMARY with the comment "it's". With the third argument false
  // it is written as a statement of its own, and a primary key needs ALTER TABLE ... ADD there, as
  // MySQL has no CREATE INDEX for it. rfind(text, 0) equal to 0 is a test for "starts with", so
  // the rest of the statement is left open.
  EXPECT_EQ(writer.DescribeIndex(&pk, "t", false, false, 0, false).rfind("ALTER TABLE `t` ADD ", 0),
            0u);
  pk.Comment.clear();
  EXPECT_EQ(writer.DescribeIndex(&plain, "t", false, true, 0, false), "") << "description only";

  // Two standalone indexes share one header; an index that writes nothing between them makes
  // the header appear again before the next.
  add_index("ix_xml", TIndexType::itPXML, false, "a");
  // The index list now holds PRIMARY, ix_b, ix_xml and ix_a in this order, so the one that writes
  // nothing stands between the two that do.
  add_index("ix_a", TIndexType::itIndex, false, "a");
  // DescribeNeededInlineConstraints leaves this flag false once it has written the inline keys.
  // Setting it by hand puts the writer in that later state, and the expected text then holds ix_b
  // and ix_a but no primary key.
  writer.GenerateInlineConstraints = false;
  writer.DescribeIndexes();
  // The index statements are read from a text of their own and not from ScriptAsText. Each header
  // brings the blank line before it, which is why the second run also starts with a line break.
  EXPECT_EQ(writer.Indexes().Text(),
            "\r\n-- Indexes\r\nCREATE INDEX `ix_b` ON `t` (`b`);\r\n"
            "\r\n-- Indexes\r\nCREATE INDEX `ix_a` ON `t` (`a`);\r\n");
}

// The SRID clause is MySQL 8's: a 5.7 or MariaDB column never gets one; a MySQL 8 spatial
// column gets it from an SRS_ID of 0 up, and a negative SRS_ID means none was set.
TEST_F(TTexts, SpatialColumnsGetTheirSridOnMySQL8Only) {
  // MySQL8 picks the class of the column, and that class is what tells the writer the server's
  // kind; no option is involved. The rows cover each condition by itself: a valid number on a type
  // that is not spatial, a spatial type without a number, and both on a column of the older class.
  struct TCase {
    bool MySQL8;
    const char* Type;
    int32_t SrsId;
    const char* Expected;
  } cases[] = {
      {true, "point", 0, " SRID 0"},     {true, "GEOMETRY", 4326, " SRID 4326"},
      {true, "point", -1, ""},           {true, "int", 4326, ""},
      {false, "point", 4326, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + std::to_string(c.SrsId));
    // Both branches end up as a pointer to the common base, so the rest of the loop treats the two
    // kinds alike and any difference in the text comes from the object's real type.
    std::unique_ptr<TMySQLColumn> column =
        c.MySQL8 ? std::make_unique<TMySQL8Column>() : std::make_unique<TMySQLColumn>();
    column->ColName = "g";
    column->SetDataType(c.Type);
    // 0 is a real reference system number, so it cannot stand for "not set": 0 gives " SRID 0"
    // while -1 gives an empty text. A test for non-zero in the writer would lose the first row.
    column->SRS_ID = c.SrsId;
    TMySQLColumnScript writer(&Source, nullptr, column.get(), nullptr, nullptr);
    writer.SetOptions(&Options());
    EXPECT_EQ(writer.DescribeSRSID(), c.Expected);
  }
}

TEST_F(TTexts, CreateDatabase) {
  // The details are one comma-separated text: the database name first, the character set third,
  // the collation fourth. NONE leaves its clause out. The second part shows in no result. A name
  // with a comma has to be put in double quotes, so "sh,op" stays one part. With three parts
  // instead of four a comment line saying that it failed is written in place of a statement.
  const std::pair<const char*, const char*> cases[] = {
      {"shop,x,utf8mb4,utf8mb4_bin",
       "CREATE DATABASE `shop`\r\n   DEFAULT CHARACTER SET = utf8mb4\r\n"
       "   DEFAULT COLLATE = utf8mb4_bin\r\n;\r\n"},
      {"shop,x,NONE,NONE", "CREATE DATABASE `shop`\r\n;\r\n"},
      {"\"sh,op\",x,NONE,NONE", "CREATE DATABASE `sh,op`\r\n;\r\n"},
      {"shop,x,NONE", "-- Failed: The Scripter could not find the Database Name"},
  };
  for (const auto& [details, expected] : cases) {
    SCOPED_TRACE(details);
    EXPECT_EQ(Manager()->Describe_CreateDB(details), expected);
  }
}

TEST_F(TTexts, ColumnDefaultsAndNullForms) {
  struct TCase {
    const char* Type;
    bool Nullable;
    bool HasDefault;
    const char* Default;
    const char* Extra;
    const char* Expected;
  };
  // An INT that accepts NULL is written without the word NULL, a timestamp with it, since older
  // servers make a bare timestamp NOT NULL. Text defaults are quoted when they are bare (x gives
  // 'x') and kept when already quoted ('O''N' is not quoted again); a backslash is doubled.
  // current_timestamp and the concat call stay unquoted even for character columns, because as
  // literals they would be stored as plain text.
  const TCase cases[] = {
      {"timestamp", true, false, "", "", "   `c` timestamp NULL DEFAULT NULL"},
      {"int", true, false, "", "", "   `c` int DEFAULT NULL"},
      {"int", true, true, "NULL", "", "   `c` int DEFAULT NULL"},
      {"int", false, true, "5", "", "   `c` int NOT NULL DEFAULT 5"},
      {"varchar(9)", true, true, "x", "", "   `c` varchar(9) NULL DEFAULT 'x'"},
      {"varchar(9)", true, true, "''", "", "   `c` varchar(9) NULL DEFAULT ''"},
      {"varchar(9)", true, true, "'O''N'", "", "   `c` varchar(9) NULL DEFAULT 'O''N'"},
      {"varchar(9)", true, true, "a\\b", "", "   `c` varchar(9) NULL DEFAULT 'a\\\\b'"},
      {"char(9)", true, true, "current_timestamp", "",
       "   `c` char(9) NULL DEFAULT current_timestamp"},
      {"timestamp", false, true, "current_timestamp()", "on update current_timestamp()",
       "   `c` timestamp NOT NULL DEFAULT current_timestamp() on update current_timestamp()"},
      {"int", false, false, "", "auto_increment", "   `c` int NOT NULL"},
      {"varchar(9)", true, true, "concat('a','b')", "",
       "   `c` varchar(9) NULL DEFAULT concat('a','b')"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + c.Default);
    // Every case adds one more table named "t" to Source, so a case cannot pick up a column left
    // by the one before it.
    TMySQLTable& table = Table("t");
    TMySQLColumn& column = Column(table, "c", c.Type);
    column.Nullable = c.Nullable;
    column.HasDefault = c.HasDefault;
    column.DefaultValue = c.Default;
    // An Extra of auto_increment writes nothing: the expected text for that case ends at NOT NULL.
    // The AUTO_INCREMENT word comes from the column's Identity flag, as the identity column in the
    // next test shows. The "on update" Extra, by contrast, is written after the default.
    column.Extra = c.Extra;
    TMySQLColumnScript writer(&Source, nullptr, &column, nullptr, nullptr);
    writer.SetOptions(&Options());
    writer.Describe();
    // The single-line form is compared, so the expected texts hold the column's definition without
    // a line break at the end.
    EXPECT_EQ(writer.ScriptAsSingleLine(), c.Expected);
  }
}

// The column's ALTER forms: a default under AsAlter becomes its own MODIFY COLUMN statement
// on the column's table (the temporary table during a recreate), a default is dropped by ALTER
// COLUMN; the attributes in their order; CHARSET and COLLATE under IgnoreCollation only when
// forced for a character column; a computed column writes only its GENERATED clause; the
// select form is the indented name; the default is a dependency of the column.
TEST_F(TTexts, ColumnAlterFormsAndAttributes) {
  TMySQLTable& table = Table("t");
  TMySQLColumn& column = Column(table, "c", "varchar(9)");
  column.BaseType = "varchar";
  column.CharSetName = "utf8mb4";
  column.Collation = "utf8mb4_bin";
  column.Nullable = false;
  column.HasDefault = true;
  column.DefaultValue = "x";
  column.Comment = "note";
  column.Extra = "on update current_timestamp()";
  TMySQLColumnScript writer(&Source, nullptr, &column, nullptr, nullptr);
  writer.SetOptions(&Options());
  // Two blanks instead of the options' indent, to show that the name and the full forms take the
  // writer's own indent.
  writer.IndentSpaces = 2;
  // With true the name comes alone, as in a SELECT list; with false a blank follows it, ready for
  // the type to be put behind it.
  EXPECT_EQ(writer.DescribeColName(true), "  `c`");
  EXPECT_EQ(writer.DescribeColName(false), "  `c` ");
  // The order is fixed: character set, collation, nullability, comment. MySQL expects the
  // character set and collation right after the type, so moving them behind NOT NULL would change
  // more than the look. The default and the "on update" part are not included here;
  // DescribeAsAlter adds them at the end, while DescribeAsModify leaves them out.
  EXPECT_EQ(writer.DescribeAdditional(false, false),
            " CHARSET utf8mb4 COLLATE utf8mb4_bin NOT NULL COMMENT 'note'");
  EXPECT_EQ(writer.DescribeAsModify(),
            "  `c` varchar(9) CHARSET utf8mb4 COLLATE utf8mb4_bin NOT NULL COMMENT 'note'");
  EXPECT_EQ(writer.DescribeAsAlter(),
            "  `c` varchar(9) CHARSET utf8mb4 COLLATE utf8mb4_bin NOT NULL COMMENT 'note' DEFAULT "
            "'x' on update current_timestamp()");
  writer.AsAlter = true;
  // Under AsAlter the return value is empty and the default goes into the script as a full MODIFY
  // COLUMN statement. Code that puts a column line together from the returned text therefore gets
  // nothing here and must not expect the default in that line.
  EXPECT_EQ(writer.DescribeDefault(), "");
  writer.DescribeDropDefault();
  // The three calls write into the same script, so the text compared below holds three statements
  // in call order: the MODIFY from DescribeDefault, the drop on `t`, and the drop after these two
  // settings, which names `tmp_t`.
  writer.DoingRecreate = true;
  writer.TempTableName = "tmp_t";
  writer.DescribeDropDefault();
  EXPECT_EQ(writer.ScriptAsText(),
            "ALTER TABLE `t` MODIFY COLUMN `c` varchar(9) CHARSET utf8mb4 COLLATE utf8mb4_bin NOT "
            "NULL COMMENT 'note' DEFAULT 'x' on update current_timestamp();\r\n"
            "ALTER TABLE `t` ALTER COLUMN `c` DROP DEFAULT;\r\n"
            "ALTER TABLE `tmp_t` ALTER COLUMN `c` DROP DEFAULT;\r\n");
  // The text gathers across calls, so it is emptied here; the next check is for no text at all.
  // AsAlter and the recreate settings stay on.
  writer.ClearAllScript();
  column.HasDefault = false;
  writer.DescribeDropDefault();
  EXPECT_EQ(writer.ScriptAsText(), "") << "no default, nothing to drop";

  // CHARSET and COLLATE under IgnoreCollation: only forced, only for char, varchar and text.
  Options().GetTableOptions()->IgnoreCollation = true;
  // The first argument true leaves NOT NULL out as well, not just the character set: the column is
  // still NOT NULL, yet only the comment is written. The second argument forces CHARSET and
  // COLLATE back in, and the blob case shows that forcing has no effect on a base type that is not
  // a character type.
  EXPECT_EQ(writer.DescribeAdditional(true, false), " COMMENT 'note'");
  EXPECT_EQ(writer.DescribeAdditional(true, true),
            " CHARSET utf8mb4 COLLATE utf8mb4_bin COMMENT 'note'");
  column.BaseType = "blob";
  EXPECT_EQ(writer.DescribeAdditional(true, true), " COMMENT 'note'");
  // Put back, because the same options serve the writers further down in this test.
  Options().GetTableOptions()->IgnoreCollation = false;

  TMySQLColumn& total = Column(table, "total", "int");
  total.Computed = true;
  total.SetComputedValue("a + b");
  total.IsStored = true;
  // NOT NULL is set here and yet missing from the expected line: for a computed column the text
  // stops after the GENERATED clause and STORED, so nullability, default and comment are left out.
  total.Nullable = false;
  total.Identity = false;
  TMySQLColumnScript computed(&Source, nullptr, &total, nullptr, nullptr);
  computed.SetOptions(&Options());
  computed.IndentSpaces = 0;
  EXPECT_TRUE(computed.Describe());
  EXPECT_EQ(computed.ScriptAsSingleLine(), "`total` int GENERATED ALWAYS AS (a + b) STORED");

  TMySQLColumn& id = Column(table, "id", "int");
  id.Nullable = false;
  id.Identity = true;
  // The default "0" is set to show two things: it does not appear beside AUTO_INCREMENT, which
  // MySQL would refuse, and GetDependentItems still lists its text as something the column depends
  // on.
  id.DefaultValue = "0";
  TMySQLColumnScript identity(&Source, nullptr, &id, nullptr, nullptr);
  identity.SetOptions(&Options());
  EXPECT_EQ(identity.DescribeAdditional(false, false), " NOT NULL AUTO_INCREMENT");
  TStringList depends;
  identity.GetDependentItems(depends, false);
  ASSERT_EQ(depends.Count(), 1);
  EXPECT_EQ(depends[0], "0");
  // A column writer given a table does not throw: Describe returns false and the type text is
  // empty. A caller has to look at the result, since nothing else tells it that the object was of
  // the wrong kind.
  TMySQLTable other;
  TMySQLColumnScript wrong(&Source, nullptr, &other, nullptr, nullptr);
  EXPECT_FALSE(wrong.Describe());
  EXPECT_EQ(wrong.DescribeDataType(false), "");
}

// The line that closes CREATE TABLE: the engine (or, when scripting with UseDefaultEngine, the
// source's default engine, none when it has none), AUTO_INCREMENT only with an auto-increment
// column, the character set and collation unless ignored, CHECKSUM and compression of MySQL 8
// tables only, the comment; ";" ends it unless partitions follow. Option changes of an existing
// table by style, in one statement.
TEST_F(TTexts, TableClosingLineAndOptionChanges) {
  // Describes the table with a new writer and returns only what follows the column list. The
  // search runs from the end for a line that begins with ")"; partition lines begin with a blank
  // and so are not taken for it. If no such line exists the whole text is returned, which makes
  // the failed comparison show what was written.
  const auto closing = [&](TMySQLTable& Table, TGenScriptMode Mode) {
    TMySQLTableScript writer(&Source, nullptr, &Table, nullptr, nullptr);
    writer.SetOptions(&Options());
    writer.GenScriptMode = Mode;
    writer.Describe();
    const std::string text = writer.ScriptAsText();
    const std::size_t at = text.rfind("\r\n)");
    return at == std::string::npos ? text : text.substr(at + 2);
  };
  TMySQLTable& t = Table("t");
  TMySQLColumn& id = Column(t, "id", "int");
  t.Engine = "InnoDB";
  // Set before the table has an auto-increment column. The first expectation shows no
  // AUTO_INCREMENT=42; it appears as soon as the column below gets Identity, so the value alone is
  // not enough.
  t.AutoInc = 42;
  t.BaseCharSet = "utf8mb4";
  t.BaseCollation = "utf8mb4_bin";
  t.TableComment = "it's";
  // Checksum and compression are given to a table of the older class on purpose. They must not
  // show in any text of `t`; the TMySQL8Table further down gets the same values and writes both.
  t.CheckSum = true;
  t.Compression = "COMPRESSION='zlib'";
  EXPECT_EQ(closing(t, TGenScriptMode::gsmDisplay),
            ") ENGINE=InnoDB CHARSET=utf8mb4 COLLATE=utf8mb4_bin COMMENT='it''s';\r\n")
      << "no auto-increment column, and no MySQL 8 options on another server's table";
  id.Identity = true;
  id.Nullable = false;
  // This option counts in scripter mode only. With no default engine in the source the ENGINE part
  // is missing, with "Aria" it names that, and display mode goes on naming the table's own InnoDB.
  Script().UseDefaultEngine = true;
  EXPECT_EQ(closing(t, TGenScriptMode::gsmScripter),
            ") AUTO_INCREMENT=42 CHARSET=utf8mb4 COLLATE=utf8mb4_bin COMMENT='it''s';\r\n")
      << "the source has no default engine";
  Source.DefaultEngine = "Aria";
  EXPECT_EQ(closing(t, TGenScriptMode::gsmScripter).rfind(") ENGINE=Aria AUTO_INCREMENT=42", 0), 0u);
  EXPECT_EQ(closing(t, TGenScriptMode::gsmDisplay).rfind(") ENGINE=InnoDB", 0), 0u);
  Script().UseDefaultEngine = false;
  dynamic_cast<TMySQLTableOptions&>(*Options().GetTableOptions()).IgnoreCollation = true;
  EXPECT_EQ(closing(t, TGenScriptMode::gsmDisplay),
            ") ENGINE=InnoDB AUTO_INCREMENT=42 COMMENT='it''s';\r\n");
  dynamic_cast<TMySQLTableOptions&>(*Options().GetTableOptions()).IgnoreCollation = false;

  // The reference is taken before the table is moved into Source, as in the fixture's helper,
  // which cannot be used here because it makes tables of the older class. This table has no
  // engine, so its closing line starts with CHECKSUM.
  auto eight = std::make_unique<TMySQL8Table>();
  eight->SetName("e");
  TMySQL8Table& e = *eight;
  Source.Tables().Add(std::move(eight));
  Column(e, "id", "int");
  e.CheckSum = true;
  e.Compression = "COMPRESSION='zlib'";
  EXPECT_EQ(closing(e, TGenScriptMode::gsmDisplay), ") CHECKSUM=1 COMPRESSION='zlib';\r\n");
  // The partition moves the semicolon: the closing line loses it and the partition clause ends
  // with it. Two semicolons, or one before PARTITION BY, would cut the statement in two. With
  // IgnorePartitions the row is still in the model, and the semicolon returns to the closing line.
  Partition(e, "p0", "HASH", "", 1);
  EXPECT_EQ(closing(e, TGenScriptMode::gsmDisplay),
            ") CHECKSUM=1 COMPRESSION='zlib'\r\nPARTITION BY HASH (id) ;\r\n")
      << "the statement ends after the partitions";
  dynamic_cast<TMySQLTableOptions&>(*Options().GetTableOptions()).IgnorePartitions = true;
  EXPECT_EQ(closing(e, TGenScriptMode::gsmDisplay), ") CHECKSUM=1 COMPRESSION='zlib';\r\n");
  dynamic_cast<TMySQLTableOptions&>(*Options().GetTableOptions()).IgnorePartitions = false;

  // Style chooses which options are altered: 1 the auto-increment value, 2 the character set and
  // collation, 4 the comment. Style 3 gives the changes of 1 and 2 in one ALTER TABLE, parted by a
  // comma, so MySQL gets one statement for both.
  struct TStyle {
    int Style;
    const char* Expected;
  } styles[] = {
      {1, "ALTER TABLE `t` AUTO_INCREMENT = 42;\r\n"},
      {2, "ALTER TABLE `t` CHARSET = utf8mb4 COLLATE = utf8mb4_bin;\r\n"},
      {3, "ALTER TABLE `t` AUTO_INCREMENT = 42, CHARSET = utf8mb4 COLLATE = utf8mb4_bin;\r\n"},
      {4, "ALTER TABLE `t` COMMENT = 'it''s';\r\n"},
  };
  for (const TStyle& c : styles) {
    TMySQLTableScript writer(&Source, nullptr, &t, nullptr, nullptr);
    writer.SetOptions(&Options());
    writer.DescribeOtherTableProperties(c.Style);
    EXPECT_EQ(writer.ScriptAsText(), c.Expected) << c.Style;
  }
  // The option wins over the style: asking for style 1 with the value ignored writes no statement
  // at all, not an ALTER TABLE without a change.
  Options().GetTableOptions()->IgnoreAutoInc = true;
  TMySQLTableScript ignored(&Source, nullptr, &t, nullptr, nullptr);
  ignored.SetOptions(&Options());
  ignored.DescribeOtherTableProperties(1);
  EXPECT_EQ(ignored.ScriptAsText(), "");
  Options().GetTableOptions()->IgnoreAutoInc = false;
}

// CREATE TABLE in its order: columns, inline keys after a comma, the closing line, the
// standalone index, foreign keys (not when scripting, where they have their own phase) and the
// full-text header, itself ending with ";". Foreign-key actions: RESTRICT never, NO ACTION only
// off InnoDB. Column changes: NOT NULL without a default warns, a drop is a bad alert, an
// unknown change mode writes nothing.
TEST_F(TTexts, TableCreateForeignKeysAndColumnChanges) {
  TMySQLTable& t = Table("t");
  t.Engine = "InnoDB";
  TMySQLColumn& id = Column(t, "id", "int");
  id.Nullable = false;
  Column(t, "b", "int");
  // Adds an index over one column to `t`. It captures the table by reference and returns nothing,
  // as the test needs the indexes only through the table.
  const auto index = [&](const char* Name, TIndexType Type, const char* Column) {
    auto made = std::make_unique<TMySQLIndex>();
    made->SetIndexName(Name);
    made->IndexType = Type;
    made->InTableView = &t;
    auto col = std::make_unique<TMySQLConstraintCol>();
    col->ColName = Column;
    made->Columns().Add(std::move(col));
    t.Indexes().Add(std::move(made));
  };
  index("PRIMARY", TIndexType::itPrimary, "id");
  index("ix_b", TIndexType::itIndex, "b");
  TMySQLTable& p = Table("p");
  // The key is put together by hand: the table that holds it, the table it points to, and one
  // column on each side. The n-th entry in Columns belongs to the n-th in References.
  auto fk = std::make_unique<TForeignKey>();
  fk->KeyName = "fk_b";
  fk->FKTable = &t;
  fk->RefTable = &p;
  auto from = std::make_unique<TConstraintCol>();
  from->ColName = "b";
  fk->Columns().Add(std::move(from));
  auto to = std::make_unique<TConstraintCol>();
  to->ColName = "id";
  fk->References().Add(std::move(to));
  // RESTRICT is set so that the full text below also shows it being left out: the REFERENCES part
  // ends right after (`id`).
  fk->DeleteAction = TReferentialAction::raRestrict;
  // Kept because ownership moves to the table in the next line; the action cases further down
  // change the key through this pointer.
  TForeignKey* key = fk.get();
  t.ForeignKeys().Add(std::move(fk));
  auto fulltext = std::make_unique<TMySQLFullTextIndex>();
  fulltext->IndexName = "ft_b";
  fulltext->InTable = &t;
  auto ft_col = std::make_unique<TMySQLFullTextColumn>();
  ft_col->ColName = "b";
  fulltext->FullTextColumns().Add(std::move(ft_col));
  t.FullTextIndexes().Add(std::move(fulltext));

  TMySQLTableScript writer(&Source, nullptr, &t, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.IndentSpaces = 2;
  // With hints off the "-- Indexes" and "-- Full Text Indexes;" lines are still written, so they
  // do not depend on this flag. The "-- Foreign Keys" line does not appear here; the next test,
  // with hints on, has it.
  writer.ShowHints = false;
  writer.GenScriptMode = TGenScriptMode::gsmDisplay;
  writer.Describe();
  EXPECT_EQ(writer.ScriptAsText(),
            "CREATE TABLE `t` (\r\n  `id` int NOT NULL,\r\n  `b` int DEFAULT NULL,\r\n"
            "  PRIMARY KEY (`id`)\r\n) ENGINE=InnoDB;\r\n"
            "\r\n-- Indexes\r\nCREATE INDEX `ix_b` ON `t` (`b`);\r\n"
            "ALTER TABLE `t` ADD CONSTRAINT `fk_b` FOREIGN KEY (`b`) REFERENCES `p` (`id`);\r\n"
            "\r\n-- Full Text Indexes;\r\nCREATE FULLTEXT INDEX `ft_b` ON `t` (`b`);\r\n");
  // The same writer describes the table again in the other mode. The check finds no foreign key,
  // though the first text had one, so Describe has to start from an empty text and not add to the
  // old one.
  writer.GenScriptMode = TGenScriptMode::gsmScripter;
  writer.IncludeTriggerinTable = true;
  writer.Describe();
  EXPECT_EQ(writer.ScriptAsText().find("FOREIGN KEY"), std::string::npos);

  // NO ACTION is spelled out only off InnoDB; RESTRICT, the server's default, never.
  struct TAction {
    const char* Engine;
    TReferentialAction Delete;
    TReferentialAction Update;
    const char* Tail;
  } actions[] = {
      {"InnoDB", TReferentialAction::raNone, TReferentialAction::raNone, "(`id`);"},
      {"MyISAM", TReferentialAction::raNone, TReferentialAction::raNone,
       "(`id`) ON DELETE NO ACTION ON UPDATE NO ACTION;"},
      {"MyISAM", TReferentialAction::raRestrict, TReferentialAction::raCascade,
       "(`id`) ON UPDATE CASCADE;"},
      {"InnoDB", TReferentialAction::raSetNull, TReferentialAction::raSetDefault,
       "(`id`) ON DELETE SET NULL ON UPDATE SET DEFAULT;"},
  };
  // The engine decides whether NO ACTION is spelled out: on InnoDB two raNone actions give nothing
  // after (`id`), on MyISAM both are written. RESTRICT is dropped on MyISAM too, while the CASCADE
  // beside it stays. SET NULL and SET DEFAULT are written on InnoDB like any other action.
  for (const TAction& c : actions) {
    t.Engine = c.Engine;
    key->DeleteAction = c.Delete;
    key->UpdateAction = c.Update;
    TMySQLTableScript fks(&Source, nullptr, &t, nullptr, nullptr);
    fks.SetOptions(&Options());
    EXPECT_TRUE(fks.DescribeFK(key, false));
    const std::string text = TrimmedText(fks.ScriptAsText());
    // Only the end of the statement is compared, by cutting as many characters from the back as
    // the expected tail has. The tails begin at "(`id`)", so an extra action between the reference
    // and the semicolon would show as well.
    EXPECT_EQ(text.substr(text.size() - std::string(c.Tail).size()), c.Tail) << text;
  }
  t.Engine = "InnoDB";

  TAlertList alerts;
  TMySQLTableScript changes(&Source, nullptr, &t, nullptr, nullptr);
  changes.SetOptions(&Options());
  changes.SetAlerts(&alerts);
  changes.IndentSpaces = 0;
  TMySQLColumn& added = Column(t, "c", "int");
  added.Nullable = false;
  // This list takes a plain pointer to a column the table already owns. It picks the columns to
  // add; the table's own column list is not changed by it.
  TBaseViewList columns;
  columns.Add(&added);
  EXPECT_TRUE(changes.DescribeColumnAdd(&columns));
  EXPECT_EQ(changes.ScriptAsText(), "ALTER TABLE `t`\r\nADD COLUMN `c` int NOT NULL;\r\n");
  // A new NOT NULL column without a default gives one warning, but the statement is written all
  // the same: the alert tells the user, it does not stop the script.
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esWarning);
  changes.ClearAllScript();
  // Mode 1 returns true though nothing is written, while a null column returns false. The result
  // therefore says whether the request could be handled, not whether there is text.
  EXPECT_TRUE(changes.DescribeColumnAlter(&added, 1, ""));
  EXPECT_EQ(changes.ScriptAsText(), "") << "mode 1 writes nothing";
  EXPECT_FALSE(changes.DescribeColumnAlter(nullptr, 0, ""));
  // Dropping writes a statement and adds the second alert, this time of the worse kind, because
  // the data of the column is lost. The model is left alone: the select list below still names
  // `c`.
  changes.DescribeColumnDrop(&added);
  EXPECT_EQ(changes.ScriptAsText(), "ALTER TABLE `t` DROP COLUMN `c`;\r\n");
  ASSERT_EQ(alerts.Count(), 2);
  EXPECT_EQ(alerts.Items(1)->AlertType, TErrorState::esBad);
  changes.ClearAllScript();
  changes.DescribeColumns(true);
  // Each column writer takes the options' indent.
  EXPECT_EQ(changes.ScriptAsText(), "SELECT\r\n   `id`,\r\n   `b`,\r\n   `c`\r\nFROM `t`\r\n");
}

// A foreign key MySQL cannot switch off stays enforced and the user is told; the keys of a
// table stand under their hint; with foreign keys ignored none is written or dropped.
TEST_F(TTexts, ForeignKeysDisabledHintedAndIgnored) {
  TMySQLTable& p = Table("p");
  TMySQLTable& t = Table("t");
  t.Engine = "InnoDB";
  auto fk = std::make_unique<TForeignKey>();
  // Only one column per side and no actions are set, so the statement ends right after the
  // reference and the test can look at the hint, the alert and the progress line alone.
  fk->KeyName = "fk_p";
  fk->FKTable = &t;
  fk->RefTable = &p;
  auto from = std::make_unique<TConstraintCol>();
  from->ColName = "p_id";
  fk->Columns().Add(std::move(from));
  auto to = std::make_unique<TConstraintCol>();
  to->ColName = "id";
  fk->References().Add(std::move(to));
  fk->Disabled = true;
  TForeignKey* key = fk.get();
  t.ForeignKeys().Add(std::move(fk));

  TAlertList alerts;
  TMySQLTableScript writer(&Source, nullptr, &t, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.SetAlerts(&alerts);
  writer.GenScriptMode = TGenScriptMode::gsmDisplay;
  writer.ShowHints = true;
  // The second argument asks for a description only. No alert is raised and nothing reaches the
  // script, which the next comparison proves, as it holds the key once and not twice.
  EXPECT_TRUE(writer.DescribeFK(key, true));
  EXPECT_EQ(alerts.Count(), 0) << "a description only tells nothing";
  // This writes the hint and the keys and is the call that raises the alert. The key is created in
  // its active form although the model has it disabled, so the warning is the user's one sign of
  // the difference.
  writer.DescribeFKs();
  EXPECT_EQ(writer.ScriptAsText(),
            "\r\n-- Foreign Keys\r\nALTER TABLE `t` ADD CONSTRAINT `fk_p` FOREIGN KEY (`p_id`) "
            "REFERENCES `p` (`id`);\r\n");
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esWarning);
  EXPECT_EQ(alerts.Items(0)->Header, "Disabled Foreign Key");

  writer.ClearAllScript();
  writer.ShowPrint = true;
  EXPECT_TRUE(writer.DescribeDropFK(key));
  EXPECT_EQ(writer.ScriptAsText(),
            "\r\nSELECT 'Dropping Foreign Key fk_p';\r\nALTER TABLE `t` DROP FOREIGN KEY `fk_p`;\r\n");
  writer.ClearAllScript();
  // With foreign keys ignored the drop returns false and writes nothing, not even the progress
  // line, although ShowPrint is still on.
  Options().GetTableOptions()->IgnoreForeignKeys = true;
  EXPECT_FALSE(writer.DescribeDropFK(key));
  writer.DescribeFKs();
  EXPECT_EQ(writer.ScriptAsText(), "");
  Options().GetTableOptions()->IgnoreForeignKeys = false;
}

// A recreate builds the temporary table, copies the rows (the INSERT list quoted, the SELECT
// list as the engine gave it, NULL for a column nothing feeds), drops the old table and renames
// the new one before its standalone indexes and foreign keys, which so name the final table.
TEST_F(TTexts, TableRecreateReplacesBeforeIndexesAndKeys) {
  TMySQLTable& t = Table("t");
  Column(t, "id", "int").Nullable = false;
  Column(t, "n", "int");
  auto ix = std::make_unique<TMySQLIndex>();
  ix->SetIndexName("ix_n");
  ix->IndexType = TIndexType::itIndex;
  ix->InTableView = &t;
  auto col = std::make_unique<TMySQLConstraintCol>();
  col->ColName = "n";
  ix->Columns().Add(std::move(col));
  t.Indexes().Add(std::move(ix));
  // The old table needs just its name here, as the copy takes its columns from the insert list and
  // not from this object.
  TMySQLTable old;
  old.SetName("t");
  // Each entry pairs a column of the new table (SourceName, for the INSERT list) with the
  // expression that feeds it (TargetName, for the SELECT list). An empty expression with
  // IsTargetDefined false becomes NULL, so `id`, `n` is fed by `id`, NULL. Both lists must keep
  // the same order and length or values would land in the wrong columns.
  TBaseList inserts;
  for (const auto& [source, target] :
       {std::pair<const char*, const char*>{"id", "`id`"}, {"n", ""}}) {
    auto insert = std::make_unique<TInsertColumn>();
    insert->SourceName = source;
    insert->TargetName = target;
    // True when the expression has a first character, so the empty text for "n" marks that column
    // as one nothing feeds.
    insert->IsTargetDefined = *target != 0;
    inserts.Add(std::move(insert));
  }
  TMySQLTableScript writer(&Source, nullptr, &t, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.IndentSpaces = 0;
  writer.ShowHints = false;
  writer.InsertColumns = &inserts;
  EXPECT_TRUE(writer.DescribeAsReCreate(&old));
  const std::string text = writer.ScriptAsText();
  EXPECT_EQ(text.rfind("CREATE TABLE `Tmp_larch_xxx_t` (", 0), 0u) << text;
  EXPECT_NE(text.find("INSERT INTO `Tmp_larch_xxx_t` \r\n(`id`, `n`)\r\nSELECT `id`, NULL\r\nFROM `t`;"),
            std::string::npos)
      << text;
  const std::size_t rename = text.find("ALTER TABLE `Tmp_larch_xxx_t` RENAME TO `t`;");
  const std::size_t drop = text.find("DROP TABLE `t`;");
  const std::size_t index = text.find("CREATE INDEX `ix_n` ON `t` (`n`);");
  ASSERT_NE(rename, std::string::npos) << text;
  // The drop must come before the rename, since the old table still holds the name `t` until then.
  // The index follows the rename and can so name `t`; written earlier it would have had to name
  // the temporary table.
  EXPECT_LT(drop, rename);
  EXPECT_LT(rename, index) << text;
  // The temporary name is cleared after the rename, as it would otherwise stand in for the table's
  // name in the index and key statements. DoingReCreate stays set, so later calls on this writer
  // can still tell that the table was rebuilt.
  EXPECT_EQ(writer.TempTableName, "");
  EXPECT_TRUE(writer.DoingReCreate);
}

// A rebuild names the rows its copy and the new table's keys would refuse: a NULL into a column
// made NOT NULL, a number out of a narrowed type, duplicates under a new unique key, rows a new
// check refuses; a key or check the old table holds as it stands, and a column the old one had
// NOT NULL already, are not counted. The manager writes the checks as one block that signals the
// first that finds rows; the copy itself drops its copy table when it fails all the same.
TEST_F(TTexts, ARebuildChecksTheRowsItsCopyAndKeysWouldRefuse) {
  TMySQLTable& t = Table("t");
  Column(t, "id", "int").Nullable = false;
  Column(t, "n", "tinyint").Nullable = false;
  Column(t, "s", "varchar(10)").Nullable = false;
  // Adds a key over one column to either table, so that the old and the new side can hold the same
  // primary key. It takes the table as an argument and captures nothing.
  const auto key = [](const std::string& Name, TIndexType Type, bool Unique, TMySQLTable& Table,
                      const char* ColumnName) {
    auto index = std::make_unique<TMySQLIndex>();
    index->SetIndexName(Name);
    index->IndexType = Type;
    index->IsUnique = Unique;
    index->InTableView = &Table;
    auto col = std::make_unique<TMySQLConstraintCol>();
    col->ColName = ColumnName;
    index->Columns().Add(std::move(col));
    Table.Indexes().Add(std::move(index));
  };
  // The primary key is on both tables, the unique key "us" and the check only on the new one. Just
  // the latter two may bring a row check, because rows that already live under a key cannot break
  // the same key.
  key("PRIMARY", TIndexType::itPrimary, true, t, "id");
  key("us", TIndexType::itIndex, true, t, "s");
  auto check = std::make_unique<TMySQLConstraint>();
  check->ConstraintName = "ck_n";
  check->CheckClause = "`n` > 0";
  t.CheckConstraints().Add(std::move(check));
  TMySQLSchema target;
  auto old_table = std::make_unique<TMySQLTable>();
  TMySQLTable& old = *old_table;
  old.SetName("t");
  target.Tables().Add(std::move(old_table));
  // The old columns are chosen against the new ones: "id" is the same on both sides and gives no
  // check, "n" goes from a nullable int to a tinyint NOT NULL and gives two, "s" goes from a
  // nullable varchar(20) to varchar(10) NOT NULL.
  for (const auto& [name, type, nullable] :
       {std::tuple<const char*, const char*, bool>{"id", "int", false}, {"n", "int", true},
        {"s", "varchar(20)", true}}) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = name;
    column->SetDataType(type);
    column->BaseType = std::string(type).substr(0, std::string(type).find('('));
    column->Nullable = nullable;
    column->InTable = &old;
    old.Columns().Add(std::move(column));
  }
  key("PRIMARY", TIndexType::itPrimary, true, old, "id");
  TBaseList inserts;
  // The value for "s" is cut to ten characters by the copy. The row checks have to look at this
  // expression and not at the old column, because the cut itself can create duplicates.
  for (const auto& [source, value] : {std::pair<const char*, const char*>{"id", "`id`"},
                                      {"n", "`n`"}, {"s", "LEFT(`s`,10)"}}) {
    auto insert = std::make_unique<TInsertColumn>();
    insert->SourceName = source;
    insert->TargetName = value;
    insert->IsTargetDefined = true;
    inserts.Add(std::move(insert));
  }
  // This writer gets the target schema as well, unlike the one in the plain recreate test, and its
  // copy statement is wrapped in a block with an error handler.
  TMySQLTableScript writer(&Source, &target, &t, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.IndentSpaces = 0;
  writer.ShowHints = false;
  writer.InsertColumns = &inserts;
  ASSERT_TRUE(writer.DescribeAsReCreate(&old));
  const std::string copy = writer.ScriptAsText();
  // The part of the handler that runs after an error. It drops the temporary table first, then
  // builds the message and signals it, so a failed copy leaves no half-filled table and the next
  // run can create it again. The text is cut to 512 characters before it is signalled.
  const std::string dropped =
      "    DROP TABLE IF EXISTS `Tmp_larch_xxx_t`;\r\n"
      "    SET larch_text = LEFT(CONCAT('t: the copy into the rebuilt table failed; the script stopped "
      "before dropping the old table, its copy table was dropped and the old table keeps its rows (', "
      "larch_text, ')'), 512);\r\n"
      "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = larch_text;\r\n";
  // The handler reads the error's text before it does anything else: the DROP TABLE that follows
  // is a statement of its own and would replace the diagnostics. The variables stand before the
  // handler because MySQL and MariaDB demand that order of declarations.
  EXPECT_NE(copy.find("DELIMITER $$\r\nBEGIN NOT ATOMIC\r\n  DECLARE larch_warned INT DEFAULT 0;\r\n"
                      "  DECLARE larch_conditions INT DEFAULT 0;\r\n"
                      "  DECLARE larch_text VARCHAR(2000) DEFAULT '';\r\n"
                      "  DECLARE EXIT HANDLER FOR SQLEXCEPTION\r\n  BEGIN\r\n"
                      "    GET DIAGNOSTICS larch_conditions = NUMBER;\r\n"
                      "    GET DIAGNOSTICS CONDITION larch_conditions larch_text = MESSAGE_TEXT;\r\n" +
                      dropped + "  END;\r\n"),
            std::string::npos)
      << copy;
  // A value refused under a warning's SQLSTATE leaves the copy short of rows: it fails the same,
  // through the handler above (which says so once).
  EXPECT_NE(copy.find("FROM `t`;\r\n  IF larch_warned = 1 AND (SELECT COUNT(*) FROM `Tmp_larch_xxx_t`) <> "
                      "(SELECT COUNT(*) FROM `t`) THEN\r\n    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = larch_text;\r\n"
                      "  END IF;\r\nEND$$\r\nDELIMITER ;"),
            std::string::npos)
      << copy;
  // The block with the copy must be closed before the old table is dropped. The handler signals on
  // a failed copy, so a client that stops at the first error does not reach the DROP TABLE and the
  // old rows survive.
  EXPECT_LT(copy.find("END$$\r\nDELIMITER ;"), copy.find("DROP TABLE `t`;")) << copy;
  const std::vector<TRowCheck> checks = writer.DescribeRowChecks(&old);
  std::vector<std::string> texts;
  for (const TRowCheck& c : checks)
    texts.push_back(c.Table + "|" + c.Column + "|" + c.Problem + "|" + c.CountSql);
  // The checks follow the columns, then the keys, then the check constraints. ROUND mirrors how
  // the server stores a fraction in a tinyint: 127.4 becomes 127 and fits, 127.6 becomes 128 and
  // is counted. "s" is nullable on the old side, so it is checked for NULL after the cut.
  const std::vector<std::string> expected = {
      "t|n|row(s) hold NULL, which the rebuilt column refuses (NOT NULL)|"
      "SELECT COUNT(*) FROM `t` WHERE (`n`) IS NULL",
      "t|n|row(s) hold values outside the range of the rebuilt column (tinyint)|"
      "SELECT COUNT(*) FROM `t` WHERE ROUND(`n`) < -128 OR ROUND(`n`) > 127",
      "t|s|row(s) hold NULL, which the rebuilt column refuses (NOT NULL)|"
      "SELECT COUNT(*) FROM `t` WHERE (LEFT(`s`,10)) IS NULL",
      "t|s|row(s) share their values under the unique key us of the rebuilt table|"
      "SELECT COALESCE(SUM(larch_n), 0) FROM (SELECT COUNT(*) AS larch_n FROM (SELECT `id` AS `id`, "
      "`n` AS `n`, LEFT(`s`,10) AS `s` FROM `t`) AS larch_rows WHERE `s` IS NOT NULL GROUP BY `s` "
      "HAVING COUNT(*) > 1) AS larch_groups",
      "t|n|row(s) fail the check ck_n of the rebuilt table|"
      "SELECT COUNT(*) FROM (SELECT `id` AS `id`, `n` AS `n`, LEFT(`s`,10) AS `s` FROM `t`) AS "
      "larch_rows WHERE NOT (`n` > 0)"};
  // For the unique key, values "abcdefghijK" and "abcdefghijL" both become "abcdefghij"; their
  // group counts 2, and the sum over such groups is the number of rows in conflict. COALESCE turns
  // the NULL of an empty sum into 0. NULL values are left out because a unique key allows many.
  // NOT (`n` > 0) is not true for a NULL, which fits a CHECK constraint, as that refuses only a
  // false result.
  EXPECT_EQ(texts, expected);
  // Message takes the count as an argument, since the number is known only when the query has run.
  // In the script the same sentence is put together by CONCAT around larch_rows.
  EXPECT_EQ(checks.front().Message(3),
            "t.n: 3 row(s) hold NULL, which the rebuilt column refuses (NOT NULL)");
  // The manager's block: after the script's start, one statement for the client, each check
  // signalling with its table, column and count.
  auto manager = Manager(&target);
  // The manager gets one check by hand, so the block below can be compared word for word; with
  // more, each would add its own SELECT and IF.
  manager->RowChecks() = {checks.front()};
  TStringList lines;
  manager->Describe_RowChecks(lines);
  // DELIMITER keeps the client from sending the block in pieces at each inner semicolon. The
  // signal stops the script before the first change, which is why this text can promise that the
  // target is as it was, while the copy's handler above can speak only for the old table.
  EXPECT_EQ(lines.Text(),
            "\r\n-- The target's rows are checked against the changes below before any is made: a row a "
            "change would refuse stops the script here, with the target as it was.\r\n"
            "DELIMITER $$\r\nBEGIN NOT ATOMIC\r\n  DECLARE larch_rows BIGINT DEFAULT 0;\r\n"
            "  DECLARE larch_message VARCHAR(512) DEFAULT '';\r\n"
            "  SELECT (SELECT COUNT(*) FROM `t` WHERE (`n`) IS NULL) INTO larch_rows;\r\n"
            "  IF larch_rows > 0 THEN\r\n"
            "    SET larch_message = CONCAT('t.n: ', larch_rows, ' row(s) hold NULL, which the rebuilt "
            "column refuses (NOT NULL); the script stopped before changing anything');\r\n"
            "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = larch_message;\r\n  END IF;\r\n"
            "END$$\r\nDELIMITER ;\r\n");
  manager->RowChecks().clear();
  TStringList none;
  manager->Describe_RowChecks(none);
  EXPECT_TRUE(none.Empty()) << "no checks, no block";
}

// Routine, trigger and view texts by mode: a procedure in scripter mode writes its mapped text
// between the delimiter lines, the last line ending in "$$"; display mode ignores the mapped text
// and compare mode takes it; a trigger names its timing, event and table and ends with the
// delimiter set back; a view in compare mode is rebuilt with its check option and ends with ";";
// the heads by style.
TEST_F(TTexts, RoutineTriggerAndViewTextsByMode) {
  TMySQLStoredProcedure proc;
  proc.SetName("p");
  proc.SetDefinition("CREATE PROCEDURE `p`() SELECT 1");
  // The mapped text differs from the definition in one number, SELECT 2 against SELECT 1, so each
  // expected text shows which of the two was used.
  proc.MappedDef = "CREATE PROCEDURE `p`() SELECT 2";
  TMySQLSPScript sp(&Source, nullptr, &proc, nullptr, nullptr);
  sp.SetOptions(&Options());
  sp.ShowHints = true;
  sp.IncludeAddionalObjects = true;
  // Takes the common base of the writers, so one helper serves procedures, triggers and views; the
  // virtual Describe picks the right form. Repeated calls on one writer give whole texts to
  // compare, as Describe does not add to the earlier one.
  const auto text = [&](TMySQLScript& Writer, TGenScriptMode Mode) {
    Writer.GenScriptMode = Mode;
    Writer.Describe();
    return Writer.ScriptAsText();
  };
  EXPECT_EQ(text(sp, TGenScriptMode::gsmScripter),
            "-- Procedure\r\nDELIMITER $$\r\nCREATE PROCEDURE `p`() SELECT 2$$\r\nDELIMITER ;\r\n");
  EXPECT_NE(text(sp, TGenScriptMode::gsmDisplay).find("SELECT 1$$"), std::string::npos);
  // Comparison text has neither the delimiter lines nor the "$$" end, since both belong to running
  // a script and not to the routine; the hint stays, unlike for a view in this mode.
  EXPECT_EQ(text(sp, TGenScriptMode::gsmCompare), "-- Procedure\r\nCREATE PROCEDURE `p`() SELECT 2\r\n");
  // With the mapped text gone scripter mode falls back to the definition, so a routine that was
  // never mapped is still written.
  proc.MappedDef.clear();
  EXPECT_NE(text(sp, TGenScriptMode::gsmScripter).find("SELECT 1$$"), std::string::npos);
  // The style picks the head: 0 CREATE, 1 ALTER, 2 DROP ... IF EXISTS; 3 gives an empty text.
  // CREATE and ALTER end in a blank because more text follows them, the drop does not.
  EXPECT_EQ(sp.DescribeName(0), "CREATE PROCEDURE `p` ");
  EXPECT_EQ(sp.DescribeName(2), "DROP PROCEDURE IF EXISTS `p`");
  EXPECT_EQ(sp.DescribeName(3), "");
  TMySQLUserFunction function;
  function.SetName("f");
  TMySQLFuncScript fn(&Source, nullptr, &function, nullptr, nullptr);
  EXPECT_EQ(fn.DescribeName(1), "ALTER FUNCTION `f` ");
  TMySQLFuncScript wrong(&Source, nullptr, &proc, nullptr, nullptr);
  EXPECT_FALSE(wrong.Describe()) << "a procedure is no function";

  TMySQLTrigger trigger;
  trigger.SetName("trg");
  trigger.TriggerBefore = false;
  trigger.TriggerEvent = "UPDATE";
  trigger.OwnerName = "t";
  // The model holds only the trigger's body. Timing, event and table in the expected head come
  // from the fields set above, with TriggerBefore false giving AFTER.
  trigger.SetDefinition("SET @x = 1");
  TMySQLTriggerScript tr(&Source, nullptr, &trigger, nullptr, nullptr);
  tr.SetOptions(&Options());
  tr.ShowHints = false;
  EXPECT_EQ(text(tr, TGenScriptMode::gsmDisplay),
            "DELIMITER $$\r\nCREATE TRIGGER `trg` AFTER UPDATE ON `t`\r\n FOR EACH ROW\r\n SET @x = 1\r\n$$\r\n"
            "DELIMITER ;\r\n");
  // MySQL has no ALTER TRIGGER, so style 1 gives nothing for a trigger where a function or a view
  // gets an ALTER head.
  EXPECT_EQ(tr.DescribeName(1), "");
  EXPECT_EQ(tr.DescribeName(2), "DROP TRIGGER IF EXISTS `trg`");

  TMySQLView view;
  view.SetName("v");
  view.ColumnList = "(a)";
  // The server stores a view's select with the database name before each table. Source's
  // DatabaseName below has to match it, as that name is what gets stripped; otherwise two equal
  // views in databases of different names would compare as different.
  view.OriginalDefinition = "select `shop`.`t`.`a` AS `a` from `shop`.`t`";
  view.CheckOption = TCheckOption::coLocal;
  Source.DatabaseName = "shop";
  TMySQLViewScript vw(&Source, nullptr, &view, nullptr, nullptr);
  vw.SetOptions(&Options());
  // Formatting is turned off in the compare options and, where there are any, in the display
  // options, so that the select text comes out on one line and can be compared exactly.
  Options().GetCompareOptions()->FormatDefinitions = false;
  if (Options().DisplayOptions())
    Options().DisplayOptions()->FormatDefinitions = false;
  EXPECT_EQ(vw.DescribeName(1), "ALTER VIEW `v` (a) AS ");
  EXPECT_EQ(vw.DescribeName(2), "DROP VIEW IF EXISTS `v`");
  EXPECT_EQ(text(vw, TGenScriptMode::gsmCompare),
            "CREATE VIEW `v` (a) AS select `t`.`a` AS `a` from `t` WITH LOCAL CHECK OPTION;\r\n");
  // Describing in compare mode also writes to the model: the view's definition becomes the rebuilt
  // text, without the semicolon that the script adds. A later reader of Definition gets this text
  // and not the one loaded.
  EXPECT_EQ(view.Definition(),
            "CREATE VIEW `v` (a) AS select `t`.`a` AS `a` from `t` WITH LOCAL CHECK OPTION")
      << "the model's definition is the rebuilt one";
}

// A view outside compare mode writes its definition unchanged (the mapped one when scripting);
// in compare mode with formatting on the head stands on its own line before the formatted
// select text, and a view built elsewhere (another origin) is converted from its original
// text; both end with ";" and leave the rebuilt text in the model.
TEST_F(TTexts, ViewTextsByModeFormattingAndOrigin) {
  TMySQLView view;
  view.SetName("v");
  // Three different texts are set: the definition has 1, the mapped text 2, and the original
  // selects a column of `t`. Which of them was used can be read off each result.
  view.SetDefinition("CREATE VIEW `v` AS select 1 AS `a`");
  view.MappedDef = "CREATE VIEW `v` AS select 2 AS `a`";
  view.OriginalDefinition = "select `shop`.`t`.`a` AS `a` from `shop`.`t`";
  view.CheckOption = TCheckOption::coCascaded;
  Source.DatabaseName = "shop";
  TMySQLViewScript vw(&Source, nullptr, &view, nullptr, nullptr);
  vw.SetOptions(&Options());
  vw.ShowHints = true;
  vw.IncludeAddionalObjects = true;
  const auto text = [&](TGenScriptMode Mode) {
    vw.GenScriptMode = Mode;
    vw.Describe();
    return vw.ScriptAsText();
  };
  // These two modes add no semicolon to a view's text, and the check option set above is not
  // written either; both appear only when compare mode rebuilds the statement.
  EXPECT_EQ(text(TGenScriptMode::gsmDisplay), "-- View\r\nCREATE VIEW `v` AS select 1 AS `a`\r\n");
  EXPECT_EQ(text(TGenScriptMode::gsmScripter), "-- View\r\nCREATE VIEW `v` AS select 2 AS `a`\r\n");

  Options().GetCompareOptions()->FormatDefinitions = true;
  std::string compared = text(TGenScriptMode::gsmCompare);
  // The formatter's exact layout is not pinned down. Only the head on its own line, the missing
  // database name, the check option and the end are checked, so a change in formatting style does
  // not break this test.
  EXPECT_EQ(compared.rfind("CREATE VIEW `v` AS\r\n", 0), 0u) << "no hint in compare mode: " << compared;
  EXPECT_EQ(compared.find("shop"), std::string::npos) << compared;
  EXPECT_NE(compared.find("WITH CASCADED CHECK OPTION;\r\n"), std::string::npos) << compared;
  EXPECT_EQ(compared, view.Definition() + ";\r\n");
  Options().GetCompareOptions()->FormatDefinitions = false;

  // From here the view counts as one taken from SQL Server, so its select goes through a
  // conversion. That text is not compared in full either; what must hold is the CREATE VIEW head,
  // the check option, the end, and that the model keeps the same text without the final semicolon
  // and line break.
  view.Origin = TOrigin::tdboSQLSvr;
  view.OriginalDefinition = "select `t`.`a` AS `a` from `t`";
  compared = text(TGenScriptMode::gsmCompare);
  EXPECT_EQ(compared.rfind("CREATE VIEW", 0), 0u) << compared;
  EXPECT_NE(compared.find("WITH CASCADED CHECK OPTION"), std::string::npos) << compared;
  EXPECT_EQ(compared.substr(compared.size() - 3), ";\r\n") << compared;
  EXPECT_EQ(compared, view.Definition() + ";\r\n") << "the model's definition is the rebuilt one";
}

TEST_F(TTexts, ComputedColumnsKeepOnePairOfParentheses) {
  // It is not enough to look at the first and last character: in "(a)+(b)" the first parenthesis
  // closes after "a", so the text is wrapped once more. In "(')')+(b)" the one inside the quotes
  // must not be counted. Blanks outside are trimmed before the test, and an empty text stays
  // empty, not "()".
  const std::pair<const char*, const char*> cases[] = {
      {"a + b", "(a + b)"},         {"(a + b)", "(a + b)"},
      {"(a)+(b)", "((a)+(b))"},     {"  (f(x))  ", "(f(x))"},
      {"(')')+(b)", "((')')+(b))"}, {"", ""},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(TMySQLColumnScript::EnsureParentheses(text), expected) << text;
}

TEST_F(TTexts, DatabaseQualifierIsStripped) {
  // The name is matched as a whole identifier in any letter case, so "myshop.t" keeps its prefix.
  // Text inside a string literal is left alone, also past a doubled apostrophe. An apostrophe
  // inside back-quotes opens no literal: in `a'b` it is part of the name, and the "shop." after it
  // is still removed.
  const std::pair<const char*, const char*> cases[] = {
      {"select `shop`.`t`.`a` from `shop`.`t`", "select `t`.`a` from `t`"},
      {"select SHOP.t.a from shop.t", "select t.a from t"},
      {"select 'shop.t' from myshop.t", "select 'shop.t' from myshop.t"},
      {"select 'it''s shop.' from shop.t", "select 'it''s shop.' from t"},
      {"select `a'b` from shop.t", "select `a'b` from t"},
      {"select x from t", "select x from t"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(StripDatabaseQualifier(text, "shop"), expected) << text;
  // Without a database name there is nothing to strip and the text comes back unchanged.
  EXPECT_EQ(StripDatabaseQualifier("select shop.t", ""), "select shop.t");
}

TEST_F(TTexts, HostileNamesAreQuotedAndLiteralsEscaped) {
  // The C++ text holds one backslash, so the table's name has a back-quote, an apostrophe and a
  // backslash in it. In a quoted identifier only the back-quote is special and is doubled; the
  // other two stand as they are in the expected statements. In a comment literal it is the
  // reverse: the apostrophe and the backslash are doubled.
  TMySQLTable& table = Table("ta`b'l\\e");
  TMySQLColumn& column = Column(table, "c`o'l", "varchar(10)");
  column.Comment = "it's a \\ note";
  table.TableComment = "t's \\";
  TMySQLTableScript writer(&Source, nullptr, &table, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.DescribeColumnDrop(&column);
  writer.DescribeOtherTableProperties(4);
  // Mode 300 with an old name writes a CHANGE, which renames and redefines the column in one step.
  // Both names go through the quoting, the old one `o``ld` as well as the new.
  writer.DescribeColumnAlter(&column, 300, "o`ld");
  EXPECT_EQ(writer.ScriptAsText(),
            "ALTER TABLE `ta``b'l\\e` DROP COLUMN `c``o'l`;\r\n"
            "ALTER TABLE `ta``b'l\\e` COMMENT = 't''s \\\\';\r\n"
            "ALTER TABLE `ta``b'l\\e`\r\n"
            "    CHANGE `o``ld` `c``o'l` varchar(10) DEFAULT NULL COMMENT 'it''s a \\\\ note';\r\n");
  TMySQL_MakeScriptEngine engine(nullptr);
  EXPECT_EQ(engine.QuoteName("a`b"), "`a``b`");
  // MySQL allows 64 characters for a table name. The prefix Tmp_larch_xxx_ takes 14, so a name of
  // 80 has to be shortened, and the result uses the full 64.
  EXPECT_EQ(TMySQLTableScript::RebuildTableName(std::string(80, 'n')).size(), 64u);
  // These names have 61 characters, 75 with the prefix. Cutting at 64 alone would keep 50 of the
  // a's and lose the last digit, so both tables would get the same temporary name; the shortened
  // name must still tell them apart.
  EXPECT_NE(TMySQLTableScript::RebuildTableName(std::string(60, 'a') + "1"),
            TMySQLTableScript::RebuildTableName(std::string(60, 'a') + "2"));
}

TEST_F(TTexts, RefreshLeavesANoteAndPrintLinesAreLiterals) {
  TMySQLView view;
  // The apostrophe separates the two uses of the name: in the progress line it stands inside a
  // string literal and is doubled, in the comment line after it there is no literal and it stays
  // single.
  view.SetName("v'w");
  TMySQLScript writer(&Source, nullptr, &view, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.ShowPrint = true;
  writer.ShowHints = false;
  writer.DescribeRefreshModule();
  EXPECT_EQ(writer.ScriptAsText(),
            "\r\nSELECT 'Creating `v''w` Refresh Module';\r\n-- `v'w` needs no refresh\r\n");
  // A refresh is a note only. Turning it into an ALTER VIEW would change the target for a view
  // that has no difference.
  EXPECT_EQ(writer.ScriptAsText().find("ALTER VIEW"), std::string::npos);
}

// Statement ends and names of every MySQL writer: a text without an end style takes a
// semicolon only under WithSemi, GO becomes a semicolon; names lose their back-quotes without
// WithBrackets (CREATE DATABASE keeps them); a recreate's temporary name stands for every
// object; ForceLowercase lowers object names but not index names. The internal script options,
// read last, win; a sub-writer takes the brackets and indent but not the end style or the
// temporary name.
TEST_F(TTexts, WriterStatementEndsNamesAndSettings) {
  TMySQLTable& table = Table("Orders");
  Column(table, "a", "int");
  TMySQLScript writer(&Source, nullptr, &table, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.WithSemi = false;
  // One line per end style, with WithSemi off. teNone leaves the text bare, teGO and teSemiCRLF
  // end it with a semicolon, and the text that already ends in one does not get a second. With
  // WithSemi on, the bare style gets a semicolon too.
  writer.AddStr("SELECT 1", TEOC::teNone);
  writer.AddStr("SELECT 2", TEOC::teGO);
  writer.AddStr("SELECT 3;", TEOC::teSemi);
  writer.AddStr("SELECT 4", TEOC::teSemiCRLF);
  EXPECT_EQ(writer.ScriptAsText(), "SELECT 1\r\nSELECT 2;\r\nSELECT 3;\r\nSELECT 4;\r\n");
  EXPECT_EQ(writer.ScriptAsText().find("GO"), std::string::npos);
  writer.ClearAllScript();
  writer.WithSemi = true;
  writer.AddStr("SELECT 1", TEOC::teNone);
  EXPECT_EQ(writer.ScriptAsText(), "SELECT 1;\r\n");

  writer.WithBrackets = false;
  EXPECT_EQ(writer.DisplayObjectName(&table), "Orders");
  // CREATE DATABASE keeps its quotes even without brackets, where the line above shows a table's
  // name losing them.
  EXPECT_EQ(writer.Describe_CreateDB("shop,x,NONE,NONE"), "CREATE DATABASE `shop`\r\n;\r\n");
  writer.WithBrackets = true;
  // While a temporary name is set it replaces the name of whatever object is asked for, here a
  // view that has nothing to do with the table. It therefore has to be cleared as soon as the
  // recreate no longer needs it.
  writer.TempTableName = "tmp_Orders";
  TMySQLView view;
  view.SetName("V");
  EXPECT_EQ(writer.DisplayObjectName(&view), "`tmp_Orders`");
  writer.TempTableName.clear();
  EXPECT_EQ(writer.DisplayObjectName(nullptr), "");

  // Switched on after the writer got its options and still in effect, so the writer reads this one
  // at the time of use. WithSemi and WithBrackets are different: they are fields of the writer
  // that SetOptions fills and that can be set by hand afterwards.
  Script().ForceLowercase = true;
  TMySQLIndex index;
  index.SetIndexName("IX_Big");
  index.IndexType = TIndexType::itIndex;
  index.InTableView = &table;
  writer.ClearAllScript();
  writer.DescribeDrop(&view);
  writer.DescribeDropIndex(&index);
  EXPECT_EQ(writer.ScriptAsText(), "DROP VIEW `v`;\r\n");
  // The index drop is found in the pre section and not in the main text above. It has to run
  // before the other statements, so that a column or key is no longer held by an index when its
  // change comes.
  EXPECT_EQ(writer.PreScriptAsText(), "ALTER TABLE `orders` DROP INDEX `IX_Big`;\r\n");
  Script().ForceLowercase = false;

  // The internal script options come last and win over the script options.
  Script().AddSemi = true;
  Script().ShowBrackets = true;
  Script().IndentSpaces = 3;
  Options().UseInternalScriptOptions = true;
  Options().InternalScriptOptions()->AddSemi = false;
  Options().InternalScriptOptions()->ShowBrackets = false;
  TMySQLScript internal(&Source, nullptr, &table, nullptr, nullptr);
  internal.SetOptions(&Options());
  EXPECT_FALSE(internal.WithSemi);
  EXPECT_FALSE(internal.WithBrackets);
  Options().UseInternalScriptOptions = false;

  // This writer's fields are set by hand and differ from what a new writer has, so each check on
  // the second writer shows whether SetItems took the value over or left it alone.
  TMySQLScript origin(&Source, nullptr, &table, nullptr, nullptr);
  origin.WithBrackets = false;
  origin.WithSemi = false;
  origin.IndentSpaces = 7;
  origin.TempTableName = "tmp";
  TMySQLScript sub(&Source, nullptr, &table, nullptr, nullptr);
  sub.SetItems(origin);
  EXPECT_FALSE(sub.WithBrackets);
  EXPECT_EQ(sub.IndentSpaces, 7);
  EXPECT_TRUE(sub.WithSemi) << "the end style is the writer's own";
  // A sub-writer that took the temporary name along would write it for every object it names, not
  // only for the table being rebuilt.
  EXPECT_EQ(sub.TempTableName, "");
}

// ALTER of a definition object turns its CREATE into ALTER, with the progress line; a missing
// or non-definition object is refused with its text. Drops name their type; progress lines say
// Creating, Altering or the drop as given; inline keys are joined by commas after the last
// column line; key constraints become index statements; drops of keys go to the pre section;
// a table's triggers follow it only when asked for, under their hint.
TEST_F(TTexts, WriterAltersDropsKeysAndTriggers) {
  TMySQLView view;
  view.SetName("v");
  view.SetDefinition("CREATE VIEW `v` AS select 1 AS `a`");
  TMySQLScript writer(&Source, nullptr, &view, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.ShowPrint = true;
  // The definition's leading CREATE becomes ALTER and the rest is kept word for word, so no
  // semicolon is added to it. The progress line is a statement of its own and ends in one.
  EXPECT_TRUE(writer.DescribeAlter(&view, 0));
  EXPECT_EQ(writer.ScriptAsText(),
            "\r\nSELECT 'Creating ALTER View v';\r\nALTER VIEW `v` AS select 1 AS `a`\r\n");
  // Returns the text of the exception, or an empty text if none was thrown, so a call that wrongly
  // succeeds fails the comparison too. Writing to the script is not checked here, and the text is
  // cleared afterwards.
  const auto message = [&](TBasicObject* Object) {
    try {
      writer.DescribeAlter(Object, 0);
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(message(nullptr), "cannot have a nil object for describe alter");
  TMySQLTable& table = Table("t");
  EXPECT_EQ(message(&table), "Basic Describe Alter must use a definition type object");
  writer.ClearAllScript();
  // AsAlter changes the word in the progress line from Creating to Altering. With the second
  // argument true the text is taken as it is, without any word before it.
  writer.AsAlter = true;
  writer.DoShowPrint("x", false);
  writer.DoShowPrint("Gone", true);
  EXPECT_EQ(writer.ScriptAsText(), "\r\nSELECT 'Altering x';\r\n\r\nSELECT 'Gone';\r\n");
  writer.ClearAllScript();
  writer.AsAlter = false;
  EXPECT_TRUE(writer.DescribeDrop(&view));
  EXPECT_EQ(writer.ScriptAsText(), "\r\nSELECT 'Dropping View v';\r\nDROP VIEW `v`;\r\n");
  writer.ShowPrint = false;

  // Inline keys after the column lines, each line but the last ending in a comma.
  Column(table, "a", "int");
  Column(table, "g", "geometry");
  auto key = std::make_unique<TMySQLIndex>();
  key->SetIndexName("PRIMARY");
  key->IndexType = TIndexType::itPrimary;
  key->InTableView = &table;
  auto a = std::make_unique<TMySQLConstraintCol>();
  a->ColName = "a";
  key->Columns().Add(std::move(a));
  // Kept for the drop further down, as ownership goes to the table in the next line.
  TMySQLIndex* pk = key.get();
  table.Indexes().Add(std::move(key));
  auto spatial = std::make_unique<TMySQLIndex>();
  spatial->SetIndexName("sp_g");
  spatial->IndexType = TIndexType::itSpatial;
  spatial->InTableView = &table;
  auto g = std::make_unique<TMySQLConstraintCol>();
  g->ColName = "g";
  spatial->Columns().Add(std::move(g));
  table.Indexes().Add(std::move(spatial));
  TMySQLTableScript keys(&Source, nullptr, &table, nullptr, nullptr);
  keys.SetOptions(&Options());
  keys.IndentSpaces = 2;
  // The column line is added with teNo, which leaves it without an end. The inline keys then
  // complete it: a comma goes behind it and behind each key but the last. A line that was already
  // closed by a semicolon could not be continued.
  keys.AddStr("  `a` int", TEOC::teNo);
  keys.DescribeNeededInlineConstraints();
  EXPECT_EQ(keys.ScriptAsText(), "  `a` int,\r\n  PRIMARY KEY (`a`),\r\n  SPATIAL KEY `sp_g` (`g`)\r\n");
  // The call clears the flag itself, which records that the inline keys are written; setting it
  // again before describing the indexes would risk writing them a second time.
  EXPECT_FALSE(keys.GenerateInlineConstraints);

  TMySQLConstraint unique;
  unique.ConstraintName = "uq_a";
  unique.ConstraintType = TConstraintType::ctUnique;
  unique.InTable = &table;
  auto col = std::make_unique<TConstraintCol>();
  col->ColName = "a";
  unique.Columns().Add(std::move(col));
  // A unique constraint is written as an index statement, which MySQL treats as the same thing.
  // With the last argument true only a description is wanted and the result is empty, as with
  // DescribeIndex.
  EXPECT_EQ(keys.DescribeConstraint(&unique, "t", false, false),
            "CREATE UNIQUE INDEX `uq_a` ON `t` (`a`)");
  EXPECT_EQ(keys.DescribeConstraint(&unique, "t", false, true), "");

  TMySQLScript drops(&Source, nullptr, &table, nullptr, nullptr);
  drops.SetOptions(&Options());
  // A primary key is dropped without its name, since MySQL has one per table, while a full-text
  // index is dropped by name like any other index. Both statements land in the pre section.
  EXPECT_TRUE(drops.DescribeDropIndex(pk));
  TMySQLFullTextIndex fulltext;
  fulltext.IndexName = "ft_a";
  fulltext.InTable = &table;
  EXPECT_TRUE(drops.DescribeDropFullTextIndex(&fulltext));
  EXPECT_EQ(drops.PreScriptAsText(),
            "ALTER TABLE `t` DROP PRIMARY KEY;\r\nALTER TABLE `t` DROP INDEX `ft_a`;\r\n");
  // The drop leaves the writer pointed at the pre section. Whoever goes on using this writer must
  // set the mode back before adding text meant for the main part.
  EXPECT_EQ(drops.CurrentSetMode, TToStringList::ttPre) << "later text of this writer goes there too";
  EXPECT_FALSE(drops.DescribeDropConstraint(nullptr));

  // Triggers of the table, after it, only when asked for.
  auto trigger = std::make_unique<TMySQLTrigger>();
  trigger->SetName("trg");
  trigger->SetDefinition("CREATE TRIGGER `trg` BEFORE INSERT ON `t` FOR EACH ROW SET @x = 1");
  table.Triggers().Add(std::move(trigger));
  TMySQLScript triggers(&Source, nullptr, &table, nullptr, nullptr);
  triggers.SetOptions(&Options());
  triggers.ShowHints = true;
  // Off first: the table has a trigger and still nothing is written, not even the hint.
  triggers.IncludeTriggerinTable = false;
  triggers.GenEmbeddedTrigger(&table);
  EXPECT_EQ(triggers.ScriptAsText(), "");
  triggers.IncludeTriggerinTable = true;
  triggers.GenScriptMode = TGenScriptMode::gsmDisplay;
  triggers.GenEmbeddedTrigger(&table);
  const std::string text = triggers.ScriptAsText();
  // One "-- Triggers" line stands for all triggers of the table, so the single "-- Trigger" line
  // that a trigger gets when it is scripted alone must not appear as well.
  EXPECT_EQ(text.rfind("\r\n-- Triggers\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("DELIMITER $$"), std::string::npos) << text;
  EXPECT_NE(text.find("SET @x = 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("-- Trigger\r\n"), std::string::npos) << "an embedded trigger has no hint of its own";
}

// Comparison texts leave index and key names out, scripts keep them; a primary key never
// names itself under that option. A key constraint of a MEMORY table names its style. The
// MySQL display options, read after the script options, set the end style and brackets. A
// constraint and a trigger are dropped with their own statements; a plain writer describes
// nothing.
TEST_F(TTexts, WriterMySQLDisplayOptionsAndNameFreeKeys) {
  TMySQLTable& table = Table("t");
  Column(table, "a", "int");
  TMySQLIndex unique;
  unique.SetIndexName("uq_a");
  unique.IndexType = TIndexType::itIndex;
  unique.IsUnique = true;
  unique.InTableView = &table;
  auto a = std::make_unique<TMySQLConstraintCol>();
  a->ColName = "a";
  unique.Columns().Add(std::move(a));
  TMySQLIndex pk;
  // The primary key has a name of its own, pk_t. In the earlier index test such a name gave a
  // CONSTRAINT part; here the option must suppress it, in scripter mode too.
  pk.SetIndexName("pk_t");
  pk.IndexType = TIndexType::itPrimary;
  pk.InTableView = &table;
  auto pa = std::make_unique<TMySQLConstraintCol>();
  pa->ColName = "a";
  pk.Columns().Add(std::move(pa));
  TMySQLConstraint key;
  key.ConstraintName = "k_a";
  key.ConstraintType = TConstraintType::ctUnique;
  key.InTable = &table;
  // For a key constraint the index style is kept in this field. It shows nowhere until the table's
  // engine is MEMORY, where it becomes USING BTREE.
  key.DefaultFileGroup = "BTREE";
  auto ka = std::make_unique<TConstraintCol>();
  ka->ColName = "a";
  key.Columns().Add(std::move(ka));

  TMySQLTableScript writer(&Source, nullptr, &table, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.IndentSpaces = 0;
  Options().GetTableOptions()->IgnoreIndexAndConstraintNames = true;
  struct TCase {
    TGenScriptMode Mode;
    const char* Standalone;
    const char* Inline;
    const char* Primary;
    const char* Constraint;
  } cases[] = {
      {TGenScriptMode::gsmCompare, "CREATE UNIQUE INDEX ON `t` (`a`)", "UNIQUE (`a`)",
       "PRIMARY KEY (`a`)", "CREATE UNIQUE INDEX ON `t` (`a`)"},
      {TGenScriptMode::gsmScripter, "CREATE UNIQUE INDEX `uq_a` ON `t` (`a`)",
       "CONSTRAINT `uq_a` UNIQUE (`a`)", "PRIMARY KEY (`a`)",
       "CREATE UNIQUE INDEX `k_a` ON `t` (`a`)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    writer.GenScriptMode = c.Mode;
    EXPECT_EQ(writer.DescribeIndex(&unique, "t", false, false, 0, false), c.Standalone);
    EXPECT_EQ(writer.DescribeIndex(&unique, "t", true, false, 1, false), c.Inline);
    EXPECT_EQ(writer.DescribeIndex(&pk, "t", true, false, 1, false), c.Primary);
    EXPECT_EQ(writer.DescribeConstraint(&key, "t", false, false), c.Constraint);
  }
  Options().GetTableOptions()->IgnoreIndexAndConstraintNames = false;
  table.Engine = "MEMORY";
  EXPECT_EQ(writer.DescribeConstraint(&key, "t", false, false),
            "CREATE UNIQUE INDEX `k_a` ON `t` (`a`) USING BTREE");
  table.Engine = "InnoDB";

  // Options of their own type, not the project's: the type set here makes DisplayOptions return
  // the MySQL view options. The ASSERT stops the test if it does not, as the next lines use the
  // pointer.
  TOptions shown;
  shown.SetOptionsType(TOptionsType::otMySQLView);
  auto* display = dynamic_cast<TMySQLViewOptions*>(shown.DisplayOptions());
  ASSERT_NE(display, nullptr);
  display->ShowBrackets = false;
  display->AddSemi = false;
  TMySQLScript viewer(&Source, nullptr, &table, nullptr, nullptr);
  viewer.SetOptions(&shown);
  EXPECT_FALSE(viewer.WithBrackets) << "brackets and end style from the display options";
  EXPECT_FALSE(viewer.WithSemi);

  // Dropping a check constraint or a trigger goes to the main text, where ScriptAsText finds it,
  // and not to the pre section as for indexes.
  TMySQLScript drops(&Source, nullptr, &table, nullptr, nullptr);
  drops.SetOptions(&Options());
  drops.ShowPrint = true;
  TMySQLConstraint check;
  check.ConstraintName = "ck_a";
  check.ConstraintType = TConstraintType::ctCheck;
  check.InTable = &table;
  EXPECT_TRUE(drops.DescribeDropConstraint(&check));
  TMySQLTrigger trigger;
  trigger.SetName("trg");
  drops.DescribeDropTrigger(&trigger);
  EXPECT_EQ(drops.ScriptAsText(),
            "\r\nSELECT 'Dropping Constraint ck_a';\r\nALTER TABLE `t` DROP CONSTRAINT `ck_a`;\r\n"
            "\r\nSELECT 'Dropping Trigger trg';\r\nDROP TRIGGER `trg`;\r\n");

  TMySQLScript plain(&Source, nullptr, &table, nullptr, nullptr);
  // The base writer does not know how to describe an object and throws instead of returning an
  // empty text, so a caller that picks the wrong class notices at once.
  EXPECT_THROW(plain.Describe(), std::runtime_error);
}

TEST_F(TTexts, RebuildWithoutKeptColumnsIsRefused) {
  TMySQLTable& table = Table("t");
  Column(table, "c", "int");
  auto manager = Manager();
  TAlertList alerts;
  manager->SetAlerts(&alerts);
  // This writer is tied to a manager, and both get the same alert list; the count of 1 below shows
  // that the refusal is reported once and not by each of them.
  TMySQLTableScript writer(&Source, nullptr, &table, nullptr, manager.get());
  writer.SetOptions(&Options());
  writer.SetAlerts(&alerts);
  // An empty list means that no column of the old table feeds the new one. Going on would create
  // an empty table, drop the old one and lose its rows, so the rebuild must return false before
  // either the drop or the rename is written.
  TBaseList none;
  writer.InsertColumns = &none;
  EXPECT_FALSE(writer.DescribeAsReCreate(&table));
  EXPECT_EQ(writer.ScriptAsText().find("DROP TABLE"), std::string::npos) << writer.ScriptAsText();
  EXPECT_EQ(writer.ScriptAsText().find("RENAME"), std::string::npos);
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  // The alert names the table, as the user has to find out from it which object was left out of
  // the script.
  EXPECT_EQ(alerts.Items(0)->ObjectName, "t");
}

// ---- Recreate decisions ------------------------------------------------------------------

struct TDecisions : TTexts {
  // Plain pointers into the schemas the project owns. They end with that project, so call Pair
  // again after replacing it.
  struct TSides {
    TMySQLTable* Source;
    TMySQLTable* Target;
  };
  // Makes a source and a target schema with one table "t" each, alike in character set, collation
  // and engine. Whatever the engine then reports comes from the change the case makes. The
  // pointers are noted before ownership moves to the schemas and from there to the project.
  TSides Pair() {
    auto source = std::make_unique<TMySQLSchema>();
    auto target = std::make_unique<TMySQLSchema>();
    TSides sides;
    for (auto* schema : {source.get(), target.get()}) {
      auto table = std::make_unique<TMySQLTable>();
      table->SetName("t");
      table->BaseCharSet = "utf8mb4";
      table->BaseCollation = "utf8mb4_bin";
      table->Engine = "InnoDB";
      (schema == source.get() ? sides.Source : sides.Target) = table.get();
      schema->Tables().Add(std::move(table));
    }
    Project->SetSourceSchema(std::move(source), false);
    Project->SetTargetSchema(std::move(target), false);
    return sides;
  }
  /// The create-side actions of the steps the engine made for the table.
  std::vector<std::string> Decide(TSides Sides, bool& ReCreate) {
    TMySQL_MakeScriptEngine engine(nullptr);
    engine.SetProject(Project.get());
    engine.CreateAlerts();
    TCompareResult result;
    result.SetSource(Sides.Source);
    result.SetTarget(Sides.Target);
    // No sub-results are added, so only the properties of the two tables themselves can lead to a
    // step.
    result.SetStatus(TObjectStatus::osModified);
    engine.ScriptModifiedTable(result, ReCreate, false);
    std::vector<std::string> steps;
    for (TObject* item : *engine.Scripter()->DependentList())
      if (auto* step = dynamic_cast<TDependItem*>(item))
        steps.push_back(EnumName(step->CreateAction));
    // Alerts come after the steps and in the same list, so one comparison also proves that a case
    // raised no alert it does not name.
    if (engine.Alerts())
      for (int i = 0; i < engine.Alerts()->Count(); ++i)
        steps.push_back("alert " + engine.Alerts()->Items(i)->Header);
    return steps;
  }
  TMySQLTableOptions& TableOptions() {
    return dynamic_cast<TMySQLTableOptions&>(*Options().GetTableOptions());
  }
};

TEST_F(TDecisions, TableChangesChooseRecreateOrAlter) {
  struct TCase {
    const char* Name;
    std::function<void(TSides, TDecisions&)> Change;
    bool ReCreate;
    std::vector<std::string> Steps;
  };
  // Collation, partition count and a compared engine lead to a rebuild, each matched by a case
  // where the option to ignore it gives no step. Auto-increment can only go up: from 10 to 50 is
  // an alter, from 50 to 10 an alert without a step, as MySQL cannot go below the values in use.
  // The last case sets no option, so the engine is ignored by default.
  const TCase cases[] = {
      {"collation", [](TSides s, TDecisions&) { s.Target->BaseCollation = "utf8mb4_general_ci"; },
       true, {}},
      {"collation ignored",
       [](TSides s, TDecisions& d) {
         s.Target->BaseCollation = "utf8mb4_general_ci";
         d.TableOptions().IgnoreCollation = true;
       },
       false, {}},
      {"partition count",
       [](TSides s, TDecisions&) {
         for (int i = 0; i < 3; ++i)
           Partition(*s.Source, "p" + std::to_string(i), "RANGE", std::to_string(i), i);
         for (int i = 0; i < 2; ++i)
           Partition(*s.Target, "p" + std::to_string(i), "RANGE", std::to_string(i), i);
       },
       true, {}},
      {"partitions ignored",
       [](TSides s, TDecisions& d) {
         Partition(*s.Source, "p0", "RANGE", "1", 1);
         d.TableOptions().IgnorePartitions = true;
       },
       false, {}},
      {"auto increment down",
       [](TSides s, TDecisions&) {
         s.Source->AutoInc = 10;
         s.Target->AutoInc = 50;
       },
       false, {"alert Auto Increment"}},
      {"auto increment up",
       [](TSides s, TDecisions&) {
         s.Source->AutoInc = 50;
         s.Target->AutoInc = 10;
       },
       false, {"tdAlterAutoInc"}},
      {"comment", [](TSides s, TDecisions&) { s.Source->TableComment = "new"; }, false,
       {"tdAlterComment"}},
      {"engine compared",
       [](TSides s, TDecisions& d) {
         s.Source->Engine = "MyISAM";
         d.TableOptions().IgnoreEngine = false;
       },
       true, {}},
      {"engine ignored", [](TSides s, TDecisions&) { s.Source->Engine = "MyISAM"; }, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new project for each case. Without it an option such as IgnoreCollation from one case
    // would still be on in the next and hide its difference.
    Project = MySQLScriptProject();
    TSides sides = Pair();
    c.Change(sides, *this);
    bool recreate = false;
    const std::vector<std::string> steps = Decide(sides, recreate);
    EXPECT_EQ(recreate, c.ReCreate);
    // The step lists of the rebuild cases are not compared; for them the flag is the whole result,
    // and their empty lists in the table are place fillers.
    if (!c.ReCreate) {
      EXPECT_EQ(steps, c.Steps);
    }
  }
}

// The table-level decisions with their texts: a character set is a rebuild; the auto-increment
// refusal names the table and both values; a table whose auto-increment and comment both
// changed gets both alters (one left out would stay a difference).
TEST_F(TDecisions, TableLevelChangesWithTheirTexts) {
  {
    // The plain block ends the life of its names, so the next part can declare sides and recreate
    // again. A different character set alone is enough for the rebuild.
    TSides sides = Pair();
    sides.Target->BaseCharSet = "latin1";
    bool recreate = false;
    Decide(sides, recreate);
    EXPECT_TRUE(recreate);
  }
  {
    Project = MySQLScriptProject();
    TSides sides = Pair();
    sides.Source->AutoInc = 10;
    sides.Target->AutoInc = 50;
    // The engine is run by hand here because Decide gives back only the alert's header, and this
    // part is about its kind and its full text.
    TMySQL_MakeScriptEngine engine(nullptr);
    engine.SetProject(Project.get());
    engine.CreateAlerts();
    TCompareResult result;
    result.SetSource(sides.Source);
    result.SetTarget(sides.Target);
    result.SetStatus(TObjectStatus::osModified);
    bool recreate = false;
    engine.ScriptModifiedTable(result, recreate, false);
    ASSERT_EQ(engine.Alerts()->Count(), 1);
    EXPECT_EQ(engine.Alerts()->Items(0)->AlertType, TErrorState::esBad);
    EXPECT_EQ(engine.Alerts()->Items(0)->Msg,
              "t has Source Auto Increment 10 is smaller than Target at 50 and cannot be updated. "
              "See options to exclude from compare");
  }
  // A fresh project and a fresh pair, as the one above still holds the refused auto-increment
  // values.
  Project = MySQLScriptProject();
  TSides sides = Pair();
  sides.Source->AutoInc = 50;
  sides.Target->AutoInc = 10;
  sides.Source->TableComment = "new";
  bool recreate = false;
  EXPECT_EQ(Decide(sides, recreate), (std::vector<std::string>{"tdAlterAutoInc", "tdAlterComment"}));
}

/// A part's name; a full-text index is known by its index name.
std::string NameOfPart(const TBasicObject* Part) {
  // The full-text case comes first, because for such an index the name is read from IndexName and
  // not through DisplayName. Nothing at all gives an empty text, so a step without an object still
  // makes a readable line.
  if (const auto* fti = dynamic_cast<const TMySQLFullTextIndex*>(Part))
    return fti->IndexName;
  return Part ? Part->DisplayName() : std::string();
}

// The parts of a changed table by kind: a dropped primary key is dropped as an index, a new
// one is made in the key phase, a changed one in the key phases; a changed check and foreign
// key are dropped and made again; a new full-text column brings its index.
TEST_F(TDecisions, PartsOfAChangedTableByKind) {
  using TSetUp = std::function<void(TSides, TCompareResult&, std::vector<std::unique_ptr<TObject>>&)>;
  // Adds an index to the given side and returns a pointer to it, ready to be put into a compare
  // result. The table keeps the ownership, so these need no place in the keep list.
  const auto index = [](TMySQLTable& Table, const std::string& Name, TIndexType Type) {
    auto made = std::make_unique<TMySQLIndex>();
    made->SetIndexName(Name);
    made->IndexType = Type;
    made->InTableView = &Table;
    TMySQLIndex& at = *made;
    Table.Indexes().Add(std::move(made));
    return &at;
  };
  const auto group = [](TCompareResult& Parent, const std::string& Name) -> TCompareResultGroup& {
    return Parent.AddGroup(std::make_unique<TCompareResultGroup>(Name));
  };
  // Adds one compared pair to a group. The status is seen from the target: an object found only
  // there is osAdded and leads to a drop, one found only in the source is osDeleted and leads to a
  // create. Mixing the two up turns every case around.
  const auto sub = [](TCompareResultGroup& Group, const TBasicObject* Source,
                      const TBasicObject* Target, TObjectStatus Status) -> TCompareResult& {
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(Source);
    result->SetTarget(Target);
    result->SetStatus(Status);
    return Group.AddResult(std::move(result));
  };
  // Protected lists the actions held by the drop and create sorters, Steps those in the engine's
  // own list. The two are kept apart so a case also fails when an action lands in the wrong one.
  // SetUp fills the compare result and may hand over objects that no table owns.
  struct TCase {
    const char* Name;
    TSetUp SetUp;
    std::vector<std::string> Protected;
    std::vector<std::string> Steps;
  };
  // A change is shown as a drop and a create of the same part, and the kind sets the actions. A
  // changed primary key is dropped by tdDropPK, whereas one that simply goes away is dropped as an
  // ordinary index. Except for the full-text case, everything is expected in the sorters and the
  // engine's own list stays empty.
  const TCase cases[] = {
      {"dropped primary key: an index drop",
       [&](TSides s, TCompareResult& r, auto&) {
         sub(group(r, "Indexes"), nullptr, index(*s.Target, "PRIMARY", TIndexType::itPrimary),
             TObjectStatus::osAdded);
       },
       {"drop tdDropIndex PRIMARY"}, {}},
      {"new primary key",
       [&](TSides s, TCompareResult& r, auto&) {
         sub(group(r, "Indexes"), index(*s.Source, "PRIMARY", TIndexType::itPrimary), nullptr,
             TObjectStatus::osDeleted);
       },
       {"create tdCreateTablePK PRIMARY"}, {}},
      {"changed primary key",
       [&](TSides s, TCompareResult& r, auto&) {
         sub(group(r, "Indexes"), index(*s.Source, "PRIMARY", TIndexType::itPrimary),
             index(*s.Target, "PRIMARY", TIndexType::itPrimary), TObjectStatus::osModified)
             .IndexModified = true;
       },
       {"drop tdDropPK PRIMARY", "create tdCreateTablePK PRIMARY"}, {}},
      {"changed index",
       [&](TSides s, TCompareResult& r, auto&) {
         sub(group(r, "Indexes"), index(*s.Source, "ix", TIndexType::itIndex),
             index(*s.Target, "ix", TIndexType::itIndex), TObjectStatus::osModified)
             .IndexModified = true;
       },
       {"drop tdDropIndex ix", "create tdCreateTableItem ix"}, {}},
      {"changed check",
       [&](TSides, TCompareResult& r, auto& Keep) {
         auto a = std::make_unique<TMySQLConstraint>();
         auto b = std::make_unique<TMySQLConstraint>();
         a->ConstraintName = b->ConstraintName = "ck";
         a->ConstraintType = b->ConstraintType = TConstraintType::ctCheck;
         sub(group(r, "CheckConstraints"), a.get(), b.get(), TObjectStatus::osModified)
             .CheckConstraintModified = true;
         // The compare result only points at these two, so they go into the keep list and live
         // until the engine has run.
         Keep.push_back(std::move(a));
         Keep.push_back(std::move(b));
       },
       {"drop tdDropConstraint ck", "create tdCreateTableItem ck"}, {}},
      {"changed foreign key",
       [&](TSides, TCompareResult& r, auto& Keep) {
         auto a = std::make_unique<TMySQLForeignKey>();
         auto b = std::make_unique<TMySQLForeignKey>();
         a->KeyName = b->KeyName = "fk";
         sub(group(r, "ForeignKeys"), a.get(), b.get(), TObjectStatus::osModified)
             .ConstraintModified = true;
         Keep.push_back(std::move(a));
         Keep.push_back(std::move(b));
       },
       {"drop tdDropRefFK fk", "create tdCreateRefFK fk"}, {}},
      {"new full-text column brings its index",
       [&](TSides s, TCompareResult& r, auto& Keep) {
         auto fti = std::make_unique<TMySQLFullTextIndex>();
         fti->IndexName = "ft";
         auto column = std::make_unique<TMySQLFullTextColumn>();
         column->FullTextIndex = fti.get();
         auto a = std::make_unique<TMySQLFullTextIndex>();
         auto b = std::make_unique<TMySQLFullTextIndex>();
         a->IndexName = b->IndexName = "ft";
         TCompareResult& changed = sub(group(r, "FullTextIndexes"), a.get(), b.get(),
                                       TObjectStatus::osModified);
         // The index itself counts as changed only in its sub-parts. The new column points to a
         // further object, fti, with the same name, and it is through this link that the step
         // "create tdCreateFullTextIndex ft" comes about.
         changed.SubPropertyModified = true;
         sub(group(changed, "Columns"), column.get(), nullptr, TObjectStatus::osDeleted);
         (void)s;
         Keep.push_back(std::move(fti));
         Keep.push_back(std::move(column));
         Keep.push_back(std::move(a));
         Keep.push_back(std::move(b));
       },
       {}, {"create tdCreateFullTextIndex ft"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Project = MySQLScriptProject();
    TSides sides = Pair();
    // Declared before the engine and the result, so it is destroyed after both and their pointers
    // never outlast the objects.
    std::vector<std::unique_ptr<TObject>> keep;
    TMySQL_MakeScriptEngine engine(nullptr);
    engine.SetProject(Project.get());
    engine.CreateAlerts();
    TCompareResult result;
    result.SetSource(sides.Source);
    result.SetTarget(sides.Target);
    result.SetStatus(TObjectStatus::osModified);
    c.SetUp(sides, result, keep);
    bool recreate = false;
    engine.ScriptModifiedTable(result, recreate, false);
    EXPECT_FALSE(recreate);
    std::vector<std::string> protected_items;
    // The drop sorter is read first, so in the expected lists drops come before creates, which is
    // also the order a script needs: the old part has to go before one of the same name can be
    // made.
    for (TDependSorter2* sorter : {engine.Scripter()->DependSortDrop(), engine.Scripter()->DependSortCreate()})
      for (int i = 0; sorter && i < sorter->ProtectedCount(); ++i) {
        const TDependItem& item = sorter->ProtectedItem(i);
        // An item can carry a drop and a create at once, so both are looked at. A drop is named
        // after the target's object and a create after the source's, as only that side is sure to
        // be there.
        if (item.DropAction != TDescription::tdNone)
          protected_items.push_back("drop " + EnumName(item.DropAction) + " " +
                                    item.TgtDepend->DisplayName());
        if (item.CreateAction != TDescription::tdNone)
          protected_items.push_back("create " + EnumName(item.CreateAction) + " " +
                                    item.SrcDepend->DisplayName());
      }
    EXPECT_EQ(protected_items, c.Protected);
    std::vector<std::string> steps;
    // Here each step is given one line: the drop if it has one, otherwise the create. The name is
    // taken from the source object and from the target's when there is no source.
    for (TObject* object : *engine.Scripter()->DependentList())
      if (auto* step = dynamic_cast<TDependItem*>(object))
        steps.push_back((step->DropAction != TDescription::tdNone
                             ? "drop " + EnumName(step->DropAction)
                             : "create " + EnumName(step->CreateAction)) +
                        " " + NameOfPart(step->SrcDepend ? step->SrcDepend : step->TgtDepend));
    EXPECT_EQ(steps, c.Steps);
  }
}

// Whether the target holds a key or a column of the item's table (a primary key matches any
// primary key), and which side of a foreign key a table is.
TEST_F(TDecisions, TargetItemsAndForeignKeySidesByName) {
  TSides sides = Pair();
  // The column and the primary key are given to the target only. The items asked about below are
  // loose objects that point to the source's table, so a match has to be made by the table's name
  // and the item's own, not by the object's address.
  auto column = std::make_unique<TMySQLColumn>();
  column->ColName = "id";
  column->InTable = sides.Target;
  sides.Target->Columns().Add(std::move(column));
  auto pk = std::make_unique<TMySQLIndex>();
  pk->SetIndexName("PRIMARY");
  pk->IndexType = TIndexType::itPrimary;
  pk->InTableView = sides.Target;
  sides.Target->Indexes().Add(std::move(pk));
  TMySQL_MakeScriptEngine engine(nullptr);
  engine.SetProject(Project.get());
  TMySQLIndex source_pk;
  source_pk.SetIndexName("pk_other_name");
  source_pk.IndexType = TIndexType::itPrimary;
  source_pk.InTableView = sides.Source;
  TMySQLIndex source_ix;
  source_ix.SetIndexName("ix");
  source_ix.IndexType = TIndexType::itIndex;
  source_ix.InTableView = sides.Source;
  TMySQLColumn source_id;
  source_id.ColName = "id";
  source_id.InTable = sides.Source;
  TMySQLColumn source_new;
  source_new.ColName = "added";
  source_new.InTable = sides.Source;
  // The second argument tells the kind of item: 1 for a primary key, 2 for an index and 3 for a
  // column in these calls. A null item counts as present, so a caller that asks only when
  // something is missing does nothing for it.
  EXPECT_TRUE(engine.TargetHasTableItem(nullptr, 1));
  EXPECT_TRUE(engine.TargetHasTableItem(&source_pk, 1));
  EXPECT_FALSE(engine.TargetHasTableItem(&source_ix, 2));
  EXPECT_TRUE(engine.TargetHasTableItem(&source_id, 3));
  EXPECT_FALSE(engine.TargetHasTableItem(&source_new, 3));
  TMySQLTable child;
  child.SetName("child");
  // The key goes from child to "t". The table "t" therefore matches as the referenced side and not
  // as the holding side, and child the other way round.
  TMySQLForeignKey fk;
  fk.FKTable = &child;
  fk.RefTable = sides.Target;
  EXPECT_TRUE(engine.FKMatchesTable(&fk, sides.Target, /*Referenced=*/true));
  EXPECT_FALSE(engine.FKMatchesTable(&fk, sides.Target, /*Referenced=*/false));
  EXPECT_TRUE(engine.FKMatchesTable(&fk, &child, /*Referenced=*/false));
}

TEST_F(TDecisions, ColumnDataCrossesARebuild) {
  // One change of type per row: the new column, the old one, whether the data can go across at
  // all, the expression that carries it, and whether the user is warned. Precision and scale
  // matter for decimals, the size for the other types.
  struct TCase {
    const char* New;
    int32_t NewPrecision, NewScale, NewSize;
    const char* Old;
    int32_t OldPrecision, OldScale, OldSize;
    bool Transfers;
    const char* Value;
    bool Alerted;
  };
  // A wider type needs no warning, a narrower one does. decimal(10,2) to (12,3) goes from 8 to 9
  // digits before the point and from 2 to 3 after it, so nothing is lost; (8,1) has 7 and 1 and
  // loses on both. A varchar cut from 100 to 40 is written as LEFT(...,40). Case in type names
  // does not matter, and an int does not go into a blob.
  const TCase cases[] = {
      {"int", 0, 0, 4, "int", 0, 0, 4, true, "`o``ld`", false},
      {"bigint", 0, 0, 8, "int", 0, 0, 4, true, "`o``ld`", false},
      {"int", 0, 0, 4, "bigint", 0, 0, 8, true, "`o``ld`", true},
      {"decimal", 12, 3, 0, "decimal", 10, 2, 0, true, "CAST(`o``ld` AS DECIMAL(12,3))", false},
      {"decimal", 8, 1, 0, "decimal", 10, 2, 0, true, "CAST(`o``ld` AS DECIMAL(8,1))", true},
      {"decimal", 10, 2, 0, "int", 0, 0, 4, true, "`o``ld`", false},
      {"int", 0, 0, 4, "decimal", 10, 2, 0, true, "`o``ld`", true},
      {"varchar", 0, 0, 40, "varchar", 0, 0, 100, true, "LEFT(`o``ld`,40)", true},
      {"VARCHAR", 0, 0, 100, "CHAR", 0, 0, 100, true, "`o``ld`", false},
      {"date", 0, 0, 0, "datetime", 0, 0, 0, true, "`o``ld`", false},
      {"blob", 0, 0, 0, "int", 0, 0, 4, false, "", false},
  };
  TMySQL_MakeScriptEngine engine(nullptr);
  // The returned tables are not needed; the call is there so that the project has both schemas
  // before the engine gets it.
  Pair();
  engine.SetProject(Project.get());
  engine.CreateAlerts();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.New) + " from " + c.Old);
    // One engine serves all cases, so the alerts are cleared first; otherwise the first warning
    // would make every later case look warned.
    engine.Alerts()->Clear();
    TMySQLColumn fresh, old;
    fresh.ColName = "new";
    fresh.BaseType = c.New;
    fresh.Precision = c.NewPrecision;
    fresh.Scale = c.NewScale;
    fresh.SetRawSize(c.NewSize);
    old.ColName = "o`ld";
    old.BaseType = c.Old;
    old.Precision = c.OldPrecision;
    old.Scale = c.OldScale;
    old.SetRawSize(c.OldSize);
    ASSERT_EQ(engine.CanTransferColumnData(fresh, old), c.Transfers);
    // The rest of the loop is about the expression, which makes no sense for a pair that cannot be
    // transferred.
    if (!c.Transfers)
      continue;
    EXPECT_TRUE(engine.BuildTransferCast(fresh, old));
    // The expression is left in the new column's TargetName, from where it reaches the SELECT list
    // of the copy. The old name holds a back-quote, so each expression also shows that the name
    // inside it is quoted.
    EXPECT_EQ(fresh.TargetName, c.Value);
    EXPECT_EQ(engine.Alerts()->Count() > 0, c.Alerted);
    if (c.Alerted) {
      // The expected kind is read from the expression itself: one that begins with "L" is the LEFT
      // of a cut text and counts as bad, any other warned case is a possible loss of numbers and
      // counts as fatal.
      EXPECT_EQ(engine.Alerts()->Items(0)->AlertType, *c.Value == 'L' ? TErrorState::esBad
                                                                      : TErrorState::esFatal)
          << "a loss of precision is a possible loss of data, a cut text a truncation";
    }
  }
  // The value a NOT NULL column gets when nothing feeds it. Each has to be one the type accepts
  // under strict mode, so a date gets the current date and a blob 0x0, not an empty text.
  // "DATETIME" in capitals shows that case does not matter.
  const std::pair<const char*, const char*> defaults[] = {
      {"int", "0"},          {"DATETIME", "CURRENT_TIMESTAMP"}, {"date", "CURRENT_DATE"},
      {"time", "CURRENT_TIME"}, {"blob", "0x0"},                 {"text", "''"},
  };
  for (const auto& [type, value] : defaults) {
    TMySQLColumn column;
    column.BaseType = type;
    EXPECT_TRUE(engine.AssignTransferDefault(column)) << type;
    EXPECT_EQ(column.TargetName, value) << type;
  }
  // A rebuild's copy runs strict: an enumeration gets the member the server gives a row
  // without one, its first; a set the empty set.
  const std::pair<const char*, const char*> enumerations[] = {
      {"enum('it''s','b')", "'it''s'"}, {"enum('a\\'b','c')", "'a\\'b'"}, {"set('x','y')", "''"}};
  // The first member is copied with its quotes and escapes as written. Its end is not simply the
  // next apostrophe: in 'it''s' the doubled one, and in 'a\'b' the one after a backslash, belong
  // to the member. Stopping there would give a value that is no member at all.
  for (const auto& [type, value] : enumerations) {
    TMySQLColumn column;
    column.BaseType = std::string(type).substr(0, std::string(type).find('('));
    column.SetDataType(type);
    EXPECT_TRUE(engine.AssignTransferDefault(column)) << type;
    EXPECT_EQ(column.TargetName, value) << type;
  }
  TMySQLColumn unknown;
  // Only the base type is set, so there is no member list to choose from. The function returns
  // false and leaves it to the caller, as a made-up value would be refused by the copy.
  unknown.BaseType = "enum";
  EXPECT_FALSE(engine.AssignTransferDefault(unknown)) << "an enumeration without its members";
}

TEST_F(TDecisions, ADroppedColumnDropsOnlyTheChecksOverIt) {
  TSides sides = Pair();
  TMySQLColumn& c = Column(*sides.Target, "c", "int");
  c.InTable = sides.Target;
  // Two checks on the target, one over the dropped column and one over another. chk_c is added
  // first, which is why it is fetched by index 0 further down.
  for (const auto& [name, clause] : {std::pair{"chk_c", "`c` > 0"}, std::pair{"chk_x", "`x` > 0"}}) {
    auto check = std::make_unique<TMySQLConstraint>();
    check->ConstraintName = name;
    check->ConstraintType = TConstraintType::ctCheck;
    check->CheckClause = clause;
    check->InTable = sides.Target;
    sides.Target->CheckConstraints().Add(std::move(check));
  }
  TMySQL_MakeScriptEngine engine(nullptr);
  engine.SetProject(Project.get());
  // The column is passed as both the old and the new item, and DropOnly says that nothing is to be
  // made again: a check over a column that goes away has nothing left to test.
  engine.DropAndRecreateKey(&c, &c, sides.Source, sides.Target, {.DropOnly = true});
  // The comparison asks for the same check's drop, as it does for a check the source lacks:
  // one drop is asked for in all.
  auto* chk_c = sides.Target->CheckConstraints().As<TMySQLConstraint>(0);
  ProtectDrop(engine.Scripter()->DependSortDrop(), chk_c, sides.Target, TDescription::tdDropConstraint);
  std::vector<std::string> dropped;
  // Steps without a target object are passed over, since a drop is named after what the target
  // holds.
  const auto add = [&](const TDependItem& Step) {
    if (Step.TgtDepend)
      dropped.push_back(EnumName(Step.DropAction) + " " + Step.TgtDepend->DisplayName());
  };
  for (TObject* item : *engine.Scripter()->DependentList())
    if (auto* step = dynamic_cast<TDependItem*>(item))
      add(*step);
  // Both places where a drop can stand are read into one list, so the single expected entry proves
  // that the same drop is neither listed twice nor split between them, and that chk_x is left
  // alone.
  const TDependSorter2& sorter = *engine.Scripter()->DependSortDrop();
  for (int i = 0; i < sorter.ProtectedCount(); ++i)
    add(sorter.ProtectedItem(i));
  EXPECT_EQ(dropped, std::vector<std::string>{"tdDropConstraint chk_c"});
}

// ---- The walk over the make list -----------------------------------------------------------

/// A MySQL schema that reports a platform level of its own.
struct TLevelledSchema : TMySQLSchema {
  explicit TLevelledSchema(int Level) : Level(Level) {}
  int SchemaLevel() const override { return Level; }
  int Level;
};

struct TWalk : TTexts {
  /// Walks one make-list item for Object with Status on a target of Level; returns the
  /// steps as "<drop action>/<create action>" and the alerts as "alert <header>: <text>".
  std::vector<std::string> Walk(TObjectType Kind, TObjectStatus Status,
                                std::unique_ptr<TBasicObject> Object, int Level = 5,
                                bool FromDepend = false) {
    auto source = std::make_unique<TMySQLSchema>();
    auto target = std::make_unique<TLevelledSchema>(Level);
    Project->SetSourceSchema(std::move(source), false);
    Project->SetTargetSchema(std::move(target), false);
    // The object moves into the fixture, as the compare result and the engine's steps only point
    // to it.
    Kept = std::move(Object);
    TMySQL_MakeScriptEngine engine(nullptr);
    engine.SetProject(Project.get());
    engine.CreateAlerts();
    TCompareResult result;
    // An added object exists in the target and a deleted one in the source, so just one side is
    // filled. A changed object needs both sides and is walked by a test of its own.
    if (Status == TObjectStatus::osAdded)
      result.SetTarget(Kept.get());
    else
      result.SetSource(Kept.get());
    result.SetStatus(Status);
    auto item = std::make_unique<TMakeItem>();
    item->ObjectKind = Kind;
    item->Status = Status;
    item->FromDepend = FromDepend;
    // The make item points to a local variable, which is why the engine has to finish its work
    // inside this function.
    item->CompareResult = &result;
    engine.MakeList().push_back(std::move(item));
    TStringList master;
    // The script text itself goes into master and is not looked at; the test is about the steps
    // the walk has chosen.
    engine.CoreGenerateScript(master);
    std::vector<std::string> out;
    for (TObject* object : *engine.Scripter()->DependentList())
      if (auto* step = dynamic_cast<TDependItem*>(object))
        out.push_back(EnumName(step->DropAction) + "/" + EnumName(step->CreateAction) +
                      (step->SrcDepend && step->TgtDepend ? " both sides" : ""));
    for (int i = 0; i < engine.Alerts()->Count(); ++i)
      out.push_back("alert " + engine.Alerts()->Items(i)->Header + ": " +
                    engine.Alerts()->Items(i)->Msg);
    return out;
  }
  // Makes an object of any model class that has SetName and returns it as its base, so the case
  // table can hold makers for unlike classes in one type of function.
  template <class T> static std::unique_ptr<TBasicObject> Named(const std::string& Name) {
    auto object = std::make_unique<T>();
    object->SetName(Name);
    return object;
  }
  std::unique_ptr<TBasicObject> Kept;
};

TEST_F(TWalk, ItemsAreDispatchedByActionAndKind) {
  using K = TObjectType;
  using St = TObjectStatus;
  // A maker and not an object, because each case hands its object over to Walk and two cases need
  // an encrypted view.
  const auto encrypted = [] {
    auto view = std::make_unique<TMySQLView>();
    view->SetName("v");
    view->Encrypted = true;
    return std::unique_ptr<TBasicObject>(std::move(view));
  };
  const std::string warning =
      "alert Encrypted Object: v View is to be encrypted and this is not supported on this "
      "platform";
  struct TCase {
    const char* Name;
    K Kind;
    St Status;
    std::function<std::unique_ptr<TBasicObject>()> Make;
    int Level;
    std::vector<std::string> Out;
  };
  // Kinds with a row of their own get a named action, such as tdDropView; the others fall to
  // tdDropObject and tdCreateObject. A role is made early and dropped late, so that it exists as
  // long as anything may refer to it. A dropped table first loses its foreign keys. The level
  // alone decides about the warning: the same encrypted view is warned of at 2006 and passes
  // silently at 5.
  const TCase cases[] = {
      {"dropped view", K::otView, St::osAdded, [] { return Named<TMySQLView>("v"); }, 5,
       {"tdDropView/tdNone"}},
      {"dropped schema carries both sides, created late", K::otSchema, St::osAdded,
       // MySQL loads no schema objects of its own: any object of the kind stands in.
       [] { return Named<TDBSchema>("db"); }, 5, {"tdNone/tdDropSchema both sides"}},
      {"new view", K::otView, St::osDeleted, [] { return Named<TMySQLView>("v"); }, 5,
       {"tdNone/tdCreateView"}},
      {"encrypted view on a level-2006 target is warned of and still created", K::otView,
       St::osDeleted, encrypted, 2006, {"tdNone/tdCreateView", warning}},
      {"encrypted view on a MySQL level target", K::otView, St::osDeleted, encrypted, 5,
       {"tdNone/tdCreateView"}},
      {"plain view on a level-2006 target", K::otView, St::osDeleted,
       [] { return Named<TMySQLView>("v"); }, 2006, {"tdNone/tdCreateView"}},
      {"dropped table: its foreign keys, then the table", K::otTable, St::osAdded,
       [] { return Named<TMySQLTable>("t"); }, 5, {"tdDropAllFKs/tdNone", "tdDropTable/tdNone"}},
      {"dropped role runs late", K::otRole, St::osAdded, [] { return Named<TRole>("r"); }, 5,
       {"tdNone/tdDropRole"}},
      {"new role runs early", K::otRole, St::osDeleted, [] { return Named<TRole>("r"); }, 5,
       {"tdCreateRole/tdNone"}},
      {"dropped trigger falls to the last row", K::otTrigger, St::osAdded,
       [] { return Named<TMySQLTrigger>("tr"); }, 5, {"tdDropObject/tdNone"}},
      {"new procedure falls to the last row", K::otSP, St::osDeleted,
       [] { return Named<TMySQLStoredProcedure>("p"); }, 5, {"tdNone/tdCreateObject"}},
      {"dropped partition function runs late", K::otPartitionFunction, St::osAdded,
       [] { return Named<TMySQLStoredProcedure>("pf"); }, 5, {"tdNone/tdDropPartitionLater"}},
      {"dropped partition scheme runs late", K::otPartitionScheme, St::osAdded,
       [] { return Named<TMySQLStoredProcedure>("ps"); }, 5, {"tdNone/tdDropPartitionLater"}},
      {"new rule", K::otRule, St::osDeleted, [] { return Named<TMySQLStoredProcedure>("r"); }, 5,
       {"tdNone/tdCreateRule"}},
      {"new schema", K::otSchema, St::osDeleted, [] { return Named<TDBSchema>("db"); }, 5,
       {"tdNone/tdCreateSchema"}},
      {"new sequence falls to the last row", K::otSequence, St::osDeleted,
       [] { return Named<TMySQLStoredProcedure>("s"); }, 5, {"tdNone/tdCreateObject"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The schemas, the options and everything a former case left in the project go away, so a step
    // can come only from the item of this case.
    Project = MySQLScriptProject();
    EXPECT_EQ(Walk(c.Kind, c.Status, c.Make(), c.Level), c.Out);
  }
}

TEST_F(TWalk, AnAutomaticallyAddedItemSaysSo) {
  // The last argument marks the item as one that was pulled in by another. It is scripted like any
  // new view, and the alert is there because the user did not select it.
  EXPECT_EQ(Walk(TObjectType::otView, TObjectStatus::osDeleted, Named<TMySQLView>("v"), 5, true),
            (std::vector<std::string>{"tdNone/tdCreateView",
                                      "alert Dependent Object: Dependent v was automatically added"}));
}

// The MySQL engine marks its operations and the steps of its runs in the trace list, with ids
// from 9302 to 9348 only.
TEST_F(TWalk, TheEngineTracesItsStepsInItsOwnRange) {
  Project->SetSourceSchema(std::make_unique<TMySQLSchema>(), false);
  Project->SetTargetSchema(std::make_unique<TMySQLSchema>(), false);
  // The trace list belongs to the whole process, so earlier tests have left ids in it. Without
  // clearing, the first check could pass on ids this run never wrote.
  ProcessTraceList().Clear();
  TMySQL_MakeScriptEngine engine(nullptr);
  engine.SetProject(Project.get());
  // Two empty schemas are enough: the ids looked for mark steps of the run itself and not of any
  // object.
  engine.GenerateScript();
  const TAI ids = ProcessTraceList().Snapshot();
  for (int32_t id : {9302, 9303, 9309})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  for (int32_t id : ids) {
    // Ids outside 9300 to 9399 come from other parts that trace into the same list, and are no
    // concern here. Inside that range, all must lie between 9302 and 9348.
    if (id >= 9300 && id < 9400) {
      EXPECT_TRUE(id >= 9302 && id <= 9348) << id;
    }
  }
}

// A changed view, routine or trigger: forced, by its definition, by a changed property, and a
// trigger switched off.
TEST_F(TWalk, ChangedObjectsAreDroppedAndCreatedByTheirRule) {
  struct TCase {
    const char* Name;
    // Makes one side of the pair. The argument matters to the trigger alone, which takes it as its
    // Enabled state; the loop passes false for the source and true for the target, so the source's
    // trigger is the one switched off.
    std::function<std::unique_ptr<TBasicObject>(bool Source)> Make;
    std::function<void(TCompareResult&)> Change;
    bool Forced;
    std::vector<std::string> Steps;
  };
  const auto view = [](bool) {
    auto v = std::make_unique<TMySQLView>();
    v->SetName("v");
    // Marks the view as having a definition, which the rule for changed views has to find before a
    // view can be made again.
    v->SetHasExtDef(true);
    return std::unique_ptr<TBasicObject>(std::move(v));
  };
  const auto trigger = [](bool Source) {
    auto t = std::make_unique<TMySQLTrigger>();
    t->SetName("tr");
    t->Enabled = Source;
    return std::unique_ptr<TBasicObject>(std::move(t));
  };
  const auto procedure = [](bool) {
    auto p = std::make_unique<TMySQLStoredProcedure>();
    p->SetName("p");
    return std::unique_ptr<TBasicObject>(std::move(p));
  };
  // A change of definition uses the view's own actions, while a forced recreate uses the general
  // ones. The disabled trigger gets three steps, with the disable listed first; it stands in the
  // create part of its step, so its place in the list is not its place in the script. A result
  // without any change gives no step, even though its status says modified.
  const TCase cases[] = {
      {"forced", view, [](TCompareResult&) {}, true, {"tdDropObject/tdNone", "tdNone/tdCreateObject"}},
      // Only its parts differ, in ways no sub-item rule scripts: the whole routine is made again.
      {"procedure with only sub-property changes", procedure,
       [](TCompareResult& r) { r.SubPropertyModified = true; }, false,
       {"tdDropObject/tdNone", "tdNone/tdCreateObject"}},
      {"procedure with a changed property", procedure, [](TCompareResult& r) { r.MarkChanged("Definition"); },
       false, {"tdDropObject/tdNone", "tdNone/tdCreateObject"}},
      {"view definition", view, [](TCompareResult& r) { r.DefinitionModified = true; }, false,
       {"tdDropView/tdNone", "tdNone/tdCreateView"}},
      {"nothing changed", view, [](TCompareResult&) {}, false, {}},
      {"trigger switched off and changed", trigger, [](TCompareResult& r) { r.MarkChanged("Enabled"); },
       false, {"tdNone/tdDisableTrigger", "tdDropObject/tdNone", "tdNone/tdCreateObject"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Project = MySQLScriptProject();
    Project->SetSourceSchema(std::make_unique<TMySQLSchema>(), false);
    Project->SetTargetSchema(std::make_unique<TMySQLSchema>(), false);
    std::unique_ptr<TBasicObject> source = c.Make(false);
    std::unique_ptr<TBasicObject> target = c.Make(true);
    TMySQL_MakeScriptEngine engine(nullptr);
    engine.SetProject(Project.get());
    engine.CreateAlerts();
    TCompareResult result;
    result.SetSource(source.get());
    result.SetTarget(target.get());
    result.SetStatus(TObjectStatus::osModified);
    // The change is only marked in the compare result; the objects themselves stay alike apart
    // from the trigger's state. The engine thus decides from the result's flags and not by
    // comparing the objects again.
    c.Change(result);
    auto item = std::make_unique<TMakeItem>();
    // The walk sends a trigger of the database kind to the trigger rule, every other to the
    // changed-object rule.
    item->ObjectKind = dynamic_cast<TTrigger*>(source.get()) ? TObjectType::otDDLTrigger
                                                               : dynamic_cast<TBaseObject&>(*source).ObjectType();
    item->Status = TObjectStatus::osModified;
    // Asks for the object to be made again whatever the result says, which is how the first case
    // gets its two steps without any change being marked.
    item->ForceRecreate = c.Forced;
    item->CompareResult = &result;
    engine.MakeList().push_back(std::move(item));
    TStringList master;
    engine.CoreGenerateScript(master);
    std::vector<std::string> steps;
    for (TObject* object : *engine.Scripter()->DependentList())
      if (auto* step = dynamic_cast<TDependItem*>(object))
        steps.push_back(EnumName(step->DropAction) + "/" + EnumName(step->CreateAction));
    // The list is compared in order, so a create before its drop would fail as well as a missing
    // step.
    EXPECT_EQ(steps, c.Steps);
  }
}

} // namespace
} // namespace orv::test
