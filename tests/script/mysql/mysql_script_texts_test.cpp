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
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/role.h"
#include "model/sqlserver/sql_security.h"
#include "project/mysql_options.h"
#include "project/schema_option_families.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

struct TTexts : ::testing::Test {
  void SetUp() override {
    InstallMySQLTestServices();
    Project = MySQLScriptProject();
  }
  TOptions& Options() { return *Project->Options(); }
  TMySQLScriptOptions& Script() {
    return dynamic_cast<TMySQLScriptOptions&>(*Options().GetScriptOptions());
  }
  std::unique_ptr<TMySQLScriptManager> Manager(TMySQLSchema* Target = nullptr) {
    auto manager = std::make_unique<TMySQLScriptManager>(&Source, Target, nullptr, false);
    manager->SetOptions(&Options());
    return manager;
  }
  TMySQLTable& Table(const std::string& Name) {
    auto table = std::make_unique<TMySQLTable>();
    table->SetName(Name);
    TMySQLTable& added = *table;
    Source.Tables().Add(std::move(table));
    return added;
  }
  TMySQLColumn& Column(TMySQLTable& Table, const std::string& Name, const std::string& Type) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->BaseType = Type.substr(0, Type.find('('));
    column->InTable = &Table;
    column->Nullable = true;
    TMySQLColumn& added = *column;
    Table.Columns().Add(std::move(column));
    return added;
  }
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
  std::unique_ptr<TSchemaCompareProject> Project;
  TMySQLSchema Source;
};

TEST_F(TTexts, ScriptStartAndEnd) {
  TMySQLSchema target;
  target.DatabaseName = "shop";
  Script().AddHeaderComments = false;
  Script().AddUseInSchema = false;
  EXPECT_EQ(Manager(&target)->Describe_Start(), "SET SESSION SQL_MODE = '';");
  Script().AddUseInSchema = true;
  EXPECT_EQ(Manager(&target)->Describe_Start(), "SET SESSION SQL_MODE = '';\r\nUSE `shop`;");
  target.DatabaseName = "sh`op";
  EXPECT_EQ(Manager(&target)->Describe_Start(), "SET SESSION SQL_MODE = '';\r\nUSE `sh``op`;");
  EXPECT_EQ(Manager(&target)->Describe_End(), "\r\nSELECT 'Script complete';\r\n");
}

TEST_F(TTexts, HeaderTokensInAnyLetterCase) {
  TMySQLSchema target;
  target.ServerName = "srv";
  target.DatabaseName = "shop";
  Script().AddUseInSchema = false;
  Script().AddHeaderComments = true;
  Script().Comments = "%ACTION% %ApplyServer%.%applyDATABASE%\r\nat %TimeStamp%";
  EXPECT_EQ(Manager(&target)->Describe_Start(),
            "-- Update srv.shop\r\n-- at 2026-01-02 03:04:05\r\nSET SESSION SQL_MODE = '';");
  Script().Comments.clear();
  EXPECT_EQ(Manager(&target)->Describe_Start(), "SET SESSION SQL_MODE = '';");
}

TEST_F(TTexts, PartitionClauses) {
  struct TCase {
    const char* Method;
    std::vector<std::string> Bounds;
    const char* Expected;
  };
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
    TMySQLTable& table = Table(std::string("t_") + c.Method);
    for (std::size_t i = 0; i < c.Bounds.size(); ++i)
      Partition(table, "p" + std::to_string(i), c.Method, c.Bounds[i], static_cast<int>(i + 1));
    TMySQLTableScript writer(&Source, nullptr, &table, nullptr, nullptr);
    writer.SetOptions(&Options());
    writer.DescribePartitions(&table);
    EXPECT_EQ(writer.ScriptAsText(), c.Expected);
  }
}

