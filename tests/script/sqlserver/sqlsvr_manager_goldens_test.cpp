// Golden texts of the SQL Server script manager's phases: one request list over a small table
// pair with hostile names, written at the server levels 2000, 2005, 2019 and Azure SQL
// Database 12. Every text must cut into batches the way the runner runs it, and no name may
// reach code unquoted.

#include "sqlsvr_manager_fixture.h"
#include "tsql_scan.h"

#include "model/sqlserver/sql_permission.h"

#include <functional>

namespace orv::test {
namespace {

using D = TDescription;

// Each name carries the marker ZQ: the scan reports it wherever it stands outside a name, a
// string or a comment.
const char* const kOwner = "ZQa]ZQb";
// The single quote would end a string literal early, for example in a PRINT hint, unless it is
// doubled there. Inside brackets it needs no change.
const char* const kTable = "ZQa'ZQb";
// The double quote needs no escape in brackets, while the closing bracket in the owner does:
// ZQa]ZQb has to be written [ZQa]]ZQb].
const char* const kColumn = "ZQa\"ZQb";

// Builds one table pair per level, sends it through the manager row by row and joins the checked
// texts into one string for the golden comparison.
class TSQLManagerGoldens : public TSQLManagerBase {
protected:
  // Levels without a case, 2019 among them, use the 2017 table class.
  TSQLTable* LevelTable(int Level, const std::string& Owner, const std::string& Name) {
    switch (Level) {
    case 2000: return MakeTable<TSQL2000Table>(Owner, Name);
    case 2005: return MakeTable<TSQL2005Table>(Owner, Name);
    case 2013: return MakeTable<TSQLAzure12Table>(Owner, Name);
    default: return MakeTable<TSQL2017Table>(Owner, Name);
    }
  }

  // Plain pointers; the tables belong to Owned and outlive the pair.
  struct TPair {
    TSQLTable* Source;
    TSQLTable* Target;
    TSQLTable* Referenced;
  };

  /// The same table on both sides, with a key, an index, a check, a trigger, a default, a
  /// property and a permission; the source has one more column and a wider one.
  TPair BuildPair(int Level) {
    // The two main tables share one referenced table, so the foreign keys on both sides point to
    // the same object.
    TPair pair{LevelTable(Level, kOwner, kTable), LevelTable(Level, kOwner, kTable),
               LevelTable(Level, "dbo", "ZQr\"ZQ")};
    AddColumn(*pair.Referenced, "id");
    // Both sides get the same columns in the same order: id at 0, ref_id at 1 and the quoted name
    // at 2. RunRows picks columns by these indexes, so a column inserted here shifts its rows.
    for (TSQLTable* table : {pair.Source, pair.Target}) {
      AddColumn(*table, "id")->Nullable = false;
      // Carries the rule that the bind and unbind rows script through index 1. The foreign key and
      // the index below use this column too.
      TColumn* ruled = AddColumn(*table, "ref_id");
      ruled->RuleName = "ZQru'ZQ";
      ruled->RuleOwner = kOwner;
      TColumn* withDefault = AddColumn(*table, kColumn, "varchar");
      // The default rows and the altered column take this column through index 2.
      withDefault->DefaultValue = "('x')";
      withDefault->SetDefaultName("DF_ZQ'ZQ");
      AddKey(*table, *pair.Referenced, "FK_ZQ]ZQ");
      AddIndex(*table, "IX_ZQ'ZQ", TIndexType::itIndex, {"ref_id"});
      AddCheck(*table, "CK_ZQ\"ZQ");
      AddTrigger(*table, "tr_ZQ]ZQ");
      AddProperty(*table, "MS_ZQ'ZQ");
      // The second property belongs to a column. The single-property rows take the first item of
      // the list, which is the table's own property above.
      AddProperty(*table, "MS_ZQ\"col", kColumn);
      auto permission = std::make_unique<TSQL2005Permission>();
      permission->User = "ZQu'ZQ";
      permission->ActionName = "SELECT";
      permission->ProtectType = 205;
      table->Permissions().Add(std::move(permission));
    }
    // The copy of a rebuild reads the target's columns under the names the engine aligned.
    for (TObject* item : pair.Source->Columns())
      static_cast<TColumn*>(item)->TargetName = TSqlQuoteIdent(static_cast<TColumn*>(item)->ColName);
    // Added after the loop, so this column gets no TargetName, as it has no counterpart in the
    // target. It exists at index 3 of the source alone, where the column changes use it as the
    // added column.
    AddColumn(*pair.Source, "ZQn]ZQ", "int");
    return pair;
  }

