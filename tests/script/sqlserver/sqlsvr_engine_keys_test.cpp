// The SQL Server engine's keys, indexes and dependants around a column or key change: which
// foreign keys, indexes, constraints, checks, full-text and XML indexes are dropped before the
// change and re-created after it. Columns are matched by whole names and each index, key and
// constraint answers for itself.

#include "sqlsvr_engine_ops_fixture.h"

#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_view.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::test {
namespace {

// Serves indexes, constraints and foreign keys alike, since each has a Columns() list that takes a
// TConstraintCol. The columns keep the order given, and nothing but their name is set.
template <class T> void AddCols(T& Item, std::initializer_list<const char*> Columns) {
  for (const char* name : Columns) {
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = name;
    Item.Columns().Add(std::move(column));
  }
}

// Hands the index over to the table's list and returns a plain pointer for tests that go on to
// pass the index to the engine. The table owns it from then on, so the pointer must not be
// deleted. It is taken before the move, because afterwards the unique_ptr is empty.
TSQL2025Index* Idx(TBaseTable& Table, const std::string& Name, TIndexType Type,
                   std::initializer_list<const char*> Columns, const std::string& Secondary = {}) {
  auto index = std::make_unique<TSQL2025Index>();
  index->SetIndexName(Name);
  index->IndexType = Type;
  index->InTableView = &Table;
  index->XMLSecondaryType = Secondary;
  AddCols(*index, Columns);
  TSQL2025Index* raw = index.get();
  Table.Indexes().Add(std::move(index));
  return raw;
}

TSQL2008Constraint* Unique(TBaseTable& Table, const std::string& Name,
                           std::initializer_list<const char*> Columns) {
  auto constraint = std::make_unique<TSQL2008Constraint>();
  constraint->ConstraintName = Name;
  constraint->ConstraintType = TConstraintType::ctUnique;
  constraint->InTable = &Table;
  AddCols(*constraint, Columns);
  TSQL2008Constraint* raw = constraint.get();
  Table.Constraints().Add(std::move(constraint));
  return raw;
}

// A check constraint gets no column list here. Its one link to a column is the text of the clause,
// so the column name has to be found inside an expression such as ([order_id]>(0)), where a plain
// search for id would also hit.
TSQL2008Constraint* Check(TBaseTable& Table, const std::string& Name, const std::string& Clause) {
  auto constraint = std::make_unique<TSQL2008Constraint>();
  constraint->ConstraintName = Name;
  constraint->ConstraintType = TConstraintType::ctCheck;
  constraint->CheckClause = Clause;
  constraint->InTable = &Table;
  TSQL2008Constraint* raw = constraint.get();
  Table.CheckConstraints().Add(std::move(constraint));
  return raw;
}

TForeignKey* Key(TBaseTable& Table, const std::string& Name, const char* Column) {
  auto key = std::make_unique<TForeignKey>();
  key->KeyName = Name;
  key->FKTable = &Table;
  key->RefTableName = "Other";
  key->RefTableOwner = "dbo";
  AddCols(*key, {Column});
  TForeignKey* raw = key.get();
  Table.ForeignKeys().Add(std::move(key));
  return raw;
}

TSQLFullTextIndex* FullText(TBaseTable& Table, const std::string& KeyIndex,
                            std::initializer_list<const char*> Columns) {
  auto index = std::make_unique<TSQLFullTextIndex>();
  index->Catalog = "Cat";
  index->UniqueIndex = KeyIndex;
  for (const char* name : Columns) {
    auto column = std::make_unique<TSQLFullTextColumn>();
    column->ColName = name;
    index->FullTextColumns().Add(std::move(column));
  }
  TSQLFullTextIndex* raw = index.get();
  Table.FullTextIndexes().Add(std::move(index));
  return raw;
}

// GoogleTest builds a new object of this type for each test, so the state below does not carry
// over from one test to the next. Within a test, several calls add to the same rows.
struct TKeysTest : ::testing::Test {
  TEngineOpsFixture<> F;

