/*
 * Exercises the sorter from its input to the list it gives back. Steps are registered and grouped
 * under a normalised key, some are set aside in an exclusion list, and protected items can be
 * added separately and merged in by finalising. MakeCreate or MakeDrop then orders the results,
 * and SetFinalDependList replaces the caller's steps with the ordered ones. The remaining tests
 * cover the name lookups over the dependency rows, where creating and dropping read the same row
 * in opposite directions.
 */
#include "depend_sorter_fixture.h"

#include "model/extended_property.h"

#include <climits>
#include <functional>

namespace orv::test {
namespace {

class DependSorterTest : public TSorterFixture {};

TEST_F(DependSorterTest, KeysDropQuotesAndFoldCase) {
  struct TCase {
    const char* Name;
    bool CaseSensitive;
    TLoadType DBType;
    std::string Key;
  };
  // Which quotes are removed depends on the dialect. The Postgres case keeps both its brackets and
  // its double quotes and only has its case folded. With case sensitivity on, the name keeps its
  // capitals, and an empty name stays empty.
  const TCase cases[] = {
      {"[dbo].[T]", false, TLoadType::ltSQLServer, "dbo.t"},
      {"dbo.t", false, TLoadType::ltSQLServer, "dbo.t"},
      {"DBO.T", true, TLoadType::ltSQLServer, "DBO.T"},
      {"\"Sales\".\"Orders\"", false, TLoadType::ltOracle, "sales.orders"},
      {"`shop`.`Items`", false, TLoadType::ltMySQL, "shop.items"},
      {"[public].\"T\"", false, TLoadType::ltPostgres, "[public].\"t\""},
      {"dbo.ÄRGER", false, TLoadType::ltSQLServer, "dbo.ärger"},
      {"", false, TLoadType::ltSQLServer, ""},
  };
  TDependSorter2 sorter(nullptr, nullptr, nullptr, TLoadType::ltSQLServer);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // One sorter serves all the cases, so both settings are made anew for each; otherwise those of
    // the case before would still apply.
    sorter.SetCaseSensitive(c.CaseSensitive);
    sorter.SetDBType(c.DBType);
    EXPECT_EQ(sorter.NormaliseKey(c.Name), c.Key);
  }
  // A sorter for an Oracle conversion keeps case.
  EXPECT_TRUE(TDependSorter2(nullptr, nullptr, nullptr, TLoadType::ltOracle).CaseSensitive());
}

TEST_F(DependSorterTest, NonAsciiNamesMeetTheirReferences) {
  // Keys and reference names fold alike, so a name with a non-ASCII capital finds its rows.
  auto rows = Rows();
  // The row is written in capitals and the lookup name in mixed case. They meet only if the
  // capital Ü is folded as well as the ASCII letters, in the rows and in the key.
  Row(*rows, "dbo.ÜBERSICHT", "dbo.ÄRGER");
  TDependSorter2 sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
  const std::string key = sorter.NormaliseKey("dbo.Übersicht");
  const TDependReferences found = sorter.FindReverseDependencies(key, /*IsFromDrop=*/false);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->ReferenceName, sorter.NormaliseKey("dbo.Ärger"));
}

TEST_F(DependSorterTest, StepsOfOneObjectShareAResult) {
  auto& table = Make<TSQLTable>("T");
  auto& first = Make<TSQLIndex>("IX1");
  auto& second = Make<TSQLIndex>("IX2");
  auto& trigger = Make<TSQLTrigger>("TR");
  TDependItemList steps;
  // Index steps are filed under their parent table, so IX1 and IX2 share the key "dbo.t". The
  // trigger has the same parent but gets a result of its own under "dbo.tr". Four steps therefore
  // give two results: one with two steps, one for the trigger, and the step without an action is
  // not registered.
  Create(steps, &first, D::tdCreateAllIndexes, &table);
  Create(steps, &second, D::tdCreateObjectItem, &table);
  Create(steps, &trigger, D::tdCreateTrigger, &table);
  Create(steps, &table, D::tdNone); // no actions: stays out
  TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  ASSERT_EQ(sorter.CreateList().size(), 2u);
  const TDependSortResult& table_result = *sorter.CreateList()[0];
  EXPECT_EQ(table_result.Key, "dbo.t");
  // Numbering starts at 1 and follows the order in which the keys first appear.
  EXPECT_EQ(table_result.ID, 1);
  EXPECT_EQ(table_result.DependList().size(), 2u);
  EXPECT_EQ(table_result.DepAction, Ord(D::tdCreateAllIndexes)) << "the action of the first step";
  // The class is that of the parent table, although the step that opened this result was for an
  // index.
  EXPECT_EQ(table_result.ItemClass, &TSQLTable::StaticClass());
  EXPECT_EQ(sorter.CreateList()[1]->Key, "dbo.tr");
  EXPECT_EQ(sorter.CreateList()[1]->ID, 2);
}