  // Returns the texts of all rows for one level, each under a heading line. Checks that fail
  // inside are reported without leaving the loop, so the other rows still run.
  std::string RunRows(int Level) {
    // Gives each level a new manager, so settings of the level before do not carry over. The
    // tables of earlier levels stay in Owned.
    UseLevel(Level);
    const TPair pair = BuildPair(Level);
    TSQLTable* src = pair.Source;
    TSQLTable* tgt = pair.Target;
    auto column = [](TSQLTable* Table, int Index) { return Table->Columns().As<TColumn>(Index); };
    // Gives the first item of a list as the common base that the rows need. BuildPair puts at
    // least one item into every list used here.
    auto first = [](const TBaseList& List) { return dynamic_cast<TBasicObject*>(List.First()); };
    // One request to the manager. Drop rows fill the target side and create rows the source side;
    // "recreate table" fills both, and "refresh view" leaves all objects null.
    struct TRow {
      const char* Name;
      bool IsDrop;
      TBasicObject* SrcDepend;
      TBaseObject* SrcTable;
      TBasicObject* TgtDepend;
      TBaseObject* TgtTable;
      D Drop, Create;
    };
    // The order of the rows is the order of the golden text. Each row starts from empty scripts,
    // and the tables are the same throughout, so a "drop table" row does not stop later rows from
    // using them.
    const std::vector<TRow> rows = {
        {"drop foreign key", true, nullptr, nullptr, first(tgt->ForeignKeys()), tgt, D::tdDropFK, D::tdNone},
        {"drop index", true, nullptr, nullptr, first(tgt->Indexes()), tgt, D::tdDropIndex, D::tdNone},
        {"drop check", true, nullptr, nullptr, first(tgt->CheckConstraints()), tgt, D::tdDropConstraint, D::tdNone},
        {"drop trigger", true, nullptr, nullptr, first(tgt->Triggers()), tgt, D::tdDropTrigger, D::tdNone},
        {"drop default", true, nullptr, nullptr, column(tgt, 2), tgt, D::tdDropDefault, D::tdNone},
        {"drop property", true, nullptr, nullptr, first(tgt->Properties()), tgt, D::tdDropProperty, D::tdNone},
        {"drop permission", true, nullptr, nullptr, first(tgt->Permissions()), tgt, D::tdDropPerm, D::tdNone},
        {"disable trigger", true, nullptr, nullptr, first(tgt->Triggers()), tgt, D::tdDisableTrigger, D::tdNone},
        {"drop all indexes", true, nullptr, nullptr, tgt, nullptr, D::tdDropAllIndexes, D::tdNone},
        {"drop table", true, nullptr, nullptr, tgt, nullptr, D::tdDropTable, D::tdNone},
        {"create table", false, src, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateObject},
        {"create index", false, first(src->Indexes()), src, nullptr, nullptr, D::tdNone, D::tdCreateTableItem},
        {"create check", false, first(src->CheckConstraints()), src, nullptr, nullptr, D::tdNone, D::tdCreateTableItem},
        {"create checks", false, src, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateChecks},
        {"create foreign key", false, first(src->ForeignKeys()), src, nullptr, nullptr, D::tdNone, D::tdCreateRefFK},
        {"create unchecked foreign key", false, first(src->ForeignKeys()), src, nullptr, nullptr, D::tdNone, D::tdNoCheckCreateRefFK},
        {"create trigger", false, first(src->Triggers()), src, nullptr, nullptr, D::tdNone, D::tdCreateTrigger},
        {"enable trigger", false, first(src->Triggers()), src, nullptr, nullptr, D::tdNone, D::tdEnableTrigger},
        {"bind default", false, column(src, 2), src, nullptr, nullptr, D::tdNone, D::tdBindDefault},
        {"create property", false, first(src->Properties()), src, nullptr, nullptr, D::tdNone, D::tdCreateExtProp},
        {"create permissions", false, src, nullptr, nullptr, nullptr, D::tdNone, D::tdCreatePerms},
        {"create all indexes", false, src, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateAllIndexes},
        {"recreate table", false, src, nullptr, tgt, nullptr, D::tdNone, D::tdRecreateTable},
        {"drop all properties", true, nullptr, nullptr, tgt, nullptr, D::tdDropAllProps, D::tdNone},
        {"create all properties", false, src, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateExtProps},
        {"create column properties", false, column(src, 2), nullptr, nullptr, nullptr, D::tdNone,
         D::tdCreateExtProps},
        {"bind rule", false, column(src, 1), src, nullptr, nullptr, D::tdNone, D::tdBindRule},
        {"unbind rule", true, nullptr, nullptr, column(tgt, 1), tgt, D::tdUnbindRule, D::tdNone},
        {"refresh view", true, nullptr, nullptr, nullptr, nullptr, D::tdDropRefreshView, D::tdNone},
    };
    std::string all;
    // Clears the scripts, runs one request and checks its text alone, so a problem is reported
    // under its own level and name.
    auto emit = [&](const std::string& Name, const std::function<void()>& Write) {
      Manager->ClearAllScripts();
      Write();
      const std::string text = Manager->AllScriptsAsText();
      SCOPED_TRACE(std::to_string(Level) + " " + Name);
      ExpectRunnableTSql(text);
      // A marker that the scan finds outside a quoted name, a string or a comment means that a
      // name was written without quoting. The full text is printed with the problem.
      for (const std::string& problem : ScanTSql(text, "ZQ").Problems)
        ADD_FAILURE() << problem << "\n" << text;
      // The heading goes in after the checks and is not scanned itself. The first one of level
      // 2000 reads "-- ==== 2000 drop foreign key".
      all += "-- ==== " + std::to_string(Level) + " " + Name + "\r\n" + text;
    };
    for (const TRow& r : rows) {
      // A new item for each row, so no object or action of the row before is left in it.
      auto row = std::make_unique<TDependItem>();
      row->SrcDepend = r.SrcDepend;
      row->SrcTable = r.SrcTable;
      row->TgtDepend = r.TgtDepend;
      row->TgtTable = r.TgtTable;
      row->DropAction = r.Drop;
      row->CreateAction = r.Create;
      // The lambda refers to the row by reference, which holds because emit runs it before
      // returning.
      emit(r.Name, [&] { Manager->Describe(*row, r.IsDrop); });
    }
    // The column changes of the table: one added, one altered, one dropped column.
    emit("alter columns", [&] {
      // A null target means a column to add and, two calls further down, a null source means a
      // column to drop.
      Manager->ColumnUpdate(column(src, 3), nullptr, 1);
      // Makes the pair differ: the source becomes NOT NULL while the target stays nullable. It
      // happens here, after the table rows, so that their texts still show the nullable column.
      column(src, 2)->Nullable = false;
      Manager->ColumnUpdate(column(src, 2), column(tgt, 2), 2);
      // The source still has ref_id; the call states the drop by hand, without any comparison of
      // the two tables.
      Manager->ColumnUpdate(nullptr, column(tgt, 1), 3);
      // Names just the two tables, since the columns were passed in by the calls above. Those
      // calls and Describe share one emit, so their text forms one section.
      auto row = std::make_unique<TDependItem>();
      row->SrcTable = src;
      row->TgtTable = tgt;
      row->CreateAction = D::tdUpdateTableCreates;
      Manager->Describe(*row, false);
    });
    return all;
  }
};

// All levels go into one golden text, so a change at one level shows up as a difference in the
// shared file.
TEST_F(TSQLManagerGoldens, TablePhasesAtEveryLevel) {
  std::string all;
  for (int level : ManagerGoldenLevels())
    all += RunRows(level);
  ExpectGolden("manager_table_phases", all);
}

} // namespace
} // namespace orv::test