// Index clauses: the USING part only for tables whose engine is exactly MEMORY, a primary
// key named "primary" in any case without a CONSTRAINT name, a comment even on an otherwise
// empty text, and the "-- Indexes" header before each run of standalone indexes.
TEST_F(TTexts, IndexClauses) {
  TMySQLTable& table = Table("t");
  Column(table, "a", "int");
  Column(table, "b", "int");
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
  writer.IndentSpaces = 0;

  struct TEngineCase {
    const char* Engine;
    const char* Expected;
  } engines[] = {
      {"MEMORY", "CREATE INDEX `ix_b` ON `t` (`b`) USING HASH"},
      {"memory", "CREATE INDEX `ix_b` ON `t` (`b`)"},
      {"InnoDB", "CREATE INDEX `ix_b` ON `t` (`b`)"},
  };
  for (const TEngineCase& c : engines) {
    table.Engine = c.Engine;
    EXPECT_EQ(writer.DescribeIndex(&plain, "t", false, false, 0, false), c.Expected) << c.Engine;
  }
  table.Engine = "InnoDB";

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
  EXPECT_EQ(writer.DescribeIndex(&pk, "t", false, false, 0, false).rfind("ALTER TABLE `t` ADD ", 0),
            0u);
  pk.Comment.clear();
  EXPECT_EQ(writer.DescribeIndex(&plain, "t", false, true, 0, false), "") << "description only";

  // Two standalone indexes share one header; an index that writes nothing between them makes
  // the header appear again before the next.
  add_index("ix_xml", TIndexType::itPXML, false, "a");
  add_index("ix_a", TIndexType::itIndex, false, "a");
  writer.GenerateInlineConstraints = false;
  writer.DescribeIndexes();
  EXPECT_EQ(writer.Indexes().Text(),
            "\r\n-- Indexes\r\nCREATE INDEX `ix_b` ON `t` (`b`);\r\n"
            "\r\n-- Indexes\r\nCREATE INDEX `ix_a` ON `t` (`a`);\r\n");
}

// The SRID clause is MySQL 8's: a 5.7 or MariaDB column never gets one; a MySQL 8 spatial
// column gets it from an SRS_ID of 0 up, and a negative SRS_ID means none was set.
TEST_F(TTexts, SpatialColumnsGetTheirSridOnMySQL8Only) {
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
    std::unique_ptr<TMySQLColumn> column =
        c.MySQL8 ? std::make_unique<TMySQL8Column>() : std::make_unique<TMySQLColumn>();
    column->ColName = "g";
    column->SetDataType(c.Type);
    column->SRS_ID = c.SrsId;
    TMySQLColumnScript writer(&Source, nullptr, column.get(), nullptr, nullptr);
    writer.SetOptions(&Options());
    EXPECT_EQ(writer.DescribeSRSID(), c.Expected);
  }
}

TEST_F(TTexts, CreateDatabase) {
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
    TMySQLTable& table = Table("t");
    TMySQLColumn& column = Column(table, "c", c.Type);
    column.Nullable = c.Nullable;
    column.HasDefault = c.HasDefault;
    column.DefaultValue = c.Default;
    column.Extra = c.Extra;
    TMySQLColumnScript writer(&Source, nullptr, &column, nullptr, nullptr);
    writer.SetOptions(&Options());
    writer.Describe();
    EXPECT_EQ(writer.ScriptAsSingleLine(), c.Expected);
  }
}