TEST_F(DependSorterTest, ExclusionsTakeStepsOutOfTheOrdering) {
  auto& table = Make<TSQLTable>("T");
  auto& key = Make<TSQLIndex>("FK1");
  auto& user = Make<TSQLUser>("U");
  {
    // A drop sorter runs foreign-key drops first, never merged into the table's result.
    TDependItemList steps;
    Drop(steps, &table, D::tdDropTable);
    // The key has the table as its parent and so would share the key "dbo.t". The exclusion keeps
    // it apart, which is why the table's result below holds one step and not two.
    Drop(steps, &key, D::tdDropFK, &table);
    TDependSorter3 sorter(nullptr, Rows().get(), nullptr, TLoadType::ltSQLServer);
    sorter.AddDropList(steps);
    ASSERT_EQ(sorter.ExclusionList().size(), 1u);
    EXPECT_EQ(sorter.ExclusionList()[0]->DependSort, 0);
    EXPECT_EQ(sorter.ExclusionList()[0]->DepAction, 0);
    EXPECT_EQ(sorter.ExclusionList()[0]->Key, "dbo.t");
    ASSERT_EQ(sorter.DropList().size(), 1u);
    EXPECT_EQ(sorter.DropList()[0]->DependList().size(), 1u);
  }
  {
    TDependItemList steps;
    // Two identical steps for one user: ordinary steps with the same key would share a result, but
    // excluded ones must keep one entry each, numbered 1 and 2.
    Create(steps, &user, D::tdDropUser);
    Create(steps, &user, D::tdDropUser);
    TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
    sorter.AddCreateList(steps);
    ASSERT_EQ(sorter.ExclusionList().size(), 2u) << "excluded steps are never merged";
    EXPECT_EQ(sorter.ExclusionList()[1]->ID, 2);
    // The level is INT_MAX less the ordinal of the action, so it lies at the far end of the range,
    // opposite to the 0 of an excluded foreign-key drop.
    EXPECT_EQ(sorter.ExclusionList()[1]->DependSort, INT_MAX - Ord(D::tdDropUser));
    EXPECT_TRUE(sorter.CreateList().empty());
  }
}

TEST_F(DependSorterTest, ProtectedItemsRegisterOncePerSubItemAndAction) {
  auto& table = Make<TSQLTable>("T");
  auto& index = Make<TSQLIndex>("XI");
  auto& other = Make<TSQLIndex>("XJ");
  TDependSorter3 sorter(nullptr, Rows().get(), nullptr, TLoadType::ltSQLServer);
  // Four registrations leave two items. The second repeats the first, the third is covered by the
  // primary drop of the same index, and the fourth is kept because XJ has no primary drop
  // registered.
  sorter.AddDropProtectedItem(&index, &table, D::tdDropXMLIndex);
  sorter.AddDropProtectedItem(&index, &table, D::tdDropXMLIndex);
  // The primary XML index drop covers the secondary one.
  sorter.AddDropProtectedItem(&index, &table, D::tdDropSecXMLIndex);
  sorter.AddDropProtectedItem(&other, &table, D::tdDropSecXMLIndex);
  ASSERT_EQ(sorter.ProtectedCount(), 2);
  EXPECT_EQ(sorter.ProtectedItem(0).DropAction, D::tdDropXMLIndex);
  EXPECT_EQ(sorter.ProtectedItem(0).Marker, "API");
  EXPECT_EQ(sorter.ProtectedItem(1).ID, 1);
  EXPECT_EQ(sorter.ProtectedItem(1).TgtTable, &table);

  EXPECT_EQ(sorter.ProtectedList(/*IsFromDrop=*/true, &table).size(), 2u);
  EXPECT_TRUE(sorter.ProtectedList(/*IsFromDrop=*/false, nullptr).empty());
  // Removal goes by the parent, and XI is registered only as a sub-item, so nothing is removed.
  sorter.RemoveAllProtectionDrop(&index); // a parent without items
  EXPECT_EQ(sorter.ProtectedCount(), 2);

  // The arguments are the source sub-item and its parent, then the target sub-item and its parent,
  // then the action. The target parent is null here and is stored as null. The new item has ID 0
  // although two drop items stand before it.
  sorter.AddAlterProtectedItem(&index, &table, &other, nullptr, D::tdAlterObjectItem);
  ASSERT_EQ(sorter.ProtectedCount(), 3);
  EXPECT_EQ(sorter.ProtectedItem(2).Marker, "AAPI");
  EXPECT_EQ(sorter.ProtectedItem(2).ID, 0);
  EXPECT_EQ(sorter.ProtectedItem(2).TgtTable, nullptr);

  std::vector<std::string> parsed;
  // The callback gets the items in the order of registration, whichever side they belong to.
  sorter.ParseProtected(nullptr, [&](TObject*, TDependItem& item) {
    parsed.push_back(item.Marker);
  });
  EXPECT_EQ(parsed, (std::vector<std::string>{"API", "API", "AAPI"}));
  // Both drop items have this table as their target parent and go. The alter item was given no
  // target parent and stays, so three items become one.
  sorter.RemoveAllProtectionDrop(&table);
  EXPECT_EQ(sorter.ProtectedCount(), 1);
  sorter.ClearProtection();
  EXPECT_EQ(sorter.ProtectedCount(), 0);
}

