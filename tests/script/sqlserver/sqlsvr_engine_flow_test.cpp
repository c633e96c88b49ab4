// The SQL Server engine's generation flow: registration, the walk's dispatch by status and
// object kind, the dependants and new schemas that enter a run, and the framed normal and
// single-text scripts.

#include "sqlsvr_engine_ops_fixture.h"
#include "sqlsvr_fixture.h"
#include "sqlsvr_golden.h"

#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script_manager.h"

#include "compare/compare_results.h"
#include "core/base_object.h"
#include "model/constraint_col.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_udt.h"
#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"
#include "support/changed_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::test {
namespace {

using S = TObjectStatus;
using K = TObjectType;

/// The engine with the unchanged-result list within a test's reach.
class TFlowEngine : public TSQLSvr_MakeScriptEngine {
public:
  using TSQLSvr_MakeScriptEngine::TSQLSvr_MakeScriptEngine;
  // The key is the object's ID as text, such as "7", and a second result under the same ID
  // replaces the first.
  void KeepUnchanged(const std::string& ID, TCompareResult* Result) { FTargetList[ID] = Result; }
};

// Adds an engine of its own to the base fixture, reached through E(). Tests either call Walk() and
// compare request rows, or run GenerateScript() and look at the finished text. The two parameters
// pick the schema classes of the sides, so a test can pair a 2019 source with an Azure target.
template <class TSourceSchema = TSQL2019Schema, class TTargetSchema = TSQL2019Schema>
struct TFlow : TEngineOpsFixture<TSourceSchema, TTargetSchema> {
  using Base = TEngineOpsFixture<TSourceSchema, TTargetSchema>;
  // Being a member of the derived struct, the engine is destroyed before the base's preferences
  // and project, to which it was given plain pointers.
  std::unique_ptr<TFlowEngine> Flow;

