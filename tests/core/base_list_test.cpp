/*
 * Exercises an object list that owns its items and can also keep a dictionary from string keys to
 * them. The tests follow one item through adding, extra keys, renaming, extraction and deletion,
 * and check that no key outlives the item's stay in the list. Further tests cover views that own
 * nothing, copying through the class registry, sorting, and creating objects from a class
 * description. Small test classes supply the destruction counts and dialect tags these checks
 * need.
 */
#include "core/base_list.h"
#include "core/base_object.h"
#include "core/class_registry.h"
#include "core/core_classes.h"

#include <gtest/gtest.h>

namespace orv {

// Counts its destructions, so tests can see which list frees what.
class TTestCounted : public TBaseObject {
  ORV_CLASS(TTestCounted, TBaseObject)
public:
  TTestCounted() = default;
  explicit TTestCounted(int* Deaths) : FDeaths(Deaths) {}
  ~TTestCounted() override {
    if (FDeaths)
      ++*FDeaths;
  }

private:
  int* FDeaths = nullptr;
};
ORV_IMPLEMENT_CLASS(TTestCounted)
void TTestCounted::DeclareProperties(TClassBuilder<TTestCounted>&) {}

// Registered in SetUp, so Copy can create it, but it carries no dialect tag.
class TTestStorageThing : public TBaseObject {
  ORV_CLASS(TTestStorageThing, TBaseObject)
public:
  TTestStorageThing() = default;
};
ORV_IMPLEMENT_CLASS(TTestStorageThing)
void TTestStorageThing::DeclareProperties(TClassBuilder<TTestStorageThing>&) {}

class TTestOracleThing : public TBaseObject {
  ORV_CLASS(TTestOracleThing, TBaseObject)
public:
  TTestOracleThing() = default;
};
// The tag given here is what a new object's Origin is taken from, and untagged descendants inherit
// it.
ORV_IMPLEMENT_DIALECT_CLASS(TTestOracleThing, TOrigin::tdboOracle)
void TTestOracleThing::DeclareProperties(TClassBuilder<TTestOracleThing>&) {}

// Untagged itself: it inherits its parent's family.
class TTestOracleChild : public TTestOracleThing {
  ORV_CLASS(TTestOracleChild, TTestOracleThing)
public:
  TTestOracleChild() = default;
};
ORV_IMPLEMENT_CLASS(TTestOracleChild)
void TTestOracleChild::DeclareProperties(TClassBuilder<TTestOracleChild>&) {}

// A second tagged family, so the origin test cannot pass by returning Oracle for every tagged
// class.
class TTestMySQLThing : public TBaseObject {
  ORV_CLASS(TTestMySQLThing, TBaseObject)
public:
  TTestMySQLThing() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTestMySQLThing, TOrigin::tdboMySQL)
void TTestMySQLThing::DeclareProperties(TClassBuilder<TTestMySQLThing>&) {}

// Never registered.
class TTestUnregistered : public TBaseObject {
  ORV_CLASS(TTestUnregistered, TBaseObject)
public:
  TTestUnregistered() = default;
};
// This gives the class its description, so objects of it can be made directly, yet Copy still
// skips them because no RegisterClasses call names it.
ORV_IMPLEMENT_CLASS(TTestUnregistered)
void TTestUnregistered::DeclareProperties(TClassBuilder<TTestUnregistered>&) {}

static std::unique_ptr<TBaseObject> Named(const std::string& Name, int32_t ID = 0) {
  auto o = std::make_unique<TBaseObject>();
  o->SetName(Name);
  o->SetID(ID);
  return o;
}

static std::vector<std::string> Names(const TBaseList& List) {
  std::vector<std::string> out;
  // Entries can be null, since AddNilDict adds such places. The cast is unchecked, so the list
  // must hold TBaseObject descendants.
  for (TObject* o : List)
    out.push_back(o ? static_cast<TBaseObject*>(o)->GetName() : "<nil>");
  return out;
}

class BaseListTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Runs before each test of the fixture, so registering the same classes again must do no harm.
    RegisterCoreClasses();
    RegisterClasses({&TTestCounted::StaticClass(), &TTestStorageThing::StaticClass()});
  }
  TBaseList list{"Tables", TBaseObject::StaticClass()};
};

