// The SQL Server engine's changed tables: what forces a rebuild, how sub-items are altered in
// place, and that a rebuild ends the table's walk.

#include "sqlsvr_engine_ops_fixture.h"

#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_trigger.h"

#include "script/recreate_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orv::test {
namespace {

using S = TObjectStatus;

// A row matches when Piece occurs anywhere in it, so a test can leave out the object names:
// "tdRecreateTable" finds a rebuild row whatever table it names. An empty list gives false, so a
// negative check also passes when nothing was scripted.
bool Has(const TStrings& Rows, const std::string& Piece) {
  return std::any_of(Rows.begin(), Rows.end(),
                     [&](const std::string& row) { return row.find(Piece) != std::string::npos; });
}

// The raw pointer is taken before the move, because Item is empty afterwards. The list then holds
// the object, and the returned pointer is good for as long as the object stays in that list.
template <class T> T* Sub(TBaseList& List, std::unique_ptr<T> Item) {
  T* raw = Item.get();
  List.Add(std::move(Item));
  return raw;
}

// Builds an index and puts it in the table's own list. That alone reports no change: a test must
// also enter the index in the compare result with AddSub before the engine is told to create, drop
// or alter it.
TSQL2025Index* Index(TBaseTable& Table, const std::string& Name, TIndexType Type,
                     std::initializer_list<const char*> Columns) {
  auto index = std::make_unique<TSQL2025Index>();
  index->SetIndexName(Name);
  index->IndexType = Type;
  // Sub only adds to the list, so the link from the index back to its table has to be set here.
  index->InTableView = &Table;
  for (const char* name : Columns) {
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = name;
    index->Columns().Add(std::move(column));
  }
  return Sub(Table.Indexes(), std::move(index));
}

// A pair of tables with the same owner, name and columns, one in each schema, joined by one
// compare result. A new case therefore starts without a difference between the tables, and what a
// run scripts comes from what the test then changes in the tables, the options or the result. The
// three pointers are plain references and own nothing.
template <class TSourceSchema = TSQL2019Schema, class TTargetSchema = TSQL2019Schema>
struct TTableCase {
  TEngineOpsFixture<TSourceSchema, TTargetSchema> F;
  TSQL2017Table* Source = nullptr;
  TSQL2017Table* Target = nullptr;
  TCompareResult* Result = nullptr;