TEST_F(TTexts, ComputedColumnsKeepOnePairOfParentheses) {
  const std::pair<const char*, const char*> cases[] = {
      {"a + b", "(a + b)"},         {"(a + b)", "(a + b)"},
      {"(a)+(b)", "((a)+(b))"},     {"  (f(x))  ", "(f(x))"},
      {"(')')+(b)", "((')')+(b))"}, {"", ""},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(TMySQLColumnScript::EnsureParentheses(text), expected) << text;
}

TEST_F(TTexts, DatabaseQualifierIsStripped) {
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
  EXPECT_EQ(StripDatabaseQualifier("select shop.t", ""), "select shop.t");
}

TEST_F(TTexts, HostileNamesAreQuotedAndLiteralsEscaped) {
  TMySQLTable& table = Table("ta`b'l\\e");
  TMySQLColumn& column = Column(table, "c`o'l", "varchar(10)");
  column.Comment = "it's a \\ note";
  table.TableComment = "t's \\";
  TMySQLTableScript writer(&Source, nullptr, &table, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.DescribeColumnDrop(&column);
  writer.DescribeOtherTableProperties(4);
  writer.DescribeColumnAlter(&column, 300, "o`ld");
  EXPECT_EQ(writer.ScriptAsText(),
            "ALTER TABLE `ta``b'l\\e` DROP COLUMN `c``o'l`;\r\n"
            "ALTER TABLE `ta``b'l\\e` COMMENT = 't''s \\\\';\r\n"
            "ALTER TABLE `ta``b'l\\e`\r\n"
            "    CHANGE `o``ld` `c``o'l` varchar(10) DEFAULT NULL COMMENT 'it''s a \\\\ note';\r\n");
  TMySQL_MakeScriptEngine engine(nullptr);
  EXPECT_EQ(engine.QuoteName("a`b"), "`a``b`");
  EXPECT_EQ(TMySQLTableScript::RebuildTableName(std::string(80, 'n')).size(), 64u);
  EXPECT_NE(TMySQLTableScript::RebuildTableName(std::string(60, 'a') + "1"),
            TMySQLTableScript::RebuildTableName(std::string(60, 'a') + "2"));
}

TEST_F(TTexts, RefreshLeavesANoteAndPrintLinesAreLiterals) {
  TMySQLView view;
  view.SetName("v'w");
  TMySQLScript writer(&Source, nullptr, &view, nullptr, nullptr);
  writer.SetOptions(&Options());
  writer.ShowPrint = true;
  writer.ShowHints = false;
  writer.DescribeRefreshModule();
  EXPECT_EQ(writer.ScriptAsText(),
            "\r\nSELECT 'Creating `v''w` Refresh Module';\r\n-- `v'w` needs no refresh\r\n");
  EXPECT_EQ(writer.ScriptAsText().find("ALTER VIEW"), std::string::npos);
}

TEST_F(TTexts, RebuildWithoutKeptColumnsIsRefused) {
  TMySQLTable& table = Table("t");
  Column(table, "c", "int");
  auto manager = Manager();
  TAlertList alerts;
  manager->SetAlerts(&alerts);
  TMySQLTableScript writer(&Source, nullptr, &table, nullptr, manager.get());
  writer.SetOptions(&Options());
  writer.SetAlerts(&alerts);
  TBaseList none;
  writer.InsertColumns = &none;
  EXPECT_FALSE(writer.DescribeAsReCreate(&table));
  EXPECT_EQ(writer.ScriptAsText().find("DROP TABLE"), std::string::npos) << writer.ScriptAsText();
  EXPECT_EQ(writer.ScriptAsText().find("RENAME"), std::string::npos);
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_EQ(alerts.Items(0)->ObjectName, "t");
}

// ---- Recreate decisions ------------------------------------------------------------------

struct TDecisions : TTexts {
  struct TSides {
    TMySQLTable* Source;
    TMySQLTable* Target;
  };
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
    result.SetStatus(TObjectStatus::osModified);
    engine.ScriptModifiedTable(result, ReCreate, false);
    std::vector<std::string> steps;
    for (TObject* item : *engine.Scripter()->DependentList())
      if (auto* step = dynamic_cast<TDependItem*>(item))
        steps.push_back(EnumName(step->CreateAction));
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
    Project = MySQLScriptProject();
    TSides sides = Pair();
    c.Change(sides, *this);
    bool recreate = false;
    const std::vector<std::string> steps = Decide(sides, recreate);
    EXPECT_EQ(recreate, c.ReCreate);
    if (!c.ReCreate) {
      EXPECT_EQ(steps, c.Steps);
    }
  }
}

TEST_F(TDecisions, ColumnDataCrossesARebuild) {
  struct TCase {
    const char* New;
    int32_t NewPrecision, NewScale, NewSize;
    const char* Old;
    int32_t OldPrecision, OldScale, OldSize;
    bool Transfers;
    const char* Value;
    bool Alerted;
  };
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
  Pair();
  engine.SetProject(Project.get());
  engine.CreateAlerts();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.New) + " from " + c.Old);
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
    if (!c.Transfers)
      continue;
    EXPECT_TRUE(engine.BuildTransferCast(fresh, old));
    EXPECT_EQ(fresh.TargetName, c.Value);
    EXPECT_EQ(engine.Alerts()->Count() > 0, c.Alerted);
  }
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
  for (const auto& [type, value] : enumerations) {
    TMySQLColumn column;
    column.BaseType = std::string(type).substr(0, std::string(type).find('('));
    column.SetDataType(type);
    EXPECT_TRUE(engine.AssignTransferDefault(column)) << type;
    EXPECT_EQ(column.TargetName, value) << type;
  }
  TMySQLColumn unknown;
  unknown.BaseType = "enum";
  EXPECT_FALSE(engine.AssignTransferDefault(unknown)) << "an enumeration without its members";
}

