// Completion steps: kinds, identities, file names and the stored-script hash.

#include "model_test_support.h"

#include "model/on_completion.h"

#include "core/hash_lookup3.h"

#include <fmt/format.h>

#include <set>

namespace orv {
namespace {

// The project's macro expansion, reduced to "%1" and the empty-name prefix.
class TFakeProject : public TCompletionProject {
public:
  // Only the first "%1" is replaced, by the step's own RandomNum, or by 7 if there is no step. The
  // tests can therefore work out the expected name from the item.
  std::string GenerateFilename(const std::string& Value, const TCompleteItem* ACompItem, bool,
                               bool) const override {
    std::string out = Value.empty() ? "SQLLarchLog_" : Value;
    const size_t at = out.find("%1");
    if (at != std::string::npos)
      out.replace(at, 2, std::to_string(ACompItem ? ACompItem->RandomNum() : 7));
    return out;
  }
};

class TFakeSettings : public TCompletionSettings {
public:
  // The folder has no trailing slash, so the one before the file name in the expected path must
  // come from GetFullSaveName.
  std::string ScriptFolder() const override { return "/home/u/scripts"; }
};

TEST(OnCompletionTest, ActionKindsAndTheirStoredNumbers) {
  TOnCompletion list;
  TCompleteItem& item = *list.Add();
  EXPECT_EQ(item.ActionID, -1);
  EXPECT_EQ(item.GetActionID(), -1);
  EXPECT_FALSE(item.Action().has_value());
  // Closing the program has two numbers: ActionID holds 99 while GetActionID gives 20. Code that
  // compares kinds has to know which of the two it holds.
  item.SetAnAction(TCompAction::caQuit);
  EXPECT_EQ(item.ActionID, 99);
  EXPECT_EQ(item.GetActionID(), 20);
  EXPECT_EQ(item.Action(), TCompAction::caQuit);
  item.SetAnAction(TCompAction::caCloseTab);
  EXPECT_EQ(item.ActionID, 13);
  EXPECT_EQ(item.Action(), TCompAction::caCloseTab);
}

TEST(OnCompletionTest, IdentitiesAreDistinctAndFound) {
  TOnCompletion list;
  std::set<int32_t> ids;
  for (int i = 0; i < 20; ++i) {
    TCompleteItem& item = *list.Add();
    EXPECT_GE(item.RandomNum(), 0);
    EXPECT_LE(item.RandomNum(), 9998);
    // A set drops duplicates, so a size of 20 after the loop proves that no two steps share an
    // identity.
    ids.insert(item.OCID);
  }
  EXPECT_EQ(ids.size(), 20u) << "identities within one list never collide";
  TCompleteItem& third = *list.GetItem(2);
  EXPECT_EQ(list.GetItemFromOCID(third.OCID), &third);
  // The identities are not fixed by the test, so a free one is searched for. With 20 in the set,
  // the loop ends at 21 at the latest.
  int32_t unused = 1;
  while (ids.count(unused))
    ++unused;
  EXPECT_EQ(list.GetItemFromOCID(unused), nullptr);

  TCompleteItem copy;
  third.EmailOnDiff = true;
  third.ItemName = "x.sql";
  // Kept before Assign so that the check below can tell whether the copy overwrote it.
  const int32_t own = copy.OCID;
  copy.Assign(&third);
  EXPECT_EQ(copy.ItemName, "x.sql");
  EXPECT_EQ(copy.OCID, own) << "a copy keeps its own identity";
  // Assign does not carry this flag over: it is true in the source and still false here.
  EXPECT_FALSE(copy.EmailOnDiff);
}

TEST(OnCompletionTest, FileNamesAndReferences) {
  struct TCase {
    std::string Ref;
    // The number is read from the opening brace on, and a missing closing brace is accepted: "{34"
    // gives 34. No brace, or no digits after it, gives -1.
    int32_t Expected;
  } refs[] = {{"file{12}.txt", 12}, {"file.txt", -1}, {"{abc}", -1}, {"{34", 34}};
  for (const TCase& c : refs)
    EXPECT_EQ(TCompleteItem::GetFileNameOCID(c.Ref), c.Expected) << c.Ref;

  TFakeProject project;
  TFakeSettings settings;
  TOnCompletion list(&project, &settings);
  TCompleteItem& item = *list.Add();
  // A bare name is expanded, placed in the script folder and given the extension. The absolute
  // path further down already has both a folder and an extension and comes back unchanged.
  item.ItemName = "sync_%1";
  EXPECT_EQ(item.GetFullSaveName("sql"),
            fmt::format("/home/u/scripts/sync_{}.sql", item.RandomNum()));
  item.ItemName = "/tmp/out/sync.txt";
  EXPECT_EQ(item.GetFullSaveName("sql"), "/tmp/out/sync.txt");
  EXPECT_EQ(list.ActualLogFilename(), "SQLLarchLog_");

  item.ActionID = Ord(TCompAction::caBulkDataExport);
  item.ItemName = "/tmp/export";
  // The word for the export style stands between two blanks, so the default style leaves both of
  // them, while style 3 fills the gap with "Different". The closing slash is added to the folder
  // name.
  EXPECT_EQ(item.BulkDetails(), "Save All  rows to /tmp/export/");
  item.BulkExportStyle = 3;
  EXPECT_EQ(item.BulkDetails(), "Save All Different rows to /tmp/export/");

  // This list has no project to build names with: asking for the log name throws, while asking a
  // step for its save name gives an empty text. A step outside any list does the same below.
  TOnCompletion orphan;
  EXPECT_THROW(orphan.ActualLogFilename(), std::logic_error);
  EXPECT_EQ(orphan.Add()->GetSaveName(false), "");
  TCompleteItem loose;
  EXPECT_EQ(loose.CalcFileName("x", nullptr, false, false), "");
}

TEST(OnCompletionTest, ScriptHashChangesWithTheScript) {
  TCompleteItem item;
  const std::string empty_hash = item.GetHashScript();
  // With no script the hash is that of the fixed prefix alone, so a change to the prefix, the hash
  // function or the eight upper-case hex digits shows up here.
  EXPECT_EQ(empty_hash, fmt::format("{:08X}", Hash::Lookup3Utf16("OrvExecScriptGuard20240-")));
  item.ExecScript = "select 1";
  const std::string hash = item.GetHashScript();
  EXPECT_EQ(hash.size(), 8u);
  EXPECT_NE(hash, empty_hash);
  item.ExecScript = "select 2";
  EXPECT_NE(item.GetHashScript(), hash);

  TOnCompletion list;
  // A script made only of blanks does not count as one.
  list.Add()->ExecScript = "  ";
  EXPECT_FALSE(list.HasExecScript());
  list.Add()->ExecScript = "go";
  EXPECT_TRUE(list.HasExecScript());
  // Set first, so that the check proves ResetDoneList clears the flag and not merely that it
  // starts out false.
  list.GetItem(1)->Done = true;
  list.ResetDoneList();
  EXPECT_FALSE(list.GetItem(1)->Done);
}

} // namespace
} // namespace orv
