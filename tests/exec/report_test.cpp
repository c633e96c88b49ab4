// The HTML reports on a small fake comparison: golden pages of every kind, templates and
// pictures in the report folder, file names, hostile database texts, and the failures.

#include "report_fixture.h"

#include "exec/report/data_print.h"
#include "exec/report/line_rows.h"
#include "exec/report/print_request.h"
#include "exec/report/report_pictures.h"
#include "exec/report/report_templates.h"
#include "exec/report/sql_html.h"
#include "support/fixtures.h"
#include "datacompare/result_file.h"
#include "model/mysql/mysql_column.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <regex>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace {

using test::ReadFile;
using test::WriteFile;
namespace fs = std::filesystem;

/// Compares Text with the golden file; ORV_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string& Name, const std::string& Text) {
  // Any value of the variable switches to writing, even 0 or an empty one, and nothing is compared
  // in that run. The assertion for a missing golden file leaves this helper alone; the calling
  // test goes on.
  const fs::path golden = test::FixturePath("exec/reports/" + Name);
  if (std::getenv("ORV_UPDATE_GOLDEN")) {
    fs::create_directories(golden.parent_path());
    WriteFile(golden, Text);
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << "no golden file " << golden;
  EXPECT_EQ(ReadFile(golden), Text) << "differs from " << golden;
}

// Turns a UTF-16 LE page into plain bytes by dropping the two-byte mark and keeping the low byte
// of each unit: 3C 00 becomes "<". A character outside ASCII would lose its high byte, and an odd
// byte at the end is ignored.
std::string Utf16Page(const std::string& Bytes) {
  EXPECT_EQ(0, Bytes.rfind("\xFF\xFE", 0)) << "a detail page starts with the UTF-16 LE mark";
  std::string out;
  for (size_t i = 2; i + 1 < Bytes.size(); i += 2)
    out += Bytes[i]; // the fixtures are ASCII
  return out;
}

class ReportTest : public test::ReportFixture {};

// One writer makes five pages for each dialect, and each page draws the next number, beginning
// with 4711. The golden files carry the dialect as a prefix, while the report names are the same
// for both.
TEST_F(ReportTest, GoldenSchemaPagesOfBothDialects) {
  struct TCase {
    TLoadType Kind;
    std::string Tag;
  };
  for (const TCase& c : {TCase{TLoadType::ltMySQL, "mysql"}, TCase{TLoadType::ltSQLServer, "sqlserver"}}) {
    SCOPED_TRACE(c.Tag);
    TSchemaCompareProject& project = MakeSchemaProject("Sales", c.Kind);
    auto writer = c.Kind == TLoadType::ltMySQL ? Writer<TMySQLPrint>(project) : Writer<TSQLSvrPrint>(project);
    ASSERT_TRUE(writer->PrintSchemaCompare(nullptr, std::nullopt)) << writer->ErrorMsg();
    // The name is a prefix for the report kind, the project name, an underscore and the number
    // padded to six digits, so 4711 becomes 004711.
    EXPECT_EQ((FReports / "SCSales_004711.html").string(), writer->PrintFileName());
    // The project remembers the path of its last report as well; the print requests tested further
    // down rely on that.
    EXPECT_EQ(writer->PrintFileName(), project.PrintFilename);
    ExpectGolden(c.Tag + "_compare.html", ReadFile(writer->PrintFileName()));

    // The flag is set before Load and cleared again before the next one, so it affects the summary
    // page alone.
    writer->NoScriptData = true;
    writer->Load();
    ASSERT_TRUE(writer->PrintSchemaCompareSummary(nullptr)) << writer->ErrorMsg();
    EXPECT_THAT(writer->PrintFileName(), testing::EndsWith("SCSumSales_004712.html"));
    ExpectGolden(c.Tag + "_compare_summary.html", ReadFile(writer->PrintFileName()));
    writer->NoScriptData = false;

    writer->Load();
    ASSERT_TRUE(writer->PrintSchemaExecSummary()) << writer->ErrorMsg();
    EXPECT_THAT(writer->PrintFileName(), testing::EndsWith("SCESumSales_004713.html"));
    ExpectGolden(c.Tag + "_exec_summary.html", ReadFile(writer->PrintFileName()));

    writer->Load();
    ASSERT_TRUE(writer->PrintSchemaTree(false, nullptr)) << writer->ErrorMsg();
    // Tree pages have no kind prefix; their name starts directly with the project name.
    EXPECT_THAT(writer->PrintFileName(), testing::EndsWith("Sales_004714.html"));
    ExpectGolden(c.Tag + "_tree.html", ReadFile(writer->PrintFileName()));

    writer->Load();
    // Tables come back in the order in which the fixture added them: customers is 0 and orders is
    // 1.
    const TBasicObject* orders = project.SourceSchema()->Tables().As<TBasicObject>(1);
    ASSERT_TRUE(writer->PrintSchemaTree(false, orders)) << writer->ErrorMsg();
    const std::string single = ReadFile(writer->PrintFileName());
    ExpectGolden(c.Tag + "_tree_object.html", single);
    // A page for a single object needs no index, and its definition is open from the start instead
    // of hidden behind an arrow.
    EXPECT_THAT(single, testing::Not(testing::HasSubstr("<h2>Index</h2>")));
    EXPECT_THAT(single, testing::HasSubstr("style=\"display: block\""));
    // The second dialect expects the same numbers again. The folder has to be emptied with it,
    // since a name that exists is skipped and the next number drawn. This also removes the
    // template and pictures, so the second run writes them anew.
    FNumber = 4711;
    fs::remove_all(FReports);
    fs::create_directories(FReports);
  }
}

