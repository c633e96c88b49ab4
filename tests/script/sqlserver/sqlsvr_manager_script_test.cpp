// A request list over a table pair of two small SQL Server schemas, run through the framework's
// assembly with the SQL Server manager: drops before creates, column changes of the table in
// one group, every step framed by its transaction texts, and the whole runnable as batches.

#include "sqlsvr_manager_fixture.h"
#include "tsql_scan.h"

namespace orv::test {
namespace {

using D = TDescription;

// Run puts one table change through the manager and returns the script; the test repeats that for
// each pairing of server level and transaction mode.
class TSQLManagerScript : public TSQLManagerBase {
protected:
  template <class TTable> TTable* AddTableTo(TSchema& Schema, const std::string& Owner,
                                             const std::string& Name) {
    auto table = std::make_unique<TTable>();
    table->SetOwner(Owner);
    table->SetName(Name);
    // The pointer is taken before the move, which leaves table null; from then on the schema's
    // list holds the object.
    TTable* raw = table.get();
    Schema.Tables().Add(std::move(table));
    return raw;
  }

  std::string Run(int Level, bool Single) {
    UseLevel(Level);
    Script().UseTransactions = true;
    Script().SingleTransaction = Single;
    // These names carry a closing bracket and a single quote, and later ones a double quote, so
    // both bracketed names and string literals have something to escape.
    auto* source = AddTableTo<TSQL2017Table>(*Source, "ZQa]ZQb", "ZQa'ZQb");
    auto* target = AddTableTo<TSQL2017Table>(*Target, "ZQa]ZQb", "ZQa'ZQb");
    auto* sourceRef = AddTableTo<TSQL2017Table>(*Source, "dbo", "R");
    auto* targetRef = AddTableTo<TSQL2017Table>(*Target, "dbo", "R");
    for (TSQLTable* table : {source, target}) {
      AddColumn(*table, "id")->Nullable = false;
      AddColumn(*table, "ref_id");
    }
    AddColumn(*sourceRef, "id");
    AddColumn(*targetRef, "id");
    TColumn* added = AddColumn(*source, "ZQa\"ZQb", "varchar");
    TColumn* gone = AddColumn(*target, "old");
    TForeignKey* oldKey = AddKey(*target, *targetRef, "FK_ZQ'ZQ");
    TForeignKey* newKey = AddKey(*source, *sourceRef, "FK_ZQ]ZQ");
    TIndex* index = AddIndex(*source, "IX_ZQ\"ZQ", TIndexType::itIndex, {"ref_id"});

    // The foreign keys go through the dependency lists, not NewScript: the old key has to go
    // before the columns change, and the new key needs the columns and tables it names in place.
    ProtectDrop(Manager->DependSortDrop(), oldKey, target, D::tdDropRefFK);
    // The new column's create is queued ahead of the old column's drop, yet the test expects the
    // drop first: the place in the text comes from the manager, not from the order of these calls.
    Manager->NewScript(added, source, nullptr, nullptr, D::tdNone, D::tdCreateColumn, false);
    Manager->NewScript(nullptr, nullptr, gone, target, D::tdDropColumn, D::tdNone, false);
    Manager->NewScript(nullptr, source, nullptr, target, D::tdNone, D::tdUpdateTableCreates, false);
    Manager->NewScript(index, source, nullptr, nullptr, D::tdNone, D::tdCreateTableItem, false);
    ProtectCreate(Manager->DependSortCreate(), newKey, source, D::tdCreateRefFK);
    Manager->GoMakeScripts();
    return Manager->AllScriptsAsText();
  }
};

TEST_F(TSQLManagerScript, RequestsOfOneTableBecomeAFramedRunnableScript) {
  std::string all;
  for (int level : {2000, 2019})
    for (bool single : {false, true}) {
      SCOPED_TRACE(std::to_string(level) + (single ? " single" : " per item"));
      const std::string text = Run(level, single);
      ExpectRunnableTSql(text);
      for (const std::string& problem : ScanTSql(text, "ZQ").Problems)
        ADD_FAILURE() << problem << "\n" << text;
      // Inside brackets a quote stays single while a closing bracket is doubled: FK_ZQ'ZQ appears
      // unchanged, FK_ZQ]ZQ becomes [FK_ZQ]]ZQ].
      const std::size_t drop = text.find("DROP CONSTRAINT [FK_ZQ'ZQ]");
      const std::size_t column = text.find("DROP COLUMN [old]");
      const std::size_t add = text.find("[ZQa\"ZQb] [varchar]");
      const std::size_t key = text.find("ADD CONSTRAINT [FK_ZQ]]ZQ]");
      EXPECT_NE(drop, std::string::npos) << text;
      EXPECT_NE(add, std::string::npos) << text;
      EXPECT_NE(text.find("CREATE NONCLUSTERED INDEX [IX_ZQ\"ZQ]"), std::string::npos) << text;
      EXPECT_LT(drop, column) << text;
      EXPECT_LT(column, add) << text;
      EXPECT_LT(add, key) << text;
      EXPECT_TRUE(Steps.Empty());
      // The texts join in loop order (2000 per item, 2000 single, 2019 per item, 2019 single), so
      // reordering either loop changes the golden text.
      all += "-- ==== " + std::to_string(level) + (single ? " single" : " per item") + "\r\n" + text;
    }
  ExpectGolden("manager_table_script", all);
}

} // namespace
} // namespace orv::test