  /// ProcessColumns' flags for a dropped column and for a changed one.
  void Dropped(TColumn* Column, TBaseTable* Source, TBaseTable* Target) {
    // The column is passed as its own replacement, because a dropped column has none. DropOnly
    // asks for the drop side alone, so Source may be null, as several tests pass it.
    F.Run().DropAndRecreateKey(Column, Column, Source, Target,
                               {.DropOnly = true, .WithComputedColumns = true});
  }
  void Changed(TColumn* Column, TColumn* New, TBaseTable* Source, TBaseTable* Target) {
    // Without DropOnly the create side is asked for as well. Column has to come from the target
    // and New from the source.
    F.Run().DropAndRecreateKey(Column, New, Source, Target,
                               {.WithIndexes = true, .WithComputedColumns = true});
  }
};

// The names are picked so that id is a part of order_id: a search by substring would also take
// IX_order, UQ_order, CK_order and FK_order down. UQ_id spans id and name, and the loss of id
// alone is enough to drop it.
TEST_F(TKeysTest, ADroppedColumnTakesOnlyTheItemsThatNameItWhole) {
  auto* target = SqlTable(*F.Target, "dbo", "Orders", {"id", "order_id", "name"});
  auto* source = SqlTable(*F.Source, "dbo", "Orders", {"order_id", "name"});
  Idx(*target, "IX_order", TIndexType::itIndex, {"order_id"});
  Idx(*target, "IX_id", TIndexType::itIndex, {"id"});
  Idx(*target, "IX_name", TIndexType::itIndex, {"name"});
  Unique(*target, "UQ_order", {"order_id"});
  Unique(*target, "UQ_id", {"id", "name"});
  // Written in capitals while the column is id, so the match inside the clause has to ignore case.
  Check(*target, "CK_id", "([ID]>(0))");
  Check(*target, "CK_order", "([order_id]>(0))");
  Key(*target, "FK_id", "id");
  Key(*target, "FK_order", "order_id");
  Dropped(SqlCol(*target, 0), source, target);
  EXPECT_EQ(F.Protected(true), (TStrings{
                                   "tdDropRefFK|tdNone -> FK_id@dbo.Orders",
                                   "tdDropIndex|tdNone -> IX_id@dbo.Orders",
                                   "tdDropConstraint|tdNone -> UQ_id@dbo.Orders",
                                   "tdDropConstraint|tdNone -> CK_id@dbo.Orders",
                               }));
  EXPECT_TRUE(F.Protected(false).empty()) << "a dropped column re-creates nothing";
}

TEST_F(TKeysTest, AChangedColumnReCreatesItsKeysAndIndexesFromTheSource) {
  auto* target = SqlTable(*F.Target, "dbo", "Orders", {"id", "name"});
  auto* source = SqlTable(*F.Source, "dbo", "Orders", {"id", "name"});
  Key(*target, "FK_id", "id");
  Key(*source, "FK_id", "id");
  Idx(*target, "IX_id", TIndexType::itIndex, {"id"});
  Idx(*source, "IX_id", TIndexType::itIndex, {"id"});
  // Exists in the source alone and covers name, which is not the changed column. No row may appear
  // for it: re-creating follows the column and is not a general copy of the source's indexes.
  Idx(*source, "IX_name", TIndexType::itIndex, {"name"});
  SqlCol(*target, 0)->DefaultValue = "((0))";
  SqlCol(*source, 0)->DefaultValue = "((1))";
  Changed(SqlCol(*target, 0), SqlCol(*source, 0), source, target);
  EXPECT_EQ(F.Protected(true), (TStrings{
                                   "tdDropRefFK|tdNone -> FK_id@dbo.Orders",
                                   "tdDropDefault|tdNone -> id@dbo.Orders",
                                   "tdDropIndex|tdNone -> IX_id@dbo.Orders",
                               }));
  EXPECT_EQ(F.Protected(false), (TStrings{
                                    "tdNone|tdCreateRefFK FK_id@dbo.Orders",
                                    "tdNone|tdBindDefault id@dbo.Orders",
                                    "tdNone|tdCreateTableItem IX_id@dbo.Orders",
                                }));
}

// A changed column takes its rule and its bound default object down and up again, from the
// source, and its full-text column out of the index and back in; a dropped one only down.
TEST_F(TKeysTest, RulesBoundDefaultsAndFullTextColumnsFollowTheColumn) {
  auto* target = SqlTable(*F.Target, "dbo", "Docs", {"id", "body"});
  auto* source = SqlTable(*F.Source, "dbo", "Docs", {"id", "body"});
  // Both sides get the same rule, default and full-text index, so the rows expected below come
  // from the request to change body and not from a difference between the sides. The default is
  // the name of an object, [dbo].[d_body], not an expression.
  for (TSQLTable* table : {target, source}) {
    SqlCol(*table, 1)->RuleName = "[dbo].[r_body]";
    SqlCol(*table, 1)->DefaultValue = "[dbo].[d_body]";
    FullText(*table, "PK_Docs", {"body"});
  }
  Changed(SqlCol(*target, 1), SqlCol(*source, 1), source, target);
  EXPECT_EQ(F.Protected(true), (TStrings{
                                   "tdDropDefault|tdNone -> body@dbo.Docs",
                                   "tdDropRule|tdNone -> body@dbo.Docs",
                               }));
  EXPECT_EQ(F.Protected(false), (TStrings{
                                    "tdNone|tdBindDefault body@dbo.Docs",
                                    "tdNone|tdCreateRule body@dbo.Docs",
                                }));
  // The full-text column's rows are looked up in Rows(), not in the two Protected lists, which
  // were matched in full above without them. A search leaves their position and any neighbouring
  // rows open.
  const TStrings rows = F.Rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "tdDropFullTextIndexCol|tdNone -> body@dbo.Docs"),
            rows.end())
      << ::testing::PrintToString(rows);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "tdNone|tdCreateFullTextIndexCol body@dbo.Docs"),
            rows.end())
      << ::testing::PrintToString(rows);
  EXPECT_TRUE(F.Run().HasFTIColDrop());
  EXPECT_TRUE(F.Run().HasFTIColCreate());
}