  // The first call builds the engine and hands it the project; later calls return the same one, so
  // the make list and the requests add up within a test. The project has to be set before
  // Scripter() is used, because an engine without a project has no manager.
  TFlowEngine& E() {
    if (!Flow) {
      Flow = std::make_unique<TFlowEngine>(&this->Preferences);
      Flow->SetProject(this->Project.get());
    }
    return *Flow;
  }
  /// The manager's clock stands still, so that a script's header is the golden one.
  void FixManagerClock() {
    // The cast is to a reference, so a manager of another class throws here instead of leaving the
    // real time in the script.
    dynamic_cast<TSQLScriptManager&>(*E().Scripter()).Clock = [] { return std::string("2026-01-02T03:04:05"); };
  }
  /// Appends a make item for the result, as the framework's make list holds it.
  TMakeItem& Item(K Kind, TCompareResult& Result, bool FromDepend = false) {
    auto item = std::make_unique<TMakeItem>();
    item->ObjectKind = Kind;
    // The status is copied now, while flags such as DefinitionModified are read later through the
    // pointer. A result must have its final status before it is passed in, and it must outlive the
    // run, as the item does not own it.
    item->Status = Result.Status();
    item->FromDepend = FromDepend;
    item->CompareResult = &Result;
    // The number is the list's size before the append: the first item gets 0, the second 1.
    item->Sequence = static_cast<int32_t>(E().MakeList().size());
    E().MakeList().push_back(std::move(item));
    return *E().MakeList().back();
  }
  /// The walk alone; its requests as rows.
  TStrings Walk() {
    // Prepares by hand what the walk relies on: cleared run state, an alert list for AlertRows()
    // to read, and the engine's own list as the place where the manager puts its requests. The
    // last step has to come before CoreGenerateScript, or the loop below would have nothing to
    // read.
    E().ResetRunState();
    E().CreateAlerts();
    E().Scripter()->SetDependentList(&E().DependentList());
    E().CoreGenerateScript(nullptr);
    TStrings rows;
    for (TObject* object : E().DependentList())
      if (auto* item = dynamic_cast<TDependItem*>(object))
        rows.push_back(RowText(*item));
    return rows;
  }
  /// The protected items of one side of this engine's manager.
  TStrings Guarded(bool Drop) {
    // Protected items are kept in the manager's two sorters and not in the list that Walk() reads,
    // hence the separate reader. A sorter that does not exist yields an empty list.
    TStrings rows;
    TScriptManager& m = *E().Scripter();
    TDependSorter2* sorter = Drop ? m.DependSortDrop() : m.DependSortCreate();
    for (int i = 0; sorter && i < sorter->ProtectedCount(); ++i)
      rows.push_back(RowText(sorter->ProtectedItem(i)));
    return rows;
  }
  // A row is the severity and the header, as in "esWarning CLR Type Object"; the message text is
  // left out. Without an alert list the result is empty.
  TStrings AlertRows() {
    TStrings rows;
    const TAlertList* alerts = E().Alerts();
    for (int i = 0; alerts && i < alerts->Count(); ++i)
      rows.push_back(EnumName(alerts->Items(i)->AlertType) + " " + alerts->Items(i)->Header);
    return rows;
  }
};

// The object belongs to Owned and is put in neither schema, unlike one made by AddNamed, so the
// engine meets it through a comparison result and not by searching a schema. The returned pointer
// stays good while Owned grows, since the vector moves its unique_ptrs and not the objects.
template <class T> T* Make(std::vector<std::unique_ptr<TObject>>& Owned, const std::string& Owner,
                           const std::string& Name) {
  auto object = std::make_unique<T>();
  object->SetOwner(Owner);
  object->SetName(Name);
  T* raw = object.get();
  Owned.push_back(std::move(object));
  return raw;
}

/// A trigger on dbo.Orders, as the loader reads one.
std::unique_ptr<TSQL2008Trigger> OrdersTrigger(const std::string& Name, const std::string& Definition, bool Enabled) {
  auto trigger = std::make_unique<TSQL2008Trigger>();
  trigger->SetOwner("dbo");
  trigger->SetName(Name);
  // The kind, the name and the schema of the parent are separate fields; together they say that
  // the trigger sits on the table dbo.Orders.
  trigger->TriggerOwner = TTriggerOwner::toTable;
  trigger->OwnerName = "Orders";
  trigger->OwnerOwner = "dbo";
  trigger->Enabled = Enabled;
  trigger->SetDefinition(Definition);
  return trigger;
}

/// What AddOrdersSubItems gave the table.
struct TOrdersSubItems {
  // These point into the lists of the table, which owns the items. A test uses them to name the
  // very same objects in its sub-results.
  TSQL2008Trigger* Trigger = nullptr;
  TSQL2005Permission* Grant = nullptr;
  TExtendedProperty* Property = nullptr;
};

/// Gives dbo.Orders an insert trigger, a grant of SELECT to clerk and a description.
TOrdersSubItems AddOrdersSubItems(TSQL2017Table& Orders) {
  TOrdersSubItems items;
  auto trigger = OrdersTrigger("trg_orders", "CREATE TRIGGER dbo.trg_orders ON dbo.Orders AFTER INSERT AS PRINT 1",
                               /*Enabled=*/true);
  // The plain pointer has to be taken before the move, which leaves the local empty; the grant and
  // the property below follow the same order.
  items.Trigger = trigger.get();
  Orders.Triggers().Add(std::move(trigger));
  auto grant = std::make_unique<TSQL2005Permission>();
  grant->User = "clerk";
  grant->ActionName = "SELECT";
  grant->ProtectType = 205;
  grant->IncludeOwner = true;
  items.Grant = grant.get();
  Orders.Permissions().Add(std::move(grant));
  // In a script these fields come back as sp_addextendedproperty N'MS_Description', N'orders',
  // N'Schema', N'dbo', 'TABLE', N'Orders', the text that the whole-run tests search for.
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "MS_Description";
  property->PropValue = TVariant(std::string("orders"));
  property->ParentOwner = "dbo";
  property->OwnerType = "TABLE";
  property->OwnerName = "Orders";
  items.Property = property.get();
  Orders.Properties().Add(std::move(property));
  return items;
}

TEST(TSQLSvrEngineFlow, TheRegistryMakesTheSqlServerEngine) {
  // The services are installed before the registry is asked for an engine. The cast below also
  // fails on a null engine, so an absent registration and an engine of the wrong class are both
  // caught.
  InstallSqlServerScriptServices();
  TPreferences preferences;
  std::unique_ptr<TMakeScriptEngine> engine =
      ScriptRegistry().CreateEngine(TLoadType::ltSQLServer, &preferences);
  EXPECT_NE(dynamic_cast<TSQLSvr_MakeScriptEngine*>(engine.get()), nullptr);
}

// Seven items give nine rows: one for each of the two roles and the dropped schema, two each for
// the sequence, the service and the partition function, and none for the unchanged item at the
// end. The rows keep the order of the make list.
TEST(TSQLSvrEngineFlow, DropsCreatesAndChangesByKind) {
  TFlow<> f;
  std::vector<std::unique_ptr<TObject>> owned;
  auto* old_role = Make<TSQL2005Role>(owned, "", "Clerks");
  auto* new_role = Make<TSQL2005Role>(owned, "", "Tellers");
  auto* old_schema = Make<TDBSchema>(owned, "", "sales");
  auto* new_seq = Make<TSequence>(owned, "dbo", "Numbers");
  // A principal on a new object brings a second request, tdCreateAuth, after the one that creates
  // it.
  new_seq->SetPrincipal("boss");
  auto* svc_s = Make<TService>(owned, "dbo", "Svc");
  auto* svc_t = Make<TService>(owned, "dbo", "Svc");
  auto* pf_s = Make<TPartitionFunction>(owned, "", "PF");
  auto* pf_t = Make<TPartitionFunction>(owned, "", "PF");
  f.Item(K::otRole, f.Result(nullptr, old_role, S::osAdded));
  f.Item(K::otSchema, f.Result(nullptr, old_schema, S::osAdded));
  f.Item(K::otRole, f.Result(new_role, nullptr, S::osDeleted));
  f.Item(K::otSequence, f.Result(new_seq, nullptr, S::osDeleted));
  // No detail of the change is flagged here, and the modified service is still dropped and created
  // rather than altered, as is the partition function after it.
  f.Item(K::otService, f.Result(svc_s, svc_t, S::osModified));
  f.Item(K::otPartitionFunction, f.Result(pf_s, pf_t, S::osModified));
  f.Item(K::otSequence, f.Result(new_seq, new_seq, S::osSame));
  // The roles and the schema carry their requests on the other side of the bar than the later rows
  // do: tdDropRole stands after it and tdCreateRole before it. The side alone therefore does not
  // tell a drop from a create.
  EXPECT_EQ(f.Walk(), (TStrings{
                          "tdNone|tdDropRole Clerks",
                          "tdNone|tdDropSchema -> sales (target)",
                          "tdCreateRole|tdNone -> Tellers",
                          "tdNone|tdCreateSequence dbo.Numbers",
                          "tdNone|tdCreateAuth dbo.Numbers",
                          "tdDropService|tdNone -> dbo.Svc",
                          "tdNone|tdCreateService dbo.Svc",
                          "tdDropPartitionLater|tdNone -> PF",
                          "tdNone|tdCreatePartition PF",
                      }));
}

TEST(TSQLSvrEngineFlow, ObjectsTheTargetCannotHoldOrThatComeWithOthers) {
  {
    // A history table comes with its system-versioned table; only its owner is set.
    TFlow<> f;
    auto* history = SqlTable(*f.Source, "dbo", "OrdersHistory", {"id"});
    // Type 1 marks the history table here; the tests below give type 2 to the versioned table that
    // names one.
    history->TemporalType = 1;
    history->SetPrincipal("boss");
    f.Item(K::otTable, f.Result(history, nullptr, S::osDeleted));
    EXPECT_EQ(f.Walk(), (TStrings{"tdNone|tdCreateAuth dbo.OrdersHistory"}));
  }
  {
    // Azure SQL Database of level 2006 holds no CLR types and no diagrams.
    TFlow<TSQL2019Schema, TSQLAzureSchema> f;
    std::vector<std::unique_ptr<TObject>> owned;
    auto* clr = Make<TSQL2008UDT>(owned, "dbo", "Point");
    // The CLR kind is what the target cannot hold. The principal set next still leads to a
    // tdCreateAuth row although no create row comes with it.
    clr->UDTType = TUDTType::utCLRType;
    clr->SetPrincipal("boss");
    auto* diagram = Make<TDiagram>(owned, "dbo", "Overview");
    f.Item(K::otUDT, f.Result(clr, nullptr, S::osDeleted));
    f.Item(K::otDiagram, f.Result(diagram, nullptr, S::osDeleted));
    EXPECT_EQ(f.Walk(), (TStrings{"tdNone|tdCreateAuth dbo.Point"}));
    // The same header comes with two severities: esBad here, where the diagram is left out, and
    // esWarning in the next block, where it is created all the same.
    EXPECT_EQ(f.AlertRows(), (TStrings{"esWarning CLR Type Object", "esBad No SysDiagrams"}));
  }
  {
    // Any other target without the diagram support objects gets the diagram and a warning.
    TFlow<> f;
    std::vector<std::unique_ptr<TObject>> owned;
    auto* diagram = Make<TDiagram>(owned, "dbo", "Overview");
    // The last argument marks the item as one that came along as a dependant, which accounts for
    // the additional esSuggestion alert.
    f.Item(K::otDiagram, f.Result(diagram, nullptr, S::osDeleted), true);
    EXPECT_EQ(f.Walk(), (TStrings{"tdNone|tdCreateObject dbo.Overview"}));
    EXPECT_EQ(f.AlertRows(), (TStrings{"esSuggestion Dependent Object", "esWarning No SysDiagrams"}));
  }
}

// The alerts of objects the target cannot hold, and of a dependant that came along, say which
// object they are about in the user's words.
TEST(TSQLSvrEngineFlow, AlertTextsNameTheObject) {
  TFlow<TSQL2019Schema, TSQLAzureSchema> f;
  std::vector<std::unique_ptr<TObject>> owned;
  auto* clr = Make<TSQL2008UDT>(owned, "dbo", "Point");
  clr->UDTType = TUDTType::utCLRType;
  auto* diagram = Make<TDiagram>(owned, "dbo", "Overview");
  auto* view = Make<TSQL2008View>(owned, "dbo", "Secret");
  // This view is encrypted but its text is at hand, so the alert is about the target's lack of
  // support. A view whose text could not be read gets another message, covered by the next test.
  view->Encrypted = true;
  view->SetDefinition("CREATE VIEW dbo.Secret WITH ENCRYPTION AS SELECT 1 AS one");
  f.Item(K::otUDT, f.Result(clr, nullptr, S::osDeleted));
  f.Item(K::otDiagram, f.Result(diagram, nullptr, S::osDeleted));
  f.Item(K::otView, f.Result(view, nullptr, S::osDeleted), /*FromDepend=*/true);
  // The rows are of no interest here; the walk is run for the alerts it leaves behind.
  f.Walk();
  TStrings texts;
  const TAlertList* alerts = f.E().Alerts();
  for (int i = 0; alerts && i < alerts->Count(); ++i)
    texts.push_back(alerts->Items(i)->Header + ": " + alerts->Items(i)->Msg);
  // Sorting takes the order of the alerts out of the test. Three items give four texts, because
  // the view is both a dependant and encrypted.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (TStrings{
                       "CLR Type Object: dbo.Point CLR UDT is not supported on this platform.",
                       "Dependent Object: Dependent dbo.Secret was automatically added",
                       "Encrypted Object: dbo.Secret View is to be encrypted and this is not "
                       "supported on this platform",
                       "No SysDiagrams: The target database does not support Diagrams.",
                   }));
}