TEST_F(TDecisions, ADroppedColumnDropsOnlyTheChecksOverIt) {
  TSides sides = Pair();
  TMySQLColumn& c = Column(*sides.Target, "c", "int");
  c.InTable = sides.Target;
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
  engine.DropAndRecreateKey(&c, &c, sides.Source, sides.Target, {.DropOnly = true});
  // The comparison asks for the same check's drop, as it does for a check the source lacks:
  // one drop is asked for in all.
  auto* chk_c = sides.Target->CheckConstraints().As<TMySQLConstraint>(0);
  ProtectDrop(engine.Scripter()->DependSortDrop(), chk_c, sides.Target, TDescription::tdDropConstraint);
  std::vector<std::string> dropped;
  const auto add = [&](const TDependItem& Step) {
    if (Step.TgtDepend)
      dropped.push_back(EnumName(Step.DropAction) + " " + Step.TgtDepend->DisplayName());
  };
  for (TObject* item : *engine.Scripter()->DependentList())
    if (auto* step = dynamic_cast<TDependItem*>(item))
      add(*step);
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
    Kept = std::move(Object);
    TMySQL_MakeScriptEngine engine(nullptr);
    engine.SetProject(Project.get());
    engine.CreateAlerts();
    TCompareResult result;
    if (Status == TObjectStatus::osAdded)
      result.SetTarget(Kept.get());
    else
      result.SetSource(Kept.get());
    result.SetStatus(Status);
    auto item = std::make_unique<TMakeItem>();
    item->ObjectKind = Kind;
    item->Status = Status;
    item->FromDepend = FromDepend;
    item->CompareResult = &result;
    engine.MakeList().push_back(std::move(item));
    TStringList master;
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
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Project = MySQLScriptProject();
    EXPECT_EQ(Walk(c.Kind, c.Status, c.Make(), c.Level), c.Out);
  }
}

TEST_F(TWalk, AnAutomaticallyAddedItemSaysSo) {
  EXPECT_EQ(Walk(TObjectType::otView, TObjectStatus::osDeleted, Named<TMySQLView>("v"), 5, true),
            (std::vector<std::string>{"tdNone/tdCreateView",
                                      "alert Dependent Object: Dependent v was automatically added"}));
}

// A changed view, routine or trigger: forced, by its definition, by a changed property, and a
// trigger switched off.
TEST_F(TWalk, ChangedObjectsAreDroppedAndCreatedByTheirRule) {
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TBasicObject>(bool Source)> Make;
    std::function<void(TCompareResult&)> Change;
    bool Forced;
    std::vector<std::string> Steps;
  };
  const auto view = [](bool) {
    auto v = std::make_unique<TMySQLView>();
    v->SetName("v");
    v->SetHasExtDef(true);
    return std::unique_ptr<TBasicObject>(std::move(v));
  };
  const auto trigger = [](bool Source) {
    auto t = std::make_unique<TMySQLTrigger>();
    t->SetName("tr");
    t->Enabled = Source;
    return std::unique_ptr<TBasicObject>(std::move(t));
  };
  const TCase cases[] = {
      {"forced", view, [](TCompareResult&) {}, true, {"tdDropObject/tdNone", "tdNone/tdCreateObject"}},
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
    c.Change(result);
    auto item = std::make_unique<TMakeItem>();
    // The walk sends a trigger of the database kind to the trigger rule, every other to the
    // changed-object rule.
    item->ObjectKind = dynamic_cast<TTrigger*>(source.get()) ? TObjectType::otDDLTrigger
                                                               : dynamic_cast<TBaseObject&>(*source).ObjectType();
    item->Status = TObjectStatus::osModified;
    item->ForceRecreate = c.Forced;
    item->CompareResult = &result;
    engine.MakeList().push_back(std::move(item));
    TStringList master;
    engine.CoreGenerateScript(master);
    std::vector<std::string> steps;
    for (TObject* object : *engine.Scripter()->DependentList())
      if (auto* step = dynamic_cast<TDependItem*>(object))
        steps.push_back(EnumName(step->DropAction) + "/" + EnumName(step->CreateAction));
    EXPECT_EQ(steps, c.Steps);
  }
}

} // namespace
} // namespace orv::test
