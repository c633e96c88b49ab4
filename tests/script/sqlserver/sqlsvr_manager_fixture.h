/*
 * Installs the SQL Server script services, builds a source and a target schema of one level and
 * points a script manager at them, so that tests can feed it hand-made objects. UseLevel has to
 * run first, and SetUp does that at 2019; a further call swaps schemas and manager but does not
 * itself clear the alert and step lists. The table builder keeps ownership in Owned, the item
 * builders pass it to the table, and both return raw pointers. Results are read back as text
 * through Text, StepTexts, ProtectedTexts and AlertTexts.
 */
#pragma once
// A SQL Server script manager over two small hand-built schemas of one server level, in
// scripter mode with PRINT hints, its own request list and alert list; with builders for the
// tables, columns, keys, indexes, triggers and properties the manager tests script.

#include "sqlsvr_fixture.h"
#include "sqlsvr_golden.h"

#include "script/compare_links.h"
#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/sqlserver/sqlsvr_script_services.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/alert_list.h"
#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

/// The server levels the manager goldens cover (2013: Azure SQL Database 12).
inline const std::vector<int>& ManagerGoldenLevels() {
  // The order matters: the golden tests append their text level by level in this sequence, so a
  // reordering changes the golden files.
  static const std::vector<int> levels{2000, 2005, 2019, 2013};
  return levels;
}

// A level without its own case gets the 2019 schema; 2017, for example, ends in the default
// branch.
inline std::unique_ptr<TSchema> SchemaOfLevel(int Level) {
  std::unique_ptr<TSchema> schema;
  switch (Level) {
  case 2000: schema = std::make_unique<TSQL2000Schema>(); break;
  case 2005: schema = std::make_unique<TSQL2005Schema>(); break;
  case 2013: schema = std::make_unique<TSQLAzure12Schema>(); break;
  default: schema = std::make_unique<TSQL2019Schema>(); break;
  }
  schema->DatabaseName = "Shop";
  return schema;
}

// The manager works on members of this class through raw pointers. It is declared after the
// options, lists and schemas, so it is destroyed before them.
class TSQLManagerBase : public ::testing::Test {
protected:
  void SetUp() override { UseLevel(2019); }

  /// Fresh schemas and manager at a server level; objects built before are kept.
  void UseLevel(int Level) {
    InstallSqlServerScriptServices();
    Source = SchemaOfLevel(Level);
    Target = SchemaOfLevel(Level);
    Options.SetOptionsType(TOptionsType::otSSComp);
    // Comes after the schemas because the manager takes raw pointers to them and Configure reads
    // the level from Target.
    Manager = MakeManager();
    Level_ = Level;
  }
  // Virtual so that a derived fixture can supply another manager class. The call comes from SetUp,
  // after construction, so an override takes effect.
  virtual std::unique_ptr<TSQLScriptManager> MakeManager() {
    auto manager =
        std::make_unique<TSQLScriptManager>(Source.get(), Target.get(), &Preferences, false);
    Configure(*manager);
    return manager;
  }
  void Configure(TSQLScriptManager& M) {
    M.SetOptions(&Options);
    M.GenScriptMode = TGenScriptMode::gsmScripter;
    M.ScriptHintMode = THintMode::hmAsPrint;
    // Starts at the target's level. A test can overwrite it later to script for a level that
    // differs from the schemas.
    M.GenScriptAs = Target->SchemaLevel();
    M.SetAlerts(&Alerts);
    M.SetDependentList(&Steps);
  }
  // Works on the options object the manager was given, so a change made here after UseLevel needs
  // no new manager. The cast relies on the options type that UseLevel sets.
  TSQLSvrScriptOptions& Script() {
    return *dynamic_cast<TSQLSvrScriptOptions*>(Options.GetScriptOptions());
  }