TEST_F(BaseListTest, ATakenKeyKeepsTheFirstObjectButBothAreListed) {
  list.SetUseHashList(true);
  EXPECT_EQ(list.AddDict("k", Named("first")), 0);
  // The return value is the item's index in the list, not a sign of whether the key was free. The
  // second object is listed and owned, but k still leads to the first.
  EXPECT_EQ(list.AddDict("k", Named("second")), 1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(static_cast<TBaseObject*>(list.GetDict("k"))->GetName(), "first");
  EXPECT_EQ(list.GetDict("K"), nullptr) << "keys are case-sensitive";
  list.AddByID(42, Named("byid"));
  EXPECT_EQ(static_cast<TBaseObject*>(list.GetByID(42))->GetName(), "byid");
}

TEST_F(BaseListTest, DeletingAnObjectRemovesEveryKeyOfItAndOnlyThose) {
  list.SetUseHashList(true);
  list.AddDict("a", Named("x"));
  TObject* x = list.Get(0);
  list.UpdateDict("alias", x);
  list.AddDict("b", Named("y"));
  TObject* y = list.Get(1);
  list.UpdateDict("moved", x);
  // Unlike AddDict, UpdateDict overwrites a taken key. x now has a and alias, while y has b and
  // moved.
  list.UpdateDict("moved", y); // the key now points to y
  // Must drop the keys that still lead to x, and not each key x ever had: moved was once its key
  // but now belongs to y.
  list.Delete(0);
  EXPECT_EQ(list.GetDict("a"), nullptr);
  EXPECT_EQ(list.GetDict("alias"), nullptr);
  EXPECT_EQ(list.GetDict("moved"), y) << "a key moved to another object survives";
  EXPECT_EQ(list.GetDict("b"), y);
  // The result is the number of keys after the call: b and moved were left, and c makes three.
  EXPECT_EQ(list.UpdateDict("c", y), 3);
}

TEST_F(BaseListTest, AnExtractedObjectLeavesTheDictionaryWithItsKeys) {
  list.SetUseHashList(true);
  list.AddDict("a", Named("x"));
  list.UpdateDict("alias", list.Get(0));
  list.AddDict("b", Named("y"));
  // Ownership passes to the caller, so the list must forget the keys too; otherwise GetDict would
  // hand out an object whose life it no longer controls.
  std::unique_ptr<TObject> x = list.ExtractOwned(list.Get(0));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(list.GetDict("a"), nullptr) << "the list no longer holds it";
  EXPECT_EQ(list.GetDict("alias"), nullptr);
  EXPECT_EQ(static_cast<TBaseObject*>(list.GetDict("b"))->GetName(), "y");
  // Handed back, it can be found again under a key of its own.
  list.AddDict("a", std::move(x));
  EXPECT_NE(list.GetDict("a"), nullptr);
}

TEST_F(BaseListTest, TheDictionaryExistsOnlyWhileSwitchedOn) {
  list.SetUseHashList(true);
  list.AddDict("k", Named("x"));
  // Discards the keys but not the items, as the count of 1 further down shows.
  list.SetUseHashList(false);
  EXPECT_EQ(list.GetDict("k"), nullptr);
  // With the dictionary off nothing is stored, so the number of keys is 0.
  EXPECT_EQ(list.UpdateDict("k", list.Get(0)), 0);
  list.SetUseHashList(true);
  EXPECT_EQ(list.GetDict("k"), nullptr) << "switching on does not register existing items";
  EXPECT_EQ(list.Count(), 1);
  // Appends a null entry that takes up an index: the count goes from 1 to 2.
  list.AddNilDict();
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(1), nullptr);
}

