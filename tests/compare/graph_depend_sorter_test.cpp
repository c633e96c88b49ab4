/*
 * Checks that TDependSorter3 puts create and drop steps in an order that respects dependency rows,
 * and that it breaks cycles by a fixed, repeatable rule. A typical test makes named objects,
 * writes rows between them, gives the row list to the constructor and the steps to AddCreateList
 * or AddDropList, then runs MakeCreate or MakeDrop. Order, status and diagnostics are read from
 * the sorter, and SetFinalDependList carries the order back into the caller's list. The largest
 * graphs come from TLargeGraph, and BreakCyclesSlowly works out cycle breaks independently for
 * comparison.
 */
#include "depend_sorter_fixture.h"

#include "core/text_compare.h"

#include <algorithm>
#include <random>
#include <tuple>

namespace orv::test {
namespace {

using S = TDependSorter3Status;

class GraphDependSorterTest : public TSorterFixture {};

TEST_F(GraphDependSorterTest, EdgeStrengthsByKindAndClass) {
  const TClass* table = &TSQLTable::StaticClass();
  const TClass* view = &TSQLView::StaticClass();
  const TClass* proc = &TSQLStoredProcedure::StaticClass();
  const TClass* func = &TSQLUserFunction::StaticClass();
  const TClass* user = &TSQLUser::StaticClass();
  struct TCase {
    const char* Name;
    TDepType Type;
    bool Direct;
    const TClass* Referencing;
    const TClass* Referenced;
    int32_t Strength;
  };
  // Some pairs of classes outrank both the kind of the row and the Direct flag: a procedure on a
  // table gets 10 where dtUDT between users gives 900, and a view on a table gets 1200 although
  // its row is an indirect dtFK. A function on a view has no such special value and gets the plain
  // 100. Null classes are accepted, as the rule case shows.
  const TCase cases[] = {
      {"plain, direct", TDepType::dtStd, true, user, user, 100},
      {"plain, through another object", TDepType::dtStd, false, user, user, 80},
      {"default", TDepType::dtDefault, true, user, user, 40},
      {"rule", TDepType::dtRule, true, nullptr, nullptr, 40},
      {"foreign key", TDepType::dtFK, true, user, user, 5},
      {"trigger", TDepType::dtTrigger, true, user, user, 20},
      {"type", TDepType::dtUDT, true, user, user, 900},
      {"schema", TDepType::dtSchema, true, user, user, 900},
      {"role", TDepType::dtRole, true, user, user, 900},
      {"procedure on anything", TDepType::dtUDT, true, proc, table, 10},
      {"function on a table", TDepType::dtStd, true, func, table, 30},
      {"function on a view", TDepType::dtStd, true, func, view, 100},
      {"view on a table", TDepType::dtFK, false, view, table, 1200},
      {"view on a view", TDepType::dtStd, true, view, view, 1000},
      {"table on a function", TDepType::dtStd, true, table, func, 1500},
      {"table on a table", TDepType::dtFK, true, table, table, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TDependSorter3::EdgeStrength(c.Type, c.Direct, c.Referencing, c.Referenced),
              c.Strength);
  }
}

TEST_F(GraphDependSorterTest, ViewFollowsItsTableOnCreateAndPrecedesItOnDrop) {
  // By key alone a_view would sort before z_table, so on the create side it takes the dependency
  // to put the table first.
  auto& table = Make<TSQLTable>("z_table");
  auto& view = Make<TSQLView>("a_view");
  auto rows = Rows();
  // The referencing name comes first and the referenced one second: the view, then the table it
  // needs. The brackets do not appear in the keys expected below.
  Row(*rows, "[dbo].[a_view]", "[dbo].[z_table]");
  {
    TDependItemList steps;
    Create(steps, &view, D::tdCreateObject);
    Create(steps, &table, D::tdCreateObject);
    // The first argument holds the rows for creating, the second those for dropping. A side that
    // is not used gets null.
    TDependSorter3 sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
    sorter.AddCreateList(steps);
    sorter.MakeCreate();
    EXPECT_EQ(sorter.Status(), S::ds3Success);
    EXPECT_TRUE(sorter.Successful());
    EXPECT_EQ(FinalKeys(sorter), "dbo.z_table dbo.a_view");
    // DependSort counts from 1, so it is the index in FinalList plus one.
    EXPECT_EQ(sorter.FinalList()[0]->DependSort, 1);
    EXPECT_EQ(Lines(sorter.Diagnostics()), "");
    // FinalList is complete before this call, which brings its order into the caller's list.
    sorter.SetFinalDependList(steps);
    EXPECT_EQ(StepNames(steps, false), "dbo.z_table dbo.a_view");
  }
  {
    TDependItemList steps;
    Drop(steps, &table, D::tdDropObject);
    Drop(steps, &view, D::tdDropObject);
    // The same row now works the other way round: the table must outlast the view that needs it.
    TDependSorter3 sorter(nullptr, rows.get(), nullptr, TLoadType::ltSQLServer);
    sorter.AddDropList(steps);
    sorter.MakeDrop();
    EXPECT_EQ(sorter.Status(), S::ds3Success);
    EXPECT_EQ(FinalKeys(sorter), "dbo.a_view dbo.z_table");
  }
}

TEST_F(GraphDependSorterTest, CyclesBreakAtTheirWeakestEdge) {
  struct TCase {
    const char* Name;
    bool Views; // else procedures
    S Status;
    int Breaks, Hard;
    std::string Diagnostics;
  };
  // An arrow runs from the required object to its dependent. Both edges of each cycle are equally
  // strong, so the smaller From key decides and p1 -> p2 goes. Strength 10 lies below the hard
  // limit of 100, which gives a deferred edge and a qualified success. Strength 1000 lies above
  // it, so the break is counted in both totals and the run fails.
  const TCase cases[] = {
      {"procedures calling each other", false, S::ds3SuccessWithDeferredEdges, 1, 0,
       "Deferred cycle edge dbo.p1 -> dbo.p2 (type=0, strength=10)\n"},
      {"views referencing each other", true, S::ds3Failed, 1, 1,
       "Unresolved hard cycle edge dbo.p1 -> dbo.p2 (type=0, strength=1000)\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cast gives the conditional a common type; a view and a procedure reference would not
    // convert to each other. One cast arm is enough, because the other then converts to the base.
    TBaseObject& first = c.Views ? static_cast<TBaseObject&>(Make<TSQLView>("p1"))
                                 : Make<TSQLStoredProcedure>("p1");
    TBaseObject& second = c.Views ? static_cast<TBaseObject&>(Make<TSQLView>("p2"))
                                  : Make<TSQLStoredProcedure>("p2");
    auto rows = Rows();
    Row(*rows, "dbo.p1", "dbo.p2");
    Row(*rows, "dbo.p2", "dbo.p1");
    TDependItemList steps;
    Create(steps, &second, D::tdCreateObject);
    Create(steps, &first, D::tdCreateObject);
    TDependSorter3 sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
    sorter.AddCreateList(steps);
    sorter.MakeCreate();
    EXPECT_EQ(sorter.Status(), c.Status);
    EXPECT_EQ(sorter.CycleBreakCount(), c.Breaks);
    EXPECT_EQ(sorter.HardCycleBreakCount(), c.Hard);
    EXPECT_EQ(Lines(sorter.Diagnostics()), c.Diagnostics);
    // Published either way: without the dropped edge p2 must precede p1.
    EXPECT_EQ(FinalKeys(sorter), "dbo.p2 dbo.p1");
    sorter.SetFinalDependList(steps);
    EXPECT_EQ(steps.size(), 2u);
  }
}

TEST_F(GraphDependSorterTest, IndirectLinksAreWeakerThanDirectOnes) {
  // a and b are tables; x has no step. b depends on a only through x, and a on b directly.
  auto& a = Make<TSQLTable>("a");
  auto& b = Make<TSQLTable>("b");
  // The rows b on x and x on a fold into one edge a -> b of strength 80, while the row a on b
  // gives b -> a with 100. The weaker one goes and is merely deferred. With the direct row, a -> b
  // has 100 as well, so the tie falls to the smaller From key, a, and the break is hard.
  for (const bool also_direct : {false, true}) {
    SCOPED_TRACE(also_direct ? "also direct" : "only through x");
    auto rows = Rows();
    Row(*rows, "dbo.x", "dbo.a");
    Row(*rows, "dbo.b", "dbo.x");
    Row(*rows, "dbo.a", "dbo.b");
    if (also_direct)
      Row(*rows, "dbo.b", "dbo.a");
    TDependItemList steps;
    Create(steps, &a, D::tdCreateObject);
    Create(steps, &b, D::tdCreateObject);
    TDependSorter3 sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
    sorter.AddCreateList(steps);
    sorter.MakeCreate();
    EXPECT_EQ(Lines(sorter.Diagnostics()),
              also_direct ? "Unresolved hard cycle edge dbo.a -> dbo.b (type=0, strength=100)\n"
                          : "Deferred cycle edge dbo.a -> dbo.b (type=0, strength=80)\n");
  }
}

TEST_F(GraphDependSorterTest, ReadyNodesGoByActionThenKey) {
  auto& a = Make<TSQLTable>("a");
  auto& b = Make<TSQLTable>("b");
  auto& c = Make<TSQLTable>("c");
  TDependItemList steps;
  // Table a has the smallest key but a different action, and its step comes last. Tables b and c
  // share an action and go by key, although c is added first.
  Create(steps, &a, D::tdCreateView);
  Create(steps, &c, D::tdCreateObject);
  Create(steps, &b, D::tdCreateObject);
  TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  sorter.MakeCreate();
  EXPECT_EQ(FinalKeys(sorter), "dbo.b dbo.c dbo.a");
}

TEST_F(GraphDependSorterTest, ForeignKeyDropsRunFirstAndLateDropsLast) {
  auto& table = Make<TSQLTable>("t");
  auto& other = Make<TSQLTable>("s");
  auto& key = Make<TSQLIndex>("fk");
  auto& spl = Make<TSearchPropertyList>("spl");
  TDependItemList steps;
  Drop(steps, &table, D::tdDropTable);
  // A foreign key step is listed under its parent's key, so the one key object appears as dbo.s
  // here and as dbo.t for the tdDropFK step, not as dbo.fk.
  Drop(steps, &key, D::tdDropRefFK, &other);
  Drop(steps, &spl, D::tdDropObject);
  Drop(steps, &key, D::tdDropFK, &table);
  TDependSorter3 sorter(nullptr, Rows().get(), nullptr, TLoadType::ltSQLServer);
  sorter.AddDropList(steps);
  sorter.MakeDrop();
  EXPECT_EQ(sorter.Status(), S::ds3Success);
  // Early exclusions by key, then the ordered node, then the late search property list.
  EXPECT_EQ(FinalKeys(sorter), "dbo.s dbo.t dbo.t dbo.spl");
  // The numbering runs on through the early, ordered and late groups without starting again.
  std::vector<int32_t> sorts;
  for (const auto& result : sorter.FinalList())
    sorts.push_back(result->DependSort);
  EXPECT_EQ(sorts, (std::vector<int32_t>{1, 2, 3, 4}));
  sorter.SetFinalDependList(steps);
  // Since dbo.t stands twice in the key list, the actions are needed to tell the foreign key drop
  // from the table drop.
  EXPECT_EQ(steps[0]->DropAction, D::tdDropRefFK);
  EXPECT_EQ(steps[1]->DropAction, D::tdDropFK);
  EXPECT_EQ(steps[2]->DropAction, D::tdDropTable);
}

TEST_F(GraphDependSorterTest, PartitionSchemeAndFunctionOrder) {
  auto& scheme = Make<TPartitionScheme>("a_scheme");
  // The dependency rows stay empty in this test, so the link between scheme and function comes
  // from this name. By key a_scheme would precede z_func, and the link has to turn them round.
  scheme.FunctionName = "[dbo].[z_func]";
  auto& function = Make<TPartitionFunction>("z_func");
  {
    // Created: the function first.
    TDependItemList steps;
    Create(steps, &scheme, D::tdCreatePartition);
    Create(steps, &function, D::tdCreatePartition);
    TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
    sorter.AddCreateList(steps);
    sorter.MakeCreate();
    EXPECT_EQ(FinalKeys(sorter), "dbo.z_func dbo.a_scheme");
  }
  {
    // Dropped: the scheme first.
    auto& dropped_scheme = Make<TPartitionScheme>("z_scheme2");
    // A name without brackets matches as well. By key the function a_func2 would be dropped first,
    // so again the link decides.
    dropped_scheme.FunctionName = "dbo.a_func2";
    auto& dropped_function = Make<TPartitionFunction>("a_func2");
    TDependItemList steps;
    Drop(steps, &dropped_function, D::tdDropObject);
    Drop(steps, &dropped_scheme, D::tdDropObject);
    TDependSorter3 sorter(nullptr, Rows().get(), nullptr, TLoadType::ltSQLServer);
    sorter.AddDropList(steps);
    sorter.MakeDrop();
    EXPECT_EQ(FinalKeys(sorter), "dbo.z_scheme2 dbo.a_func2");
  }
  {
    // Late drops on the create side: the scheme before the function, whatever their keys.
    auto& late_scheme = Make<TPartitionScheme>("z_scheme");
    auto& late_function = Make<TPartitionFunction>("a_func");
    // With an empty name the key is the second argument alone, without a dot.
    auto& schema = Make<TDBSchema>("", "sales");
    TDependItemList steps;
    // No function name is set on this scheme, so the order of the two late steps comes from their
    // actions: tdDropPartitionLater runs before tdDropPartitionFLater.
    Create(steps, &late_function, D::tdDropPartitionFLater);
    Create(steps, &late_scheme, D::tdDropPartitionLater);
    Create(steps, &function, D::tdCreatePartition);
    Create(steps, &schema, D::tdCreateSchema);
    TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
    sorter.AddCreateList(steps);
    sorter.MakeCreate();
    EXPECT_EQ(FinalKeys(sorter), "sales dbo.z_func dbo.z_scheme dbo.a_func");
  }
}

TEST_F(GraphDependSorterTest, EmptySidePublishesOnlyExclusions) {
  auto& schema = Make<TDBSchema>("", "sales");
  TDependItemList steps;
  // A tdCreateSchema step is kept out of the graph, which leaves no node to sort. The step must
  // still be published and the run must count as a success.
  Create(steps, &schema, D::tdCreateSchema);
  TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  sorter.MakeCreate();
  EXPECT_EQ(sorter.Status(), S::ds3Success);
  EXPECT_EQ(FinalKeys(sorter), "sales");
}

TEST_F(GraphDependSorterTest, CancelBeforeARunPublishesNothing) {
  auto& table = Make<TSQLTable>("t");
  TDependItemList steps;
  Create(steps, &table, D::tdCreateObject);
  // Both steps belong to one table and share its key, which is why CreateList holds one result for
  // two steps. The marker shows at the end that the second step kept its place.
  Create(steps, &table, D::tdCreateTablePK).Marker = "second";
  TDependSorter3 sorter(Rows().get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  // A cancelled run publishes no order at all, unlike a run that fails on a hard cycle, where
  // FinalList is still filled.
  sorter.SetCancel(true);
  sorter.MakeCreate();
  EXPECT_EQ(sorter.Status(), S::ds3Failed);
  EXPECT_FALSE(sorter.Successful());
  EXPECT_EQ(Lines(sorter.Diagnostics()), "Dependency ordering cancelled\n");
  EXPECT_TRUE(sorter.FinalList().empty());
  EXPECT_EQ(sorter.CreateList().size(), 1u) << "the side keeps its results";
  // The caller's list stays as it was.
  sorter.SetFinalDependList(steps);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1]->Marker, "second");
}

TEST_F(GraphDependSorterTest, RowsOfOneKeyMakeNoEdge) {
  auto rows = Rows();
  // Names are compared as keys, without brackets and without regard to case, so this row links an
  // object to itself. The empty referenced name in the next row gives no edge either, and just the
  // third row counts.
  Row(*rows, "[dbo].[T]", "dbo.t");
  Row(*rows, "dbo.a", "");
  Row(*rows, "dbo.a", "dbo.b");
  TDependSorter3 sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
  // The edges exist as soon as the sorter is constructed, before it has been given steps. The
  // referenced side of a row becomes RequiredKey and the referencing side DependentKey.
  ASSERT_EQ(sorter.CreateGraphEdges().size(), 1u);
  EXPECT_EQ(sorter.CreateGraphEdges()[0].RequiredKey, "dbo.b");
  EXPECT_EQ(sorter.CreateGraphEdges()[0].DependentKey, "dbo.a");
  EXPECT_TRUE(sorter.DropGraphEdges().empty());
}

TEST_F(GraphDependSorterTest, SelfReferencesDuplicateRowsAndStrangersAreHarmless) {
  auto& a = Make<TSQLTable>("a");
  auto& b = Make<TSQLTable>("b");
  auto rows = Rows();
  // Of these four rows only dbo.b on dbo.a shapes the result. The self-reference must not pass for
  // a cycle, the repeated row must not change the order, and the last row names two objects
  // without steps, which must not turn up in the output.
  Row(*rows, "dbo.a", "dbo.a");
  Row(*rows, "dbo.b", "dbo.a");
  Row(*rows, "dbo.b", "dbo.a");
  Row(*rows, "dbo.nobody", "dbo.nothing");
  TDependItemList steps;
  Create(steps, &b, D::tdCreateObject);
  Create(steps, &a, D::tdCreateObject);
  TDependSorter3 sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(steps);
  sorter.MakeCreate();
  EXPECT_EQ(sorter.Status(), S::ds3Success);
  EXPECT_EQ(FinalKeys(sorter), "dbo.a dbo.b");
}

/// Create steps of Count plain objects "d.t0", "d.t1", ... and the rows between them.
class TLargeGraph {
public:
  explicit TLargeGraph(int Count)
      : FRows(std::make_unique<TBaseList>("Dependencies", TDependency::StaticClass())) {
    FTables.reserve(size_t(Count));
    for (int index = 0; index < Count; ++index) {
      auto table = std::make_unique<TBaseObject>();
      table->SetOwner("d");
      table->SetName("t" + std::to_string(index));
      auto step = std::make_unique<TDependItem>();
      // The step keeps a plain pointer. The object itself lives on the heap and is owned by
      // FTables, so moving its unique_ptr there leaves the pointer valid.
      step->SrcDepend = table.get();
      step->CreateAction = D::tdCreateObject;
      FSteps.push_back(std::move(step));
      FTables.push_back(std::move(table));
    }
  }
  // The object numbered Referenced has to be created before the one numbered Referencing. Indexes
  // are not checked: one outside 0 to Count - 1 gives a row that names an object without a step.
  void Depends(int Referencing, int Referenced) {
    auto row = std::make_unique<TDependency>();
    row->ReferencingName = "d.t" + std::to_string(Referencing);
    row->ReferencedName = "d.t" + std::to_string(Referenced);
    FRows->AddItem(std::move(row));
  }
  TBaseList& Rows() { return *FRows; }
  TDependItemList& Steps() { return FSteps; }

private:
  // Declared before FSteps, so the objects are destroyed after the steps that point at them.
  std::vector<std::unique_ptr<TBaseObject>> FTables;
  std::unique_ptr<TBaseList> FRows;
  TDependItemList FSteps;
};

TEST_F(GraphDependSorterTest, LongChainSortsWithoutRecursion) {
  // The tables' keys sort the other way round from the chain, so only the edges give the order.
  const int count = 100000;
  TLargeGraph graph(count);
  // Object t0 needs t1, t1 needs t2 and so on, which leaves t99999 down to t0 as the sole valid
  // order. Following this chain by recursion could nest 100000 calls deep and exhaust the stack.
  for (int index = 0; index + 1 < count; ++index)
    graph.Depends(index, index + 1);
  TDependSorter3 sorter(&graph.Rows(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(graph.Steps());
  sorter.MakeCreate();
  EXPECT_EQ(sorter.Status(), S::ds3Success);
  sorter.SetFinalDependList(graph.Steps());
  ASSERT_EQ(graph.Steps().size(), size_t(count));
  // ASSERT ends the test at the first wrong position; EXPECT could print up to 100000 failures.
  for (int at = 0; at < count; ++at)
    ASSERT_EQ(graph.Steps()[size_t(at)]->SourceName(), "d.t" + std::to_string(count - 1 - at));
}

TEST_F(GraphDependSorterTest, DenseAcyclicGraphSorts) {
  const int count = 1500;
  TLargeGraph graph(count);
  // Each object depends on all those with a higher index, which makes 1500 * 1499 / 2 = 1124250
  // rows. Every pair is linked directly, so exactly one order is valid, t1499 down to t0.
  for (int later = 0; later < count; ++later)
    for (int earlier = later + 1; earlier < count; ++earlier)
      graph.Depends(later, earlier);
  TDependSorter3 sorter(&graph.Rows(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(graph.Steps());
  sorter.MakeCreate();
  EXPECT_EQ(sorter.Status(), S::ds3Success);
  EXPECT_EQ(sorter.CycleBreakCount(), 0);
  sorter.SetFinalDependList(graph.Steps());
  for (int at = 0; at < count; ++at)
    ASSERT_EQ(graph.Steps()[size_t(at)]->SourceName(), "d.t" + std::to_string(count - 1 - at));
}

TEST_F(GraphDependSorterTest, LongCycleBreaksOnce) {
  const int count = 2000;
  TLargeGraph graph(count);
  // The modulo closes the ring by making t1999 depend on t0. That row is the edge d.t0 -> d.t1999,
  // and without it a plain chain from t1999 down to t0 remains.
  for (int index = 0; index < count; ++index)
    graph.Depends(index, (index + 1) % count);
  TDependSorter3 sorter(&graph.Rows(), nullptr, nullptr, TLoadType::ltSQLServer);
  sorter.AddCreateList(graph.Steps());
  sorter.MakeCreate();
  EXPECT_EQ(sorter.Status(), S::ds3Failed) << "table edges are hard";
  EXPECT_EQ(sorter.HardCycleBreakCount(), 1);
  // All edges are equally strong: the one whose From key sorts first goes ("d.t0" -> "d.t1999").
  EXPECT_EQ(Lines(sorter.Diagnostics()),
            "Unresolved hard cycle edge d.t0 -> d.t1999 (type=0, strength=100)\n");
  sorter.SetFinalDependList(graph.Steps());
  ASSERT_EQ(graph.Steps().size(), size_t(count));
  EXPECT_EQ(graph.Steps().front()->SourceName(), "d.t1999");
  EXPECT_EQ(graph.Steps().back()->SourceName(), "d.t0");
}

TEST_F(GraphDependSorterTest, CyclesBreakTheSameWayUnderAnyLocale) {
  // Names whose order differs between collations (Swedish sorts "ä" after "z").
  const char* names[] = {"ärende", "zebra", "apfel", "Österreich", "oben", "Zoo"};
  // Returns the order and the diagnostics as one string, so a change in either shows up in the
  // comparison. Each call makes its own procedures with the same names.
  auto run = [&](const std::string& Locale) {
    SetCollationLocale(Locale);
    std::vector<TSQLStoredProcedure*> procs;
    for (const char* name : names)
      procs.push_back(&Make<TSQLStoredProcedure>(name));
    auto rows = Rows();
    // Links every name at an even index with every name at an odd one, in both directions: 3 * 3 *
    // 2 = 18 rows. The edges between procedures are equally strong, so key comparison has to
    // settle each choice in these overlapping cycles.
    for (size_t from = 0; from < procs.size(); ++from)
      for (size_t to = 0; to < procs.size(); ++to)
        if (from != to && (from + to) % 2 == 1)
          Row(*rows, procs[from]->DisplayName(), procs[to]->DisplayName());
    TDependItemList steps;
    for (TSQLStoredProcedure* proc : procs)
      Create(steps, proc, D::tdCreateObject);
    TDependSorter3 sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
    sorter.AddCreateList(steps);
    sorter.MakeCreate();
    return FinalKeys(sorter) + "\n" + Lines(sorter.Diagnostics());
  };
  const std::string english = run("en_US");
  // A repeat under the same locale tells differences between runs apart from those caused by the
  // collation.
  const std::string again = run("en_US");
  const std::string swedish = run("sv_SE");
  // The last run left the Swedish collation set.
  SetCollationLocale("en_US");
  EXPECT_EQ(again, english);
  EXPECT_EQ(swedish, english);
  // Without a broken cycle the comparisons above would say nothing about how ties are settled.
  EXPECT_NE(english.find("Deferred cycle edge"), std::string::npos) << english;
}


TEST_F(GraphDependSorterTest, RandomScriptsKeepEveryStepAndRepeatExactly) {
  // Small random scripts with every kind of awkward input: objects of many classes, steps
  // without actions or names, rows naming objects without steps, self-references, duplicate
  // rows and cycles. Every step must come back exactly once, and a second run on the same input
  // must give the same order and the same diagnostics.
  std::mt19937 random(99);
  const D actions[] = {D::tdNone,           D::tdCreateObject,        D::tdCreateView,
                       D::tdCreateSchema,   D::tdDropPartitionFLater, D::tdDropPartitionLater,
                       D::tdCreateRefFK,    D::tdDropUser,            D::tdDropFK,
                       D::tdDropTable,      D::tdDropRefFK,           D::tdCreateAllIndexes};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int count = 1 + int(random() % 25);
    std::vector<TBaseObject*> objects;
    for (int index = 0; index < count; ++index) {
      // Indexes 8 and 17 get an empty name. From 18 on the numbers start over, so index 18 is o1
      // again, possibly with another class, and two objects can share a key.
      const std::string name = index % 9 == 8 ? std::string() : "o" + std::to_string(index % 17);
      switch (random() % 8) {
      case 0: objects.push_back(&Make<TSQLTable>(name)); break;
      case 1: objects.push_back(&Make<TSQLView>(name)); break;
      case 2: objects.push_back(&Make<TSQLStoredProcedure>(name)); break;
      case 3: objects.push_back(&Make<TSQLUserFunction>(name)); break;
      case 4: objects.push_back(&Make<TSQLUser>(name)); break;
      case 5: objects.push_back(&Make<TDBSchema>(name)); break;
      case 6: {
        auto& scheme = Make<TPartitionScheme>(name);
        scheme.FunctionName = "dbo.o" + std::to_string(random() % 17);
        objects.push_back(&scheme);
        break;
      }
      default: objects.push_back(&Make<TPartitionFunction>(name)); break;
      }
    }
    auto rows = Rows();
    for (int row = 0; row < count * 2; ++row) {
      // The numbers run from 0 to 19, but no object is called o8 or o17 to o19, so some rows name
      // objects that do not exist.
      auto name = [&] { return "dbo.o" + std::to_string(random() % 20); };
      Row(*rows, name(), random() % 10 == 0 ? std::string() : name(),
          TDepType(random() % 8));
    }
    for (const bool drop : {false, true}) {
      // Draws the steps and the protected item from the generator, sorts, and appends markers and
      // diagnostics to Order. Objects and rows are made outside and shared, so putting the
      // generator back is enough to repeat a run.
      auto run = [&](std::string& Order) {
        TDependItemList steps;
        for (int index = 0; index < count * 2; ++index) {
          TBaseObject* object = objects[random() % objects.size()];
          TBaseObject* parent = random() % 3 == 0 ? objects[random() % objects.size()] : nullptr;
          // One list of actions serves both sides, so drop steps also get create actions and the
          // other way round.
          const D action = actions[random() % std::size(actions)];
          (drop ? Drop(steps, object, action, parent) : Create(steps, object, action, parent))
              .Marker = std::to_string(index);
        }
        TDependSorter3 sorter(drop ? nullptr : rows.get(), drop ? rows.get() : nullptr, nullptr,
                              TLoadType::ltSQLServer);
        if (random() % 2 == 0)
          sorter.AddCreateProtectedItem(objects[0], objects[objects.size() - 1], D::tdCreateObject);
        // A protected item adds to the published steps, hence ProtectedCount in the total. The
        // size has to be taken before SetFinalDependList rewrites the list.
        const size_t expected = steps.size() + size_t(sorter.ProtectedCount());
        // Both sides keep the same order of calls: add the steps, finalise the protected items,
        // then run.
        if (drop) {
          sorter.AddDropList(steps);
          sorter.FinaliseProtectedDrop();
          sorter.MakeDrop();
        } else {
          sorter.AddCreateList(steps);
          sorter.FinaliseProtectedCreate();
          sorter.MakeCreate();
        }
        // Random rows can hold hard cycles, so a failed status is acceptable here. The two
        // messages below are not, whatever the input.
        EXPECT_NE(sorter.Status(), TDependSorter3Status::ds3NotRun);
        for (const std::string& line : sorter.Diagnostics()) {
          EXPECT_EQ(line.find("Validation failed"), std::string::npos) << line;
          EXPECT_EQ(line.find("Internal graph error"), std::string::npos) << line;
        }
        sorter.SetFinalDependList(steps);
        EXPECT_EQ(steps.size(), expected);
        std::vector<std::string> markers;
        for (const auto& step : steps)
          markers.push_back(step->Marker);
        // std::unique finds only equal neighbours, so the markers must be sorted first. Together
        // with the size check this shows that no step was lost or doubled.
        std::sort(markers.begin(), markers.end());
        EXPECT_EQ(std::unique(markers.begin(), markers.end()), markers.end())
            << "a step came back twice";
        for (const auto& step : steps)
          Order += step->Marker + " ";
        Order += "\n" + Lines(sorter.Diagnostics());
      };
      // Copies the whole generator, so the second run draws exactly the same numbers as the first.
      const auto state = random;
      std::string first, second;
      run(first);
      random = state; // the same steps again
      run(second);
      EXPECT_EQ(second, first);
      // Stops at the first bad round, which the trace names, instead of repeating the failure for
      // later ones.
      if (HasFailure())
        return;
    }
  }
}


/// The cycle breaking as its rule reads, slowly: in each component, again and again, the
/// weakest edge that still lies on a cycle (found by a path search) is taken out.
std::vector<std::string> BreakCyclesSlowly(
    const std::vector<std::string>& Keys,
    std::vector<std::tuple<int, int, int32_t>> Edges /* from, to, strength */) {
  const int n = int(Keys.size());
  std::vector<char> ignored(Edges.size(), 0);
  // Searches for a path with an explicit stack, over edges not yet taken out and without leaving
  // component Which. The start node is compared with To as well, so a node counts as reaching
  // itself.
  auto reaches = [&](int From, int To, const std::vector<int>& Component, int Which) {
    std::vector<char> seen(size_t(n), 0);
    std::vector<int> stack{From};
    seen[size_t(From)] = 1;
    while (!stack.empty()) {
      const int node = stack.back();
      stack.pop_back();
      if (node == To)
        return true;
      for (size_t e = 0; e < Edges.size(); ++e) {
        const auto [f, t, s] = Edges[e];
        if (ignored[e] || f != node || Component[size_t(t)] != Which || seen[size_t(t)])
          continue;
        seen[size_t(t)] = 1;
        stack.push_back(t);
      }
    }
    return false;
  };
  // Components of the whole graph: two nodes share one when each reaches the other.
  std::vector<int> all(size_t(n), 0);
  // Components are settled once, before an edge is removed, and numbered by their lowest node,
  // which also sets the order of the reported lines. The all-zero vector with Which 0 leaves the
  // searches here unconfined.
  std::vector<int> component(size_t(n), -1);
  int components = 0;
  for (int a = 0; a < n; ++a) {
    if (component[size_t(a)] != -1)
      continue;
    component[size_t(a)] = components;
    for (int b = a + 1; b < n; ++b)
      if (component[size_t(b)] == -1 && reaches(a, b, all, 0) && reaches(b, a, all, 0))
        component[size_t(b)] = components;
    ++components;
  }
  std::vector<std::string> lines;
  for (int which = 0; which < components; ++which) {
    // Looks again from the start after each removal, because one missing edge can take others off
    // their cycles, and those must stay. In a ring of three edges the first removal already ends
    // the loop.
    for (;;) {
      int chosen = -1;
      for (size_t e = 0; e < Edges.size(); ++e) {
        const auto [f, t, s] = Edges[e];
        // An edge from f to t lies on a cycle exactly when t can still reach f.
        if (ignored[e] || component[size_t(f)] != which || component[size_t(t)] != which ||
            !reaches(t, f, component, which))
          continue;
        if (chosen == -1) {
          chosen = int(e);
          continue;
        }
        const auto [bf, bt, bs] = Edges[size_t(chosen)];
        // Lower strength wins, then the smaller From key, then the smaller To key. Of n11 -> n10
        // and n10 -> n12, both at 100, the second goes, but an edge of 30 would go before either.
        if (s != bs ? s < bs
                    : (Keys[size_t(f)] != Keys[size_t(bf)] ? Keys[size_t(f)] < Keys[size_t(bf)]
                                                           : Keys[size_t(t)] < Keys[size_t(bt)]))
          chosen = int(e);
      }
      if (chosen == -1)
        break;
      ignored[size_t(chosen)] = 1;
      const auto [f, t, s] = Edges[size_t(chosen)];
      // A strength of exactly 100 is already hard, while 80 is deferred. The type is fixed at 0,
      // so the lines fit only graphs made of dtStd rows.
      lines.push_back(std::string(s >= 100 ? "Unresolved hard" : "Deferred") + " cycle edge " +
                      Keys[size_t(f)] + " -> " + Keys[size_t(t)] +
                      " (type=0, strength=" + std::to_string(s) + ")");
    }
  }
  return lines;
}

TEST_F(GraphDependSorterTest, CycleBreaksMatchTheRuleOnDenseTangles) {
  std::mt19937 random(5);
  size_t breaks = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int n = 2 + int(random() % 12);
    std::vector<TBaseObject*> objects;
    std::vector<std::string> keys;
    for (int index = 0; index < n; ++index) {
      // Adding 10 keeps all numbers at two digits, n10 to n22 for the largest round. Without it
      // n10 would sort before n2 and the keys would no longer follow the indexes.
      const std::string name = "n" + std::to_string(10 + index); // keys sort as indexes
      switch (random() % 3) {
      case 0: objects.push_back(&Make<TSQLStoredProcedure>(name)); break;
      case 1: objects.push_back(&Make<TSQLView>(name)); break;
      default: objects.push_back(&Make<TSQLTable>(name)); break;
      }
      keys.push_back("dbo." + name);
    }
    auto rows = Rows();
    std::vector<std::pair<int, int>> links; // referencing, referenced
    // Links can repeat or join an object to itself. They go into the rows as they are, while the
    // expected edges below leave out self-links and keep one edge for each pair.
    for (int row = 0; row < n * 3; ++row)
      links.emplace_back(int(random() % unsigned(n)), int(random() % unsigned(n)));
    for (const auto& [referencing, referenced] : links)
      Row(*rows, keys[size_t(referencing)], keys[size_t(referenced)]);
    // The edges the projection makes: node by node, each node's rows in row order.
    std::vector<std::tuple<int, int, int32_t>> edges;
    for (int from = 0; from < n; ++from)
      for (const auto& [referencing, referenced] : links) {
        if (referenced != from || referencing == from)
          continue;
        // Every object gets a step, so no link has to pass through an object without one and
        // Direct is true throughout. Repeated links have the same classes and therefore the same
        // strength, so it does not matter which of them is kept.
        const int32_t strength = TDependSorter3::EdgeStrength(
            TDepType::dtStd, true, &objects[size_t(referencing)]->ClassType(),
            &objects[size_t(from)]->ClassType());
        auto same = std::find_if(edges.begin(), edges.end(), [&, to = referencing](const auto& e) {
          return std::get<0>(e) == from && std::get<1>(e) == to;
        });
        if (same == edges.end())
          edges.emplace_back(from, referencing, strength);
      }
    TDependItemList steps;
    for (TBaseObject* object : objects)
      Create(steps, object, D::tdCreateObject);
    TDependSorter3 sorter(rows.get(), nullptr, nullptr, TLoadType::ltSQLServer);
    sorter.AddCreateList(steps);
    sorter.MakeCreate();
    // Compares the full lists, so the order in which edges are broken has to agree too, not just
    // the choice of edges.
    EXPECT_EQ(sorter.Diagnostics(), BreakCyclesSlowly(keys, edges));
    breaks += sorter.Diagnostics().size();
    if (HasFailure())
      return;
  }
  // Asks for more than three breaks a round on average over the 60 rounds, since graphs without
  // cycles would agree trivially.
  EXPECT_GT(breaks, 200u) << "the tangles hardly had cycles";
}

} // namespace
} // namespace orv::test