// Prints the summary first and the full report second on one writer, so they take the numbers 4711
// and 4712. The five rows of items come from the fixture's memory source, not from result files.
TEST_F(ReportTest, GoldenDataPages) {
  TDataCompareProject& project = MakeDataProject("Shop");
  auto writer = Writer<TMySQLPrint>(project);
  ASSERT_TRUE(writer->PrintDataCompareSummary()) << writer->ErrorMsg();
  const std::string summary = ReadFile(writer->PrintFileName());
  EXPECT_THAT(writer->PrintFileName(), testing::EndsWith("DASumShop_004711.html"));
  ExpectGolden("data_summary.html", summary);
  // The summary makes no detail pages, so it must not link to any and the list of pages stays
  // empty.
  EXPECT_THAT(summary, testing::Not(testing::HasSubstr("<a href=\"DCD_")));
  EXPECT_TRUE(writer->DataItemNames().empty());

  writer->Load();
  ASSERT_TRUE(writer->PrintDataCompare()) << writer->ErrorMsg();
  const std::string main_page = ReadFile(writer->PrintFileName());
  ExpectGolden("data_compare.html", main_page);
  ASSERT_EQ(1u, writer->DataItemNames().size()) << "the table without rows gets no page";
  // The detail name joins the project name Shop directly to the table shop.items, which gives
  // Shopshop.items.
  const std::string detail_name = fs::path(writer->DataItemNames()[0]).filename().string();
  // The page shares the main page's number: a report's pages are its own.
  EXPECT_EQ("DCD_Shopshop.items_004712.html", detail_name);
  EXPECT_THAT(main_page, testing::HasSubstr("<a href=\"" + detail_name + "\">items</a>"));
  EXPECT_THAT(main_page, testing::HasSubstr("<td>empty</td>")) << "no link for the empty table";
  // The main page is compared as read, but the detail page is UTF-16 and has to be converted
  // before its text can be searched.
  const std::string detail = Utf16Page(ReadFile(writer->DataItemNames()[0]));
  ExpectGolden("data_detail.html", detail);
  EXPECT_THAT(detail, testing::HasSubstr("<a href=\"DCShop_004712.html\">Return to Index</a>"));
  // In record 3 the name column is flagged as different, so its cell gets the difference class and
  // the angle brackets are escaped. The price is 1.00 on both sides and its column is not flagged.
  EXPECT_THAT(detail, testing::HasSubstr("<div class=\"celldata srcdiff\">plum &lt;b&gt;</div>"));
  EXPECT_THAT(detail, testing::HasSubstr("<div class=\"celldata\">1.00</div>"))
      << "a column without differences keeps the plain cell";
  for (const char* picture : {"datasrc.png", "datatgt.png", "datadiff.png", "dataequal.png", "equal.png"})
    EXPECT_TRUE(fs::exists(FReports / picture)) << picture;

  // Deletes the detail files and empties the list. The repeated call at the end checks that an
  // already empty list is accepted.
  writer->ClearPrintDataDetails();
  EXPECT_FALSE(fs::exists(FReports / detail_name));
  EXPECT_TRUE(writer->DataItemNames().empty());
  writer->ClearPrintDataDetails();
}

// The target table is called a/b c:d? here while the source stays items. Slash, colon and question
// mark turn into underscores in the file name and the space stays, but in the link the space
// becomes %20.
TEST_F(ReportTest, DetailPageNameIsCleanedAndItsLinkEncoded) {
  TDataCompareProject& project = MakeDataProject("Shop", "a/b c:d?");
  auto writer = Writer<TMySQLPrint>(project);
  ASSERT_TRUE(writer->PrintDataCompare()) << writer->ErrorMsg();
  ASSERT_EQ(1u, writer->DataItemNames().size());
  const fs::path page = writer->DataItemNames()[0];
  EXPECT_EQ(FReports, page.parent_path()) << "the table name cannot leave the report folder";
  // The two underscores before the number have different origins: one replaces the question mark,
  // the other separates the name from the number.
  EXPECT_EQ("DCD_Shopshop.a_b c_d__004711.html", page.filename().string());
  EXPECT_THAT(ReadFile(writer->PrintFileName()), testing::HasSubstr("href=\"DCD_Shopshop.a_b%20c_d__004711.html\""));
  // Source and target tables of differing names: the page names both sides.
  const std::string detail = Utf16Page(ReadFile(page));
  // The title and heading show the real table name; the cleaning applies to the file name alone.
  EXPECT_THAT(detail, testing::HasSubstr("<title>Data Compare: shop:items - shop:a/b c:d?</title>"));
  EXPECT_THAT(detail, testing::HasSubstr("<h1>shop:items - shop:a/b c:d?</h1>"));
}

// The text before the placeholder becomes the header and the text after it the footer. One line
// break directly behind the placeholder, CR LF or LF, is dropped with it. Without a placeholder
// the whole template is header and the footer is empty.
TEST_F(ReportTest, DetailTemplateSplitsAtTheIndexWithEitherLineBreak) {
  struct TCase {
    std::string Template, Header, Footer;
  };
  const TCase cases[] = {
      {"<h>{%INDEX%}\r\n</div></body></html>", "<h>", "</div></body></html>"},
      {"<h>{%INDEX%}\n</div></body></html>", "<h>", "</div></body></html>"},
      {"<h>{%INDEX%}</div>", "<h>", "</div>"},
      {"<h>no placeholder</h>", "<h>no placeholder</h>", ""},
  };
  // Splitting the template uses neither project nor preferences, so the printer can be made with
  // null pointers.
  TDataComparePrinter printer(nullptr, nullptr, nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Template);
    printer.SetDetailsTemplate(c.Template);
    EXPECT_EQ(c.Header, printer.Header());
    EXPECT_EQ(c.Footer, printer.Footer());
  }
}