// A module whose text the loader could not read (the encryption marker alone) is neither
// created nor changed: the alert says so, and no request stands for it.
TEST(TSQLSvrEngineFlow, EncryptedModulesWithoutTheirTextAreNotScripted) {
  TFlow<> f;
  std::vector<std::unique_ptr<TObject>> owned;
  auto* view = Make<TSQL2008View>(owned, "dbo", "Secret");
  view->Encrypted = true;
  // The flag is set as in the test above; the difference lies in the definition, which holds the
  // marker comment and no CREATE statement.
  view->SetDefinition("-- The object is encrypted using WITH ENCRYPTION\r\n");
  auto* procedure = Make<TSQL2005StoredProcedure>(owned, "dbo", "Hidden");
  procedure->Encrypted = true;
  procedure->SetDefinition("-- The object is encrypted using WITH ENCRYPTION\r\n");
  f.Item(K::otView, f.Result(view, nullptr, S::osDeleted));
  f.Item(K::otSP, f.Result(procedure, nullptr, S::osDeleted));
  EXPECT_EQ(f.Walk(), TStrings{});
  TStrings texts;
  const TAlertList* alerts = f.E().Alerts();
  for (int i = 0; alerts && i < alerts->Count(); ++i)
    texts.push_back(alerts->Items(i)->Header + ": " + alerts->Items(i)->Msg);
  // The texts are not sorted here, so the alerts must come in the order of the make list, the view
  // before the procedure.
  EXPECT_EQ(texts, (TStrings{"Encrypted Object: dbo.Secret is encrypted and cannot be scripted",
                             "Encrypted Object: dbo.Hidden is encrypted and cannot be scripted"}));
}

// A new file table for a database that has no file-table access yet: the script first sets the
// database's FILESTREAM options from the source, then creates the table. The request names the
// file table alone; the settings come from the run's two schemas.
TEST(TSQLSvrEngineFlow, ANewFileTableTurnsOnFileStreamAccessFirst) {
  TFlow<> f;
  auto& source = dynamic_cast<TSQL2012Schema&>(*f.Source);
  // The source's state 2 comes out as NON_TRANSACTED_ACCESS = FULL, and the target's 0 is what
  // makes the change necessary. The quote in Doc'Dir has to be doubled inside the literal, giving
  // N'Doc''Dir'.
  source.FileTablesState = 2;
  source.FileTablesDIR = "Doc'Dir";
  dynamic_cast<TSQL2012Schema&>(*f.Target).FileTablesState = 0;
  auto table = std::make_unique<TSQLFileTable>();
  table->SetOwner("dbo");
  table->SetName("Docs");
  table->Directory = "Docs";
  table->FTCollation = "Latin1_General_CI_AS";
  TSQLFileTable* docs = table.get();
  f.Source->Tables().Add(std::move(table));
  f.Item(K::otFileTable, f.Result(docs, nullptr, S::osDeleted));
  // A whole run is needed instead of Walk(), since the request names the table alone and the
  // database options appear when the text is written.
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  const std::size_t access = text.find("SET FILESTREAM( NON_TRANSACTED_ACCESS = FULL, ");
  ASSERT_NE(access, std::string::npos) << text;
  // The search starts at the access option, so the directory name must follow it and a match
  // further up would not count.
  EXPECT_NE(text.find("DIRECTORY_NAME        = N'Doc''Dir') ", access), std::string::npos) << text;
  const std::size_t create = text.find("AS FILETABLE");
  ASSERT_NE(create, std::string::npos) << text;
  EXPECT_LT(access, create) << text;
  ExpectRunnableTSql(text);
}

// The schema a new object needs is created in the script ahead of the object, once.
TEST(TSQLSvrEngineFlow, ANewOwnersSchemaIsCreatedBeforeItsObjects) {
  TFlow<> f;
  f.Source->OriginalSchemaLevel = 2000;
  // The target knows dbo, so sales is the one owner whose schema has to be made.
  AddNamed<TDBSchema>(f.Target->Schemas(), "", "dbo");
  // Two tables share the owner, which gives the run the chance to create the schema twice.
  for (const char* name : {"A", "B"})
    f.Item(K::otTable, f.Result(SqlTable(*f.Source, "sales", name, {"id"}), nullptr, S::osDeleted));
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  const std::size_t schema = text.find("CREATE SCHEMA [sales]");
  ASSERT_NE(schema, std::string::npos) << text;
  // Starting one character after the first hit finds a second statement if there is one.
  EXPECT_EQ(text.find("CREATE SCHEMA [sales]", schema + 1), std::string::npos) << text;
  const std::size_t table = text.find("CREATE TABLE [sales].[A]");
  ASSERT_NE(table, std::string::npos) << text;
  EXPECT_LT(schema, table) << text;
  ExpectRunnableTSql(text);
}

// The owners sales and Sales are one schema or two depending on case. With case ignored the first
// spelling wins, and the table B needs nothing more; otherwise each spelling gets its own row,
// named after the first object that asked for it. The table in dbo adds no row, as the target has
// that schema.
TEST(TSQLSvrEngineFlow, EachNewOwnerGetsOneSchema) {
  for (bool ignore_case : {false, true}) {
    TFlow<> f;
    f.Source->OriginalSchemaLevel = 2000;
    AddNamed<TDBSchema>(f.Target->Schemas(), "", "dbo");
    // The setting lives in two places, the project's compare options and the engine's own flag,
    // and the test keeps them equal.
    f.Options().GetCompareOptions()->IgnoreObjectNameCase = ignore_case;
    f.E().IgnoreNCase = ignore_case;
    auto* a = SqlTable(*f.Source, "sales", "A", {"id"});
    auto* b = SqlTable(*f.Source, "Sales", "B", {"id"});
    auto* c = SqlTable(*f.Source, "dbo", "C", {"id"});
    for (TSQL2017Table* table : {a, b, c})
      f.Item(K::otTable, f.Result(table, nullptr, S::osDeleted));
    TStrings schemas;
    // The walk also returns the requests for the tables themselves, so the schema rows are picked
    // out before the comparison.
    for (const std::string& row : f.Walk())
      if (row.find("tdCreateSpecialSchema") != std::string::npos)
        schemas.push_back(row);
    if (ignore_case) {
      EXPECT_EQ(schemas, (TStrings{"tdNone|tdCreateSpecialSchema sales.A"}));
    }
    else
      EXPECT_EQ(schemas, (TStrings{"tdNone|tdCreateSpecialSchema sales.A",
                                   "tdNone|tdCreateSpecialSchema Sales.B"}));
  }
}