TEST_F(DependSorterTest, ProtectionThatIsGoneNoLongerRefusesARegistration) {
  // Each way an item leaves (or changes) must free its sub-item and action for a new
  // registration; one still there keeps refusing it.
  auto& table = Make<TSQLTable>("T");
  auto& index = Make<TSQLIndex>("IX");
  auto& other = Make<TSQLIndex>("IY");
  struct TCase {
    const char* Name;
    std::function<void(TDependSorter2&)> Change;
    int CountAfter; // after registering (index, tdCreateAllIndexes) again
  };
  // A count of 1 can come about in two ways. If the item is still there, the repeated registration
  // is refused; if it was removed, cleared or finalised, the list is empty and the new one is
  // accepted. In the last case the old item stays with a different action, so it no longer blocks
  // the new one and there are two.
  const TCase cases[] = {
      {"nothing changed", [](TDependSorter2&) {}, 1},
      {"removed with its parent",
       [&](TDependSorter2& S) { S.RemoveAllProtectionCreate(&table); }, 1},
      {"another parent removed", [&](TDependSorter2& S) { S.RemoveAllProtectionCreate(&index); },
       1},
      {"cleared", [](TDependSorter2& S) { S.ClearProtection(); }, 1},
      {"finalised", [](TDependSorter2& S) { S.FinaliseProtectedCreate(); }, 1},
      {"action changed by the parser",
       [](TDependSorter2& S) {
         S.ParseProtected(nullptr, [](TObject*, TDependItem& Item) {
           Item.CreateAction = D::tdCreateXMLIndex;
         });
       },
       2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
    // The same registration is made before and after the change, so the final count shows whether
    // the change freed the place.
    sorter.AddCreateProtectedItem(&index, &table, D::tdCreateAllIndexes);
    c.Change(sorter);
    sorter.AddCreateProtectedItem(&index, &table, D::tdCreateAllIndexes);
    EXPECT_EQ(sorter.ProtectedCount(), c.CountAfter);
  }

  // Each side looks at its own sub-item: a drop of IX does not protect its creation, and an
  // alter protects the creation of its source sub-item, not of its target.
  TDependSorter3 sorter(Rows().get(), Rows().get(), nullptr, TLoadType::ltSQLServer);
  // The same sub-item, parent and action are used on both sides on purpose, so that only the side
  // can tell the two registrations apart.
  sorter.AddDropProtectedItem(&index, &table, D::tdCreateAllIndexes);
  sorter.AddCreateProtectedItem(&index, &table, D::tdCreateAllIndexes);
  EXPECT_EQ(sorter.ProtectedCount(), 2);
  // Three items now. The alter covers the creation of IY, its source, so the next call is refused;
  // the creation of IX with the same action is accepted, which makes four.
  sorter.AddAlterProtectedItem(&other, &table, &index, &table, D::tdAlterObjectItem);
  sorter.AddCreateProtectedItem(&other, &table, D::tdAlterObjectItem);
  sorter.AddCreateProtectedItem(&index, &table, D::tdAlterObjectItem);
  EXPECT_EQ(sorter.ProtectedCount(), 4);
  // Removes the drop item and also the alter item, whose target parent is this table. The two
  // create items remain, so the count falls from four to two, and the drop can then be registered
  // again.
  sorter.RemoveAllProtectionDrop(&table);
  EXPECT_EQ(sorter.ProtectedCount(), 2);
  sorter.AddDropProtectedItem(&index, &table, D::tdCreateAllIndexes);
  EXPECT_EQ(sorter.ProtectedCount(), 3);
}

TEST_F(DependSorterTest, ProtectionCallsRejectWrongObjects) {
  auto& table = Make<TSQLTable>("T");
  TStringList not_a_schema_object;
  TExtendedProperty property; // a TBasicObject, not a TBaseObject
  TDependSorter3 sorter(nullptr, Rows().get(), nullptr, TLoadType::ltSQLServer);
  struct TCase {
    const char* Name;
    std::function<void()> Call;
    const char* Message;
  };
  // A call is refused with a message that names the argument at fault. A null parent gives the
  // same message as a parent of the wrong class.
  const TCase cases[] = {
      {"sub-item", [&] { sorter.AddCreateProtectedItem(&not_a_schema_object, &table, D::tdCreateObject); },
       "Your subitem in Add Protection is wrong type"},
      {"parent", [&] { sorter.AddCreateProtectedItem(&table, &property, D::tdCreateObject); },
       "Your item in Add Protected is wrong type"},
      {"missing parent", [&] { sorter.AddDropProtectedItem(&table, nullptr, D::tdDropObject); },
       "Your item in Add Protected is wrong type"},
      {"target sub-item",
       [&] { sorter.AddAlterProtectedItem(&table, nullptr, nullptr, nullptr, D::tdAlterObject); },
       "Your target subitem in Add Protection is wrong type"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      c.Call();
      // Reached only when the call did not throw. An exception of another class is not caught here
      // and fails the test by itself.
      ADD_FAILURE() << "accepted";
    } catch (const EDependSorterAssertion& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
  // The refused calls must leave no half-made item behind.
  EXPECT_EQ(sorter.ProtectedCount(), 0);
}

TEST_F(DependSorterTest, FinalisedProtectedItemsReachTheCallersList) {
  auto& table = Make<TSQLTable>("T");
  auto& index = Make<TSQLIndex>("IX");
  TDependItemList steps;
  Create(steps, &table, D::tdCreateObject);
  TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  sorter.AddCreateProtectedItem(&index, &table, D::tdCreateAllIndexes);
  // Finalising has to come before MakeCreate: it moves the protected items out of the protected
  // list and into the results that are about to be ordered.
  sorter.FinaliseProtectedCreate();
  EXPECT_EQ(sorter.ProtectedCount(), 0);
  sorter.MakeCreate();
  sorter.SetFinalDependList(steps);
  // The caller passed in one step and gets back two. The second was made by the sorter for the
  // protected index and stands after the creation of its table.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0]->CreateAction, D::tdCreateObject);
  EXPECT_EQ(steps[1]->SrcDepend, &index);
  // Writing the result back empties the sorter's final list, so a test that needs its keys or
  // levels must read them earlier.
  EXPECT_TRUE(sorter.FinalList().empty());
}

TEST_F(DependSorterTest, UnplacedStepsAreKeptAfterTheOrderedOnes) {
  // A step without actions and one without a name cannot be ordered; both stay in the list,
  // in their original order, after the ordered steps.
  auto& table = Make<TSQLTable>("T");
  auto& nameless = Make<TSQLTable>("", "");
  TDependItemList steps;
  // The first and third steps belong to the same table, yet only the third can be ordered, so the
  // decision is made for each step and not for each object. The markers identify the steps after
  // they have been moved.
  Create(steps, &table, D::tdNone).Marker = "no actions";
  Create(steps, &nameless, D::tdCreateObject).Marker = "no name";
  Create(steps, &table, D::tdCreateObject).Marker = "ordered";
  TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  sorter.MakeCreate();
  sorter.SetFinalDependList(steps);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0]->Marker, "ordered");
  EXPECT_EQ(steps[1]->Marker, "no actions");
  EXPECT_EQ(steps[2]->Marker, "no name");
  // Each step that could not be placed leaves one line, in list order. A step without a display
  // name appears as "(no name)".
  EXPECT_EQ(Lines(sorter.Diagnostics()),
            "Unplaced step kept after the ordered steps: dbo.T (drop=tdNone, create=tdNone)\n"
            "Unplaced step kept after the ordered steps: (no name) (drop=tdNone, "
            "create=tdCreateObject)\n");
}

TEST_F(DependSorterTest, EmptyFinalListLeavesAnEmptyCallersList) {
  TDependItemList steps;
  TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
  // Called without registering or ordering anything first, which must leave the list empty and not
  // fail.
  sorter.SetFinalDependList(steps);
  EXPECT_TRUE(steps.empty());
}

TEST_F(DependSorterTest, ReverseDependenciesAreFoundByReferencingName) {
  auto rows = Rows();
  Row(*rows, "dbo.V", "dbo.T1");
  Row(*rows, "dbo.W", "dbo.T1");
  Row(*rows, "dbo.V", "dbo.T2");
  Row(*rows, "dbo.V", ""); // no referenced name: no reference
  TDependSorter2 sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
  // Of the four rows, the one without a referenced name makes no reference, so three are left.
  EXPECT_EQ(sorter.CreateDepList().size(), 3u);
  // The lookup is given the folded key "dbo.v", while the rows spell the name with a capital. The
  // references come back in the order of the rows.
  const TDependReferences found = sorter.FindReverseDependencies("dbo.v", /*IsFromDrop=*/false);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->ReferenceName, "dbo.t1");
  EXPECT_EQ(found[1]->ReferenceName, "dbo.t2");
  EXPECT_TRUE(sorter.FindReverseDependencies("dbo.x", /*IsFromDrop=*/false).empty());
  // The sorter was given rows for creating only, so a lookup on its drop side finds nothing.
  EXPECT_TRUE(sorter.FindReverseDependencies("dbo.v", /*IsFromDrop=*/true).empty());
  // A drop sorter's references run the other way.
  TDependSorter2 drop(nullptr, rows.get(), nullptr, TLoadType::ltSQLServer);
  // On the drop side the row is read from its other end: T1 is the name looked up, and V and W
  // both depend on it.
  EXPECT_EQ(drop.FindReverseDependencies("dbo.t1", /*IsFromDrop=*/true).size(), 2u);
}