// The first report finds an empty folder and fills it with the built-in template and the pictures.
// The second one finds the template file, changed in between, and must use it instead of the
// built-in text.
TEST_F(ReportTest, FirstReportWritesTemplateAndPicturesSecondReadsTheFile) {
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL);
  auto writer = Writer<TMySQLPrint>(project);
  ASSERT_TRUE(writer->PrintSchemaCompare(nullptr, std::nullopt)) << writer->ErrorMsg();
  const fs::path file = FReports / "SchemaCompareTemplate.html";
  ASSERT_TRUE(fs::exists(file));
  // The file on disk has to equal the built-in template exactly, so the dark block is added to the
  // page and not to the saved template.
  EXPECT_EQ(*BuiltInTemplate("SchemaCompare"), ReadFile(file));
  for (const auto& picture : {"minus.png", "plus.png", "arrow.png", "arrowdown.png", "equal.png", "insrc.png",
                              "intgt.png", "diff.png"}) {
    // Each picture must begin with the full PNG signature and match the built-in bytes, which also
    // shows that it was written without line break conversion.
    const std::string png = ReadFile(FReports / picture);
    EXPECT_EQ(0u, png.rfind("\x89PNG\r\n\x1a\n", 0)) << picture;
    EXPECT_EQ(ReportPicturePng(picture), png) << picture;
  }
  // The user edits the template: the next report takes it, and gets the dark block.
  WriteFile(file, "<html><head><style>body{}</style></head><body><h1>{%TITLE%}</h1>MINE {%INDEX%} "
                  "{%INDEX%}</body></html>");
  // Load is what makes the writer take up the edited file before the next print.
  writer->Load();
  ASSERT_TRUE(writer->PrintSchemaCompare(nullptr, std::nullopt)) << writer->ErrorMsg();
  const std::string page = ReadFile(writer->PrintFileName());
  // The index table replaces the first placeholder; the second one stays in the page as plain
  // text.
  EXPECT_THAT(page, testing::HasSubstr("MINE <table"));
  EXPECT_THAT(page, testing::HasSubstr("</tbody></table> {%INDEX%}")) << "only the first placeholder is filled";
  EXPECT_THAT(page, testing::HasSubstr("body{}" + DarkModeBlock() + "</style>"));
  // The edited template has no charset, so the writer has to add it to the page.
  EXPECT_THAT(page, testing::HasSubstr("<meta charset=\"utf-8\">"));
}

// The closing style tag is found in any case, and the block goes in front of the first one only. A
// page that already carries the marker comment is returned unchanged, even when the marker is in
// capitals, so the block cannot be added twice. A page without a style element stays as it is.
TEST_F(ReportTest, DarkModeBlockGoesBeforeTheFirstStyleEndOnce) {
  struct TCase {
    std::string Input, Expected;
  };
  const std::string block = DarkModeBlock();
  const TCase cases[] = {
      {"<style>a{}</STYLE><style></style>", "<style>a{}" + block + "</STYLE><style></style>"},
      {"<style>/* SL7-DARK-MODE-THEME-V1 */</style>", "<style>/* SL7-DARK-MODE-THEME-V1 */</style>"},
      {"<p>no style</p>", "<p>no style</p>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(c.Expected, AddDarkModeStyles(c.Input));
  }
  // The block opens with the marker that AddDarkModeStyles looks for. Changing this text would
  // stop it from recognising pages that already have the block.
  EXPECT_EQ(0u, block.rfind("\r\n/* sl7-dark-mode-theme-v1 */\r\n", 0));
  EXPECT_THAT(block, testing::HasSubstr("@media (prefers-color-scheme: dark)"));
  EXPECT_THAT(block, testing::HasSubstr("--report-row-diff: #1B2F45;"));
}

// Goes through the ways a report gets its path: a drawn number, a required name, every number
// taken, and a project without a name.
TEST_F(ReportTest, FileNames) {
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL);
  auto writer = Writer<TMySQLPrint>(project);
  // A drawn name that exists is drawn again, never overwritten.
  FNumber = 42;
  // Number 42 is taken, so the writer draws again and gets 43. The old file must keep its content.
  WriteFile(FReports / "SCSales_000042.html", "someone else's report");
  ASSERT_TRUE(writer->PrintSchemaCompare(nullptr, std::nullopt)) << writer->ErrorMsg();
  EXPECT_EQ((FReports / "SCSales_000043.html").string(), writer->PrintFileName());
  EXPECT_EQ("someone else's report", ReadFile(FReports / "SCSales_000042.html"));

  struct TCase {
    std::string Required, Expected;
  };
  // This folder sits next to the report folder, not in it, to show that a relative name is not
  // resolved against the project folder.
  fs::create_directories(FFolder.Path() / "sub");
  const TCase cases[] = {
      {"nightly", (FReports / "nightly.html").string()},
      {"nightly.htm", (FReports / "nightly.htm").string()},
      // A folder of that name beside the project folder changes nothing: the name is the report
      // folder's, and its folder is made there.
      {"sub/nightly", (FReports / "sub" / "nightly.html").string()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Required);
    // A required name replaces the whole generated name. The extension .html is added when there
    // is none, and an extension that is given, such as .htm, stays.
    writer->RequiredFilename = c.Required;
    writer->Load();
    ASSERT_TRUE(writer->PrintSchemaExecSummary()) << writer->ErrorMsg();
    EXPECT_EQ(c.Expected, writer->PrintFileName());
    EXPECT_TRUE(fs::exists(c.Expected));
  }

  // Every drawn name taken: the report fails and overwrites nothing.
  writer->RequiredFilename.clear();
  // With a clock that draws 42 each time, no free name can turn up. The writer has to give up
  // after a number of tries instead of looping forever.
  writer->DrawNumber = [] { return 42; };
  WriteFile(FReports / "SCESumSales_000042.html", "keep me");
  writer->Load();
  EXPECT_FALSE(writer->PrintSchemaExecSummary());
  // The message has the path on its first line and the reason on the second, separated by CR LF.
  EXPECT_EQ("Cannot save report to " + (FReports / "SCESumSales_000042.html").string() + "\r\nfile exists",
            writer->ErrorMsg());
  EXPECT_EQ("keep me", ReadFile(FReports / "SCESumSales_000042.html"));
  writer->DrawNumber = [this] { return FNumber++; };

  // An empty project name is replaced by NotDefined, so the file name still has a readable middle
  // part.
  project.SetProjectName("");
  writer->Load();
  ASSERT_TRUE(writer->PrintSchemaExecSummary()) << writer->ErrorMsg();
  EXPECT_THAT(writer->PrintFileName(), testing::HasSubstr("SCESumNotDefined_"));
}