TEST_F(BaseListTest, RemoveByDictFreesTheObjectAndLeavesOtherKeysAlone) {
  int deaths = 0;
  list.SetUseHashList(true);
  list.AddDict("a", std::make_unique<TTestCounted>(&deaths));
  list.AddDict("b", std::make_unique<TTestCounted>(&deaths));
  // Finds the item by key, then removes it from the list and destroys it, so one death is counted
  // and one item stays.
  list.RemoveByDict("a");
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetDict("a"), nullptr);
  EXPECT_NE(list.GetDict("b"), nullptr);
  // An unknown key is ignored and changes nothing.
  list.RemoveByDict("missing");
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(BaseListTest, AViewListRefersToItemsAndNeverFreesThem) {
  int deaths = 0;
  list.Add(std::make_unique<TTestCounted>(&deaths));
  list.Add(std::make_unique<TTestCounted>(&deaths));
  {
    // The inner block ends the view's life before the counts are checked, so its destruction is
    // covered along with Delete and Clear.
    TBaseViewList view("Refs", TBaseObject::StaticClass());
    view.AddAll(list);
    ASSERT_EQ(view.Count(), 2);
    EXPECT_EQ(view.Get(1), list.Get(1));
    view.Delete(0);
    view.Clear();
  }
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(BaseListTest, RenameOntoATakenKeyKeepsTheObjectUnderItsOldKey) {
  list.SetUseHashList(true);
  list.AddDict("a", Named("x"));
  list.AddDict("b", Named("y"));
  // b is taken, so the call returns false and must leave both keys as they were. Removing the old
  // key before testing the new one would lose x.
  EXPECT_FALSE(list.RenameDict("a", "b"));
  EXPECT_EQ(static_cast<TBaseObject*>(list.GetDict("a"))->GetName(), "x");
  EXPECT_EQ(static_cast<TBaseObject*>(list.GetDict("b"))->GetName(), "y");
  EXPECT_TRUE(list.RenameDict("a", "c"));
  EXPECT_EQ(list.GetDict("a"), nullptr);
  EXPECT_EQ(static_cast<TBaseObject*>(list.GetDict("c"))->GetName(), "x");
  // Index 0 is x, now known as c. Its key goes only if the rename also updated the record of which
  // keys belong to x.
  list.Delete(0);
  EXPECT_EQ(list.GetDict("c"), nullptr) << "a renamed key goes with its object";
}

TEST_F(BaseListTest, CopyMakesEachItemByItsOwnClass) {
  TBaseList source("Src", TBaseObject::StaticClass());
  source.Add(Named("plain", 1));
  auto storage = std::make_unique<TTestStorageThing>();
  storage->SetName("storage");
  source.Add(std::move(storage));
  source.Add(std::make_unique<TTestUnregistered>());
  list.Add(Named("existing"));
  EXPECT_TRUE(list.Copy(&source));
  // One existing item plus two copies. The third source item has an unregistered class and is left
  // out, yet Copy still returns true.
  ASSERT_EQ(list.Count(), 3) << "existing item kept, unregistered class skipped";
  EXPECT_EQ(list.Get(1)->ClassName(), "TBaseObject");
  EXPECT_EQ(list.Get(2)->ClassName(), "TTestStorageThing");
  EXPECT_EQ(static_cast<TBaseObject*>(list.Get(2))->GetName(), "storage");
  EXPECT_NE(list.Get(1), source.Get(0)) << "fresh objects, not shared ones";

  TBaseList only_unregistered("U", TBaseObject::StaticClass());
  only_unregistered.Add(std::make_unique<TTestUnregistered>());
  TBaseList target("T", TBaseObject::StaticClass());
  // True does not mean that something was copied: it is also the answer when each item was skipped
  // and when the source is null.
  EXPECT_TRUE(target.Copy(&only_unregistered));
  EXPECT_EQ(target.Count(), 0);
  EXPECT_TRUE(target.Copy(nullptr));
}

TEST_F(BaseListTest, SortsByIdNameAndOwner) {
  for (auto [name, id] : std::vector<std::pair<std::string, int>>{{"b", 3}, {"A", 1}, {"c", 2}})
    list.Add(Named(name, id));
  // The IDs 1, 2, 3 belong to A, c, b, an order that differs from both the insertion order and the
  // name order.
  list.SortIDList();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "c", "b"}));
  list.SortNameList();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "b", "c"}));

  TBaseList owned("O", TBaseObject::StaticClass());
  for (auto [owner, name] : std::vector<std::pair<std::string, std::string>>{
           {"z", "a"}, {"a", "z"}, {"m", "m"}}) {
    auto o = Named(name);
    o->SetOwner(owner);
    owned.Add(std::move(o));
  }
  // Owners and names run in opposite directions here (a owns z, z owns a), so the two sorts must
  // give reversed results and cannot be mistaken for each other.
  owned.SortOwnerNameList();
  EXPECT_EQ(Names(owned), (std::vector<std::string>{"z", "m", "a"}));
  owned.SortNameOwnerList();
  EXPECT_EQ(Names(owned), (std::vector<std::string>{"a", "m", "z"}));
}

