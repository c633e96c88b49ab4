/*
 * Checks how an older project file is validated and then imported into a project list. Two
 * table-driven tests call the static ValidateProject, which answers with a return code plus
 * message, name and type outputs; the last test runs ImportV6Project against one list and looks at
 * the entry it hands back.
 */
#include "project/project_list.h"

#include "core/temp_folder.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

std::string Older(const std::string& Name) {
  return test::FixturePath("project/older/" + Name).string();
}

TEST(ProjectImportTest, ValidateOlderProjectFiles) {
  struct TCase {
    std::string File;
    int Expected;
    std::string Name;
    TProjectType Type;
    std::string MessageStart;
  };
  const std::vector<TCase> cases = {
      {Older("valid.slp"), 1, "Old & trusted", TProjectType::ptSchemaView, ""},
      {Older("type_first.slp"), 2, "Backwards order of the elements here", TProjectType::ptNone,
       "Cannot find the Project Type line"},
      {Older("current_format.xlp"), 2, "", TProjectType::ptNone,
       "An older project should have either an SLP or OLP extension."},
      {Older("bad_type.slp"), 2, "Bad type", TProjectType::ptNone,
       "Cannot calculate the project type"},
      {Older("no_name.slp"), 2, "", TProjectType::ptNone, "Cannot find the Project Name line"},
      {Older("absent.slp"), 0, "", TProjectType::ptNone, "Cannot locate the import file"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    std::string msg, name;
    // Starts from a type that no row expects, so a call that left the output untouched would fail
    // the comparison.
    TProjectType type = TProjectType::ptSchemaCompare;
    EXPECT_EQ(TProjectList::ValidateProject(c.File, msg, name, type), c.Expected);
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(type, c.Type);
    EXPECT_EQ(msg.substr(0, c.MessageStart.size()), c.MessageStart) << msg;
  }
}

TEST(ProjectImportTest, LengthAndTypeValues) {
  test::TTempFolder dir;
  struct TCase {
    std::string Body;
    int Expected;
    TProjectType Type;
    std::string Message;
  };
  const std::string short_file = "The project file does not appear to be valid or is corrupt. The "
                                 "length of the file is less than expected";
  // Pads to exactly Length bytes: the tags with a one-digit type take 56, so line("1", 98) adds 42
  // dots. A Length below that would wrap in the size_t subtraction.
  auto line = [](const std::string& Type, size_t Length) {
    std::string s = "<ProjectName>n</ProjectName><ProjectType>" + Type + "</ProjectType>";
    return s + std::string(Length - s.size(), '.');
  };
  // Characters, not bytes: each "é" is one character and two bytes of UTF-8.
  auto accented = [](size_t Letters) {
    std::string name;
    for (size_t i = 0; i < Letters; ++i)
      name += "\xC3\xA9";
    return "<ProjectName>" + name + "</ProjectName><ProjectType>1</ProjectType>";
  };
  // The limit is 100 characters with the line end counted: 98 + 2 passes and 97 + 2 does not. Type
  // 7 still returns 1, so that result does not promise a known type.
  const std::vector<TCase> cases = {
      {line("1", 97), 0, TProjectType::ptNone, short_file}, // 97 + CR LF = 99 characters
      {line("1", 98), 1, TProjectType::ptDataCompare, ""},
      {line("7", 98), 1, TProjectType::ptNone, ""},
      {accented(40), 0, TProjectType::ptNone, short_file}, // 97 characters, 137 bytes
      {accented(42), 0, TProjectType::ptNone, short_file}, // 99 characters
      {accented(43), 1, TProjectType::ptDataCompare, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body.size());
    test::WriteBytes(dir / "p.slp", c.Body);
    std::string msg, name;
    TProjectType type = TProjectType::ptSchemaCompare;
    EXPECT_EQ(TProjectList::ValidateProject((dir / "p.slp").string(), msg, name, type), c.Expected)
        << msg;
    EXPECT_EQ(type, c.Type);
    EXPECT_EQ(msg, c.Message);
  }
}

TEST(ProjectImportTest, ImportMakesEntriesOnceByName) {
  TProjectList list;
  TProjectListItem* entry = nullptr;
  std::string msg;
  ASSERT_TRUE(list.ImportV6Project(Older("valid.slp"), entry, msg, /*DoAdd=*/false)) << msg;
  EXPECT_TRUE(entry->IsNew);
  EXPECT_TRUE(entry->IsTemporary);
  EXPECT_EQ(entry->ProjectName, "Old & trusted");
  EXPECT_EQ(entry->ProjectType, TProjectType::ptSchemaView);
  // Recasing the listed entry shows that the second import matches names without regard to case
  // and hands back the existing entry.
  entry->ProjectName = "OLD & TRUSTED";
  TProjectListItem* again = nullptr;
  EXPECT_FALSE(list.ImportV6Project(Older("valid.slp"), again, msg, true));
  EXPECT_EQ(again, entry);
  EXPECT_NE(msg.find("already has a project named \"OLD & TRUSTED\""), std::string::npos)
      << "a failed import says why: " << msg;
  // Here again still points at the first entry, and a missing file must clear it. The count stays
  // at 1: the first import listed its entry although DoAdd was false, and the two failures add
  // nothing.
  EXPECT_FALSE(list.ImportV6Project(Older("absent.slp"), again, msg, true));
  EXPECT_EQ(msg, "Cannot locate the import file");
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(list.Count(), 1);
}

} // namespace
} // namespace orv