// The "Generated on" date-time: the short date and the long time, the date alone at exactly
// midnight (the C locale's forms here).
TEST(ReportDateTimeTest, TheTimeIsLeftOutAtExactlyMidnight) {
  // In std::tm the years count from 1900 and the months from 0, so 126, 11 and 17 stand for 17
  // December 2026. The zeroed rest means midnight.
  std::tm when{};
  when.tm_year = 126;
  when.tm_mon = 11;
  when.tm_mday = 17;
  EXPECT_EQ(ReportDateTimeText(when), "12/17/26");
  // One second past midnight is enough to bring the time back.
  when.tm_sec = 1;
  EXPECT_EQ(ReportDateTimeText(when), "12/17/26 00:00:01");
  // At noon minutes and seconds are zero as well, so this shows that the hour counts too and not
  // just the smaller parts.
  when.tm_sec = 0;
  when.tm_hour = 12;
  EXPECT_EQ(ReportDateTimeText(when), "12/17/26 12:00:00");
}

// Without its report folder a report goes to the suggested report folder, else the project
// folder, and the setting follows it for the run.
TEST_F(ReportTest, AMissingReportFolderFallsBackToTheSuggestedThenTheProjectFolder) {
  // Checks two steps of the fallback. The configured folder does not exist in either; the
  // suggested folder exists in the first and is removed for the second.
  const fs::path suggested = FFolder.Path() / "Suggested Reports";
  fs::create_directories(suggested);
  TLarchSuggestedFolders folders;
  folders.LarchReportFolder = suggested.string();
  TPreferences preferences(folders);
  preferences.LarchFolders()->ProjectFolder = FFolder.Path().string() + "/";
  preferences.LarchFolders()->ReportFolder = (FFolder.Path() / "gone").string() + "/";
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL);
  project.SetPreferences(&preferences);
  // The writer is made by hand because the fixture's Writer would pass its own preferences. Clock
  // and file numbers are therefore the real ones, and the test looks at the folder and not at the
  // file name.
  auto writer = std::make_unique<TMySQLPrint>(&project, &preferences);
  writer->Load();
  ASSERT_TRUE(writer->PrintSchemaExecSummary()) << writer->ErrorMsg();
  EXPECT_EQ(fs::path(writer->PrintFileName()).parent_path(), suggested);
  // The fallback also changes the setting, so later reports of this run go to the same place.
  EXPECT_EQ(preferences.LarchFolders()->ReportFolder, suggested.string() + "/");

  fs::remove_all(suggested);
  // The first report replaced the setting with the suggested folder, so the missing one has to be
  // set again before the second try.
  preferences.LarchFolders()->ReportFolder = (FFolder.Path() / "gone").string() + "/";
  writer->Load();
  ASSERT_TRUE(writer->PrintSchemaExecSummary()) << writer->ErrorMsg();
  EXPECT_EQ(fs::path(writer->PrintFileName()).parent_path(), FFolder.Path());
}

// Each failure must return false, set the error and leave no page behind, and the same writer must
// work again after the next Load.
TEST_F(ReportTest, ReportFailuresNameTheFileAndDoNotStick) {
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL);
  auto writer = Writer<TMySQLPrint>(project);
  const fs::path file = FReports / "SchemaCompareSumTemplate.html";
  struct TCase {
    std::string Content;
    std::string Message;
  };
  // The length 15 is given because the text holds two zero bytes: 6 characters, 2 zeros and 7
  // characters. Without it the string would end at the first zero and the damage would be lost.
  // The second case shows that blanks and line breaks alone count as empty.
  const TCase cases[] = {
      {std::string("<html>\0\0<style>", 15), "is damaged"},
      {"  \r\n", "is empty"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    WriteFile(file, c.Content);
    writer->Load();
    EXPECT_FALSE(writer->PrintSchemaExecSummary());
    EXPECT_TRUE(writer->HasError());
    EXPECT_THAT(writer->ErrorMsg(), testing::StartsWith("Loading the Report template failed. Error:"));
    EXPECT_THAT(writer->ErrorMsg(), testing::HasSubstr(file.string()));
    EXPECT_THAT(writer->ErrorMsg(), testing::HasSubstr(c.Message));
  }
  // The template is read before the page is created, so a failed load must not leave a file that
  // starts with the report's prefix.
  for (const auto& entry : fs::directory_iterator(FReports))
    EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::StartsWith("SCESum"))) << "no half report";

  // The next report on the same writer starts clean.
  fs::remove(file);
  // The damaged template is gone, so the writer falls back to the built-in text, and the error of
  // the last run must be cleared.
  writer->Load();
  EXPECT_TRUE(writer->PrintSchemaExecSummary()) << writer->ErrorMsg();
  EXPECT_FALSE(writer->HasError());

  // Root may write regardless of the permission bits, so the failure could not be produced there
  // and the step is left out.
  if (::geteuid() != 0) {
    const fs::path locked = FFolder.Path() / "locked";
    fs::create_directories(locked);
    // An absolute name is taken as it is, outside the report folder.
    writer->RequiredFilename = (locked / "r.html").string();
    // The folder can be listed and entered, but no file can be created in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    writer->Load();
    EXPECT_FALSE(writer->PrintSchemaExecSummary());
    EXPECT_THAT(writer->ErrorMsg(), testing::StartsWith("Cannot save report to " + (locked / "r.html").string() + "\r\n"));
    fs::permissions(locked, fs::perms::owner_all);
  }

  // Without preferences there is no report folder to find, and the report has to fail with a
  // message of its own.
  TSchemaCompareProject other;
  auto no_folder = std::make_unique<TMySQLPrint>(&other, nullptr);
  EXPECT_FALSE(no_folder->PrintSchemaExecSummary());
  EXPECT_EQ("Cannot configure report folder", no_folder->ErrorMsg());
  // Here the folder is known but the project is null, which must end in an error message and not
  // in a crash.
  auto no_project = std::make_unique<TMySQLPrint>(nullptr, &FPreferences);
  EXPECT_FALSE(no_project->PrintSchemaCompare(nullptr, std::nullopt));
  EXPECT_EQ("Unexpected error, no schema available to print", no_project->ErrorMsg());
}