TEST_F(BaseListTest, SortDependencyIDListOrdersByReferencingThenReferenced) {
  TBaseList deps("Deps", TDependency::StaticClass());
  for (auto [referencing, referenced] : std::vector<std::pair<int, int>>{{2, 1}, {1, 5}, {1, 3}}) {
    auto d = std::make_unique<TDependency>();
    d->ReferencingID = referencing;
    d->ReferencedID = referenced;
    deps.Add(std::move(d));
  }
  // The referencing ID decides first: (2, 1) comes last although its referenced ID is the lowest.
  // The referenced ID then orders the two entries that share 1.
  SortDependencyIDList(deps);
  std::vector<std::pair<int, int>> order;
  for (TObject* o : deps) {
    auto* d = static_cast<TDependency*>(o);
    order.emplace_back(d->ReferencingID, d->ReferencedID);
  }
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 3}, {1, 5}, {2, 1}}));
}

TEST_F(BaseListTest, GetNewObjectSetsTheOriginFromTheClassTagNotItsName) {
  struct TCase {
    // A reference to the class description itself, whose address GetNewObject2 takes. The tagged
    // test classes are not registered in SetUp, so creating an object this way does not depend on
    // that.
    const TClass& Class;
    TOrigin Expected;
  };
  const TCase cases[] = {
      {TTestStorageThing::StaticClass(), TOrigin::tdboNone}, // "Storage" holds "ora"
      {TTestOracleThing::StaticClass(), TOrigin::tdboOracle},
      {TTestOracleChild::StaticClass(), TOrigin::tdboOracle},
      {TTestMySQLThing::StaticClass(), TOrigin::tdboMySQL},
      {TBaseObject::StaticClass(), TOrigin::tdboNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class.Name());
    auto obj = TBaseList::GetNewObject2(&c.Class);
    ASSERT_NE(obj, nullptr);
    // The Origin stored in the object and the dialect reported by its class must agree.
    EXPECT_EQ(static_cast<TBaseObject*>(obj.get())->Origin, c.Expected);
    EXPECT_EQ(obj->ClassDialect(), c.Expected);
  }
  EXPECT_EQ(TBaseList::GetNewObject2(nullptr), nullptr);
}

TEST_F(BaseListTest, ClearingALargeKeyedListFreesEverything) {
  int deaths = 0;
  list.SetUseHashList(true);
  // Large enough to make the cost of dropping keys visible: searching all keys for each freed item
  // would take up to 50,000 times 50,000, or 2.5 billion, steps.
  const int n = 50000;
  for (int i = 0; i < n; ++i)
    list.AddByID(i, std::make_unique<TTestCounted>(&deaths));
  EXPECT_NE(list.GetByID(n - 1), nullptr);
  list.Clear();
  EXPECT_EQ(deaths, n);
  // Clear must empty the dictionary too, or this lookup would return a destroyed object.
  EXPECT_EQ(list.GetByID(0), nullptr);
}

} // namespace orv