#include "model/sqlserver/sql_routines.h"

namespace orv::test {
namespace {

// Does for views, their indexes and a procedure what the table goldens do for tables, calling the
// manager's item and script-as methods directly instead of Describe.
class TSQLManagerObjectGoldens : public TSQLManagerBase {
protected:
  // Level 2000 uses the base view class, and levels without a case use the 2012 one. The view is
  // owned by the test, not by a schema.
  TSQLView* LevelView(int Level, const std::string& Owner, const std::string& Name) {
    std::unique_ptr<TSQLView> view;
    switch (Level) {
    case 2000: view = std::make_unique<TSQLView>(); break;
    case 2005: view = std::make_unique<TSQL2005View>(); break;
    case 2013: view = std::make_unique<TSQLAzure12View>(); break;
    default: view = std::make_unique<TSQL2012View>(); break;
    }
    view->SetOwner(Owner);
    view->SetName(Name);
    // The flag and the WITH SCHEMABINDING in the definition have to agree, as the binding is
    // removed and restored further down.
    view->SchemaBound = true;
    view->SetDefinition("CREATE VIEW " + TSqlQuoteIdent(Owner) + "." + TSqlQuoteIdent(Name) +
                        " WITH SCHEMABINDING AS SELECT 1 AS [id]");
    TSQLView* raw = view.get();
    Owned.push_back(std::move(view));
    return raw;
  }