TEST(TSQLSvrEngineFlow, DependantsOfAChangedTypeAreAppendedOnce) {
  TFlow<> f;
  std::vector<std::unique_ptr<TObject>> owned;
  auto* type = Make<TSQL2008UDT>(owned, "dbo", "Money2");
  // The ID ties the type to the rows below: 5 is referenced by 7, the view Totals, and by 8, the
  // view Chosen. The row for 7 occurs twice, to show that a repeated dependency does not give a
  // second item.
  type->SetID(5);
  auto* view = Make<TSQL2005View>(owned, "dbo", "Totals");
  view->SetID(7);
  view->SetObjectType(K::otView);
  auto* chosen = Make<TSQL2005View>(owned, "dbo", "Chosen");
  chosen->SetID(8);
  for (int32_t referencing : {7, 8, 7}) {
    auto row = std::make_unique<TDependency>();
    row->ReferencedID = 5;
    row->ReferencingID = referencing;
    f.Target->ComplexDependencyList().Add(std::move(row));
  }
  TCompareResult& unchanged = f.Result(view, view, S::osSame);
  // Totals is unchanged and not selected, so it has to be pulled into the run. Chosen is already
  // marked for scripting and must not be appended again.
  unchanged.SetSelected(false);
  TCompareResult& selected = f.Result(chosen, chosen, S::osSame);
  selected.ScriptSelected = true;
  // The keys are the view IDs as text, which is how a dependency row's referencing ID leads to a
  // comparison result.
  f.E().KeepUnchanged("7", &unchanged);
  f.E().KeepUnchanged("8", &selected);
  f.E().AddDependentsToMakeList(type, false);
  // The second call meets a make list that already holds the view and must leave it at one item.
  f.E().AddDependentsToMakeList(type, false);
  ASSERT_EQ(f.E().MakeList().size(), 1u);
  const TMakeItem& item = *f.E().MakeList()[0];
  EXPECT_EQ(item.CompareResult, &unchanged);
  EXPECT_EQ(item.ObjectKind, K::otView);
  // The item says modified although its result says osSame: the view itself did not change, but it
  // has to be re-created around the type.
  EXPECT_EQ(item.Status, S::osModified);
  EXPECT_TRUE(item.ForceRecreate && item.FromDepend);
}

TEST(TSQLSvrEngineFlow, HistoryTablesAndServicesAreFound) {
  TFlow<> f;
  auto* versioned = SqlTable(*f.Target, "dbo", "Orders", {"id"});
  versioned->TemporalType = 2;
  // The versioned table spells the name OrdersHistory and the history table is called
  // ordershistory, so the link has to be found without regard to case.
  versioned->HistoryTableName = "OrdersHistory";
  versioned->HistoryTableOwner = "dbo";
  auto* history = SqlTable(*f.Target, "dbo", "ordershistory", {"id"});
  EXPECT_EQ(f.E().GetNeededObject(versioned, false, 1, 2), versioned);
  // The next two calls differ from this one in a single argument each: a 2 in third place finds
  // nothing, and a 2 in last place matches the history table to itself.
  EXPECT_EQ(f.E().GetNeededObject(history, false, 1, 1), versioned);
  EXPECT_EQ(f.E().GetNeededObject(history, false, 2, 1), nullptr);
  EXPECT_EQ(f.E().GetNeededObject(history, false, 1, 2), history)
      << "a table naming no history table matches itself";

  std::vector<std::unique_ptr<TObject>> owned;
  auto* wanted = Make<TService>(owned, "", "Svc");
  wanted->SetPrincipal("broker");
  // A service of the same name with another principal is put in first, so a search by name alone
  // would return the wrong one.
  AddNamed<TService>(f.Source->Services(), "", "Svc")->SetPrincipal("other");
  TService* match = AddNamed<TService>(f.Source->Services(), "", "Svc");
  match->SetPrincipal("broker");
  EXPECT_EQ(f.E().LocateSrcObject(wanted, K::otService), match);
}

TEST(TSQLSvrEngineFlow, ARebuiltTableTakesItsSchemaBoundFunctionsAndFullTextIndexAlong) {
  TFlow<> f;
  auto* source = SqlTable(*f.Source, "dbo", "Orders", {"id"}, 10);
  auto* target = SqlTable(*f.Target, "dbo", "Orders", {"id"}, 10);
  auto fti = std::make_unique<TSQLFullTextIndex>();
  fti->Catalog = "Cat";
  target->FullTextIndexes().Add(std::move(fti));
  // Type 2 together with a history table's name is what leads to the tdStopIndexVer row at the end
  // of the expected list.
  target->TemporalType = 2;
  target->HistoryTableName = "OrdersHistory";
  auto* bound_t = AddNamed<TSQL2005UserFunction>(f.Target->Functions(), "dbo", "fn_bound", 20);
  auto* bound_s = AddNamed<TSQL2005UserFunction>(f.Source->Functions(), "dbo", "fn_bound", 20);
  // The flag is set on the source's function alone, and that is enough for the re-creation. The
  // function fn_free has the same kind of dependency row without the flag and is left alone.
  bound_s->SchemaBound = true;
  AddNamed<TSQL2005UserFunction>(f.Target->Functions(), "dbo", "fn_free", 21);
  AddNamed<TSQL2005UserFunction>(f.Source->Functions(), "dbo", "fn_free", 21);
  for (auto [id, name] : {std::make_pair(20, "dbo.fn_bound"), std::make_pair(21, "dbo.fn_free")}) {
    auto row = std::make_unique<TDependency>();
    row->ReferencedID = 10;
    row->ReferencingID = id;
    row->ReferencingName = name;
    f.Target->ComplexDependencyList().Add(std::move(row));
  }
  // No run is started here, so the dependency list and the place for the requests are handed over
  // by hand before DependObjectCheck is called.
  f.E().SetTargetDepList(&f.Target->ComplexDependencyList());
  f.E().Scripter()->SetDependentList(&f.E().DependentList());
  f.E().DependObjectCheck(source, target, true);
  (void)bound_t;
  TStrings rows;
  for (TObject* object : f.E().DependentList())
    rows.push_back(RowText(*dynamic_cast<TDependItem*>(object)));
  EXPECT_EQ(rows, (TStrings{
                      "tdDropFullTextIndex|tdNone -> Cat@dbo.Orders",
                      "tdDropObjectItem|tdNone -> dbo.fn_bound",
                      "tdNone|tdCreateObjectItem dbo.fn_bound",
                      "tdStopIndexVer|tdNone -> @dbo.Orders",
                  }))
      << "only the schema-bound function is re-created with its table";
}

// A memory-optimised table takes the natively compiled procedures on it down and up again,
// and a security policy over a table comes back with it; neither when the source lacks them.
TEST(TSQLSvrEngineFlow, ARebuiltMemoryTableTakesItsProceduresAndPoliciesAlong) {
  TFlow<> f;
  auto* source = SqlTable(*f.Source, "dbo", "Hot", {"id"}, 10);
  auto* target = SqlTable(*f.Target, "dbo", "Hot", {"id"}, 10);
  // The flag is set on the target's table, the one that is about to be taken down.
  target->IsMemoryOpt = true;
  AddNamed<TSQL2014StoredProcedure>(f.Target->Procedures(), "dbo", "usp_native", 30);
  AddNamed<TSQL2014StoredProcedure>(f.Source->Procedures(), "dbo", "usp_native", 30);
  // This procedure has a dependency row like the others but no counterpart in the source, so there
  // is nothing to create it from; it gets no row at all, not even a drop.
  AddNamed<TSQL2014StoredProcedure>(f.Target->Procedures(), "dbo", "usp_gone", 32);
  AddNamed<TSQLSecurityPolicy>(f.Target->SecurityPolicy(), "dbo", "pol", 31);
  AddNamed<TSQLSecurityPolicy>(f.Source->SecurityPolicy(), "dbo", "pol", 31);
  // The expected pairs follow the order of these rows, the procedure before the policy, each as a
  // drop followed by its create.
  for (auto [id, name] : {std::make_pair(30, "dbo.usp_native"), std::make_pair(31, "dbo.pol"),
                          std::make_pair(32, "dbo.usp_gone")}) {
    auto row = std::make_unique<TDependency>();
    row->ReferencedID = 10;
    row->ReferencingID = id;
    row->ReferencingName = name;
    f.Target->ComplexDependencyList().Add(std::move(row));
  }
  f.E().SetTargetDepList(&f.Target->ComplexDependencyList());
  f.E().Scripter()->SetDependentList(&f.E().DependentList());
  f.E().DependObjectCheck(source, target, false);
  TStrings rows;
  for (TObject* object : f.E().DependentList())
    rows.push_back(RowText(*dynamic_cast<TDependItem*>(object)));
  EXPECT_EQ(rows, (TStrings{
                      "tdDropObjectItem|tdNone -> dbo.usp_native",
                      "tdNone|tdCreateObjectItem dbo.usp_native",
                      "tdDropSecPolicy|tdNone -> dbo.pol",
                      "tdNone|tdCreateSecPolicy dbo.pol",
                  }));
}

