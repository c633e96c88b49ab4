// The SQL Server engine's drops and simple changes: what a dropped table or type, a changed
// queue, sequence or DDL trigger and the columns of an XML schema collection ask for.

#include "sqlsvr_engine_ops_fixture.h"

#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_view.h"

namespace orv::test {
namespace {

using S = TObjectStatus;

// An expected row reads as the drop request, a bar, the create request, then the source object
// and, after the arrow, the target object; a name after @ is the parent. A null source with
// osAdded stands for something that the target alone has, so it must be dropped. Bindings and the
// key of the other table come out as protected drops, the table's own parts as ordinary rows.
TEST(SqlSvrEngineDrops, DroppedTableTakesBindingsReferencingKeysAndTriggers) {
  TEngineOpsFixture<> f;
  TSQL2017Table* orders = SqlTable(*f.Target, "dbo", "orders", {"ruled", "bound", "inline"}, 7);
  SqlCol(*orders, 0)->RuleName = "positive";
  // [dbo].[zero] names a default object that has to be unbound from its column, while ((0)) is an
  // expression that goes down with the table. So bound gets a tdDropDefault row and inline gets
  // none.
  SqlCol(*orders, 1)->DefaultValue = "[dbo].[zero]";
  SqlCol(*orders, 2)->DefaultValue = "((0))";
  AddNamed<TSQL2005Trigger>(orders->Triggers(), "dbo", "orders_audit");
  TSQL2017Table* lines = SqlTable(*f.Target, "dbo", "lines", {"order_id"});
  // SQL Server refuses to drop a table that a foreign key still references, so this key has to go
  // first although lines itself stays. The key is filled in before the move, since fk is empty
  // afterwards.
  auto fk = std::make_unique<TForeignKey>();
  fk->KeyName = "fk_lines_orders";
  fk->RefTableName = "orders";
  fk->RefTableOwner = "dbo";
  fk->FKTable = lines;
  lines->ForeignKeys().Add(std::move(fk));

  f.Run().ScriptDropTable(f.Result(nullptr, orders, S::osAdded));

  EXPECT_EQ(f.Protected(true), (TStrings{"tdDropRule|tdNone -> ruled@dbo.orders",
                                         "tdDropDefault|tdNone -> bound@dbo.orders",
                                         "tdDropRefFK|tdNone -> fk_lines_orders@dbo.lines"}));
  // The referencing key goes for good: nothing re-creates it.
  EXPECT_EQ(f.Protected(false), TStrings{});
  // The lists are compared in order: the trigger and the table's own keys are asked for ahead of
  // the table.
  EXPECT_EQ(f.Rows(), (TStrings{"tdDropTrigger|tdNone -> dbo.orders_audit@dbo.orders",
                                "tdDropAllFKs|tdNone -> dbo.orders",
                                "tdDropTable|tdNone -> dbo.orders"}));
}

// SQL Server cannot drop a type while a column uses it, so price of kept is moved off money_t
// before the type goes. The same column of gone needs no row, because that table is put in the
// target alone.
TEST(SqlSvrEngineDrops, DroppedTypeMovesOnlyColumnsOfKeptTables) {
  TEngineOpsFixture<> f;
  auto* type = AddNamed<TSQL2008UDT>(f.Target->UDTs(), "dbo", "money_t");
  type->RuleName = "positive";
  type->SetDefaultName("zero");
  TSQL2017Table* kept = SqlTable(*f.Target, "dbo", "kept", {"price"});
  TSQL2017Table* gone = SqlTable(*f.Target, "dbo", "gone", {"price"});
  SqlCol(*kept, 0)->UDT = type;
  SqlCol(*gone, 0)->UDT = type;
  // This source copy is what makes kept a table that stays. The type is set on the target's
  // columns alone.
  SqlTable(*f.Source, "dbo", "kept", {"price"});

  f.Run().ScriptDropUDT(f.Result(nullptr, type, S::osAdded));

  EXPECT_EQ(f.Rows(), (TStrings{"tdUnbindRule|tdNone -> dbo.money_t",
                                "tdAlterDownUDT|tdNone -> price@dbo.kept",
                                "tdUnBindUDT|tdNone -> dbo.money_t"}));
}

TEST(SqlSvrEngineDrops, SequenceIsAlteredUnlessItsTypeChanges) {
  struct TCase {
    const char* Name;
    const char* Fields;
    const char* SourceType;
    TStrings Rows;
  };
  // ALTER SEQUENCE can change the start and the increment but not the data type, so going from int
  // to bigint leaves a drop and a create as the way.
  const TCase cases[] = {
      // Re-creating would lose the current value and fail under a default that uses it.
      {"start and increment", "StartValue,Increment,", "int",
       {"tdNone|tdAlterDefObject dbo.seq -> dbo.seq"}},
      {"increment only", "Increment,", "int", {"tdNone|tdAlterDefObject dbo.seq -> dbo.seq"}},
      {"type", "SysType,", "bigint",
       {"tdDropSequence|tdNone -> dbo.seq", "tdNone|tdCreateSequence dbo.seq"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TSequence>(f.Source->Sequences(), "dbo", "seq");
    auto* target = AddNamed<TSequence>(f.Target->Sequences(), "dbo", "seq");
    source->UserType = target->UserType = "sys";
    source->SysType = c.SourceType;
    target->SysType = "int";
    // Both values are set in all three cases, with the target's left as constructed; the field
    // list of the case says which of them the comparison found changed.
    source->StartValue = 10;
    source->Increment = 5;
    f.Run().ScriptModifiedSequence(f.Result(source, target, S::osModified, c.Fields));
    EXPECT_EQ(f.Rows(), c.Rows);
  }
}

// A switch alone gives one row. A switch together with another changed field gives the switch row
// and then the drop and the create, and a changed definition gives the drop and the create without
// a switch row.
TEST(SqlSvrEngineDrops, DDLTriggerSwitchesWithoutRecreateWhenOnlyEnabledChanged) {
  struct TCase {
    const char* Fields;
    bool Definition;
    TStrings Rows;
  };
  const std::string drop = "tdDropTrigger|tdNone ddl_audit -> ddl_audit";
  const std::string create = "tdNone|tdCreateTrigger ddl_audit -> ddl_audit";
  const TCase cases[] = {
      {"Enabled,", false, {"tdNone|tdEnableTrigger ddl_audit -> ddl_audit"}},
      {"Enabled,Quoted,", false, {"tdNone|tdEnableTrigger ddl_audit -> ddl_audit", drop, create}},
      {"", true, {drop, create}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Fields);
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TSQL2005Trigger>(f.Source->DDLTriggers(), "", "ddl_audit");
    auto* target = AddNamed<TSQL2005Trigger>(f.Target->DDLTriggers(), "", "ddl_audit");
    source->Enabled = true;
    target->Enabled = false;
    TCompareResult& result = f.Result(source, target, S::osModified, c.Fields);
    // The changed definition is a flag of its own beside the field list, which is why the third
    // case can pass an empty list and still expect a new trigger.
    result.DefinitionModified = c.Definition;
    f.Run().ScriptModifiedDDLTrigger(result);
    EXPECT_EQ(f.Rows(), c.Rows);
  }
}

// A DDL trigger switched on in place takes its extended property changes with it: a property
// only the target has is dropped, one only the source has is created, a changed one altered.
TEST(SqlSvrEngineDrops, DDLTriggerSwitchedInPlaceCarriesItsPropertyChanges) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2005Trigger>(f.Source->DDLTriggers(), "", "ddl_audit");
  auto* target = AddNamed<TSQL2005Trigger>(f.Target->DDLTriggers(), "", "ddl_audit");
  source->Enabled = true;
  target->Enabled = false;
  // The sub-results are given plain pointers to these locals, so they have to live until the rows
  // have been read.
  TExtendedProperty gone, added, changed_source, changed_target;
  gone.PropName = "Gone";
  added.PropName = "Added";
  changed_source.PropName = "Note";
  changed_target.PropName = "Note";
  TCompareResult& result = f.Result(source, target, S::osModified, "Enabled,");
  // Statuses are seen from the target: osAdded is what it has beyond the source and loses,
  // osDeleted is what it lacks and gets.
  AddSub(result, "Properties", nullptr, &gone, S::osAdded);
  AddSub(result, "Properties", &added, nullptr, S::osDeleted);
  AddSub(result, "Properties", &changed_source, &changed_target, S::osModified);
  f.Run().ScriptModifiedDDLTrigger(result);
  EXPECT_EQ(f.Rows(), (TStrings{"tdNone|tdEnableTrigger ddl_audit -> ddl_audit",
                                "tdDropProperty|tdNone -> Gone@ddl_audit",
                                "tdNone|tdCreateExtProp Added@ddl_audit",
                                "tdNone|tdAlterExtProp Note@ddl_audit"}));
}

// A queue cannot be dropped while a service stands on it, so orders_a and orders_b are dropped and
// created along with it. The service other uses another queue and gets no row.
TEST(SqlSvrEngineDrops, ChangedQueueTakesEveryServiceOnIt) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TQueue>(f.Source->Queues(), "dbo", "orders_q");
  auto* target = AddNamed<TQueue>(f.Target->Queues(), "dbo", "orders_q");
  for (const char* name : {"orders_a", "orders_b", "other"}) {
    for (TSQL2019Schema* schema : {f.Source, f.Target}) {
      auto* service = AddNamed<TService>(schema->Services(), "", name);
      // The queue is called orders_q, so the upper-case spelling shows that the name is matched
      // without regard to case.
      service->QueueName = std::string(name) == "other" ? "other_q" : "ORDERS_Q";
      service->QueueOwner = "dbo";
    }
  }
  f.Run().ScriptModifiedQueue(f.Result(source, target));
  EXPECT_EQ(f.Rows(), (TStrings{"tdDropService|tdNone -> orders_a", "tdNone|tdCreateService orders_a",
                                "tdDropService|tdNone -> orders_b", "tdNone|tdCreateService orders_b",
                                "tdDropQueue|tdNone -> dbo.orders_q",
                                "tdNone|tdCreateQueue dbo.orders_q"}));
}

/// A table with an XML column typed by dbo.docs and indexes over it and over a column whose
/// name merely contains the XML column's.
struct TXmlFixture : TEngineOpsFixture<> {
  TXMLSchemaCollection* Collection = nullptr;
  // The loop in the constructor runs over the target last, so this ends up at the target's table.
  TSQL2017Table* Table = nullptr;
  TXmlFixture() {
    Collection = AddNamed<TXMLSchemaCollection>(Target->XMLSchemaCollections(), "dbo", "docs");
    for (TSQL2019Schema* schema : {Source, Target}) {
      TSQL2017Table* table = SqlTable(*schema, "dbo", "files", {"doc", "doc_x"});
      SqlCol(*table, 0)->CollectionName = "docs";
      SqlCol(*table, 0)->CollectionOwner = "dbo";
      // The plain index sits between the two XML ones on purpose of order: an answer carried over
      // from pxml_doc to its neighbour would show up as a row for ix_doc_x.
      AddIndex(*table, "pxml_doc", TIndexType::itPXML, "", "doc");
      AddIndex(*table, "ix_doc_x", TIndexType::itIndex, "", "doc_x");
      AddIndex(*table, "sxml_doc", TIndexType::itXML, "PATH", "doc");
      Table = table;
    }
  }
  static void AddIndex(TBaseTable& Table, const std::string& Name, TIndexType Kind,
                       const std::string& Secondary, const std::string& Column) {
    auto index = std::make_unique<TSQL2019Index>();
    index->SetIndexName(Name);
    index->IndexType = Kind;
    index->XMLSecondaryType = Secondary;
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = Column;
    index->Columns().Add(std::move(column));
    Table.Indexes().Add(std::move(index));
  }
};

TEST(SqlSvrEngineDrops, XmlCollectionColumnsAreFoundByWholeNameAndEachIndexOnItsOwn) {
  {
    TXmlFixture f;
    // The columns still name docs, so after the renaming no column belongs to the collection and
    // the check must return false without a request.
    f.Collection->SetName("unused");
    EXPECT_FALSE(f.Run().CheckXMLCollectionColumns(f.Collection, false));
    EXPECT_EQ(f.Rows(), TStrings{});
  }
  TXmlFixture f;
  EXPECT_TRUE(f.Run().CheckXMLCollectionColumns(f.Collection, true));
  EXPECT_EQ(f.Rows(), (TStrings{"tdFixColsForDropSchemaCol|tdNone -> doc@dbo.docs",
                                "tdNone|tdRetColsForDropCollect doc@dbo.docs"}));
  // The index on doc_x is not the XML column's, though it follows one that is; the
  // secondary XML index goes with its primary one.
  EXPECT_EQ(f.Protected(true), TStrings{"tdDropXMLIndex|tdNone -> pxml_doc@dbo.files"});
  // Dropping a primary XML index takes its secondary ones with it, so one drop is enough, but both
  // have to be created again, the primary first because the secondary is built on it.
  EXPECT_EQ(f.Protected(false), (TStrings{"tdNone|tdCreatePXMLIndex pxml_doc@dbo.files",
                                          "tdNone|tdCreateSecXMLIndex sxml_doc@dbo.files"}));
}

TEST(SqlSvrEngineDrops, SchemaBoundRowOfAChangedViewIsScannedOnce) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2012View>(f.Source->Views(), "dbo", "v");
  auto* target = AddNamed<TSQL2012View>(f.Target->Views(), "dbo", "v");
  TCompareResult& changed = f.Result(source, target, S::osModified);
  changed.DefinitionModified = true;
  auto item = std::make_unique<TMakeItem>();
  item->ObjectKind = TObjectType::otView;
  item->Status = S::osModified;
  item->CompareResult = &changed;
  f.Run().MakeList().push_back(std::move(item));
  // The row is placed by hand, so the scan has something to find; afterwards it is still the sole
  // row, and the scan's effect is the RebuildAll flag on the source view.
  f.Scripter().NewScript(source, nullptr, target, nullptr, TDescription::tdDropSchemaBoundView,
                         TDescription::tdCreateSchemaBoundView, false);
  f.Run().CheckForSchemaBoundPermDrops();
  EXPECT_EQ(f.Rows(), TStrings{"tdDropSchemaBoundView|tdNone dbo.v -> dbo.v"});
  EXPECT_TRUE(source->RebuildAll);
  // A second scan starts after the rows already seen.
  source->RebuildAll = false;
  f.Run().CheckForSchemaBoundPermDrops();
  // The flag was cleared by hand, so its staying false proves that the old row was not visited
  // again.
  EXPECT_FALSE(source->RebuildAll);
}

} // namespace
} // namespace orv::test
