// Every report kind opened in headless Chromium, light and with the dark scheme forced. Skipped
// with a message when Debian's chromium is not installed. ORV_REPORT_SCREENSHOTS=<folder> keeps
// the pictures there for a look.

#include "report_fixture.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include <unistd.h>

namespace orv {
namespace {

using test::ReadFile;
using test::WriteFile;
namespace fs = std::filesystem;

const char* kChromium = "/usr/bin/chromium";

// Quotes Text as one shell word. A single quote closes the word, adds an escaped quote and opens
// it again, so a'b becomes 'a'\''b'.
std::string Quote(const std::string& Text) {
  std::string out = "'";
  for (char c : Text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class ReportScreenshotTest : public test::ReportFixture {
protected:
  /// Takes a screenshot of Page; false when chromium failed.
  bool Shoot(const fs::path& Page, const fs::path& Png, bool Dark) {
    // The browser gets a profile inside the test's own folder, so the user's profile is not
    // touched.
    const fs::path profile = FFolder.Path() / "profile";
    // The timeout command ends a browser that hangs after 90 seconds and then returns a non-zero
    // status, which makes Shoot return false.
    std::string command = std::string("timeout 90 ") + kChromium +
                          " --no-sandbox --headless --disable-gpu --hide-scrollbars --no-first-run"
                          " --user-data-dir=" + Quote(profile.string()) + " --window-size=1280,1000" +
                          (Dark ? " --force-dark-mode --blink-settings=preferredColorScheme=0" : "") +
                          " --screenshot=" + Quote(Png.string()) + " " + Quote("file://" + Page.string()) +
                          " >/dev/null 2>&1";
    // Both checks are needed, since a zero exit status alone does not prove that a picture was
    // written.
    return std::system(command.c_str()) == 0 && fs::exists(Png);
  }
};

// Shows every hidden row and section, so that the definitions are in the picture.
std::string Expanded(const std::string& Page) {
  // The loop cuts the 22 characters of each hiding style attribute and searches on from the same
  // place, as the text behind it has moved up.
  std::string text = Page;
  for (size_t at = text.find("style=\"display: none;\""); at != std::string::npos;
       at = text.find("style=\"display: none;\"", at))
    text.replace(at, 22, "");
  // The extra rule goes in just before the first closing style tag, after the page's own rules
  // there, so at equal specificity it wins.
  const size_t style_end = text.find("</style>");
  if (style_end != std::string::npos)
    text.insert(style_end, ".def, .primaryobj { display: block; }\r\n");
  return text;
}

TEST_F(ReportScreenshotTest, EveryReportKindRendersLightAndDark) {
  if (!fs::exists(kChromium))
    GTEST_SKIP() << "chromium is not installed (apt-get install chromium): no screenshots taken";
  // The changed table carries quotes, angle brackets and an ampersand, so the pages are also drawn
  // with a name that needs escaping.
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL, "a'b\"<c>&");
  std::vector<fs::path> pages;
  auto schema = Writer<TMySQLPrint>(project);
  ASSERT_TRUE(schema->PrintSchemaCompare(nullptr, std::nullopt)) << schema->ErrorMsg();
  pages.push_back(schema->PrintFileName());
  // The expanded copy lies beside the original because the pages name their pictures by relative
  // path.
  const fs::path expanded = FReports / "expanded_compare.html";
  WriteFile(expanded, Expanded(ReadFile(schema->PrintFileName())));
  pages.push_back(expanded);
  // The writer is used again for each page: settings change first, then Load, then the print call.
  schema->NoScriptData = true;
  schema->Load();
  ASSERT_TRUE(schema->PrintSchemaCompareSummary(nullptr));
  pages.push_back(schema->PrintFileName());
  schema->NoScriptData = false;
  schema->Load();
  ASSERT_TRUE(schema->PrintSchemaExecSummary());
  pages.push_back(schema->PrintFileName());
  schema->Load();
  ASSERT_TRUE(schema->PrintSchemaTree(false, nullptr));
  const fs::path expanded_tree = FReports / "expanded_tree.html";
  WriteFile(expanded_tree, Expanded(ReadFile(schema->PrintFileName())));
  pages.push_back(schema->PrintFileName());
  pages.push_back(expanded_tree);
  schema->Load();
  // Index 1 is the changed table, the second one the fixture adds; this page shows that object
  // alone.
  ASSERT_TRUE(schema->PrintSchemaTree(false, project.SourceSchema()->Tables().As<TBasicObject>(1)));
  pages.push_back(schema->PrintFileName());

  TDataCompareProject& data = MakeDataProject("Shop");
  auto data_writer = Writer<TMySQLPrint>(data);
  ASSERT_TRUE(data_writer->PrintDataCompareSummary());
  pages.push_back(data_writer->PrintFileName());
  data_writer->Load();
  ASSERT_TRUE(data_writer->PrintDataCompare());
  pages.push_back(data_writer->PrintFileName());
  // The table without rows gets no detail page, so items is the one entry.
  ASSERT_EQ(1u, data_writer->DataItemNames().size());
  pages.push_back(data_writer->DataItemNames()[0]);

  const char* keep = std::getenv("ORV_REPORT_SCREENSHOTS");
  for (const fs::path& page : pages) {
    SCOPED_TRACE(page.filename().string());
    // Pictures are named after the page's stem, so the pages in the list need different stems or
    // they would overwrite each other.
    const fs::path light = FFolder.Path() / (page.stem().string() + "_light.png");
    const fs::path dark = FFolder.Path() / (page.stem().string() + "_dark.png");
    ASSERT_TRUE(Shoot(page, light, false)) << "chromium could not render the page";
    ASSERT_TRUE(Shoot(page, dark, true));
    const std::string light_png = ReadFile(light), dark_png = ReadFile(dark);
    // Searching backwards from position 0 can match at the start only, so this checks the PNG
    // signature.
    EXPECT_EQ(0u, light_png.rfind("\x89PNG", 0));
    EXPECT_GT(light_png.size(), 2000u) << "an empty picture";
    // The files are compared byte by byte. Equal files would mean that forcing the dark scheme had
    // no effect on the page.
    EXPECT_NE(light_png, dark_png) << "the dark scheme changes the page";
    if (keep) {
      fs::create_directories(keep);
      fs::copy_file(light, fs::path(keep) / light.filename(), fs::copy_options::overwrite_existing);
      fs::copy_file(dark, fs::path(keep) / dark.filename(), fs::copy_options::overwrite_existing);
    }
  }
}

} // namespace
} // namespace orv