TEST(TSQLSvrEngineFlow, ADroppedXmlSchemaCollectionProtectsTheXmlColumns) {
  TFlow<> f;
  auto* table = SqlTable(*f.Target, "dbo", "Docs", {"id", "doc"});
  // The column is found by its data type: it names no collection, and the type is written in upper
  // case.
  SqlCol(*table, 1)->SetDataType("XML");
  std::vector<std::unique_ptr<TObject>> owned;
  f.E().Scripter()->SetDependentList(&f.E().DependentList());
  f.E().AddDependentsToMakeList(Make<TXMLSchemaCollection>(owned, "dbo", "Shapes"), true);
  // A dropped type that no column uses is the counter-check: it must add nothing to the one
  // protected row from the call before.
  f.E().AddDependentsToMakeList(Make<TSQL2008UDT>(owned, "dbo", "Other"), true);
  EXPECT_EQ(f.Guarded(true), (TStrings{"tdDropDefault|tdNone -> doc@dbo.Docs"}));
  // The column is protected through the manager; the table does not become an item of the run.
  EXPECT_TRUE(f.E().MakeList().empty());
}

// A changed object of a kind without a row of its own follows the option DropAndRecreateObjects
// whatever its item says; an XML schema collection whose only change is in its sub-properties
// keeps its columns and is changed in place, otherwise it is dropped and created again.
TEST(TSQLSvrEngineFlow, ChangedObjectsOfOtherKindsAndXmlCollections) {
  for (const bool recreate : {false, true}) {
    SCOPED_TRACE(recreate ? "DropAndRecreateObjects" : "altered");
    TFlow<> f;
    // The option is set before the walk and is the one thing that differs between the two passes;
    // the item itself does not ask for a re-creation in either.
    f.ScriptOptions().DropAndRecreateObjects = recreate;
    std::vector<std::unique_ptr<TObject>> owned;
    auto* source = Make<TSQL2008Trigger>(owned, "dbo", "trg");
    source->SetDefinition("CREATE TRIGGER dbo.trg ON DATABASE FOR CREATE_TABLE AS PRINT 2");
    auto* target = Make<TSQL2008Trigger>(owned, "dbo", "trg");
    target->SetDefinition("CREATE TRIGGER dbo.trg ON DATABASE FOR CREATE_TABLE AS PRINT 1");
    TCompareResult& result = f.Result(source, target, S::osModified);
    result.DefinitionModified = true;
    f.Item(K::otTrigger, result);
    const TStrings rows = f.Walk();
    // The row has to begin with the request, and the bar belongs to the searched text so that
    // tdDropObjectItem, a different request, does not count.
    const bool dropped = std::any_of(rows.begin(), rows.end(), [](const std::string& Row) {
      return Row.rfind("tdDropObject|", 0) == 0;
    });
    EXPECT_EQ(dropped, recreate) << ::testing::PrintToString(rows);
  }
  TFlow<> f;
  std::vector<std::unique_ptr<TObject>> owned;
  auto* source = Make<TXMLSchemaCollection>(owned, "dbo", "Shapes");
  // Only the principal differs between the two collections, which is a change of a sub-property
  // and not of the definition.
  source->SetPrincipal("boss");
  auto* target = Make<TXMLSchemaCollection>(owned, "dbo", "Shapes");
  TCompareResult& owner = f.Result(source, target, S::osModified);
  owner.SubPropertyModified = true;
  f.Item(K::otXMLSchemaCollection, owner);
  TStrings rows = f.Walk();
  // The searched word is part of both tdDropSchemaCollection and tdCreateSchemaCollection, so one
  // check rules out both requests.
  EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const std::string& Row) {
    return Row.find("SchemaCollection") != std::string::npos;
  })) << ::testing::PrintToString(rows);
  // A second fixture is needed because f still holds the item and the requests of the first walk.
  TFlow<> g;
  auto* changed_source = Make<TXMLSchemaCollection>(owned, "dbo", "Shapes");
  auto* changed_target = Make<TXMLSchemaCollection>(owned, "dbo", "Shapes");
  TCompareResult& definition = g.Result(changed_source, changed_target, S::osModified);
  definition.SubPropertyModified = true;
  // Both flags are set now; the changed definition outweighs the sub-property and forces the drop
  // and the create.
  definition.DefinitionModified = true;
  g.Item(K::otXMLSchemaCollection, definition);
  rows = g.Walk();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "tdDropSchemaCollection|tdNone -> dbo.Shapes"),
            rows.end())
      << ::testing::PrintToString(rows);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "tdNone|tdCreateSchemaCollection dbo.Shapes"),
            rows.end())
      << ::testing::PrintToString(rows);
}

TEST(TSQLSvrEngineFlow, ATargetTableIsRebuiltFromItsComparisonResult) {
  TFlow<> f;
  auto* source = SqlTable(*f.Source, "dbo", "Orders", {"id"});
  auto* target = SqlTable(*f.Target, "dbo", "Orders", {"id"});
  // RecreateTargetTable is given the target's table and nothing else, so it has to find the
  // matching source table through the comparison results held by the project.
  auto results = std::make_unique<TCompareResults>();
  TCompareResultGroup& tables = results->AddGroup(std::make_unique<TCompareResultGroup>("Tables"));
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(source);
  result->SetTarget(target);
  result->SetStatus(S::osModified);
  tables.AddResult(std::move(result));
  f.Project->SetCompareResults(std::move(results));
  f.E().Scripter()->SetDependentList(&f.E().DependentList());
  f.E().RecreateTargetTable(target);
  EXPECT_TRUE(f.E().DependentList().Empty()) << "nothing while the make list is empty";
  // Any item makes the list non-empty. This one points to a separate result of the fixture, not to
  // the one stored in the project.
  f.Item(K::otTable, f.Result(source, target));
  f.E().RecreateTargetTable(target);
  bool rebuilt = false;
  // The loop looks for the rebuild among all the requests, since other rows may stand beside it.
  for (TObject* object : f.E().DependentList())
    rebuilt |= RowText(*dynamic_cast<TDependItem*>(object)) ==
               "tdNone|tdRecreateTable dbo.Orders -> dbo.Orders";
  EXPECT_TRUE(rebuilt);
}

// ---- Whole runs -----------------------------------------------------------------------------