// The lookup by ReferenceName answers from the side's own rows on the graph sorter the program
// makes, before and after its ordering: on the drop side what an object reads, on the create
// side what reads it.
TEST_F(DependSorterTest, DependenciesAreFoundOnTheGraphSorterOnEitherSide) {
  auto rows = Rows();
  Row(*rows, "dbo.V", "dbo.T1");
  Row(*rows, "dbo.W", "dbo.T1");
  Row(*rows, "dbo.V", "dbo.T2");
  // Shows both ends of a reference, with the name that was looked up on the left. The row V on T1
  // reads "dbo.v>dbo.t1" on the drop side and "dbo.t1>dbo.v" on the create side.
  const auto names = [](const TDependReferences& Found) {
    std::string text;
    for (const TDependReference* r : Found)
      text += r->ReferenceName + ">" + r->Referencing + " ";
    return text;
  };
  TDependSorter3 drop(nullptr, rows.get(), nullptr, TLoadType::ltSQLServer);
  EXPECT_EQ(names(drop.FindDependencies("dbo.v", /*IsFromDrop=*/true, false)),
            "dbo.v>dbo.t1 dbo.v>dbo.t2 ");
  EXPECT_EQ(names(drop.FindDependencies("dbo.v", /*IsFromDrop=*/false, false)), "");
  // No steps were registered. The ordering must leave the references in place, so the same lookup
  // gives the same answer afterwards.
  drop.MakeDrop();
  EXPECT_EQ(names(drop.FindDependencies("dbo.v", /*IsFromDrop=*/true, true)),
            "dbo.v>dbo.t1 dbo.v>dbo.t2 ");
  EXPECT_EQ(names(drop.FindDependencies("dbo.x", /*IsFromDrop=*/true, false)), "");
  TDependSorter3 create(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
  // T1 is read by V and W, and the row of V on T2 must not show up here.
  EXPECT_EQ(names(create.FindDependencies("dbo.t1", /*IsFromDrop=*/false, false)),
            "dbo.t1>dbo.v dbo.t1>dbo.w ");
}

} // namespace
} // namespace orv::test