TEST_F(TKeysTest, ADroppedColumnTakesItsRuleAndDefaultDownOnly) {
  auto* target = SqlTable(*F.Target, "dbo", "Docs", {"id", "body"});
  SqlCol(*target, 1)->RuleName = "[dbo].[r_body]";
  SqlCol(*target, 1)->DefaultValue = "('x')";
  // No source table is given: the drop rows have to come from the target's column alone.
  Dropped(SqlCol(*target, 1), nullptr, target);
  EXPECT_EQ(F.Protected(true), (TStrings{
                                   "tdDropDefault|tdNone -> body@dbo.Docs",
                                   "tdDropRule|tdNone -> body@dbo.Docs",
                               }));
  EXPECT_TRUE(F.Protected(false).empty());
}

TEST_F(TKeysTest, APrimaryKeyTakesItsFullTextAndXmlIndexesAlong) {
  auto* target = SqlTable(*F.Target, "dbo", "Docs", {"id", "doc"});
  auto* source = SqlTable(*F.Source, "dbo", "Docs", {"id", "doc"});
  TIndex* pk = Idx(*target, "PK_Docs", TIndexType::itPrimary, {"id"});
  Idx(*target, "PXML_doc", TIndexType::itPXML, {"doc"});
  Idx(*target, "SXML_doc", TIndexType::itXML, {"doc"}, "PATH");
  Idx(*source, "PXML_doc", TIndexType::itPXML, {"doc"});
  Idx(*source, "SXML_doc", TIndexType::itXML, {"doc"}, "PATH");
  // Names PK_Docs as its key index. SQL Server does not let a key index go while a full-text index
  // depends on it, so this one has to come down before the key and return afterwards.
  FullText(*target, "PK_Docs", {"doc"});
  FullText(*source, "PK_Docs", {"doc"});
  F.Run().ProtectIndexDependents(pk, target, false, false);
  EXPECT_EQ(F.Rows(), (TStrings{
                          "tdDropFullTextIndex|tdNone -> Cat@dbo.Docs",
                          "tdNone|tdCreateFullTextIndex Cat@dbo.Docs",
                      }));
  EXPECT_EQ(F.Protected(true), (TStrings{"tdDropXMLIndex|tdNone -> PXML_doc@dbo.Docs"}))
      << "dropping the primary XML index removes its secondaries";
  // Two creates answer one drop: both XML indexes have to be asked for again, the primary first,
  // because a secondary XML index is built on the primary one.
  EXPECT_EQ(F.Protected(false), (TStrings{
                                    "tdNone|tdCreatePXMLIndex PXML_doc@dbo.Docs",
                                    "tdNone|tdCreateSecXMLIndex SXML_doc@dbo.Docs",
                                }));
}

TEST_F(TKeysTest, KeptDependantsOfAPrimaryKeyAreOnlyDropped) {
  auto* target = SqlTable(*F.Target, "dbo", "Docs", {"id", "doc"});
  auto* source = SqlTable(*F.Source, "dbo", "Docs", {"id", "doc"});
  TIndex* pk = Idx(*target, "PK_Docs", TIndexType::itPrimary, {"id"});
  Idx(*target, "SP_shape", TIndexType::itSpatial, {"doc"});
  Idx(*source, "SP_shape", TIndexType::itSpatial, {"doc"});
  // Change tracking in SQL Server needs a primary key on the table, so it has to be switched off
  // before the key can be dropped.
  target->ChangesTrack = true;
  // The third argument is what differs from the call in the test above: with true the dependants
  // get no create row, although the source has SP_shape too.
  F.Run().ProtectIndexDependents(pk, target, true, false);
  EXPECT_EQ(F.Rows(), (TStrings{"tdDropTblChange|tdNone dbo.Docs -> dbo.Docs"}));
  EXPECT_EQ(F.Protected(true), (TStrings{"tdDropSpatialIndex|tdNone -> SP_shape@dbo.Docs"}));
  EXPECT_TRUE(F.Protected(false).empty());
}

