// Column changes in place, defaults and rules, with hostile names.

#include "sqlsvr_fixture.h"

#include "script/sqlserver/sqlsvr_table_script.h"

#include "core/alert_list.h"
#include "model/sqlserver/sql_column.h"

#include <functional>

namespace orv::test {
namespace {

// Shared setup for the column tests. GoogleTest creates a new object of this class for each test,
// so table, options and alerts start afresh every time. The owner a"b and the table a'b contain
// quote characters that stay as they are in brackets, while the apostrophe must be doubled once
// the name goes into a literal.
class TSQLSvrColumnChanges : public ::testing::Test {
protected:
  void SetUp() override {
    Table = std::make_unique<TSQL2017Table>();
    Table->SetOwner("a\"b");
    Table->SetName("a'b");
  }
  // Builds a column, hands it to the table and returns a plain pointer for further settings. The
  // table owns the column, so the pointer is valid only as long as the table keeps it.
  TSQL2008Column* AddColumn(const std::string& Name, const std::string& Type,
                            bool Nullable = false) {
    auto column = std::make_unique<TSQL2008Column>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->BaseType = Type;
    column->SetRawSize(4);
    column->Nullable = Nullable;
    column->InTable = Table.get();
    // The pointer has to be taken before the move, since column is null afterwards.
    TSQL2008Column* raw = column.get();
    Table->Columns().Add(std::move(column));
    return raw;
  }
  // Each call gives a writer with a script of its own, but they all report to the same alert list,
  // so alerts from several writers in one test add up.
  std::unique_ptr<TSQLSvrTableScript> Writer() {
    auto writer = Fx.Writer<TSQLSvrTableScript>(Table.get());
    writer->ShowHints = false;
    writer->SetAlerts(&Alerts);
    return writer;
  }

