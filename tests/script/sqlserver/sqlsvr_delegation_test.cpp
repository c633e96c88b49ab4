// Statements of other kinds written through their own writers and merged back into the
// calling writer's sections.

#include "sqlsvr_fixture.h"


#include "model/column.h"
#include "model/extended_property.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/view.h"

namespace orv::test {
namespace {

// Calls one writer's methods for extended properties, permissions, full-text indexes and triggers,
// and compares the text they leave in that writer's own sections. SetUp builds a fresh table for
// each test, AddProperty and AddTrigger hang children on it, and the test then takes a writer from
// Fx, sets its flags and reads Script or PreScript. Owner a]b and name a'b make bracket quoting
// and literal quoting both visible in the expected texts. The last test stands apart from the
// class and drops a trigger that belongs to the database.
class TSQLSvrDelegation : public ::testing::Test {
protected:
  void SetUp() override { Table = MakeSqlTable("a]b", "a'b"); }
  // OwnerName is the column the property describes; an empty one makes it a property of the table
  // itself. The list takes ownership, so the returned pointer is valid as long as the table keeps
  // the property.
  TExtendedProperty* AddProperty(const std::string& OwnerName, const std::string& Name) {
    auto property = std::make_unique<TExtendedProperty>();
    property->OwnerName = OwnerName;
    property->OwnerType = "COLUMN";
    property->Parent = "a'b";
    property->ParentType = "TABLE";
    property->ParentOwner = "a]b";
    property->PropName = Name;
    property->PropValue = TVariant(std::string("v"));
    // Taken before the move, because the unique_ptr is null afterwards.
    TExtendedProperty* raw = property.get();
    Table->Properties().Add(std::move(property));
    return raw;
  }
  TSQLTrigger* AddTrigger(const std::string& Name) {
    auto trigger = std::make_unique<TSQL2008Trigger>();
    trigger->SetName(Name);
    trigger->SetOwner("a]b");
    // The trigger names its table by these two strings, which become the ON [a]]b].[a'b] part of
    // the enable and disable statements.
    trigger->OwnerOwner = "a]b";
    trigger->OwnerName = "a'b";
    trigger->Quoted = true;
    trigger->SetDefinition("CREATE TRIGGER " + Name + " ON x AFTER INSERT AS SELECT 1");
    TSQLTrigger* raw = trigger.get();
    Table->Triggers().Add(std::move(trigger));
    return raw;
  }
  TSqlSvrFixture Fx;
  std::unique_ptr<TSQLTable> Table;
};

TEST_F(TSQLSvrDelegation, ColumnPropertyDropsMatchTheColumnExactly) {
  AddProperty("Price", "MS_Description");
  AddProperty("price", "Other");
  AddProperty("Price", "Unit");
  // This column is not in the table's column list and carries nothing but a name, so the match can
  // rest on the name alone.
  TColumn price;
  price.ColName = "Price";
  auto writer = Fx.Writer(Table.get());
  // The set mode picks the section: with ttPre the drops must land in PreScript, and the main
  // script has to stay empty.
  writer->CurrentSetMode = TToStringList::ttPre;
  ASSERT_TRUE(writer->DescribeDropExtendedPropertyColumn(&price));
  // The sub-writer's section lands in the same section of the caller; "price" is not "Price".
  EXPECT_EQ(Text(writer->PreScript()),
            "IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description','Schema',"
            "N'a]b','TABLE',N'a''b','COLUMN',N'Price'))\r\n"
            "exec sp_dropextendedproperty N'MS_Description', 'Schema', N'a]b', 'TABLE', "
            "N'a''b', 'COLUMN', N'Price'\r\nGO\r\n"
            "IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'Unit','Schema',"
            "N'a]b','TABLE',N'a''b','COLUMN',N'Price'))\r\n"
            "exec sp_dropextendedproperty N'Unit', 'Schema', N'a]b', 'TABLE', "
            "N'a''b', 'COLUMN', N'Price'\r\nGO\r\n");
  EXPECT_TRUE(writer->Script().Empty());

  EXPECT_FALSE(writer->DescribeDropExtendedPropertyColumn(nullptr));
}

// A true result does not mean that text was written: with properties switched off these calls
// still return true, and just the empty sections show that they did nothing.
TEST_F(TSQLSvrDelegation, NothingWhenExtendedPropertiesAreNotWanted) {
  TExtendedProperty* property = AddProperty("Price", "MS_Description");
  TColumn price;
  price.ColName = "Price";
  Fx.Compare().IgnoreExtendedProperties = true;
  auto writer = Fx.Writer(Table.get());
  EXPECT_TRUE(writer->DescribeExtendedProperties(Table->Properties()));
  EXPECT_TRUE(writer->DescribeExtendedProperty(property));
  EXPECT_TRUE(writer->DescribeDropExtendedProperty(property));
  EXPECT_TRUE(writer->DescribeDropExtendedPropertyColumn(&price));
  EXPECT_TRUE(writer->DescribeDropExtProperties(Table->Properties()));
  // The first Azure generation has none either.
  Fx.Compare().IgnoreExtendedProperties = false;
  // The option is off again here, so the level set on the next line is what keeps this writer's
  // sections empty.
  auto azure = Fx.Writer(Table.get());
  azure->GenScriptAs = 2006;
  EXPECT_TRUE(azure->DescribeExtendedProperties(Table->Properties()));
  EXPECT_TRUE(writer->Sections().Empty());
  EXPECT_TRUE(azure->Sections().Empty());
}

TEST_F(TSQLSvrDelegation, PropertiesAreWrittenAsExecutedStatements) {
  // With no column name the lookup ends in NULL,NULL and the exec call stops after the table's
  // name.
  TExtendedProperty* property = AddProperty("", "MS_Description");
  auto writer = Fx.Writer(Table.get());
  writer->ShowPrint = true;
  writer->DescribeExtendedProperties(Table->Properties());
  // The same property goes through the list call and then the single call, which is why the
  // expected text holds the statement twice.
  writer->DescribeExtendedProperty(property);
  writer->DescribeExtendedProperty(Table.get()); // not a property: nothing
  const std::string statement =
      "IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description','Schema',"
      "N'a]b','TABLE',N'a''b',NULL,NULL))\r\n"
      "exec sp_addextendedproperty N'MS_Description', N'v', N'Schema', N'a]b', 'TABLE', "
      "N'a''b'\r\nGO\r\n";
  // The list under one PRINT line, the single property with its own.
  EXPECT_EQ(Text(writer->Script()),
            "-- Extended Properties\r\nPRINT N'Creating Extended Property'\r\nGO\r\n" +
                statement +
                "PRINT N'Creating Extended Property for a''b'\r\nGO\r\n" + statement);
  ExpectRunnableTSql(Text(writer->Script()));
}

TEST_F(TSQLSvrDelegation, PermissionsOnlyForDefinitionsAndNotWhenIgnored) {
  auto writer = Fx.Writer(Table.get());
  // A table writer that does not write its own permissions.
  EXPECT_FALSE(writer->DescribePermissions());
  TGeneralDefinition view;
  view.SetName("v");
  view.SetOwner("a]b");
  auto permission = std::make_unique<TSQLPermission>();
  permission->User = "u'1";
  permission->ActionName = "SELECT";
  permission->ProtectType = 205;
  permission->IncludeOwner = true;
  // The view owns the permission after the move; the raw pointer is kept for the calls that take a
  // single permission.
  TSQLPermission* grant = permission.get();
  view.Permissions().Add(std::move(permission));
  auto viewWriter = Fx.Writer(&view);
  EXPECT_TRUE(viewWriter->DescribePermissions());
  EXPECT_TRUE(viewWriter->DescribePermission(grant));
  EXPECT_TRUE(viewWriter->DescribeDropPermission(grant));
  // Three calls leave three blocks: both grant calls bring their own heading, the revoke has none.
  // Inside brackets just the closing bracket is doubled, so a]b becomes [a]]b] while u'1 keeps its
  // single apostrophe.
  EXPECT_EQ(Text(viewWriter->Script()),
            "-- Permissions\r\nGRANT SELECT ON [a]]b].[v] TO [u'1]\r\nGO\r\n"
            "-- Permissions\r\nGRANT SELECT ON [a]]b].[v] TO [u'1]\r\nGO\r\n"
            "REVOKE SELECT ON [a]]b].[v] TO [u'1]\r\nGO\r\n");

  Fx.Compare().IgnorePermissions = true;
  // A new writer starts with empty sections, so the check below is not disturbed by the grants
  // written above.
  auto ignoring = Fx.Writer(&view);
  EXPECT_TRUE(ignoring->DescribePermissions());
  EXPECT_TRUE(ignoring->DescribePermission(grant));
  EXPECT_TRUE(ignoring->DescribeDropPermission(grant));
  EXPECT_TRUE(ignoring->Sections().Empty());
}

// Here the result does tell the cases apart: false when the level or the option rules the index
// out, true when the drop was handled, even if it had nothing to write.
TEST_F(TSQLSvrDelegation, FullTextDropByLevelAndOption) {
  auto azure = Fx.Writer(Table.get());
  azure->GenScriptAs = 2006;
  EXPECT_FALSE(azure->DescribeDropFullTextIndex());
  auto writer = Fx.Writer(Table.get());
  writer->CurrentSetMode = TToStringList::ttPost;
  // The system-procedure writer drops only the index of a SQL Server 2000 table.
  EXPECT_TRUE(writer->DescribeDropFullTextIndex());
  EXPECT_TRUE(writer->Sections().Empty());
  Fx.Compare().IgnoreFullTextIndexes = true;
  EXPECT_FALSE(Fx.Writer(Table.get())->DescribeDropFullTextIndex());
}

TEST_F(TSQLSvrDelegation, TriggersGetTheSettingsTheyNeed) {
  TSQLTrigger* first = AddTrigger("tr1");
  AddTrigger("tr'2");
  Fx.Script().ShowHints = true;
  Fx.Script().AddNotExistCheck = true;
  auto writer = Fx.Writer(Table.get());
  writer->ShowHints = true;
  writer->GenEmbeddedTrigger(Table.get());
  EXPECT_TRUE(writer->Script().Empty()) << "triggers only go with their table when asked";

  // The first call left the script empty, so the same writer can be used again and its text still
  // begins with the heading.
  writer->IncludeTriggerinTable = true;
  writer->GenEmbeddedTrigger(Table.get());
  // The trigger writers run with hints off: one "-- Triggers" line, no "-- Trigger" lines.
  const std::string text = Text(writer->Script());
  // Searching backwards from position 0 can match at the very start alone, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind("-- Triggers\r\n", 0), 0u) << text;
  EXPECT_EQ(text.find("-- Trigger\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("WHERE object_id = OBJECT_ID('[a]]b].[tr1]')"), std::string::npos) << text;
  // Two quotings apply in turn: tr'2 becomes [tr'2] as a name, then [tr''2] inside the string
  // literal.
  EXPECT_NE(text.find("OBJECT_ID('[a]]b].[tr''2]')"), std::string::npos) << text;
  ExpectRunnableTSql(text);

  auto changer = Fx.Writer(Table.get());
  changer->CurrentSetMode = TToStringList::ttPre;
  // False writes the disabling statement and true the enabling one; in the expected text the
  // existence check guards just the second.
  changer->DescribeChangeTriggerStart(first, false);
  changer->DescribeChangeTriggerStart(first, true);
  // A null trigger must add nothing to the text compared below.
  changer->DescribeTrigger(nullptr);
  // PRINT lines are on for the switch, whatever the caller had.
  EXPECT_EQ(Text(changer->PreScript()),
            "PRINT N'Disable Trigger a]b.tr1'\r\nGO\r\n"
            "DISABLE TRIGGER [a]]b].[tr1] ON [a]]b].[a'b]\r\nGO\r\n"
            "PRINT N'Enable Trigger a]b.tr1'\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr1]') )\r\n"
            "ENABLE TRIGGER [a]]b].[tr1] ON [a]]b].[a'b]\r\nGO\r\n");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// DDL triggers belong to no schema and are not listed in sys.objects, so the check asks
// sys.triggers by name and the drop ends in ON DATABASE. The name appears as a literal, N'ddl''1',
// and as an identifier, [ddl'1].
TEST(TSQLSvrTriggerDrops, ADatabaseTriggerIsDroppedOnTheDatabase) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TSQL2008Trigger trigger;
  trigger.SetName("ddl'1");
  trigger.TriggerOwner = TTriggerOwner::toDB;
  // The table just gives the writer an object to be made for; nothing of it shows in the expected
  // text.
  auto table = MakeSqlTable("dbo", "t");
  auto writer = fx.Writer(table.get());
  writer->DescribeDropTrigger(&trigger);
  EXPECT_EQ(Text(writer->Script()), "IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl''1' )\r\n"
                                    "DROP TRIGGER [ddl'1] ON DATABASE\r\nGO\r\n");
}

} // namespace
} // namespace orv::test