  explicit TTableCase(std::initializer_list<const char*> Columns = {"id", "name"}) {
    Source = SqlTable(*F.Source, "dbo", "Orders", Columns);
    Target = SqlTable(*F.Target, "dbo", "Orders", Columns);
    Result = &F.Result(Source, Target);
  }
  // The downcast reaches settings of the SQL Server options class, such as IgnoreFileGroups and
  // IgnoreDataCompression.
  TSQLSvrTableOptions& TableOptions() {
    return *dynamic_cast<TSQLSvrTableOptions*>(&F.TableOptions());
  }
  /// Runs the table's modification; the recreate answer.
  bool Run(bool CheckOnly = false) {
    // Starts as false, so a true answer can only have been set by the engine.
    bool recreate = false;
    F.Run().ScriptModifiedTable(*Result, recreate, CheckOnly);
    return recreate;
  }
  // Reads the scripted rows, so it means something only after Run. It is kept apart from Run's
  // answer because the two can differ: a changed history table answers true yet gets a
  // tdCreateEarlyArchiveObject row and no tdRecreateTable row.
  bool Rebuilt() { return Has(F.Rows(), "tdRecreateTable"); }
};

// ---- What forces a rebuild ------------------------------------------------------------------

TEST(TSQLSvrTableModification, AHistoryTableWhoseOnlyChangeIsStretchIsAlteredAlone) {
  TTableCase<TSQL2016Schema, TSQL2016Schema> c;
  c.Source->TemporalType = c.Target->TemporalType = 1;
  c.Source->Is_RDA_Enabled = true;
  // The status is seen from the target: osAdded with no source is an item only the target has,
  // which is to be dropped, and osDeleted with no target is one only the source has, which is to
  // be created. This index would normally give a drop request, so the empty list below shows that
  // the walk over sub-items was skipped.
  AddSub(*c.Result, "Indexes", nullptr, Index(*c.Target, "IX_gone", TIndexType::itIndex, {"id"}),
         S::osAdded);
  EXPECT_FALSE(c.Run());
  EXPECT_EQ(c.F.Rows(), (TStrings{"tdNone|tdAlterTableItemEx dbo.Orders -> dbo.Orders"}));
  EXPECT_TRUE(c.F.Protected(true).empty()) << "nothing else of the history table is scripted";
  EXPECT_EQ(c.F.Alerts(), (TStrings{"esBad Stretch not defined: Stretch Database functionality "
                                    "is not available in target database. This may create "
                                    "script problems."}));
}

TEST(TSQLSvrTableModification, AnyOtherChangeOfAHistoryTableRebuildsItAsAnEarlyArchive) {
  TTableCase<> c;
  c.Source->TemporalType = c.Target->TemporalType = 1;
  // The flag alone is enough here; no column sub-result is added to the table's result.
  c.Result->ColumnModified = true;
  EXPECT_TRUE(c.Run());
  EXPECT_TRUE(Has(c.F.Rows(), "tdNone|tdCreateEarlyArchiveObject dbo.Orders -> dbo.Orders"));
  // The true answer above comes with another kind of row than an ordinary rebuild, so both are
  // checked.
  EXPECT_FALSE(c.Rebuilt());
}

// An empty file group name counts as PRIMARY, and names are compared without regard to case: ""
// against "primary" is no difference, while "PRIMARY" against "FG2" is one. For partitions both
// the number and the compression count, unless compression is ignored.
TEST(TSQLSvrTableModification, StorageDifferencesThatForceARebuild) {
  struct TCase {
    const char* Label;
    const char* SourceGroup;
    const char* TargetGroup;
    // Compression of each partition in order; an empty list leaves the table without partitions.
    std::vector<TDataCompression> SourceParts, TargetParts;
    bool IgnoreGroups, IgnoreCompression;
    bool Expected;
  } cases[] = {
      {"two default groups", "", "", {}, {}, false, false, false},
      {"default against PRIMARY", "", "primary", {}, {}, false, false, false},
      {"PRIMARY against another group", "PRIMARY", "FG2", {}, {}, false, false, true},
      {"file groups ignored", "PRIMARY", "FG2", {}, {}, true, false, false},
      {"compressed partition against none", "", "", {TDataCompression::dcPage}, {}, false, false,
       true},
      {"uncompressed partitions against none: the count differs", "", "",
       {TDataCompression::dcNone, TDataCompression::dcNone}, {}, false, false, true},
      {"compression ignored", "", "", {TDataCompression::dcPage}, {}, false, true, false},
      {"same partitions", "", "", {TDataCompression::dcRow}, {TDataCompression::dcRow}, false,
       false, false},
      {"first partition compressed differently", "", "", {TDataCompression::dcRow},
       {TDataCompression::dcPage}, false, false, true},
  };
  for (const TCase& k : cases) {
    TTableCase<> c;
    c.Source->SetFileGroupField(k.SourceGroup);
    c.Target->SetFileGroupField(k.TargetGroup);
    // Pairs each table with its own list so that one loop fills both sides.
    for (auto [table, parts] : {std::make_pair(c.Source, &k.SourceParts),
                                std::make_pair(c.Target, &k.TargetParts)})
      for (TDataCompression compression : *parts) {
        auto partition = std::make_unique<TSQLTablePartition>();
        partition->Compression = compression;
        table->Partitions().Add(std::move(partition));
      }
    // Both options are set in every case, also when false, so that no expectation rests on the
    // options' defaults.
    c.TableOptions().IgnoreFileGroups = k.IgnoreGroups;
    c.TableOptions().IgnoreDataCompression = k.IgnoreCompression;
    EXPECT_EQ(c.Run(), k.Expected) << k.Label;
    // The answer and the row are checked separately: a case fails if the engine reports a rebuild
    // without scripting it, or the other way round. Rebuilt has to come second, since Run produces
    // the rows it reads.
    EXPECT_EQ(c.Rebuilt(), k.Expected) << k.Label;
  }
}

// Table settings other than the data file group and partitions that force a rebuild, each on
// a table pair otherwise the same; the file-group ones are left alone under IgnoreFileGroups.
TEST(TSQLSvrTableModification, TableSettingsThatForceARebuild) {
  struct TCase {
    const char* Label;
    // Called with the source table, the target table and the compare result, in that order, before
    // the run.
    std::function<void(TSQL2017Table&, TSQL2017Table&, TCompareResult&)> Change;
    bool Expected;
    // Whether the rebuild is still expected with IgnoreFileGroups on. The partition column and the
    // FILESTREAM file group are false here, so they are ignored together with the text file group.
    bool UnderIgnoreFileGroups;
  } cases[] = {
      {"text file group against the default",
       [](auto& S, auto&, auto&) { S.TextFileGroup = "TEXTFG"; }, true, false},
      {"text file group PRIMARY against the default in another case",
       [](auto& S, auto& T, auto&) {
         S.TextFileGroup = "PRIMARY";
         T.TextFileGroup = "primary";
       },
       false, false},
      {"partition column", [](auto& S, auto&, auto&) { S.PartitionCol = "id"; }, true, false},
      {"FILESTREAM file group", [](auto& S, auto&, auto&) { S.Filestream = "FSG"; }, true, false},
      {"memory optimised", [](auto& S, auto&, auto&) { S.IsMemoryOpt = true; }, true, true},
      {"external", [](auto&, auto& T, auto&) { T.IsExternal = true; }, true, true},
      {"temporal kind", [](auto& S, auto&, auto&) { S.TemporalType = 2; }, true, true},
      {"history table name in another case only",
       [](auto& S, auto& T, auto&) {
         S.TemporalType = T.TemporalType = 2;
         S.HistoryTableName = "OrdersHistory";
         T.HistoryTableName = "ordershistory";
       },
       false, false},
      {"history table owner",
       [](auto& S, auto& T, auto&) {
         S.TemporalType = T.TemporalType = 2;
         S.HistoryTableOwner = "hist";
         T.HistoryTableOwner = "dbo";
       },
       true, true},
      {"a column change of a system-versioned table",
       [](auto& S, auto& T, auto& R) {
         S.TemporalType = T.TemporalType = 2;
         R.ColumnModified = true;
       },
       true, true},
  };
  for (const TCase& k : cases) {
    for (bool ignore : {false, true}) {
      // A new pair for each pass: Change alters the tables, and rows left from the first pass
      // would make Rebuilt answer for the wrong run.
      TTableCase<> c;
      c.TableOptions().IgnoreFileGroups = ignore;
      k.Change(*c.Source, *c.Target, *c.Result);
      // With the option on, both flags must hold. The text file group has true and false, so it
      // rebuilds only in the first pass; the memory-optimised case has true and true and rebuilds
      // in both; the history name that differs in case has false and rebuilds in neither.
      const bool expected = ignore ? k.Expected && k.UnderIgnoreFileGroups : k.Expected;
      EXPECT_EQ(c.Run(), expected) << k.Label << (ignore ? " (file groups ignored)" : "");
      EXPECT_EQ(c.Rebuilt(), expected) << k.Label;
    }
  }
}

// The primary key of a system-versioned table is neither dropped nor added in place: the table
// is rebuilt, and what was protected for it before goes.
TEST(TSQLSvrTableModification, DroppingTheKeyOfASystemVersionedTableRebuildsIt) {
  TTableCase<> c;
  c.Source->TemporalType = c.Target->TemporalType = 2;
  // An ordinary index to drop is entered ahead of the key. Without it, the empty list of drops at
  // the end would not show that requests made before the rebuild are thrown away.
  AddSub(*c.Result, "Indexes", nullptr, Index(*c.Target, "IX_old", TIndexType::itIndex, {"name"}),
         S::osAdded);
  AddSub(*c.Result, "Indexes", nullptr, Index(*c.Target, "PK_Orders", TIndexType::itPrimary, {"id"}),
         S::osAdded);
  EXPECT_TRUE(c.Run());
  EXPECT_TRUE(c.Rebuilt());
  EXPECT_TRUE(c.F.Protected(true).empty()) << ::testing::PrintToString(c.F.Protected(true));
}

// Every constraint of a FILESTREAM table dropped: the table is rebuilt; the same on a table
// without FILESTREAM columns drops the constraint in place.
TEST(TSQLSvrTableModification, AllConstraintsOfAFilestreamTableDroppedRebuildsIt) {
  for (bool filestream : {true, false}) {
    TTableCase<> c({"id", "files"});
    // Columns are counted from zero, so 1 is "files". The flag is set alike on both sides, which
    // keeps the column itself from being a difference that could force the rebuild.
    SqlCol(*c.Target, 1)->IsFilestream = filestream;
    SqlCol(*c.Source, 1)->IsFilestream = filestream;
    for (TSQL2017Table* table : {c.Source, c.Target}) {
      auto check = std::make_unique<TSQL2008Constraint>();
      // Each table holds one constraint under its own name. Only CK_gone is entered in the result,
      // and as it is the target's sole constraint, dropping it drops them all.
      check->ConstraintName = table == c.Source ? "CK_kept" : "CK_gone";
      check->ConstraintType = TConstraintType::ctCheck;
      check->InTable = table;
      Sub(table->Constraints(), std::move(check));
    }
    AddSub(*c.Result, "Constraints", nullptr, c.Target->Constraints().As<TBasicObject>(0),
           S::osAdded);
    EXPECT_EQ(c.Run(), filestream);
    EXPECT_EQ(c.Rebuilt(), filestream);
    // (The rebuild drops the target's constraints itself.)
    if (!filestream) {
      EXPECT_TRUE(Has(c.F.Protected(true), "tdDropConstraint|tdNone -> CK_gone"))
          << ::testing::PrintToString(c.F.Protected(true));
    }
  }
}

// A changed index is dropped in the phase of its target kind and created in the phase of its
// source kind; a changed constraint is dropped and created again; a new key brings the XML
// indexes of the table back after it.
TEST(TSQLSvrTableModification, ChangedIndexesAndConstraintsByKind) {
  // One run carries three changed indexes, a changed constraint and a new key, so the test also
  // shows that these changes together still need no rebuild.
  TTableCase<> c;
  struct TIndexCase {
    const char* Name;
    TIndexType Type;
    // Drop and Create are the actions expected for this kind of index; each is joined with the
    // name below to form the row looked for.
    const char* Drop;
    const char* Create;
  } kinds[] = {
      {"IX_plain", TIndexType::itIndex, "tdDropIndex", "tdCreateTableItem"},
      {"PX_doc", TIndexType::itPXML, "tdDropXMLIndex", "tdCreatePXMLIndex"},
      {"SX_doc", TIndexType::itXML, "tdDropSecXMLIndex", "tdCreateSecXMLIndex"},
  };
  for (const TIndexCase& k : kinds) {
    auto* source = Index(*c.Source, k.Name, k.Type, {"name"});
    auto* target = Index(*c.Target, k.Name, k.Type, {"name"});
    // A secondary XML index also needs its own kind. It is the same on both sides, so it adds no
    // difference.
    if (k.Type == TIndexType::itXML)
      source->XMLSecondaryType = target->XMLSecondaryType = "PATH";
    // The two indexes are built alike, so this flag on the sub-result is what marks the index as
    // changed.
    AddSub(*c.Result, "Indexes", source, target, S::osModified).IndexModified = true;
  }
  // Both sides get the same name and type, and only the clustering differs, so the pair is one
  // constraint that changed and not a drop of one and a new one.
  auto unique = [](TSQL2017Table& Table, bool Clustered) {
    auto constraint = std::make_unique<TSQL2008Constraint>();
    constraint->ConstraintName = "UQ_name";
    constraint->ConstraintType = TConstraintType::ctUnique;
    constraint->IsClustered = Clustered;
    constraint->InTable = &Table;
    return Sub(Table.Constraints(), std::move(constraint));
  };
  AddSub(*c.Result, "Constraints", unique(*c.Source, false), unique(*c.Target, true),
         S::osModified)
      .ConstraintModified = true;
  AddSub(*c.Result, "Indexes", Index(*c.Source, "PK_Orders", TIndexType::itPrimary, {"id"}),
         nullptr, S::osDeleted);
  // An XML index both sides hold alike: the new key it rests on brings it back.
  Index(*c.Source, "PX_kept", TIndexType::itPXML, {"doc"});
  Index(*c.Target, "PX_kept", TIndexType::itPXML, {"doc"});
  EXPECT_FALSE(c.Run());
  // Index and constraint requests are read from the protected lists: true gives the drops, false
  // the creates.
  const TStrings dropped = c.F.Protected(true);
  const TStrings created = c.F.Protected(false);
  for (const TIndexCase& k : kinds) {
    // A drop names only the target's object and a create only the source's, even though the change
    // has both. For PX_doc the rows sought are "tdDropXMLIndex|tdNone -> PX_doc" and
    // "tdNone|tdCreatePXMLIndex PX_doc".
    EXPECT_TRUE(Has(dropped, std::string(k.Drop) + "|tdNone -> " + k.Name))
        << k.Name << ::testing::PrintToString(dropped);
    EXPECT_TRUE(Has(created, std::string("tdNone|") + k.Create + " " + k.Name))
        << k.Name << ::testing::PrintToString(created);
  }
  EXPECT_TRUE(Has(dropped, "tdDropConstraint|tdNone -> UQ_name"));
  EXPECT_TRUE(Has(created, "tdNone|tdCreateTableItem UQ_name"));
  EXPECT_TRUE(Has(created, "tdNone|tdCreateTablePK PK_Orders"));
  EXPECT_TRUE(Has(created, "tdNone|tdCreatePXMLIndex PX_kept"))
      << "the new key brings the table's XML indexes back after it";
}

// The sub-results of a changed item, by status and kind.
TEST(TSQLSvrTableModification, SubItemsOfAChangedItemByStatusAndKind) {
  // Calls ProcessTableSubItems directly on a hand-made group, so items of several kinds go through
  // one walk without the table's own checks before it. The results only point at the items, so the
  // local unique_ptrs must stay alive until the calls are done.
  TTableCase<> c;
  TEngineOpsFixture<>& f = c.F;
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "Doc";
  auto gone_index = Index(*c.Target, "IX_gone", TIndexType::itIndex, {"id"});
  auto gone_xml = Index(*c.Target, "PX_gone", TIndexType::itPXML, {"name"});
  auto check = std::make_unique<TSQL2008Constraint>();
  check->ConstraintName = "CK_gone";
  check->ConstraintType = TConstraintType::ctCheck;
  auto new_column = std::make_unique<TSQLFullTextColumn>();
  new_column->ColName = "name";
  auto old_column = std::make_unique<TSQLFullTextColumn>();
  old_column->ColName = "id";
  TBaseList groups;
  auto group = std::make_unique<TCompareResultGroup>("Items");
  // Writes into group through a reference, so every call has to come before group is moved into
  // groups.
  auto add = [&](TBasicObject* Source, TBasicObject* Target, S Status) {
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(Source);
    result->SetTarget(Target);
    result->SetStatus(Status);
    group->AddResult(std::move(result));
  };
  add(nullptr, gone_index, S::osAdded);
  add(nullptr, gone_xml, S::osAdded);
  add(nullptr, check.get(), S::osAdded);
  add(new_column.get(), nullptr, S::osDeleted);
  add(property.get(), nullptr, S::osDeleted);
  // One object stands on both sides. A modified full-text column is not altered but dropped and
  // created again, so it gives two rows for "id" below.
  add(old_column.get(), old_column.get(), S::osModified);
  // An unchanged result without objects must be passed over; a walk that looked at the objects
  // before the status would meet two null pointers.
  add(nullptr, nullptr, S::osSame);
  groups.Add(std::move(group));
  EXPECT_TRUE(f.Run().ProcessTableSubItems(&groups, c.Source, c.Target, 0));
  const TStrings dropped = f.Protected(true);
  EXPECT_TRUE(Has(dropped, "tdDropIndex|tdNone -> IX_gone")) << ::testing::PrintToString(dropped);
  EXPECT_TRUE(Has(dropped, "tdDropXMLIndex|tdNone -> PX_gone"));
  EXPECT_TRUE(Has(dropped, "tdDropConstraint|tdNone -> CK_gone"));
  // Full-text columns and extended properties go to the ordinary rows, while index and constraint
  // drops go to the protected list read above.
  const TStrings rows = f.Rows();
  EXPECT_TRUE(Has(rows, "tdNone|tdCreateFullTextIndexCol name@dbo.Orders"))
      << ::testing::PrintToString(rows);
  EXPECT_TRUE(Has(rows, "tdNone|tdCreateExtProp Doc@dbo.Orders"));
  EXPECT_TRUE(Has(rows, "tdDropFullTextIndexCol|tdNone -> id@dbo.Orders"));
  EXPECT_TRUE(Has(rows, "tdNone|tdCreateFullTextIndexCol id@dbo.Orders"));

  // Flag: the full-text index itself is re-created, so its columns get no rows.
  TTableCase<> flagged;
  TBaseList only_columns;
  auto columns = std::make_unique<TCompareResultGroup>("Columns");
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(new_column.get());
  result->SetStatus(S::osDeleted);
  columns->AddResult(std::move(result));
  only_columns.Add(std::move(columns));
  // The answer is still true although no row is made, so it must not be read as a sign that
  // something was scripted.
  EXPECT_TRUE(flagged.F.Run().ProcessTableSubItems(&only_columns, flagged.Source, flagged.Target, 1));
  EXPECT_TRUE(flagged.F.Rows().empty());
  // A list without groups is the case that answers false.
  TBaseList nothing;
  EXPECT_FALSE(flagged.F.Run().ProcessTableSubItems(&nothing, flagged.Source, flagged.Target, 0));
}

// The check behaves as if a partition without a partner were uncompressed. A differing number of
// partitions is therefore no change of compression by itself, although the storage test above
// shows that it does force a rebuild.
TEST(TSQLSvrTableModification, PartitionCompressionComparedByPosition) {
  TTableCase<> c;
  const auto parts = [](TSQLTable& Table, std::initializer_list<TDataCompression> Values) {
    // The helper is used several times on the same table, so the partitions of the step before
    // have to go first.
    Table.Partitions().Clear();
    for (TDataCompression value : Values) {
      auto partition = std::make_unique<TSQLTablePartition>();
      partition->Compression = value;
      Table.Partitions().Add(std::move(partition));
    }
  };
  using C = TDataCompression;
  // The target has no partitions yet: two uncompressed ones against none give false.
  parts(*c.Source, {C::dcNone, C::dcNone});
  EXPECT_FALSE(c.F.Run().Table_CheckPartCompressionChanged(c.Source, c.Target));
  // The first positions are both dcNone; the second is dcPage against nothing, which counts as a
  // change.
  parts(*c.Source, {C::dcNone, C::dcPage});
  parts(*c.Target, {C::dcNone});
  EXPECT_TRUE(c.F.Run().Table_CheckPartCompressionChanged(c.Source, c.Target));
  parts(*c.Source, {C::dcRow});
  // The first positions are both dcRow, and the target's extra partition is uncompressed, so the
  // answer is false.
  parts(*c.Target, {C::dcRow, C::dcNone});
  EXPECT_FALSE(c.F.Run().Table_CheckPartCompressionChanged(c.Source, c.Target));
}

// The two tables are the same, so the rebuild in the second pass comes from the options alone.
// With only DropAndRecreateTables set, nothing is rebuilt.
TEST(TSQLSvrTableModification, DropAndRecreateTablesNeedsDropAndRecreateObjectsToo) {
  for (bool objects : {false, true}) {
    TTableCase<> c;
    c.F.ScriptOptions().DropAndRecreateTables = true;
    c.F.ScriptOptions().DropAndRecreateObjects = objects;
    EXPECT_EQ(c.Run(), objects);
    EXPECT_EQ(c.Rebuilt(), objects);
  }
}

// Goes through the project's compare results instead of a single table's modification: the check
// leaves its finding in ForceDropCreate on each result.
TEST(TSQLSvrTableModification, TheCompareStepLearnsWhichTablesMustBeRebuilt) {
  TEngineOpsFixture<> f;
  auto results = std::make_unique<TCompareResults>();
  TCompareResultGroup& tables = results->AddGroup(std::make_unique<TCompareResultGroup>("Tables"));
  // Keeps the results in loop order, so made[0] is the table with PRIMARY on both sides and
  // made[1] the one whose target lies in FG2. They are read back after the whole tree has moved
  // into the project.
  std::vector<TCompareResult*> made;
  for (const char* group : {"PRIMARY", "FG2"}) {
    auto* source = SqlTable(*f.Source, "dbo", std::string("T_") + group, {"id"});
    auto* target = SqlTable(*f.Target, "dbo", std::string("T_") + group, {"id"});
    source->SetFileGroupField("PRIMARY");
    target->SetFileGroupField(group);
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(source);
    result->SetTarget(target);
    result->SetStatus(S::osModified);
    made.push_back(&tables.AddResult(std::move(result)));
  }
  f.Project->SetCompareResults(std::move(results));
  // The file group is the only difference between the tables, so the second result depends on this
  // option being off.
  dynamic_cast<TSQLSvrTableOptions&>(f.TableOptions()).IgnoreFileGroups = false;
  CheckModifiedTablesAfterCompare(*f.Project, &f.Preferences);
  EXPECT_FALSE(made[0]->ForceDropCreate);
  EXPECT_TRUE(made[1]->ForceDropCreate);
}

// ---- A rebuild ends the walk ----------------------------------------------------------------

TEST(TSQLSvrTableModification, ARebuildFromInsideTheWalkEndsIt) {
  // A new primary key on a system-versioned table can only be had by a rebuild; the new index
  // and trigger that follow it in the walk belong to the rebuilt table and get no requests.
  for (int temporal : {0, 2}) {
    // The pass with 0 is the counterpart: the same three changes on an ordinary table all get
    // their requests, so their absence in the other pass is due to the rebuild.
    TTableCase<> c;
    c.Source->TemporalType = c.Target->TemporalType = temporal;
    // The key has to be entered first. If the index or the trigger came before it, their requests
    // could be made before the rebuild and the test would not show that the walk stops.
    AddSub(*c.Result, "Indexes", Index(*c.Source, "PK_Orders", TIndexType::itPrimary, {"id"}),
           nullptr, S::osDeleted);
    AddSub(*c.Result, "Indexes", Index(*c.Source, "IX_name", TIndexType::itIndex, {"name"}),
           nullptr, S::osDeleted);
    auto trigger = std::make_unique<TSQL2008Trigger>();
    trigger->SetOwner("dbo");
    trigger->SetName("trg_new");
    TTrigger* added = Sub(c.Source->Triggers(), std::move(trigger));
    AddSub(*c.Result, "Triggers", added, nullptr, S::osDeleted);
    const bool recreate = c.Run();
    const TStrings rows = c.F.Rows();
    const TStrings created = c.F.Protected(false);
    if (temporal == 2) {
      EXPECT_TRUE(recreate);
      EXPECT_TRUE(c.Rebuilt());
      // The new trigger would appear among the ordinary rows, the key and the index among the
      // protected creates, so both lists are examined.
      EXPECT_FALSE(Has(rows, "tdCreateTrigger")) << "walk went on after the rebuild";
      EXPECT_FALSE(Has(created, "tdCreateTablePK"));
      EXPECT_FALSE(Has(created, "IX_name"));
    } else {
      EXPECT_FALSE(recreate);
      EXPECT_FALSE(c.Rebuilt());
      EXPECT_TRUE(Has(rows, "tdNone|tdCreateTrigger dbo.trg_new@dbo.Orders")) << ::testing::PrintToString(rows);
      EXPECT_TRUE(Has(created, "tdNone|tdCreateTablePK PK_Orders"));
      EXPECT_TRUE(Has(created, "tdNone|tdCreateTableItem IX_name"));
    }
  }
}

// The rebuild is due only when the row guid is the key's single column; with "id" as a second
// column the same constraint is created in place.
TEST(TSQLSvrTableModification, AClusteredUniqueKeyOnTheRowGuidOfAFilestreamTableRebuilds) {
  for (bool single : {true, false}) {
    TTableCase<> c({"id", "rowguid", "files"});
    for (TSQL2017Table* table : {c.Source, c.Target}) {
      // GUIDCol is not set, so in this test the column is recognised without that flag.
      SqlCol(*table, 1)->SetDataType("uniqueidentifier");
      SqlCol(*table, 2)->IsFilestream = true;
    }
    auto unique = std::make_unique<TSQL2008Constraint>();
    unique->ConstraintName = "UQ_guid";
    unique->ConstraintType = TConstraintType::ctUnique;
    unique->IsClustered = true;
    for (const char* name : single ? std::vector<const char*>{"rowguid"}
                                   : std::vector<const char*>{"rowguid", "id"}) {
      auto column = std::make_unique<TConstraintCol>();
      column->ColName = name;
      unique->Columns().Add(std::move(column));
    }
    AddSub(*c.Result, "Constraints", Sub(c.Source->Constraints(), std::move(unique)), nullptr,
           S::osDeleted);
    EXPECT_EQ(c.Run(), single);
    EXPECT_EQ(c.Rebuilt(), single);
    // A new constraint is found among the ordinary rows, unlike the changed constraint in the test
    // of kinds above, whose create is in the protected list.
    EXPECT_EQ(Has(c.F.Rows(), "tdNone|tdCreateTableItem UQ_guid"), !single);
  }
}

// ---- In place -------------------------------------------------------------------------------

TEST(TSQLSvrTableModification, DroppingTheKeyOfAnAzureTableWarnsAndDropsItAsAnIndex) {
  TTableCase<TSQLAzure12Schema, TSQLAzure12Schema> c;
  // An Azure table class is needed here, so a table of that class replaces the one the case has
  // made.
  auto azure = std::make_unique<TSQLAzureTable>();
  azure->SetOwner("dbo");
  azure->SetName("Cloud");
  TSQLAzureTable* target = azure.get();
  c.F.Target->Tables().Add(std::move(azure));
  // From here the result points at the Azure table. The case's own Target is still Orders and
  // takes no part in the run.
  c.Result->SetTarget(target);
  AddSub(*c.Result, "Indexes", nullptr, Index(*target, "PK_Cloud", TIndexType::itPrimary, {"id"}),
         S::osAdded);
  c.Run();
  // The whole list is compared, so the key must give exactly one request, of the kind used for
  // ordinary indexes and naming its table.
  EXPECT_EQ(c.F.Protected(true), (TStrings{"tdDropIndex|tdNone -> PK_Cloud@dbo.Cloud"}));
  EXPECT_EQ(c.F.Alerts(),
            (TStrings{"esBad Cannot Drop PK: Cannot drop Primary Key on Azure Table dbo.Cloud"}));
}

TEST(TSQLSvrTableModification, LockEscalationAndChangeTracking) {
  {
    // Each block has a case of its own, because the rows are compared as a whole and those of an
    // earlier block would break the match.
    TTableCase<> c;
    c.Source->LockEscalation = TLockEscalation::leAuto;
    EXPECT_FALSE(c.Run());
    EXPECT_EQ(c.F.Rows(), (TStrings{"tdNone|tdAlterTableItemEx dbo.Orders -> dbo.Orders"}));
  }
  {
    TTableCase<> c;
    // Tracking is on only in the target, so it has to be switched off: one drop row, with no
    // create beside it.
    c.Target->ChangesTrack = c.Target->ChangesTrackColumn = true;
    EXPECT_FALSE(c.Run());
    EXPECT_EQ(c.F.Rows(), (TStrings{"tdDropTblChange|tdNone dbo.Orders -> dbo.Orders"}));
  }
  {
    TTableCase<> c;
    // The same difference as in the first block, which gives a row there, so the empty list is due
    // to the check-only argument.
    c.Source->LockEscalation = TLockEscalation::leAuto;
    c.Run(true);
    EXPECT_TRUE(c.F.Rows().empty()) << "a check-only run adds no row";
  }
}

// The trigger is dropped and created only while its order is compared. Its new extended property
// is scripted in both passes, so ignoring the order must not skip the trigger's own sub-items.
TEST(TSQLSvrTableModification, ATriggerWhoseOrderChangedIsDroppedAndCreated) {
  for (bool ignore_order : {false, true}) {
    TTableCase<> c;
    auto make = [](TBaseTable& Table, bool First) {
      auto trigger = std::make_unique<TSQL2008Trigger>();
      trigger->SetOwner("dbo");
      trigger->SetName("trg");
      trigger->IsFirst = First;
      return Sub(Table.Triggers(), std::move(trigger));
    };
    TCompareResult& sub = AddSub(*c.Result, "Triggers", make(*c.Source, true),
                                 make(*c.Target, false), S::osModified);
    sub.SubPropertyModified = true;
    // The sub-result holds only a pointer to the property, so this owner must live until the run
    // is over.
    auto property = std::make_unique<TExtendedProperty>();
    property->PropName = "Doc";
    AddSub(sub, "Extended Properties", property.get(), nullptr, S::osDeleted);
    c.F.Options().GetCompareOptions()->IgnoreDML_TriggerOrder = ignore_order;
    c.Run();
    EXPECT_EQ(Has(c.F.Rows(), "tdDropTrigger|tdNone -> dbo.trg@dbo.Orders"), !ignore_order)
        << ::testing::PrintToString(c.F.Rows());
    EXPECT_EQ(Has(c.F.Rows(), "tdNone|tdCreateTrigger dbo.trg"), !ignore_order);
    EXPECT_TRUE(Has(c.F.Rows(), "tdNone|tdCreateExtProp Doc@dbo.Orders"));
  }
}

TEST(TSQLSvrTableModification, FullTextIndexesWholeOrColumnByColumn) {
  // UniqueIndex is the same in each index, which leaves the catalog as the only setting a test can
  // make different.
  const auto fti = [](TBaseTable& Table, const std::string& Catalog) {
    auto index = std::make_unique<TSQL2012FullTextIndex>();
    index->Catalog = Catalog;
    index->UniqueIndex = "PK_Orders";
    return Sub(Table.FullTextIndexes(), std::move(index));
  };
  {
    TTableCase<> c;
    TCompareResult& sub =
        AddSub(*c.Result, "Full Text", fti(*c.Source, "NewCat"), fti(*c.Target, "Cat"),
               S::osModified);
    auto column = std::make_unique<TSQLFullTextColumn>();
    column->ColName = "name";
    AddSub(sub, "Columns", column.get(), nullptr, S::osDeleted);
    sub.SubPropertyModified = true;
    c.Run();
    // The exact list shows both halves: the index is dropped and created with both names in each
    // row, and the new column "name" gets no row because the created index covers it.
    EXPECT_EQ(c.F.Rows(), (TStrings{
                              "tdDropFullTextIndex|tdNone NewCat@dbo.Orders -> Cat@dbo.Orders",
                              "tdNone|tdCreateFullTextIndex NewCat@dbo.Orders -> Cat@dbo.Orders",
                          }))
        << "a new catalog re-creates the index and leaves its columns alone";
  }
  {
    TTableCase<> c;
    TCompareResult& sub =
        AddSub(*c.Result, "Full Text", fti(*c.Source, "Cat"), fti(*c.Target, "Cat"),
               S::osModified);
    auto column = std::make_unique<TSQLFullTextColumn>();
    column->ColName = "name";
    AddSub(sub, "Columns", column.get(), nullptr, S::osDeleted);
    sub.SubPropertyModified = true;
    c.Run();
    // With the same catalog the index stays, so the column entered in its sub-result is all that
    // is scripted.
    EXPECT_EQ(c.F.Rows(), (TStrings{"tdNone|tdCreateFullTextIndexCol name@dbo.Orders"}));
  }
}

// The kind follows from the index type, and for secondary XML indexes also from which field is
// filled: XMLSecondaryType gives 2, XML_Second_Name gives 3. A primary key is set apart with -1.
TEST(TSQLSvrTableModification, IndexCreateKinds) {
  TTableCase<> c;
  auto* pk = Index(*c.Source, "PK", TIndexType::itPrimary, {"id"});
  auto* plain = Index(*c.Source, "IX", TIndexType::itIndex, {"id"});
  auto* pxml = Index(*c.Source, "PX", TIndexType::itPXML, {"name"});
  auto* sxml = Index(*c.Source, "SX", TIndexType::itXML, {"name"});
  sxml->XMLSecondaryType = "PATH";
  auto* named = Index(*c.Source, "SX2", TIndexType::itXML, {"name"});
  named->XML_Second_Name = "ix_second";
  EXPECT_EQ(c.F.Run().IndexCreateKind(pk), -1);
  EXPECT_EQ(c.F.Run().IndexCreateKind(plain), 0);
  EXPECT_EQ(c.F.Run().IndexCreateKind(pxml), 1);
  EXPECT_EQ(c.F.Run().IndexCreateKind(sxml), 2);
  EXPECT_EQ(c.F.Run().IndexCreateKind(named), 3);
  // An object that is no index, here the table itself, gets 0 like an ordinary index.
  EXPECT_EQ(c.F.Run().IndexCreateKind(c.Source), 0);
}

} // namespace
} // namespace orv::test