TEST(TSQLSvrEngineFlow, AnEmptyRunIsStillAFramedScript) {
  TFlow<> f;
  f.ScriptOptions().SingleTransaction = true;
  f.ScriptOptions().PreScript = "PRINT 'before'";
  f.ScriptOptions().PostScript = "PRINT 'after'";
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  EXPECT_NE(text.find("PRINT 'before'"), std::string::npos) << text;
  EXPECT_NE(text.find("PRINT 'after'"), std::string::npos) << text;
  // The closing text is taken from the manager itself, so the test checks that it is there without
  // repeating its wording.
  EXPECT_NE(text.find(dynamic_cast<TSQLScriptManager&>(*f.E().Scripter()).Describe_End()),
            std::string::npos);
  // The warning depends on the option alone: it appears although there is no item to run in the
  // transaction.
  EXPECT_EQ(f.AlertRows(), (TStrings{"esWarning Single Transaction Active"}));
  ExpectRunnableTSql(text);
}

// An engine that was never given a project has no manager and so no section lists: both runs
// refuse at once, with the text the caller reports, and yield no script.
TEST(TSQLSvrEngineFlow, ARunWithoutItsScriptListsIsRefused) {
  TPreferences preferences;
  for (const bool single : {false, true}) {
    SCOPED_TRACE(single ? "single text" : "script");
    // The engine is made directly and not through TFlow, whose E() would give it a project.
    TSQLSvr_MakeScriptEngine engine(&preferences);
    try {
      single ? engine.GenerateSingleScript() : engine.GenerateScript();
      // Reached when the run returns normally, which is the failure here; the mark does not throw,
      // so the check of the empty text below still runs.
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& Error) {
      EXPECT_STREQ(Error.what(), "Internal error, undefined script lists");
    }
    EXPECT_EQ(engine.ScriptText(), "");
  }
}

TEST(TSQLSvrEngineFlow, ASingleTextRunGuardsItsStatementsWithoutTouchingTheProject) {
  TFlow<> f;
  // The project has the existence check switched off, yet the single text must contain IF NOT
  // EXISTS. The run therefore has to work on changed options of its own and put the manager back
  // on the project's object afterwards, which the pointer comparison below confirms.
  f.ScriptOptions().AddNotExistCheck = false;
  auto* table = SqlTable(*f.Source, "dbo", "a]b", {"id"});
  f.Item(K::otTable, f.Result(table, nullptr, S::osDeleted));
  f.E().GenerateSingleScript();
  EXPECT_FALSE(f.ScriptOptions().AddNotExistCheck) << "the project's option was changed";
  EXPECT_EQ(f.E().Scripter()->Options(), &f.Options()) << "the manager keeps a run's copy";
  const std::string text = f.E().ScriptText();
  // A closing bracket inside a bracketed name is doubled, so a]b becomes [a]]b].
  EXPECT_NE(text.find("[a]]b]"), std::string::npos) << text;
  EXPECT_NE(text.find("IF NOT EXISTS"), std::string::npos) << text;
  ExpectRunnableTSql(text);
}

TEST(TSQLSvrEngineFlow, ASingleTextOfSeveralItemsStartsOneTransaction) {
  TFlow<> f;
  f.ScriptOptions().UseTransactions = true;
  f.FixManagerClock();
  for (const char* name : {"First", "Second"})
    f.Item(K::otTable, f.Result(SqlTable(*f.Source, "dbo", name, {"id"}), nullptr, S::osDeleted));
  f.E().GenerateSingleScript();
  const std::string text = f.E().ScriptText();
  ExpectRunnableTSql(text);
  // Each item opens one transaction and commits it: none stays open at the end.
  int begins = 0;
  int commits = 0;
  // The leading line break counts statements that start a line. The step by one after a hit moves
  // the search past it, as it would otherwise find the same place for ever.
  for (std::size_t at = 0; (at = text.find("\nBEGIN TRANSACTION", at)) != std::string::npos; ++at)
    ++begins;
  for (std::size_t at = 0; (at = text.find("COMMIT TRANSACTION", at)) != std::string::npos; ++at)
    ++commits;
  // Two items mean two transactions, and equal counts mean that none is left open.
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(commits, 2);
  ExpectGolden("engine_single_text", text);
}

TEST(TSQLSvrEngineFlow, ASingleTransactionScriptClosesWithItsEndBlock) {
  TFlow<> f;
  // Both options are on: the first asks for transactions, the second for a single one around the
  // whole script. The clock is fixed because the golden text includes the header with its time.
  f.ScriptOptions().UseTransactions = true;
  f.ScriptOptions().SingleTransaction = true;
  f.FixManagerClock();
  for (const char* name : {"First", "Second"})
    f.Item(K::otTable, f.Result(SqlTable(*f.Source, "dbo", name, {"id"}), nullptr, S::osDeleted));
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  ExpectRunnableTSql(text);
  ExpectGolden("engine_single_transaction", text);
}

TEST(TSQLSvrEngineFlow, ASynchronisationScript) {
  // New, dropped and changed tables with hostile names, through the manager's writers.
  TFlow<> f;
  // The names carry a closing bracket, a single quote and a double quote, which are the characters
  // that end a bracketed name, a string literal and a quoted identifier.
  auto* created = SqlTable(*f.Source, "dbo", "a]b", {"id", "a'b"});
  auto* dropped = SqlTable(*f.Target, "dbo", "a\"b", {"id"});
  auto* source = SqlTable(*f.Source, "dbo", "O'rders", {"id", "name"});
  auto* target = SqlTable(*f.Target, "dbo", "O'rders", {"id", "name"});
  SqlCol(*source, 1)->SetDataType("varchar");
  SqlCol(*source, 1)->BaseType = "varchar";
  // The column goes from 50 characters in the target down to 20, so it counts as changed; the
  // rebuild itself is asked for by ForceTableRecreate below.
  SqlCol(*source, 1)->SetRawSize(20);
  SqlCol(*target, 1)->SetDataType("varchar");
  SqlCol(*target, 1)->BaseType = "varchar";
  SqlCol(*target, 1)->SetRawSize(50);
  // The engine and its manager have a clock each, and both are stopped so that the golden text
  // stays the same from run to run.
  f.E().Clock = [] { return std::string("2026-01-02T03:04:05"); };
  f.FixManagerClock();
  f.Item(K::otTable, f.Result(nullptr, dropped, S::osAdded));
  f.Item(K::otTable, f.Result(created, nullptr, S::osDeleted));
  TCompareResult& changed = f.Result(source, target, S::osModified);
  changed.ColumnModified = true;
  changed.ForceTableRecreate = true;
  f.Item(K::otTable, changed);
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  ExpectRunnableTSql(text);
  ExpectGolden("engine_sync_script", text);
}