// A minimal reading of the markup: every tag, attribute and script handler of a page.
struct TMarkup {
  // Names are kept in sets because it matters which ones occur, not how often.
  std::set<std::string> Tags;
  std::set<std::string> Attributes;
  std::vector<std::string> Handlers;
  // Ids are kept in a list with repeats, so that a test can find duplicates by comparing its
  // length with that of a set.
  std::vector<std::string> Ids;
  std::vector<std::string> Hrefs;
};

// Works with patterns, not a real parser. From a cell with id="x1" and onclick="f()" it records
// the tag td, both attribute names, the id x1 and the handler f(). Names keep their case, so a tag
// in capitals would not match a lower-case list.
TMarkup ParseMarkup(const std::string& Page) {
  TMarkup markup;
  // Closing tags match as well, through the optional slash. A tag ends at the first ">", even
  // inside a quoted value, so a raw ">" there would cut it short.
  const std::regex tag_re(R"(<(/?)([A-Za-z][A-Za-z0-9]*)([^>]*)>)");
  // A value may be in double quotes, in single quotes or bare. An attribute without a value still
  // counts and gets an empty one.
  const std::regex attr_re(R"(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*(?:=\s*(\"[^\"]*\"|'[^']*'|[^\s>]+))?)");
  // Script and style bodies are text, not markup.
  std::string page = std::regex_replace(Page, std::regex(R"(<script>[\s\S]*?</script>)"), "<script></script>");
  // The class [\s\S] is used because a dot does not match line breaks here. The short match stops
  // at the first closing tag, so text after a script that ended too early is still read as markup.
  page = std::regex_replace(page, std::regex(R"(<style>[\s\S]*?</style>)"), "<style></style>");
  for (std::sregex_iterator it(page.begin(), page.end(), tag_re), end; it != end; ++it) {
    markup.Tags.insert((*it)[2]);
    const std::string attrs = (*it)[3];
    for (std::sregex_iterator a(attrs.begin(), attrs.end(), attr_re); a != end; ++a) {
      std::string name = (*a)[1];
      std::string value = (*a)[2];
      // Takes off the surrounding quotes. The size check keeps a single quote character from being
      // cut as if it were a pair.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
      markup.Attributes.insert(name);
      // Every attribute that begins with "on" counts as a handler, so an injected onerror is
      // caught like the page's own onclick.
      if (name.rfind("on", 0) == 0)
        markup.Handlers.push_back(value);
      if (name == "id")
        markup.Ids.push_back(value);
      if (name == "href")
        markup.Hrefs.push_back(value);
    }
  }
  return markup;
}

// Puts markup characters into table, database and server names, prints five pages and reads them
// back. Whatever is not on the lists of known tags, attributes and handlers must have come from a
// name that was not escaped.
TEST_F(ReportTest, HostileDatabaseTextsNeverBecomeMarkup) {
  // The name holds both kinds of quotes, both angle brackets and the ampersand, the characters
  // that matter in text and in attribute values.
  const std::string hostile = "a'b\"<c>&";
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL, hostile);
  project.SourceSchema()->DatabaseName = "o'brien";
  project.SourceSchema()->ServerName = "<img src=x onerror=alert(1)>";
  std::vector<std::string> pages;
  auto writer = Writer<TMySQLPrint>(project);
  ASSERT_TRUE(writer->PrintSchemaCompare(nullptr, std::nullopt)) << writer->ErrorMsg();
  pages.push_back(ReadFile(writer->PrintFileName()));
  writer->Load();
  ASSERT_TRUE(writer->PrintSchemaTree(false, nullptr)) << writer->ErrorMsg();
  pages.push_back(ReadFile(writer->PrintFileName()));
  writer->Load();
  ASSERT_TRUE(writer->PrintSchemaTree(false, project.SourceSchema()->Tables().As<TBasicObject>(1)));
  pages.push_back(ReadFile(writer->PrintFileName()));

  TDataCompareProject& data = MakeDataProject("Shop", hostile);
  // This name tries to close the title and open a script, which would work if it went into the
  // page head unescaped.
  data.SourceConnection()->SetDatabase("o'brien</title><script>");
  auto data_writer = Writer<TMySQLPrint>(data);
  ASSERT_TRUE(data_writer->PrintDataCompare()) << data_writer->ErrorMsg();
  pages.push_back(ReadFile(data_writer->PrintFileName()));
  ASSERT_EQ(1u, data_writer->DataItemNames().size());
  // The detail page is converted first, because the patterns would not match UTF-16 bytes.
  pages.push_back(Utf16Page(ReadFile(data_writer->DataItemNames()[0])));

  // These lists hold what the reports themselves use. A report that gains a new tag or attribute
  // needs it added here.
  const std::set<std::string> allowed_tags = {"html", "head", "meta", "title", "style", "script", "body", "h1",
                                              "h2", "div", "table", "thead", "tbody", "tr", "th", "td", "a",
                                              "img", "pre", "span", "br"};
  const std::set<std::string> allowed_attrs = {"charset", "class", "id", "style", "href", "onclick", "src",
                                               "alt", "cellspacing", "cellpadding", "border", "colspan"};
  // A handler must match completely: a call of ToggleDisplay with a simple id and 0 or 1, or of
  // ProcessAll with true or false. A quote from a name would end the argument early and break the
  // match.
  const std::regex handler_re(R"((return )?(ToggleDisplay\('[A-Za-z0-9_]+', ?[01]\)|ProcessAll\((true|false)\)))");
  const std::regex id_re(R"([A-Za-z0-9_]+)");
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i));
    const TMarkup markup = ParseMarkup(pages[i]);
    for (const auto& tag : markup.Tags)
      EXPECT_TRUE(allowed_tags.count(tag)) << "tag from database text: " << tag;
    for (const auto& attr : markup.Attributes)
      EXPECT_TRUE(allowed_attrs.count(attr)) << "attribute from database text: " << attr;
    for (const auto& handler : markup.Handlers)
      EXPECT_TRUE(std::regex_match(handler, handler_re)) << "handler: " << handler;
    for (const auto& id : markup.Ids)
      EXPECT_TRUE(std::regex_match(id, id_re)) << "id: " << id;
    // Links must be encoded, so a space has to appear as %20 and raw quotes or angle brackets must
    // not appear at all.
    for (const auto& href : markup.Hrefs)
      EXPECT_EQ(std::string::npos, href.find_first_of("<>\"' ")) << "href: " << href;
    // This searches the whole page, script and style bodies included, which ParseMarkup leaves
    // out.
    EXPECT_EQ(std::string::npos, pages[i].find(hostile)) << "the name appears unescaped";
    EXPECT_EQ(std::string::npos, pages[i].find("o'brien</title>"));
  }
  // The single quote stays as it is in text, while the double quote, the brackets and the
  // ampersand become entities.
  EXPECT_THAT(pages[0], testing::HasSubstr("a'b&quot;&lt;c&gt;&amp;"));
  // The text comes from the SQL comment in the fixture's definition of the changed source table.
  EXPECT_THAT(pages[0], testing::HasSubstr("&lt;/script&gt;")) << "a definition cannot end the page's script";
}