TEST_F(TKeysTest, PrimaryKeysThatAreNeverDroppedHere) {
  // Azure: the alert instead of the drop, once per call.
  {
    TEngineOpsFixture<TSQLAzure12Schema, TSQLAzure12Schema> azure;
    auto table = std::make_unique<TSQLAzureTable>();
    table->SetOwner("dbo");
    table->SetName("Cloud");
    auto* t = table.get();
    azure.Target->Tables().Add(std::move(table));
    auto column = std::make_unique<TSQL2017Column>();
    column->ColName = "id";
    column->InTable = t;
    auto* id = column.get();
    t->Columns().Add(std::move(column));
    Idx(*t, "PK_Cloud", TIndexType::itPrimary, {"id"});
    // A second primary-key index on the same column gives the call two drops to refuse. The single
    // alert expected below shows that the alert is tied to the call and not to the index.
    Idx(*t, "PK_Cloud2", TIndexType::itPrimary, {"id"});
    azure.Run().DropAndRecreateKey(id, id, nullptr, t,
                                   {.DropOnly = true, .WithComputedColumns = true});
    EXPECT_TRUE(azure.Protected(true).empty());
    EXPECT_EQ(azure.Alerts(),
              (TStrings{"esBad Cannot Drop PK: Cannot drop Primary Key on Azure Table dbo.Cloud"}));
  }
  // A memory-optimised table keeps its first index; a system-versioned one all of them.
  auto* memory = SqlTable(*F.Target, "dbo", "Hot", {"id"});
  memory->IsMemoryOpt = true;
  // Both indexes have the type itIndex, so PK_Hot is not spared for being a primary key but for
  // being first in the table's list. The order of these two lines decides which index the drop row
  // below names.
  Idx(*memory, "PK_Hot", TIndexType::itIndex, {"id"});
  Idx(*memory, "IX_Hot", TIndexType::itIndex, {"id"});
  Dropped(SqlCol(*memory, 0), nullptr, memory);
  auto* versioned = SqlTable(*F.Target, "dbo", "Versioned", {"id"});
  versioned->TemporalType = 2;
  Idx(*versioned, "IX_Ver", TIndexType::itIndex, {"id"});
  Dropped(SqlCol(*versioned, 0), nullptr, versioned);
  EXPECT_EQ(F.Protected(true), (TStrings{"tdDropIndex|tdNone -> IX_Hot@dbo.Hot"}));
}

// The table-level step (schema-bound views and their permission drops) runs once a run for
// a target table, and not at all for a rebuilt table's columns: a schema-binding row queued
// before it for an unchanged view is settled (the view no longer rebuilt whole) only then.
TEST_F(TKeysTest, TableLevelDependantsAreHandledOnceARunAndNotForARebuild) {
  auto* target = SqlTable(*F.Target, "dbo", "Orders", {"id", "name"});
  auto* other = SqlTable(*F.Target, "dbo", "Lines", {"id"});
  auto* view = AddNamed<TSQL2012View>(F.Target->Views(), "dbo", "v_orders");
  auto* later = AddNamed<TSQL2012View>(F.Target->Views(), "dbo", "v_later");
  // RebuildAll serves as the probe: queue sets it, and the table-level step clears it when it
  // settles the view's row. Reading it after each call tells whether the step ran.
  const auto queue = [&](TSQL2012View* View) {
    View->RebuildAll = true;
    F.Scripter().NewScript(View, nullptr, View, nullptr, TDescription::tdDropSchemaBoundView,
                           TDescription::tdCreateSchemaBoundView, false);
  };
  // A rebuilt table's columns (NoTableLevel) leave the row alone.
  queue(view);
  // Lines is passed here with NoTableLevel, so the step is skipped and must not count as done for
  // that table: the last call of this test passes Lines again and expects the step to run.
  F.Run().DropAndRecreateKey(SqlCol(*other, 0), SqlCol(*other, 0), nullptr, other,
                             {.AllItems = true, .NoDependents = true, .KeepPK = true,
                              .WithComputedColumns = true, .NoTableLevel = true});
  EXPECT_TRUE(view->RebuildAll);
  // The first changed column of a table settles it ...
  Dropped(SqlCol(*target, 0), nullptr, target);
  EXPECT_FALSE(view->RebuildAll);
  // ... a second column of the same table does not run the step again; another table does.
  queue(later);
  // This part needs the second view, because the first is already settled and could not show
  // another run. Orders has had its step, so later keeps its flag.
  Dropped(SqlCol(*target, 1), nullptr, target);
  EXPECT_TRUE(later->RebuildAll);
  Dropped(SqlCol(*other, 0), nullptr, other);
  EXPECT_FALSE(later->RebuildAll);
}