  // Uses a view pair with equal names and definitions. The steps run on the same objects, with the
  // scripts cleared before each.
  std::string RunObjects(int Level) {
    UseLevel(Level);
    TSQLView* source = LevelView(Level, kOwner, kTable);
    TSQLView* target = LevelView(Level, kOwner, kTable);
    // SQL Server wants the first index of a view to be unique and clustered, hence both flags. The
    // same index class serves all levels.
    auto makeIndex = [](TSQLView& View) {
      auto index = std::make_unique<TSQL2025Index>();
      index->IndexType = TIndexType::itIndex;
      index->IsClustered = true;
      index->IsUnique = true;
      index->SetIndexName("CX_ZQ'ZQ");
      index->InTableView = &View;
      auto col = std::make_unique<TConstraintCol>();
      col->ColName = "id";
      index->Columns().Add(std::move(col));
      TSQL2025Index* raw = index.get();
      View.Indexes().Add(std::move(index));
      return raw;
    };
    TSQL2025Index* sourceIndex = makeIndex(*source);
    TSQL2025Index* targetIndex = makeIndex(*target);
    // Owned by this function and not by the fixture. It lives until the return, after the last
    // emit that uses it.
    auto procedure = std::make_unique<TSQL2005StoredProcedure>();
    procedure->SetOwner(kOwner);
    procedure->SetName("ZQp\"ZQ");
    // The name stands in brackets as it is, because a double quote needs no escape there; the
    // owner holds a closing bracket and goes through the quoting function.
    procedure->SetDefinition("CREATE PROCEDURE " + TSqlQuoteIdent(kOwner) + ".[ZQp\"ZQ] AS SELECT 1");

    std::string all;
    // Each step gets a cleared script, the batch check and the marker scan before its text joins
    // the result.
    auto emit = [&](const std::string& Name, const std::function<void()>& Write) {
      Manager->ClearAllScripts();
      Write();
      const std::string text = Manager->AllScriptsAsText();
      SCOPED_TRACE(std::to_string(Level) + " " + Name);
      ExpectRunnableTSql(text);
      for (const std::string& problem : ScanTSql(text, "ZQ").Problems)
        ADD_FAILURE() << problem << "\n" << text;
      all += "-- ==== " + std::to_string(Level) + " " + Name + "\r\n" + text;
    };
    using M = TScriptMode;
    // Creating passes the source side alone, altering passes both sides, and dropping passes the
    // target side alone.
    emit("create view index", [&] {
      Manager->DescribeRawObjectItemScript(sourceIndex, nullptr, source, nullptr, M::sCreate,
                                           D::tdCreateViewIndex);
    });
    emit("alter view index", [&] {
      Manager->DescribeRawObjectItemScript(sourceIndex, targetIndex, source, target, M::sAlter,
                                           D::tdAlterObjectItem);
    });
    emit("drop view index", [&] {
      Manager->DescribeRawObjectItemScript(nullptr, targetIndex, nullptr, target, M::sDrop,
                                           D::tdDropViewIndex);
    });
    // True takes the binding away from the target view; false, in the next step, puts it back
    // using the source view.
    emit("remove schema binding", [&] { Manager->DescribeSchemaBoundAlter(target, true); });
    emit("restore schema binding", [&] { Manager->DescribeSchemaBoundAlter(source, false); });
    // The same procedure stands on both sides, so the text drops and creates one name.
    emit("drop and create procedure",
         [&] { Manager->DescribeScriptAsDropCreate(procedure.get(), procedure.get()); });
    emit("drop view", [&] { Manager->DescribeScriptAsDrop(target); });
    return all;
  }
};

// The level order and the step order in RunObjects together fix the layout of the golden text.
TEST_F(TSQLManagerObjectGoldens, ObjectItemsAtEveryLevel) {
  std::string all;
  for (int level : ManagerGoldenLevels())
    all += RunObjects(level);
  ExpectGolden("manager_object_items", all);
}

} // namespace
} // namespace orv::test