// Definition rows are opened by id, so a repeated id would open the wrong row, and a row without
// its arrow id could not show its state.
TEST_F(ReportTest, RowIdsAreUniqueAndPairedWithTheirArrows) {
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL);
  // A second group whose type begins with the same three letters.
  auto* results = dynamic_cast<TCompareResults*>(project.CompareResults());
  // Tables and Tabs share the letters Tab, so ids built from a short form of the group name alone
  // would collide.
  auto group = std::make_unique<TCompareResultGroup>("Tabs");
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(project.SourceSchema()->Tables().As<TBasicObject>(0));
  result->SetTarget(project.TargetSchema()->Tables().As<TBasicObject>(0));
  group->AddResult(std::move(result));
  results->AddGroup(std::move(group));
  auto writer = Writer<TMySQLPrint>(project);
  ASSERT_TRUE(writer->PrintSchemaCompare(nullptr, std::nullopt));
  const TMarkup markup = ParseMarkup(ReadFile(writer->PrintFileName()));
  std::set<std::string> ids(markup.Ids.begin(), markup.Ids.end());
  // The set drops repeats, so the two sizes agree only when no id occurs twice.
  EXPECT_EQ(ids.size(), markup.Ids.size()) << "ids are unique";
  // Each definition row that exists has its arrow.
  for (const auto& id : ids) {
    // The arrows themselves and the two ids of the page's frame have no arrow of their own.
    if (id.find("_arrow") == std::string::npos && id != "mainindex" && id != "mainbody") {
      EXPECT_TRUE(ids.count(id + "_arrow")) << id;
    }
  }
}