// A changed view over a table the script rebuilds is dropped before the rebuild and created
// after it, from the target's dependency rows; over a table the script leaves alone it is
// altered in place.
TEST(TSQLSvrEngineFlow, AChangedViewOverARebuiltTableIsDroppedAndCreatedAroundTheRebuild) {
  for (const bool rebuilt : {true, false}) {
    SCOPED_TRACE(rebuilt ? "table rebuilt" : "table unchanged");
    TFlow<> f;
    auto* source = SqlTable(*f.Source, "dbo", "Orders", {"id", "name"});
    auto* target = SqlTable(*f.Target, "dbo", "Orders", {"id", "name"});
    // The IDs 1 and 2 exist for the dependency row, which says that the view, 2, refers to the
    // table, 1. Without it nothing would tie the view to the rebuild.
    target->SetID(1);
    auto* view_s = AddNamed<TSQL2012View>(f.Source->Views(), "dbo", "vOrders");
    auto* view_t = AddNamed<TSQL2012View>(f.Target->Views(), "dbo", "vOrders");
    view_s->SetDefinition("CREATE VIEW dbo.vOrders AS SELECT id, name FROM dbo.Orders");
    view_t->SetDefinition("CREATE VIEW dbo.vOrders AS SELECT id FROM dbo.Orders");
    view_t->SetID(2);
    auto row = std::make_unique<TDependency>();
    row->ReferencingID = 2;
    row->ReferencingName = view_t->DisplayName();
    row->ReferencedID = 1;
    row->ReferencedName = target->DisplayName();
    f.Target->ComplexDependencyList().Add(std::move(row));
    // The engine finds results through the project's own result set.
    auto results = std::make_unique<TCompareResults>();
    // Finds the group by its name or makes it on first use. The returned reference stays valid
    // when the result set moves into the project below, because the move hands over the pointer
    // and leaves the results where they are.
    const auto add = [&](const std::string& Group, TBasicObject* Source, TBasicObject* Target,
                         S Status) -> TCompareResult& {
      TCompareResultGroup* group = results->FindGroup(Group);
      if (!group) {
        auto made = std::make_unique<TCompareResultGroup>();
        made->SetObjectType(Group);
        group = &results->AddGroup(std::move(made));
      }
      auto result = std::make_unique<TCompareResult>();
      result->SetSource(Source);
      result->SetTarget(Target);
      result->SetStatus(Status);
      result->SetSelected(true);
      return group->AddResult(std::move(result));
    };
    // The table has a result in both passes, but it becomes an item of the run just when it is
    // rebuilt.
    TCompareResult& table = add("Tables", source, target, rebuilt ? S::osModified : S::osSame);
    if (rebuilt) {
      SqlCol(*source, 1)->SetRawSize(20);
      table.ColumnModified = true;
      table.ForceTableRecreate = true;
    }
    TCompareResult& view = add("Views", view_s, view_t, S::osModified);
    view.DefinitionModified = true;
    f.Project->SetCompareResults(std::move(results));
    f.FixManagerClock();
    if (rebuilt)
      f.Item(K::otTable, table);
    f.Item(K::otView, view);
    f.E().GenerateScript();
    const std::string text = f.E().ScriptText();
    ExpectRunnableTSql(text);
    const std::size_t drop_view = text.find("DROP VIEW");
    const std::size_t create_view = text.find("CREATE VIEW dbo.vOrders AS SELECT id, name");
    if (!rebuilt) {
      EXPECT_NE(text.find("ALTER VIEW dbo.vOrders AS SELECT id, name"), std::string::npos)
          << text;
      EXPECT_EQ(drop_view, std::string::npos) << text;
      // The checks below are about the order around a rebuild, and this pass has none.
      continue;
    }
    EXPECT_EQ(text.find("ALTER VIEW"), std::string::npos) << text;
    const std::size_t rebuild = text.find("CREATE TABLE");
    // The positions are checked before they are compared: npos is the largest value, so a missing
    // CREATE TABLE would otherwise pass as coming after the drop.
    ASSERT_NE(drop_view, std::string::npos) << text;
    ASSERT_NE(rebuild, std::string::npos) << text;
    ASSERT_NE(create_view, std::string::npos) << text;
    EXPECT_LT(drop_view, rebuild) << text;
    EXPECT_LT(rebuild, create_view) << text;
  }
}

// A rebuild that copies rows into a column made NOT NULL counts, before the script's first
// change, the target's rows that hold NULL there: one batch raises an error naming table, column
// and count and stops every later batch, so the rebuild never starts on rows it would refuse.
TEST(TSQLSvrEngineFlow, ARebuildIntoANotNullColumnChecksTheTargetsRowsFirst) {
  TFlow<> f;
  auto* source = SqlTable(*f.Source, "dbo", "O'rders", {"id", "name"});
  auto* target = SqlTable(*f.Target, "dbo", "O'rders", {"id", "name"});
  // Both sides get the same type and size, so that whether the column may be null is the sole
  // difference between the tables.
  for (TBaseTable* table : {source, target}) {
    SqlCol(*table, 1)->SetDataType("varchar");
    SqlCol(*table, 1)->BaseType = "varchar";
    SqlCol(*table, 1)->SetRawSize(20);
  }
  SqlCol(*source, 1)->Nullable = false;
  SqlCol(*target, 1)->Nullable = true;
  f.E().Clock = [] { return std::string("2026-01-02T03:04:05"); };
  f.FixManagerClock();
  TCompareResult& changed = f.Result(source, target, S::osModified);
  changed.ColumnModified = true;
  changed.ForceTableRecreate = true;
  f.Item(K::otTable, changed);
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  ExpectRunnableTSql(text);
  // Inside brackets the quote of O'rders stays single, while in the RAISERROR literal checked
  // below it is doubled. The two forms must not be mixed up.
  const std::size_t check = text.find("SET @larch_rows = (SELECT COUNT(*) FROM [dbo].[O'rders] WHERE ([name]) IS NULL)");
  ASSERT_NE(check, std::string::npos) << text;
  EXPECT_LT(check, text.find("CREATE TABLE")) << text;
  EXPECT_NE(text.find("RAISERROR (N'dbo.O''rders.name: %I64d row(s) hold NULL"), std::string::npos) << text;
  ExpectGolden("engine_rebuild_row_checks", text);
  // A single text holds the same checks before its first item's change.
  f.E().GenerateSingleScript();
  // The same engine and make list serve a second run, whose text is read afresh here.
  const std::string single = f.E().ScriptText();
  ExpectRunnableTSql(single);
  const std::size_t single_check = single.find("SET @larch_rows = (SELECT COUNT(*) FROM [dbo].[O'rders] WHERE ([name]) IS NULL)");
  ASSERT_NE(single_check, std::string::npos) << single;
  EXPECT_LT(single_check, single.find("CREATE TABLE")) << single;
  EXPECT_EQ(single.find("@larch_rows", single.find("CREATE TABLE")), std::string::npos)
      << "counted once, at the start: " << single;
}

