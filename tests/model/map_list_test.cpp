// Name maps: lookups in both directions, schema lists, clean-up and swapping.

#include "model_test_support.h"

#include "model/map_list.h"

namespace orv {
namespace {

// Builds small name maps and checks lookups from source to target and back, the schema lists, and
// the operations that change the rows. AddMap appends a row and returns a reference to it, so a
// test can set further fields. Lookups translate only while the list is active, and a name without
// a match comes back unchanged.
TMapItem& AddMap(TMapList& List, const std::string& Source, const std::string& Target) {
  TMapItem& item = *List.Add();
  item.SetSourceName(Source);
  item.SetTargetName(Target);
  return item;
}

TEST(MapListTest, LookupsInBothDirections) {
  TMapList list;
  AddMap(list, "A", "X");
  AddMap(list, "A", "Y");
  AddMap(list, "B", "X");
  EXPECT_EQ(list.Mapped("A", false), "A") << "an inactive list maps nothing";
  // Must come before the table, whose entries call the lookups while it is being built.
  list.SetActive(true);
  struct TCase {
    std::string Label, Got, Expected;
  } cases[] = {
      {"first source match", list.Mapped("A", false), "X"},
      {"last target match", list.MappedValue("X", false), "B"},
      {"case ignored", list.Mapped("a", true), "X"},
      {"case kept", list.Mapped("a", false), "a"},
      {"quotes ignored", list.MappedTargetValue("\"B\"", false), "X"},
      {"no match", list.MappedTargetValue("\"C\"", false), "\"C\""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.Got, c.Expected) << c.Label;
}

TEST(MapListTest, SchemaListsAndDefaults) {
  TMapList list;
  EXPECT_TRUE(list.IsDefault("anything", false));
  TMapItem& first = AddMap(list, "dbo", "sales");
  // This text answers IsDefault for both sides: "dbo" as the source and "sales" as the target,
  // each compared as a whole name.
  first.Orignal = "dbo,sales";
  AddMap(list, "hr", "");
  EXPECT_EQ(list.SchemaMapList(TMapSide::msSource), "DBO,HR");
  EXPECT_EQ(list.SchemaMapList(TMapSide::msTarget), "SALES");
  // Rows with only one side filled now drop out, so HR leaves the source list.
  list.AllowSingle = false;
  EXPECT_EQ(list.SchemaMapList(TMapSide::msSource), "DBO");
  EXPECT_TRUE(list.IsDefault("dbo", false));
  EXPECT_TRUE(list.IsDefault("sales", true));
  EXPECT_FALSE(list.IsDefault("db", false)) << "a part of a name is no default";
  EXPECT_FALSE(list.IsDefault("sale", true));
  list.RemoveUnmapped();
  EXPECT_EQ(list.Count(), 1);
}

TEST(MapListTest, ValidateSwapSortAndDeactivate) {
  TMapList list;
  AddMap(list, "b", "y");
  AddMap(list, "a", " ");
  AddMap(list, "C", "z").SourceFailed = true;
  // Removes the row whose target is only a blank, but keeps the failed one.
  list.Validate();
  ASSERT_EQ(list.Count(), 2);
  list.GetItem(0)->SourceID = 3;
  // A swap moves the ID and the failure flag along with the name, and a second swap restores all
  // three.
  list.SwapMap();
  EXPECT_EQ(list.GetItem(0)->SourceName(), "y");
  EXPECT_EQ(list.GetItem(0)->TargetID, 3);
  EXPECT_TRUE(list.GetItem(1)->TargetFailed);
  list.SwapMap();
  EXPECT_EQ(list.GetItem(0)->SourceName(), "b");
  EXPECT_EQ(list.GetItem(0)->SourceID, 3);
  EXPECT_TRUE(list.GetItem(1)->SourceFailed);
  list.SortList(TMapSortStyle::mssName, true);
  EXPECT_EQ(list.GetItem(0)->SourceName(), "C") << "ordinal order: upper case first";

  TMapList copy;
  list.SetActive(true);
  list.ApplyAsFilter = true;
  copy.Assign(&list);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_TRUE(copy.Active());
  // Deactivating also empties the list. The copy was taken before this.
  list.SetActive(false);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.ApplyAsFilter);
}

} // namespace
} // namespace orv