// Each case gives two lists of lines and the marks expected for the rows. Lines that differ at the
// same place share one changed row, while an extra line gets a row of its own: a, c against a, b,
// c gives equal, added, equal.
TEST(LineRowsTest, AlignsLinesByTheirNormalisedHashes) {
  struct TCase {
    std::string Name;
    std::vector<std::string> Left, Right;
    TLineCompareOptions Options;
    std::vector<TLineMark> Marks;
  };
  using enum TLineMark;
  // The first option ignores case, also inside quotes, and the third ignores runs of spaces, but
  // only outside quotes. The middle one stays off in all cases.
  const TCase cases[] = {
      {"both empty", {}, {}, {}, {}},
      {"right empty", {"a", "b"}, {}, {}, {lmDeleted, lmDeleted}},
      {"left empty", {}, {"a"}, {}, {lmAdded}},
      {"identical", {"a", "b"}, {"a", "b"}, {}, {lmEqual, lmEqual}},
      {"case folded", {"SELECT 'X'"}, {"select 'x'"}, {true, false, false}, {lmEqual}},
      {"case kept", {"SELECT"}, {"select"}, {false, false, false}, {lmChanged}},
      {"spaces outside quotes", {"a  b"}, {"a b"}, {true, false, true}, {lmEqual}},
      {"spaces inside quotes", {"'a  b'"}, {"'a b'"}, {true, false, true}, {lmChanged}},
      {"one changed line", {"a", "b", "c"}, {"a", "x", "c"}, {}, {lmEqual, lmChanged, lmEqual}},
      {"inserted line", {"a", "c"}, {"a", "b", "c"}, {}, {lmEqual, lmAdded, lmEqual}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto rows = BuildLineRows(c.Left, c.Right, c.Options);
    std::vector<TLineMark> marks;
    for (const auto& row : rows)
      marks.push_back(row.Mark);
    EXPECT_EQ(c.Marks, marks);
  }
  // Normalising serves the comparison alone. The rows must show each side's line in its own
  // spelling.
  const auto rows = BuildLineRows({"SELECT 'X'"}, {"select 'x'"}, {});
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("SELECT 'X'", rows[0].Left) << "rows keep the lines as given";
  EXPECT_EQ("select 'x'", rows[0].Right);
}

// Checks exact output for two texts first. For three awkward ones it then checks the property that
// has to hold for any text: removing the added tags leaves just the escaped source.
TEST(SqlHtmlTest, ColoursTokensAndEscapesEverything) {
  struct TCase {
    std::string Sql, Expected;
  };
  // Empty SQL gives a non-breaking space without a pre element. In the second case blanks and line
  // breaks stay outside the spans, and the characters < and & are escaped inside their tokens.
  const TCase cases[] = {
      {"", "&nbsp;"},
      {"SELECT a, 'x<y' -- c&d\r\nFROM t;",
       "<pre><span class=\"sql1-reservedword\">SELECT</span> <span class=\"sql1-identifier\">a</span><span "
       "class=\"sql1-symbol\">,</span> <span class=\"sql1-string\">'x&lt;y'</span> <span "
       "class=\"sql1-comment\">-- c&amp;d</span>\r\n<span class=\"sql1-reservedword\">FROM</span> <span "
       "class=\"sql1-identifier\">t</span><span class=\"sql1-symbol\">;</span></pre>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sql);
    EXPECT_EQ(c.Expected, SqlToHtml(c.Sql, TProcessStyle::psMySQL));
  }
  // These hold a closing script tag, a comment that does not end, and names in three kinds of
  // quoting, where a tokenizer could easily drop or repeat characters.
  for (const std::string& text : {std::string("x </script> \"q\" & <b>"), std::string("/* open comment"),
                                  std::string("`a\"b` [c] @v")}) {
    SCOPED_TRACE(text);
    const std::string html = SqlToHtml(text, TProcessStyle::psSQLServer);
    // Taking the spans away gives the escaped text back: nothing lost, nothing raw.
    const std::string plain = std::regex_replace(html, std::regex(R"(</?(span|pre)[^>]*>)"), "");
    // The tags in the source text were turned into entities, so the pattern above removes only
    // tags that SqlToHtml added.
    EXPECT_EQ(ReportEscape(text), plain);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

class ResultFileRowsTest : public test::ReportFixture {};

// Writes a real result file and reads it back through the source that reports use when no fake is
// set in its place, so writer and reader are checked against each other.
TEST_F(ResultFileRowsTest, RowsComeFromTheTablesResultFiles) {
  TDataCompareProject& project = MakeDataProject("Shop");
  // The writer is not given any column names, so the reader has to take them from this table in
  // the target schema, found by owner and name.
  auto table = std::make_unique<TMySQLTable>();
  table->SetOwner("shop");
  table->SetName("items");
  for (const char* name : {"id", "name"}) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = name;
    table->Columns().Add(std::move(column));
  }
  project.TargetDataSchema()->Tables().Add(std::move(table));

  TResultFileWriter writer;
  std::string error;
  // The fixed number makes the file name the same on every run.
  ASSERT_TRUE(writer.Create(FFolder.Path(), "shop.items", error, [] { return 3; })) << error;
  auto row = [](const std::string& Id, const std::string& Name) {
    TLarchData id, name;
    id.ValType = 1;
    id.Value = Id;
    name.ValType = 1;
    name.Value = Name;
    return TLarchRow{id, name};
  };
  using enum TRowOutcome;
  // The rows are one of each outcome, and the differing record 3 is stored twice, once for each
  // side. Side 1 is read back as A and side 2 as B.
  const struct {
    TRowOutcome Outcome;
    uint8_t Side;
    const char* Id;
    const char* Name;
  } stored[] = {{roIdentical, 1, "1", "apple"}, {roInSource, 1, "2", "pear"}, {roDiffSource, 1, "3", "plum"},
                {roDiffTarget, 2, "3", "plums"}, {roInTarget, 2, "4", "fig"}};
  for (const auto& s : stored)
    ASSERT_TRUE(writer.StoreRow(s.Outcome, s.Side, row(s.Id, s.Name), {}));
  // Columns count from 0, so this marks name, the one in which plum and plums differ.
  writer.MarkColumn(1);
  // The counts are one for each of the five outcomes stored above. The file is finished before it
  // is opened for reading.
  ASSERT_TRUE(writer.Finish(0, {1, 1, 1, 1, 1}));

  TDC_Result result;
  result.SrcOwner = result.TgtOwner = "shop";
  result.SrcName = result.TgtName = "items";
  result.Filename = writer.DataPath().string();
  // Open finds the rows by Filename and the columns by the table names, so both parts of result
  // must be filled.
  std::unique_ptr<TDataRowSource> rows = ResultFileRowSources()->Open(project, result, error);
  ASSERT_TRUE(rows) << error;
  std::vector<std::string> seen;
  TDataRow data;
  // Each row becomes one short text of kind, side and cells, so 3A is the source half of the
  // differing record and 4B its target half. The order must be that of storing.
  while (rows->Next(data))
    seen.push_back(std::to_string(data.Kind) + data.Side + ":" + testing::PrintToString(data.Cells));
  EXPECT_THAT(seen, testing::ElementsAre("0A:{ \"1\", \"apple\" }", "1A:{ \"2\", \"pear\" }",
                                         "3A:{ \"3\", \"plum\" }", "4B:{ \"3\", \"plums\" }", "2B:{ \"4\", \"fig\" }"));
  EXPECT_EQ((std::vector<std::string>{"id", "name"}), rows->ColumnNames());
  EXPECT_FALSE(rows->ColumnHasDiff(0));
  EXPECT_TRUE(rows->ColumnHasDiff(1));

  // A missing file gives a null source and an error that names the file.
  result.Filename = (FFolder.Path() / "missing.Tmp").string();
  EXPECT_FALSE(ResultFileRowSources()->Open(project, result, error));
  EXPECT_THAT(error, testing::HasSubstr("missing.Tmp"));
}

/// A result tree that shows only some rows: column 1 and 2 source owner and name, 5 and 6
/// target name and owner.
class TShownRows : public TReportTree {
public:
  // Each row needs all seven texts, as Text reads by index without a check; columns the filter
  // does not use stay empty.
  std::vector<std::array<std::string, 7>> Rows;
  int ColumnCount() const override { return 7; }
  int NodeCount() const override { return static_cast<int>(Rows.size()); }
  bool NodeVisible(int) const override { return true; }
  std::string Text(int Node, int Column) const override { return Rows[static_cast<size_t>(Node)][static_cast<size_t>(Column)]; }
};

// A result whose columns only stand in another order shows the equal picture with its own
// words, and counts in none of the index's columns.
TEST_F(ReportTest, AColumnOrderResultShowsAsEqualAndCountsNowhere) {
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL);
  auto* results = dynamic_cast<TCompareResults*>(project.CompareResults());
  // Makes sure that the first result is the equal pair customers, since the counts below hold only
  // if that one changes.
  ASSERT_EQ(results->Group(0)->Result(0)->Status(), TObjectStatus::osSame);
  results->Group(0)->Result(0)->SetStatus(TObjectStatus::osColOrderDiffers);
  auto writer = Writer<TMySQLPrint>(project);
  ASSERT_TRUE(writer->PrintSchemaCompare(nullptr, std::nullopt)) << writer->ErrorMsg();
  // The counts start with the equal objects. That one drops from 1 to 0, and the other three stay
  // at 1 because the new status is not added to any of them.
  const std::string page = ReadFile(writer->PrintFileName());
  EXPECT_THAT(page, testing::HasSubstr("<img src=\"equal.png\" alt=\"Objects are the same with Cols out of sequence\">"));
  EXPECT_THAT(page, testing::HasSubstr("<tr><td>Tables</td><td class=\"tdi\">0</td><td class=\"tdi\">1</td><td "
                                       "class=\"tdi\">1</td><td class=\"tdi\">1</td></tr>"));
}

// Runs one writer through three settings: a filter tree, the same tree ignored, and unchecked
// results left out. The settings build on each other, so the order of the steps matters.
TEST_F(ReportTest, FiltersAndCheckedResults) {
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL);
  TShownRows tree;
  // Orders is the one row shown, with its source and its target side filled in, as both are
  // compared for a changed result.
  tree.Rows.push_back({"", "dbo", "orders", "", "", "orders", "dbo"});
  auto writer = Writer<TMySQLPrint>(project);
  ASSERT_TRUE(writer->PrintSchemaCompare(&tree, std::nullopt));
  std::string page = ReadFile(writer->PrintFileName());
  EXPECT_THAT(page, testing::HasSubstr(">orders</td>")) << "a changed result passes by both its sides";
  EXPECT_THAT(page, testing::Not(testing::HasSubstr(">customers</td>")));
  EXPECT_THAT(page, testing::HasSubstr("<tr><td>Tables</td><td class=\"tdi\">1</td><td class=\"tdi\">1</td><td "
                                       "class=\"tdi\">1</td><td class=\"tdi\">1</td></tr>"))
      << "the counts are those of the whole group";

  // The same tree is passed again, but this option makes the writer print rows that the tree does
  // not show.
  writer->PrintOptions().IgnoreFilters = true;
  writer->Load();
  ASSERT_TRUE(writer->PrintSchemaCompare(&tree, std::nullopt));
  EXPECT_THAT(ReadFile(writer->PrintFileName()), testing::HasSubstr(">customers</td>"));

  // Unchecked results leave the body; a group left empty shows no counts.
  auto* results = dynamic_cast<TCompareResults*>(project.CompareResults());
  for (int i = 0; i < results->Group(0)->GetResultCount(); ++i)
    results->Group(0)->Result(i)->SetSelected(false);
  // The selected flags cleared above have an effect only once this option is off.
  writer->PrintOptions().IgnoreChecked = false;
  writer->Load();
  ASSERT_TRUE(writer->PrintSchemaCompare(nullptr, std::nullopt));
  page = ReadFile(writer->PrintFileName());
  EXPECT_THAT(page, testing::Not(testing::HasSubstr(">customers</td>")));
  // Unlike filtered rows, unchecked ones are missing from the counts too, so the total falls to 0.
  EXPECT_THAT(page, testing::HasSubstr("<tr class=\"indextotal\"><td>Total</td><td class=\"tdi\">0</td>"));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

class PrintRequestTest : public test::ReportFixture {};

// Runs each kind of request the way a caller would, with one call that picks the writer and
// prints, and recognises the report by its heading.
TEST_F(PrintRequestTest, EachRequestKindMakesItsReport) {
  struct TCase {
    TTabPrintAction Action;
    std::string Title;
  };
  const TCase cases[] = {
      {TTabPrintAction::tpaSCExecSummary, "Schema Compare Executive Summary for Sales"},
      {TTabPrintAction::tpaSCCompareSummary, "Compare Summary for Sales"},
      {TTabPrintAction::tpaSCCompareDetails, "Schema Compare for Sales"},
      {TTabPrintAction::tpaSCSource, "sales on srchost"},
      {TTabPrintAction::tpaSCTarget, "sales_copy on tgthost"},
  };
  TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TPrintData request;
    request.PrintAction = c.Action;
    // The name becomes the file name, with .html added. Each request replaces the file of the one
    // before, so the page is read within the same round.
    request.AName = "nightly";
    std::string error;
    ASSERT_TRUE(RunPrintRequest(project, &FPreferences, request, error)) << error;
    EXPECT_EQ((FReports / "nightly.html").string(), project.PrintFilename);
    EXPECT_THAT(ReadFile(project.PrintFilename), testing::HasSubstr("<h1>" + c.Title + "</h1>"));
  }
  // A data report asked of a schema project must be refused with a message, not answered with an
  // empty page.
  TPrintData data_request;
  data_request.PrintAction = TTabPrintAction::tpaDCSummary;
  std::string error;
  EXPECT_FALSE(RunPrintRequest(project, &FPreferences, data_request, error)) << "a schema project has no data report";
  EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace orv