  TSqlSvrFixture Fx;
  TAlertList Alerts;
  std::unique_ptr<TSQL2017Table> Table;
};

TEST_F(TSQLSvrColumnChanges, AddTogetherWithNotNullAlerts) {
  // Only the first of the three columns deserves an alert. It is NOT NULL without a default, which
  // existing rows could not satisfy. The server fills a timestamp column itself, and the mixed
  // case of the type name must not hide that; the third column accepts NULL.
  AddColumn("a]b", "int");
  AddColumn("ts", "TimeStamp");
  AddColumn("n", "int", true);
  auto writer = Writer();
  ASSERT_TRUE(writer->DescribeColumnAdd(Table->Columns()));
  EXPECT_EQ(Text(writer->Script()),
            "ALTER TABLE [a\"b].[a'b] ADD\r\n"
            "    [a]]b] [int] NOT NULL,\r\n"
            "    [ts] [TimeStamp] NOT NULL,\r\n"
            "    [n] [int] NULL\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->Header, "Not Null Col");
  // Alerts are meant for reading, so names appear in them raw, a]b and not [a]]b].
  EXPECT_EQ(Alerts.Items(0)->ObjectName, "a]b");
  EXPECT_EQ(Alerts.Items(0)->Msg, "Without a default the addition of a]b into a\"b.a'b may fail");
  EXPECT_EQ(Alerts.Items(0)->AlertType, TErrorState::esBad);

  TBaseList empty;
  EXPECT_FALSE(Writer()->DescribeColumnAdd(empty));
}

TEST_F(TSQLSvrColumnChanges, AddOneDropAndRenameWithGuards) {
  // The comma in the name would break any code that splits column lists without regard to quoting.
  // One writer collects all three changes, so the expected text also fixes their order.
  TSQL2008Column* column = AddColumn("a,b'c", "int", true);
  Fx.Script().AddNotExistCheck = true;
  Fx.Script().ScriptColumnsIndividually = true;
  auto writer = Writer();
  ASSERT_TRUE(writer->DescribeColumnIndAdd(column));
  ASSERT_TRUE(writer->DescribeColumnDrop(column));
  // Mode 300 is the rename. The old name is a bracketed path, but the new one is passed bare
  // because sp_rename takes it literally and brackets would become part of the name. No guard is
  // written for it, although the option is on.
  ASSERT_TRUE(writer->DescribeColumnAlter(column, 300, "n'w"));
  EXPECT_EQ(Text(writer->Script()),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.objects obj\r\n"
            "                 INNER JOIN sys.columns col on obj.object_id = col.object_id\r\n"
            "                 WHERE obj.object_id = OBJECT_ID('[a\"b].[a''b]') and col.name = "
            "'a,b''c' )\r\n"
            "ALTER TABLE [a\"b].[a'b] ADD\r\n"
            "    [a,b'c] [int] NULL\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.objects obj\r\n"
            "            INNER JOIN sys.columns col on obj.object_id = col.object_id\r\n"
            "            WHERE obj.object_id = OBJECT_ID('[a\"b].[a''b]') and col.name = "
            "'a,b''c' )\r\n"
            "ALTER TABLE [a\"b].[a'b] DROP COLUMN [a,b'c]\r\nGO\r\n"
            "exec sp_rename N'[a\"b].[a''b].[a,b''c]', N'n''w', N'COLUMN'\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));
}

TEST_F(TSQLSvrColumnChanges, AlterModes) {
  TSQL2008Column* column = AddColumn("c]1", "int", true);
  // Identity and mask are set so that mode 0 can show that it repeats neither of them: it writes
  // just type and nullability. The mask function is needed for mode 500.
  column->Identity = true;
  column->IdentitySettings = "(1, 1)";
  column->MaskFunction = "default()";
  struct TCase {
    int Mode;
    const char* Clause;
  };
  // The modes come in pairs that add and drop one attribute: 1 and 2, 10 and 20, 100 and 200. For
  // masking the order is reversed, with 400 dropping and 500 adding.
  const TCase cases[] = {
      {0, "    ALTER COLUMN [c]]1] [int] NULL"},
      {1, "    ALTER COLUMN [c]]1] ADD ROWGUIDCOL"},
      {2, "    ALTER COLUMN [c]]1] DROP ROWGUIDCOL"},
      {10, "    ALTER COLUMN [c]]1] ADD NOT FOR REPLICATION"},
      {20, "    ALTER COLUMN [c]]1] DROP NOT FOR REPLICATION"},
      {100, "    ALTER COLUMN [c]]1] ADD SPARSE"},
      {200, "    ALTER COLUMN [c]]1] DROP SPARSE"},
      {400, "    ALTER COLUMN [c]]1] DROP MASKED"},
      {500, "    ALTER COLUMN [c]]1] ADD MASKED WITH (FUNCTION='default()')"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    auto writer = Writer();
    ASSERT_TRUE(writer->DescribeColumnAlter(column, c.Mode, {}));
    EXPECT_EQ(Text(writer->Script()),
              std::string("ALTER TABLE [a\"b].[a'b]\r\n") + c.Clause + "\r\nGO\r\n");
  }
  // An unknown mode writes nothing at all; Azure's first level takes no attribute changes.
  auto unknown = Writer();
  EXPECT_FALSE(unknown->DescribeColumnAlter(column, 7, {}));
  EXPECT_TRUE(unknown->Script().Empty());
  auto azure = Writer();
  azure->GenScriptAs = 2006;
  EXPECT_FALSE(azure->DescribeColumnAlter(column, 1, {}));
  EXPECT_TRUE(azure->Script().Empty());
}

TEST_F(TSQLSvrColumnChanges, DefaultsAndRulesBoundAndUnbound) {
  // The two columns stand for the two kinds of default. The first one refers to a default object
  // by name and has a bound rule; the second has an expression, (1), held by a named constraint.
  TSQL2008Column* legacy = AddColumn("l'c", "int");
  legacy->DefaultValue = "[dbo].[d]";
  legacy->SetDefaultName("d");
  legacy->RuleName = "r";
  TSQL2008Column* named = AddColumn("n]c", "int");
  named->DefaultValue = "(1)";
  named->SetDefaultName("DF_n'c");
  auto writer = Writer();
  // True as the second argument asks for unbinding only. That writes sp_unbindefault for the first
  // column and nothing for the second, which still returns true, so four calls lead to three
  // statements. The last call passes false and drops the constraint.
  ASSERT_TRUE(writer->DescribeDropDefault(legacy, true));
  ASSERT_TRUE(writer->DescribeDropDefault(named, true)); // a constraint stays when unbinding
  ASSERT_TRUE(writer->DescribeDropRule(legacy));
  ASSERT_TRUE(writer->DescribeDropDefault(named, false));
  // The unbinds name the table's owner in brackets, quotes doubled inside the literal.
  EXPECT_EQ(Text(writer->Script()),
            "exec sp_unbindefault N'[a\"b].[a''b].[l''c]'\r\nGO\r\n"
            "exec sp_unbindrule N'[a\"b].[a''b].[l''c]'\r\nGO\r\n"
            "ALTER TABLE [a\"b].[a'b] DROP CONSTRAINT [DF_n'c]\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));

  auto add = Writer();
  ASSERT_TRUE(add->DescribeDefault(named));
  ASSERT_TRUE(add->DescribeRule(legacy));
  EXPECT_EQ(Text(add->Script()),
            "ALTER TABLE [a\"b].[a'b] ADD CONSTRAINT [DF_n'c] DEFAULT (1) FOR [n]]c]\r\nGO\r\n"
            "exec sp_bindrule N'[r]', N'[a\"b].[a''b].[l''c]'\r\nGO\r\n");

  // Both Azure levels must skip bound defaults and rules altogether. The return values are not
  // looked at; the empty script is what counts.
  for (int level : {2006, 2013}) {
    auto azure = Writer();
    azure->GenScriptAs = level;
    azure->DescribeDropDefault(legacy, true);
    azure->DescribeDropRule(legacy);
    azure->DescribeRule(legacy);
    EXPECT_TRUE(azure->Script().Empty()) << level;
  }

  // Before a column is altered its default goes first.
  TDependItem step;
  // The step carries the column about to be altered as its target. SQL Server can refuse to alter
  // a column while a default constraint depends on it, hence the drop beforehand.
  step.TgtDepend = named;
  auto altering = Writer();
  altering->CheckForDependAction(&step, TDependStyle::dpAltering);
  EXPECT_NE(Text(altering->Script()).find("DROP CONSTRAINT [DF_n'c]"), std::string::npos);
}

// A statement that the writer cannot write never goes missing in silence: it leaves a critical
// "Not Scripted" alert that names the column and the reason, which makes the script read as
// incomplete. A writer without options cannot describe a column: it stands for any failure.
TEST_F(TSQLSvrColumnChanges, AColumnChangeThatCannotBeWrittenLeavesACriticalAlertNamingIt) {
  TSQL2008Column* typed = AddColumn("u'c", "phone", true);
  typed->UDTType = 0;
  TSQL2008Column* xml = AddColumn("x]c", "xml", true);
  xml->CollectionID = 7;
  xml->CollectionName = "docs";
  struct TCase {
    const char* Statement;
    std::function<bool(TSQLSvrTableScript&)> Write;
    const char* Column;
  };
  const TCase cases[] = {
      {"The data-type change of column u'c of a\"b.a'b",
       [&](TSQLSvrTableScript& W) { return W.DescribeAlterDataType(typed, false); }, "u'c"},
      {"The XML collection change of column x]c of a\"b.a'b",
       [&](TSQLSvrTableScript& W) { return W.DescribeAlterXMLCollection(xml, nullptr, true); }, "x]c"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Statement);
    // The alert list belongs to the test and not to the row. Without clearing it, the second row
    // would find two alerts where one is expected.
    Alerts.Clear();
    auto writer = Writer();
    // The options are taken away only after Writer() has finished its setup, so the failure arises
    // in the describing call itself.
    writer->SetOptions(nullptr);
    EXPECT_FALSE(c.Write(*writer));
    ASSERT_EQ(Alerts.Count(), 1);
    const TAlertListItem& alert = *Alerts.Items(0);
    EXPECT_EQ(alert.Header, "Not Scripted");
    EXPECT_EQ(alert.AlertType, TErrorState::esBad);
    EXPECT_EQ(alert.ObjectName, c.Column);
    // The message joins the statement's description, a fixed middle part and the reason for the
    // failure, so a change to any of the three shows here.
    EXPECT_EQ(alert.Msg, std::string(c.Statement) +
                             " could not be written and was left out of the script: You must have "
                             "assigned options to describe a column");
  }
}

// A column added on its own keeps the place of its guard as an empty line when guards are off;
// a list to add whose items are not columns writes nothing and is told.
TEST_F(TSQLSvrColumnChanges, AddOneWithoutGuardsAndAListThatIsNotColumns) {
  TSQL2008Column* column = AddColumn("c", "int", true);
  Fx.Script().AddNotExistCheck = false;
  auto writer = Writer();
  ASSERT_TRUE(writer->DescribeColumnIndAdd(column));
  // The leading line break is the empty place of the guard. The earlier test with guards on has
  // the IF NOT EXISTS text there.
  EXPECT_EQ(Text(writer->Script()), "\r\nALTER TABLE [a\"b].[a'b] ADD\r\n    [c] [int] NULL\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));

  TBaseList notColumns;
  // A table is put into the list as an item that is certainly not a column. Unlike an empty list,
  // which simply returns false in the earlier test, this case is also checked for its alert.
  notColumns.Add(std::make_unique<TSQL2017Table>());
  auto wrong = Writer();
  EXPECT_FALSE(wrong->DescribeColumnAdd(notColumns));
  EXPECT_TRUE(wrong->Script().Empty());
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->Header, "Not Scripted");
  EXPECT_EQ(Alerts.Items(0)->AlertType, TErrorState::esBad);
}

} // namespace
} // namespace orv::test