  // ---- Builders (objects are owned by the test, not by the schemas) ----
  template <class TTable = TSQL2017Table>
  TTable* MakeTable(const std::string& Owner, const std::string& Name) {
    // The table is not added to Source or Target; the manager sees it when a test passes it in.
    // The pointer stays valid across UseLevel, until the fixture is destroyed.
    auto table = std::make_unique<TTable>();
    table->SetOwner(Owner);
    table->SetName(Name);
    TTable* raw = table.get();
    Owned.push_back(std::move(table));
    return raw;
  }
  // Adds the newest column class whatever the level, nullable and with raw size 4 for every type,
  // varchar included. Callers change the returned column where they need something else.
  static TSQL2008Column* AddColumn(TBaseTable& Table, const std::string& Name,
                                   const std::string& Type = "int", int Pos = 0) {
    auto column = std::make_unique<TSQL2022Column>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->BaseType = Type;
    column->SetRawSize(4);
    column->Nullable = true;
    // Zero asks for the next position. The column is not in the list yet, so the first one gets 0
    // + 1 = 1 and the third gets 2 + 1 = 3.
    column->ColPos = Pos ? Pos : Table.Columns().Count() + 1;
    column->InTable = &Table;
    TSQL2008Column* raw = column.get();
    Table.Columns().Add(std::move(column));
    return raw;
  }
  // The key columns are set by name alone, and nothing checks that the table has them. A test that
  // wants a matching column adds it itself.
  static TSQL2025Index* AddIndex(TBaseTable& Table, const std::string& Name,
                                 TIndexType Type = TIndexType::itIndex,
                                 std::initializer_list<const char*> Columns = {"id"}) {
    auto index = std::make_unique<TSQL2025Index>();
    index->IndexType = Type;
    index->SetIndexName(Name);
    index->InTableView = &Table;
    for (const char* column : Columns) {
      auto col = std::make_unique<TConstraintCol>();
      col->ColName = column;
      index->Columns().Add(std::move(col));
    }
    TSQL2025Index* raw = index.get();
    Table.Indexes().Add(std::move(index));
    return raw;
  }
  static TSQL2008Constraint* AddCheck(TBaseTable& Table, const std::string& Name) {
    auto constraint = std::make_unique<TSQL2008Constraint>();
    constraint->ConstraintType = TConstraintType::ctCheck;
    constraint->ConstraintName = Name;
    constraint->CheckClause = "([id]>(0))";
    constraint->InTable = &Table;
    TSQL2008Constraint* raw = constraint.get();
    Table.CheckConstraints().Add(std::move(constraint));
    return raw;
  }
  // Columns and references pair up by position: ref_id of the table points to id of the referenced
  // one. Owner and name are taken during the call, so the referenced table must be named before.
  static TForeignKey* AddKey(TBaseTable& Table, TBaseTable& Referenced, const std::string& Name) {
    auto key = std::make_unique<TForeignKey>();
    key->KeyName = Name;
    key->FKTable = &Table;
    key->RefTable = &Referenced;
    key->RefTableName = Referenced.GetName();
    key->RefTableOwner = Referenced.GetOwner();
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = "ref_id";
    key->Columns().Add(std::move(col));
    auto ref = std::make_unique<TConstraintCol>();
    ref->ColName = "id";
    key->References().Add(std::move(ref));
    TForeignKey* raw = key.get();
    Table.ForeignKeys().Add(std::move(key));
    return raw;
  }
  static TSQL2005Trigger* AddTrigger(TBaseTable& Table, const std::string& Name) {
    auto trigger = std::make_unique<TSQL2005Trigger>();
    trigger->SetOwner(Table.GetOwner());
    trigger->SetName(Name);
    trigger->OwnerOwner = Table.GetOwner();
    trigger->OwnerName = Table.GetName();
    // Agrees with the FOR INSERT in the definition below; change both together.
    trigger->IsInsert = true;
    // As the server keeps it: the names quoted.
    trigger->SetDefinition("CREATE TRIGGER " + TSqlQuoteIdent(Table.GetOwner()) + "." +
                           TSqlQuoteIdent(Name) + " ON " + TSqlQuoteIdent(Table.GetOwner()) + "." +
                           TSqlQuoteIdent(Table.GetName()) +
                           " FOR INSERT AS\r\nBEGIN\r\n  SET NOCOUNT ON\r\nEND");
    TSQL2005Trigger* raw = trigger.get();
    Table.Triggers().Add(std::move(trigger));
    return raw;
  }
  // With an empty Of the property belongs to the table itself; otherwise it belongs to the column
  // of that name, and the owner type becomes COLUMN.
  static TExtendedProperty* AddProperty(TBaseTable& Table, const std::string& Name,
                                        const std::string& Of = {}) {
    auto property = std::make_unique<TExtendedProperty>();
    property->PropName = Name;
    property->Parent = Table.GetName();
    property->ParentType = "TABLE";
    property->ParentOwner = Table.GetOwner();
    property->OwnerName = Of;
    property->OwnerType = Of.empty() ? std::string() : "COLUMN";
    // The quote in the value has to be doubled in a T-SQL string, so v'1 must come out as v''1.
    property->PropValue = TVariant(std::string("v'1"));
    TExtendedProperty* raw = property.get();
    Table.Properties().Add(std::move(property));
    return raw;
  }

  /// The steps queued so far as "drop/create object" lines.
  std::vector<std::string> StepTexts() const {
    std::vector<std::string> lines;
    for (TObject* object : Steps) {
      const auto* step = dynamic_cast<const TDependItem*>(object);
      // A step with a drop action shows its target object, any other step its source object.
      // Dropping index IX therefore reads "tdDropTableItem/tdNone IX", and a missing object reads
      // as "-".
      const TBasicObject* shown = step->DropAction != TDescription::tdNone ? step->TgtDepend
                                                                            : step->SrcDepend;
      lines.push_back(EnumName(step->DropAction) + "/" + EnumName(step->CreateAction) + " " +
                      (shown ? shown->DisplayName() : std::string("-")));
    }
    return lines;
  }
  /// The protected items of both sorters as "drop:phase item" and "create:phase item".
  std::vector<std::string> ProtectedTexts() const {
    // Lists the drop sorter before the create sorter, each in its own order. A sorter that is null
    // adds no lines.
    std::vector<std::string> lines;
    for (bool drop : {true, false}) {
      TDependSorter2* sorter = drop ? Manager->DependSortDrop() : Manager->DependSortCreate();
      for (int i = 0; sorter && i < sorter->ProtectedCount(); ++i) {
        const TDependItem& item = sorter->ProtectedItem(i);
        const TBasicObject* shown = drop ? item.TgtDepend : item.SrcDepend;
        lines.push_back(std::string(drop ? "drop:" : "create:") +
                        EnumName(drop ? item.DropAction : item.CreateAction) + " " +
                        (shown ? shown->DisplayName() : std::string("-")));
      }
    }
    return lines;
  }
  std::vector<std::string> AlertTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < Alerts.Count(); ++i)
      texts.push_back(Alerts.Items(i)->Header + ": " + Alerts.Items(i)->Msg);
    return texts;
  }
  std::string Text() const { return Manager->AllScriptsAsText(); }

  TPreferences Preferences;
  TOptions Options;
  TAlertList Alerts;
  TBaseList Steps;
  std::unique_ptr<TSchema> Source;
  std::unique_ptr<TSchema> Target;
  std::unique_ptr<TSQLScriptManager> Manager;
  std::vector<std::unique_ptr<TObject>> Owned;
  int Level_ = 2019;
};

} // namespace orv::test