// The sub-items of a table changed in place, through the whole run: a new trigger, a dropped
// check constraint, a new permission and a new extended property each come out as their own
// statement, and the table itself is neither rebuilt nor created.
TEST(TSQLSvrEngineFlow, TableSubItemsChangedInPlace) {
  TFlow<> f;
  auto* source = SqlTable(*f.Source, "dbo", "Orders", {"id", "qty"});
  auto* target = SqlTable(*f.Target, "dbo", "Orders", {"id", "qty"});
  const TOrdersSubItems added = AddOrdersSubItems(*source);
  auto check = std::make_unique<TConstraint>();
  // The constraint exists in the target alone, so it is the one to be dropped; the trigger, the
  // grant and the property were given to the source and are to be created.
  check->ConstraintName = "CK_qty";
  check->ConstraintType = TConstraintType::ctCheck;
  check->CheckClause = "([qty]>(0))";
  check->InTable = target;
  TConstraint* old_check = check.get();
  target->CheckConstraints().Add(std::move(check));

  TCompareResult& changed = f.Result(source, target, S::osModified);
  // This flag says that something below the table changed. Neither ColumnModified nor
  // ForceTableRecreate is set, so the table has no reason to be rebuilt.
  changed.SubPropertyModified = true;
  AddSub(changed, "Triggers", added.Trigger, nullptr, S::osDeleted);
  AddSub(changed, "Check Constraints", nullptr, old_check, S::osAdded);
  AddSub(changed, "Permissions", added.Grant, nullptr, S::osDeleted);
  AddSub(changed, "Extended Properties", added.Property, nullptr, S::osDeleted);
  f.Item(K::otTable, changed);
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  for (const char* expected :
       {"CREATE TRIGGER dbo.trg_orders ON dbo.Orders AFTER INSERT AS PRINT 1",
        "ALTER TABLE [dbo].[Orders] DROP CONSTRAINT [CK_qty]",
        "GRANT SELECT ON [dbo].[Orders] TO [clerk]",
        "exec sp_addextendedproperty N'MS_Description', N'orders', N'Schema', N'dbo', 'TABLE', "
        "N'Orders'"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_EQ(text.find("CREATE TABLE"), std::string::npos) << text;
  // The searched piece of a name turns up in scripts that rebuild a table, as the next test relies
  // on, so its absence shows that the table was changed in place.
  EXPECT_EQ(text.find("_larch_xxx_"), std::string::npos) << text;
  ExpectRunnableTSql(text);
}

// A rebuilt table gets its triggers, permissions and extended properties back from the source
// after the data copy.
TEST(TSQLSvrEngineFlow, ARebuiltTableGetsItsTriggersPermissionsAndPropertiesBack) {
  TFlow<> f;
  auto* source = SqlTable(*f.Source, "dbo", "Orders", {"id", "qty"});
  auto* target = SqlTable(*f.Target, "dbo", "Orders", {"id", "qty"});
  AddOrdersSubItems(*source);
  TCompareResult& changed = f.Result(source, target, S::osModified);
  // The result has no sub-results for the trigger, the grant or the property. They have to be read
  // from the source table, because the rebuild loses whatever hung on the old one.
  changed.ForceTableRecreate = true;
  f.Item(K::otTable, changed);
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  const std::size_t copy = text.find("_larch_xxx_");
  ASSERT_NE(copy, std::string::npos) << "rebuilt\n" << text;
  for (const char* expected :
       {"CREATE TRIGGER dbo.trg_orders ON dbo.Orders AFTER INSERT AS PRINT 1",
        "GRANT SELECT ON [dbo].[Orders] TO [clerk]",
        "exec sp_addextendedproperty N'MS_Description', N'orders', N'Schema', N'dbo', 'TABLE', "
        "N'Orders'"}) {
    const std::size_t at = text.find(expected);
    ASSERT_NE(at, std::string::npos) << expected << "\n" << text;
    // The first hit of each statement is compared, so one issued before the rebuild would fail the
    // test even if it were repeated later.
    EXPECT_GT(at, copy) << expected;
  }
  ExpectRunnableTSql(text);
}

// A table trigger whose only change is its switch is switched, not dropped and created.
TEST(TSQLSvrEngineFlow, ATableTriggerSwitchedOffInPlace) {
  TFlow<> f;
  auto* source = SqlTable(*f.Source, "dbo", "Orders", {"id"});
  auto* target = SqlTable(*f.Target, "dbo", "Orders", {"id"});
  TSQL2008Trigger* pair[2] = {};
  // Side 0 is the source and gets a disabled trigger, side 1 the target with an enabled one, so
  // the script has to switch it off. The definitions are equal, which leaves the switch as the one
  // difference.
  for (int side = 0; side < 2; ++side) {
    auto trigger = OrdersTrigger("trg'1", "CREATE TRIGGER dbo.[trg'1] ON dbo.Orders AFTER INSERT AS PRINT 1",
                                 /*Enabled=*/side == 1);
    pair[side] = trigger.get();
    (side == 0 ? source : target)->Triggers().Add(std::move(trigger));
  }
  TCompareResult& changed = f.Result(source, target, S::osModified);
  changed.SubPropertyModified = true;
  TCompareResult& sub = AddSub(changed, "Triggers", pair[0], pair[1], S::osModified);
  // The field name is what tells the engine that nothing but the switch changed; the same name
  // leads to tdEnableTrigger for DDL triggers.
  sub.MarkChanged("Enabled");
  sub.SubPropertyModified = true;
  f.Item(K::otTable, changed);
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  EXPECT_NE(text.find("DISABLE TRIGGER [dbo].[trg'1] ON [dbo].[Orders]"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("DROP TRIGGER"), std::string::npos) << text;
  EXPECT_EQ(text.find("CREATE TRIGGER"), std::string::npos) << text;
  ExpectRunnableTSql(text);
}

TEST(TSQLSvrEngineFlow, ATableChangedInPlace) {
  // A grown column, a new column, a new index and a dropped one, all with hostile names.
  TFlow<> f;
  auto* source = SqlTable(*f.Source, "dbo", "a]b", {"id", "a'b", "a\"b"});
  auto* target = SqlTable(*f.Target, "dbo", "a]b", {"id", "a'b"});
  // The shared column grows from 20 in the target to 50 in the source, a change that ALTER COLUMN
  // can make without losing data.
  for (auto [table, size] : {std::make_pair(source, 50), std::make_pair(target, 20)}) {
    TSQL2017Column* text = SqlCol(*table, 1);
    text->SetDataType("varchar");
    text->BaseType = "varchar";
    text->SetRawSize(size);
    text->Nullable = true;
  }
  // The new column allows nulls, so that it can be added to a table that already holds rows
  // without a default for them.
  SqlCol(*source, 2)->Nullable = true;
  // Builds a one-column index, hands it to the table and returns a plain pointer, which the index
  // sub-results below need.
  const auto index = [](TBaseTable& Table, const std::string& Name, const char* Column) {
    auto made = std::make_unique<TSQL2025Index>();
    made->SetIndexName(Name);
    made->IndexType = TIndexType::itIndex;
    made->InTableView = &Table;
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = Column;
    made->Columns().Add(std::move(column));
    TSQL2025Index* raw = made.get();
    Table.Indexes().Add(std::move(made));
    return raw;
  };
  TSQL2025Index* added = index(*source, "IX_a'b", "a'b");
  TSQL2025Index* dropped = index(*target, "IX_a]b", "id");
  f.FixManagerClock();
  TCompareResult& changed = f.Result(source, target, S::osModified);
  changed.ColumnModified = true;
  changed.IndexModified = true;
  // The same three column results are added twice, to make one group in order and one by name. The
  // trailing blank gives the second group a name of its own while it is being filled; with equal
  // names the results would land in one group.
  for (bool by_name : {false, true}) {
    const std::string group = "Columns";
    AddSub(changed, by_name ? "Columns " : group, SqlCol(*source, 0), SqlCol(*target, 0), S::osSame);
    AddSub(changed, by_name ? "Columns " : group, SqlCol(*source, 1), SqlCol(*target, 1),
           S::osModified)
        .MarkChanged("RawSize");
    AddSub(changed, by_name ? "Columns " : group, SqlCol(*source, 2), nullptr, S::osDeleted);
  }
  // The second column group is the one by name.
  auto* names = changed.Properties().As<TCompareResultGroup>(1);
  names->SetObjectType("Columns");
  names->ColNamesList = true;
  AddSub(changed, "Indexes", added, nullptr, S::osDeleted);
  AddSub(changed, "Indexes", nullptr, dropped, S::osAdded);
  f.Item(K::otTable, changed);
  f.E().GenerateScript();
  const std::string text = f.E().ScriptText();
  ExpectRunnableTSql(text);
  EXPECT_EQ(text.find("_larch_xxx_"), std::string::npos) << "altered in place, not rebuilt";
  ExpectGolden("engine_table_in_place", text);
}

} // namespace
} // namespace orv::test