TEST_F(TKeysTest, ADroppedConstraintTakesItsOwnExtendedPropertiesOnly) {
  auto* target = SqlTable(*F.Target, "dbo", "Orders", {"id", "qty"});
  Check(*target, "CK_id", "([id]>(0))");
  Check(*target, "CK_qty", "([qty]>(0))");
  auto property = [&](const std::string& Name, const std::string& Of) {
    auto p = std::make_unique<TExtendedProperty>();
    p->PropName = Name;
    p->OwnerName = Of;
    target->Properties().Add(std::move(p));
  };
  // The owner is in lower case against the constraint CK_id, so the match ignores case. Doc2
  // belongs to the constraint on qty and must stay.
  property("Doc", "ck_id");
  property("Doc2", "CK_qty");
  F.Run().RecreateKeyDependents(SqlCol(*target, 0), target, nullptr, true, true);
  EXPECT_EQ(F.Protected(true), (TStrings{"tdDropConstraint|tdNone -> CK_id@dbo.Orders"}));
  // Exactly one row means that Doc goes and Doc2 stays. The assertion also stops the test before
  // the next line indexes an empty list.
  ASSERT_EQ(F.Rows().size(), 1u);
  EXPECT_EQ(F.Rows()[0].substr(0, 20), "tdDropProperty|tdNon");
}

TEST_F(TKeysTest, ComputedColumnsOverAChangedColumnAreDroppedAndAddedAgain) {
  auto* target = SqlTable(*F.Target, "dbo", "Lines", {"price", "qty", "total"});
  auto* source = SqlTable(*F.Source, "dbo", "Lines", {"price", "qty", "total"});
  for (TBaseTable* table : {static_cast<TBaseTable*>(target), static_cast<TBaseTable*>(source)}) {
    auto* total = table->Columns().As<TColumn>(2);
    total->Computed = true;
    // The formula says [Price] while the step is called with price, so the name is matched without
    // regard to case. This text is the one link between total and price.
    total->SetComputedValue("([Price]*[qty])");
  }
  F.Run().RecreateComputedColumns("price", target, false, false);
  EXPECT_EQ(F.Protected(true), (TStrings{"tdDropColumn|tdNone -> total@dbo.Lines"}));
  EXPECT_EQ(F.Protected(false), (TStrings{"tdNone|tdCreateColumn total@dbo.Lines"}));
  EXPECT_EQ(F.Rows(), (TStrings{
                          "tdUpdateTableDrops|tdNone -> dbo.Lines",
                          "tdNone|tdUpdateTableCreates dbo.Lines -> @dbo.Lines",
                      }));
}

TEST_F(TKeysTest, ColumnTypesAreUnboundAndBoundAgainAroundARebuild) {
  auto* target = SqlTable(*F.Target, "dbo", "Calls", {"phone"});
  AddNamed<TSQL2008UDT>(F.Target->UDTs(), "dbo", "Phone");
  AddNamed<TSQL2008UDT>(F.Source->UDTs(), "dbo", "Phone");
  auto* phone = SqlCol(*target, 0);
  phone->UDTType = 0;
  // Owner and type name differ in case from dbo.Phone, and the test sets no type object on the
  // column: the type has to be found by owner and name, ignoring case.
  phone->UDTOwner = "DBO";
  phone->SetDataType("phone");
  F.Run().AddNeededColumnUDTs(target);
  // The second call must add nothing: a type already asked for is not queued again, so the rows
  // still hold one unbind and one rebind.
  F.Run().AddNeededColumnUDTs(target);
  EXPECT_EQ(F.Rows(), (TStrings{
                          "tdUnBindUDT|tdNone -> dbo.Phone",
                          "tdNone|tdReBind dbo.Phone",
                      }));
}

} // namespace
} // namespace orv::test
