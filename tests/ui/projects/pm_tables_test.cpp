// The window-free rules of the project rows: column widths, hit tests, contrast, row colours
// and texts, the per-group parity, and the search box's tokens and matching.

#include "ui/projects/pm_contracts.h"
#include "ui/projects/pm_layout.h"
#include "ui/projects/pm_rows.h"
#include "ui/projects/pm_search.h"

#include "project/project_list.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace orv::ui {
namespace {

// Every named colour distinct, so that a test sees which entry a rule took.
class TFixedColors final : public TPMColorSource {
public:
  TColor BG(const std::string& AName, TShadeState AState) const override {
    // The base fills the top byte and the state adds bits to the low one, so a sum can be read
    // back: 0x080050 is the Focus entry asked with IsHot (0x10) and KeepColor (0x40).
    TColor base = Base(AName);
    return base + (AState.IsHot ? 0x10 : 0) + (AState.IsFocus ? 0x20 : 0) + (AState.KeepColor ? 0x40 : 0);
  }
  // The lowest bit tells a text colour from a background of the same name, as the states start at
  // 0x10.
  TColor FG(const std::string& AName) const override { return Base(AName) + 0x01; }
  bool IsLight() const override { return true; }
  static TColor Base(const std::string& AName) {
    static const std::map<std::string, TColor> kBases = {
        {"ProjectGrid.Normal", 0x010000}, {"ProjectGrid.Error", 0x020000},
        {"ProjectGrid.RunScript", 0x030000}, {"ProjectGrid.RunData", 0x040000},
        {"ProjectGrid.Favourite", 0x050000}, {"ProjectGrid.OnCompletion", 0x060000},
        {"ProjectGrid.Odd", 0x070000}, {"ProjectGrid.Focus", 0x080000},
        {"ProjectGrid.Unfocus", 0x090000}, {"ProjectGrid.Hot", 0x0A0000},
        {"ProjectGrid.Group", 0x0B0000},
    };
    // An unknown name throws instead of yielding a default, so a rule that asks for a colour
    // outside this table fails its test.
    return kBases.at(AName);
  }
};

// The columns and the buttons together fill the row: 76 + 220 + 16 + 80 + 208 = 600, and 76 + 280
// + 711 + 237 + 96 = 1400. At 320 the third column is 0 and the others keep their least widths,
// though their sum of 376 is more than the row.
TEST(PMContractsTest, ItemColumnWidthsFollowTheRowWidth) {
  struct TCase {
    int32_t Width;
    TPMColumnWidths Expected;
    // A value of -1 skips the check of the buttons' width.
    int32_t Buttons;
  } cases[] = {
      {320, {76, 220, 0, 80}, -1},
      {200, {76, 220, 0, 80}, -1},
      {600, {76, 220, 16, 80}, 208},
      {1400, {76, 280, 711, 237}, 96},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Width);
    // The 200 case is raised to 320 before the call, which is why it expects the same widths as
    // the row above it.
    const TPMColumnWidths w = PMContracts::ItemColumnWidths(std::max(c.Width, 320));
    EXPECT_EQ(w, c.Expected);
    if (c.Buttons >= 0) {
      const TPMItemLayout layout = PMLayout::BuildItemLayout(MakeRect(0, 0, c.Width, 54), true, false);
      EXPECT_EQ(RectWidth(layout.ActionButtonsRect), c.Buttons);
    }
  }
}

TEST(PMContractsTest, ContrastKeepsTheTextFrom110AndBlendsBelow) {
  // Grey 200 behind; texts of luminance 91 (difference 109) and 90 (110).
  const TColor back = RGBColor(200, 200, 200);
  EXPECT_EQ(PMContracts::ContrastTextColor(back, RGBColor(90, 90, 90)), RGBColor(90, 90, 90));
  // One step of luminance decides: at a difference of 109 the text colour is replaced. The 36 is
  // 18 per cent of the background's 200. The dark case below likewise starts from the background:
  // 20 + 0.88 * 235 = 226.8, rounded to 227.
  EXPECT_EQ(PMContracts::ContrastTextColor(back, RGBColor(91, 91, 91)), RGBColor(36, 36, 36));
  // A dark background moves 88 per cent toward white.
  EXPECT_EQ(PMContracts::ContrastTextColor(RGBColor(20, 20, 20), RGBColor(60, 60, 60)),
            RGBColor(227, 227, 227));
  EXPECT_EQ(PMContracts::FocusBarColor(), 0x4099FF);
}

TEST(PMContractsTest, ProgressFillOnADarkRowIsTheContrastGreen) {
  const TFixedColors colors;
  const TPMRunProgressColors dark = PMContracts::RunProgressColors(RGBColor(20, 20, 20), clWhite, false, colors);
  // By the usual luminance weights this green is about 190 against the row's 20, well past 110, so
  // the contrast rule leaves it as it is.
  EXPECT_EQ(dark.Fill, PMContracts::ContrastTextColor(RGBColor(20, 20, 20), RGBColor(154, 232, 84)));
  const TPMRunProgressColors light = PMContracts::RunProgressColors(RGBColor(240, 240, 240), clBlack, true, colors);
  // On a light row with the flag set the fill is the RunScript entry without any state bits.
  EXPECT_EQ(light.Fill, TFixedColors::Base("ProjectGrid.RunScript"));
}

TEST(PMLayoutTest, DetailLabelsFromAPerSideWidthOf245) {
  // Schema view: the detail column belongs to the source alone, the target is empty.
  const TPMItemLayout view = PMLayout::BuildItemLayout(MakeRect(0, 0, 1400, 54), false, false);
  EXPECT_TRUE(view.ShowDetailLabels);
  // Without a target the source side takes the whole detail column, and the target's empty lock
  // rectangle leaves nothing to hit.
  EXPECT_EQ(view.Source.Bounds, view.DetailRect);
  EXPECT_TRUE(RectEmpty(view.Target.LockRect));
  EXPECT_EQ(RectWidth(view.Source.TitleRect), 38);
  EXPECT_EQ(RectWidth(view.Source.DbTitleRect), 60);
  // Compare rows at 1400 have 711 / 2 = 355 per side; at 900 each side is below 245.
  EXPECT_TRUE(PMLayout::BuildItemLayout(MakeRect(0, 0, 1400, 54), true, false).ShowDetailLabels);
  const TPMItemLayout narrow = PMLayout::BuildItemLayout(MakeRect(0, 0, 900, 54), true, false);
  EXPECT_FALSE(narrow.ShowDetailLabels);
  // The title's width falls to 0 together with the flag, so the rectangles and ShowDetailLabels
  // must be changed in step.
  EXPECT_EQ(RectWidth(narrow.Source.TitleRect), 0);
}

TEST(PMLayoutTest, ItemHitTestsByZoneAndRowState) {
  // A row at top 100 with an alert: 84 px.
  const TPMItemLayout a = PMLayout::BuildItemLayout(MakeRect(0, 100, 1000, 184), true, true);
  // The layout holds absolute rectangles, but the hit test takes y from the row's own top, so the
  // row's 100 is subtracted. Without this the points would fall below the row and give haNone.
  auto centre_y = [&](const TPMRect& r) { return (r.Top + r.Bottom) / 2 - 100; };
  auto centre_x = [](const TPMRect& r) { return (r.Left + r.Right) / 2; };
  struct TCase {
    const char* Name;
    TPMRect Where;
    bool HotOrFocused;
    TPMHitArea Expected;
  } cases[] = {
      {"check", a.CheckRect, false, TPMHitArea::haCheck},
      {"run cold", a.RunRect, false, TPMHitArea::haRun},
      {"edit cold", a.EditRect, false, TPMHitArea::haEdit},
      {"delete cold", a.DeleteRect, false, TPMHitArea::haRow},
      {"favourite cold", a.FavouriteRect, false, TPMHitArea::haRow},
      {"delete hot", a.DeleteRect, true, TPMHitArea::haDelete},
      {"favourite hot", a.FavouriteRect, true, TPMHitArea::haFavourite},
      {"source lock", a.Source.LockRect, false, TPMHitArea::haSourceLock},
      {"alert close", a.AlertCloseRect, false, TPMHitArea::haAlertClose},
      {"alert strip", a.AlertTextRect, false, TPMHitArea::haRow},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The flags after the point are, in order, source lock shown, target lock shown, alert shown,
    // and hot or focused. Run and edit answer on a cold row; delete and favourite do not, and a
    // click there counts as one on the row.
    EXPECT_EQ(PMLayout::HitTestItem(a, centre_x(c.Where), centre_y(c.Where), true, false, true,
                                      c.HotOrFocused),
              c.Expected);
  }
  // The target lock only when shown; the right edge of a rectangle is outside it.
  EXPECT_EQ(PMLayout::HitTestItem(a, centre_x(a.Target.LockRect), centre_y(a.Target.LockRect), true,
                                    false, true, false),
            TPMHitArea::haRow);
  EXPECT_EQ(PMLayout::HitTestItem(a, a.CheckRect.Right, centre_y(a.CheckRect), false, false, false, false),
            TPMHitArea::haRow);
  // The row is 84 high, so y = 90 lies outside it. That is haNone, not haRow, the answer for a
  // point inside the row that meets no zone.
  EXPECT_EQ(PMLayout::HitTestItem(a, 10, 90, false, false, true, false), TPMHitArea::haNone);
}

TEST(PMLayoutTest, GroupButtonsAnswerOnlyWhenHotOrFocused) {
  const TPMGroupLayout g = PMLayout::BuildGroupLayout(MakeRect(0, 36, 800, 72));
  // As for the items, y counts from the row's top, here 36.
  auto hit = [&](const TPMRect& r, bool hot) {
    return PMLayout::HitTestGroup(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 - 36, hot);
  };
  EXPECT_EQ(hit(g.ToggleRect, false), TPMHitArea::haGroupToggle);
  // The same point gives the plain row while cold and Run once hot. Toggle and name answer in
  // either state, and the label is just part of the row even when hot.
  EXPECT_EQ(hit(g.RunRect, false), TPMHitArea::haGroupRow);
  EXPECT_EQ(hit(g.RunRect, true), TPMHitArea::haGroupRun);
  EXPECT_EQ(hit(g.CheckRect, true), TPMHitArea::haGroupCheckAll);
  EXPECT_EQ(hit(g.UncheckRect, true), TPMHitArea::haGroupUncheckAll);
  EXPECT_EQ(hit(g.DeleteRect, true), TPMHitArea::haGroupDelete);
  EXPECT_EQ(hit(g.FavouriteRect, true), TPMHitArea::haGroupFavourite);
  EXPECT_EQ(hit(g.GroupNameRect, false), TPMHitArea::haGroupName);
  EXPECT_EQ(hit(g.LabelRect, true), TPMHitArea::haGroupRow);
}

TEST(PMRowsTest, RowTextsFromTheEntry) {
  struct TCase {
    std::string Text, Server, Database;
  } splits[] = {
      {"", "No Server Defined", "<Not Set>"},
      {":", "No Server Defined", "<Not Set>"},
      {"srv", "srv", "<Not Set>"},
      {"srv:sales", "srv", "sales"},
  };
  for (const TCase& c : splits) {
    SCOPED_TRACE(c.Text);
    std::string server, database;
    SplitServerDatabase(c.Text, server, database);
    EXPECT_EQ(server, c.Server);
    EXPECT_EQ(database, c.Database);
  }
  struct TAlert {
    std::string In, Out;
  } alerts[] = {
      {"Login failed|details", "Login failed"},
      {"  first\r\nsecond\r\n", "first second"},
      {"one\\ntwo", "one two"},
  };
  for (const TAlert& c : alerts) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(CleanAlertText(c.In), c.Out);
  }
}

TEST(PMRowsTest, LastRunTextByRunState) {
  // One entry gathers state from step to step, and each new field has to win over those already
  // set. The order of the steps is therefore the order of precedence, and moving one changes what
  // the later lines prove.
  TProjectListItem e;
  EXPECT_EQ(LastRunText(e, true), "Last Run: Never");
  EXPECT_EQ(LastRunText(e, false), "Never");
  // The fraction is the time of day: .5 is noon, and .25 further down is 06:00.
  e.LastRun = 45000.5; // 2023-03-15 12:00:00
  EXPECT_EQ(LastRunText(e, true), "Last Run: 2023-03-15 12:00:00");
  e.CompletedStatusMsg = "No differences";
  EXPECT_EQ(LastRunText(e, true), "No differences");
  // The completed message is still set but belongs to the earlier run, so a running project shows
  // its start time instead.
  e.Running = true;
  e.StartedRun = 45000.25;
  EXPECT_EQ(LastRunText(e, true), "Run Started: 2023-03-15 06:00:00");
  // Only the part before the bar is shown; the 12 after it is left out.
  e.UpdateMsg = "Loading tables|12";
  EXPECT_EQ(LastRunText(e, true), "Loading tables");
  e.Scripting = true;
  EXPECT_EQ(LastRunText(e, true), "Executing script..");
  // Generating wins over executing, so the progress message returns although Scripting is still
  // true.
  e.GeneratingScript = true;
  EXPECT_EQ(LastRunText(e, true), "Loading tables");
}

TEST(PMRowsTest, RowColoursByStatusAndState) {
  const TFixedColors colors;
  auto bg = [&](const TProjectListItem& e, TPMRowState s, bool alternate = false, bool odd = false) {
    // Fields not named in the braces of a row state are false, so each case sets just the states
    // it is about.
    return GetItemRowColors(&e, alternate, odd, s, colors).Background;
  };
  TProjectListItem plain;
  EXPECT_EQ(bg(plain, {}), 0x010000);
  EXPECT_EQ(bg(plain, {}, true, true), 0x070000);
  EXPECT_EQ(bg(plain, {.IsHot = true}), 0x0A0000);
  // A selected row without focus takes the Unfocus entry with KeepColor, 0x090000 + 0x40.
  EXPECT_EQ(bg(plain, {.IsSelected = true}), 0x090040);
  EXPECT_EQ(bg(plain, {.IsFocused = true}), 0x080000);
  // Focus wins over hot for the entry, and hot remains only as a shade: 0x080000 + 0x10 + 0x40.
  // The Focus entry is asked for without IsFocus, as its name already says it.
  EXPECT_EQ(bg(plain, {.IsFocused = true, .IsHot = true}), 0x080050);
  // A failed project keeps the error colour while focused.
  TProjectListItem failed;
  failed.ItemStatus = TItemStatus::psCntFailed;
  // Here the entry is Error, so the focus has to come in through the state: 0x20 for IsFocus and
  // 0x40 for KeepColor.
  EXPECT_EQ(bg(failed, {.IsFocused = true}), 0x020000 + 0x20 + 0x40);
  // A favourite with On Completion blends both, unless the row state takes over.
  TProjectListItem both;
  both.Favourite = 1;
  both.HasOnCompletion = true;
  EXPECT_EQ(bg(both, {}), PMContracts::MoveToward(0x050000, 0x060000, 50));
  EXPECT_EQ(bg(both, {.IsHot = true}), 0x0A0000);
}

TEST(PMRowsTest, ParityStartsAfreshInEveryGroup) {
  // Group 0 with three visible rows, group 1 with a hidden row then two visible.
  const std::vector<TPMParityRow> rows = {
      {false, 0, true}, {true, 0, true}, {true, 0, true}, {true, 0, true},
      {false, 1, true}, {true, 1, false}, {true, 1, true}, {true, 1, true},
  };
  auto row = [&](int32_t i) { return rows[size_t(i)]; };
  // A project is odd when an odd number of visible projects of its group stand above it. Row 6 has
  // only the hidden row 5 above it in group 1, so it counts 0 and gives false; row 7 counts 1 and
  // gives true.
  const bool expected[] = {true, false, true, false, true, false, false, true};
  for (int32_t i = 0; i < int32_t(rows.size()); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GroupRowParity(i, true, true, int32_t(rows.size()), row), expected[i]);
  }
  EXPECT_TRUE(GroupRowParity(2, true, false, int32_t(rows.size()), row));
}

// ---- Search ----

struct TSearchFixture : ::testing::Test {
  // Make hands out references that the tests keep while adding more items. The items are held by
  // pointer so that they stay in place when the vector grows.
  std::vector<std::unique_ptr<TProjectListItem>> Items;
  const TProjectListItem& Make(const char* Name, TProjectType Type, const char* Source,
                               const char* Target, TDateTime LastRun = 0) {
    TProjectListItem& e = *Items.emplace_back(std::make_unique<TProjectListItem>());
    e.ProjectName = Name;
    e.ProjectType = Type;
    e.SetSource(Source);
    e.SetTarget(Target);
    e.LastRun = LastRun;
    return e;
  }
};

TEST_F(TSearchFixture, TypeTokensStandAloneOnly) {
  struct TCase {
    std::string Text;
    int Count;
    std::string Rest;
  } cases[] = {
      {"/sc /dc", 2, ""},
      {"/SV", 1, ""},
      {"orders /dc", 1, "orders"},
      {"2024/sep", 0, "2024/sep"},
      {"a/scb", 0, "a/scb"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TPMTypeShortcut s = ParseTypeShortcut(c.Text);
    EXPECT_EQ(s.Count, c.Count);
    EXPECT_EQ(s.Rest, c.Rest);
  }
  // Both tokens are counted rather than the last one winning, which is what lets the search tell
  // that there are too many.
  EXPECT_TRUE(TPMSearch("/sc /dc", false).TooManyTypes());
  EXPECT_STREQ(kOneTypeFilterMsg, "Use only one project type filter: /sc, /dc or /sv.");
}

TEST_F(TSearchFixture, SubjectsAndMatches) {
  // The run date is searched as text in the form year/month/day/hour#minute, so "2024/mar" finds
  // this entry. A project with LastRun 0 has the text of day zero, "1899/dec/30/00#00", as the
  // Loader case shows.
  const TDateTime mar2024 = 45366.5; // 2024-03-15 12:00
  const TProjectListItem& cmp = Make("Dev Sync", TProjectType::ptSchemaCompare, "dev:sales", "prod:sales", mar2024);
  const TProjectListItem& view = Make("Catalog", TProjectType::ptSchemaView, "view2024:db", "tgt2024:x");
  const TProjectListItem& data = Make("Loader", TProjectType::ptDataCompare, "dev:sales", "prod:sales");
  // With RegEx on, words are joined by ".*", so their order matters: "prod dev" fails where "dev
  // prod" matches. A text with a bar goes in unchanged. "/r" turns the same mode on from within
  // the text, and letter case plays no part in either mode.
  struct TCase {
    std::string Text;
    bool RegEx;
    const TProjectListItem* Item;
    bool Matches;
  } cases[] = {
      {"dev prod", true, &cmp, true},       // dev.*prod
      {"prod dev", true, &cmp, false},
      {"dev|nothing", true, &cmp, true},    // used as typed
      {"/s 2024", false, &cmp, true},       // the run date
      {"/s prod", false, &cmp, false},      // the target is not searched
      {"/s sync", false, &cmp, false},      // nor the name
      {"/t tgt2024", false, &view, false},  // a schema view has no target to search
      {"/s view2024", false, &view, true},
      {"/s /t 2024/mar", false, &cmp, true},
      {"/s /t dev", false, &cmp, false},
      {"2024/mar", false, &cmp, true},
      {"1899/dec/30/00#00", false, &data, true},
      {"/sv", false, &cmp, false},
      {"/sv", false, &view, true},
      {"DEV SYNC", false, &cmp, true},
      {"/r ^dev sync", false, &cmp, true},
      {"2024/sep", false, &cmp, false},    // no source search for "2024ep"
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TPMSearch search(c.Text, c.RegEx);
    // A bad pattern also counts as no match in this comparison, so mBadRegEx is checked by itself
    // below.
    EXPECT_EQ(search.Match(*c.Item) == TPMSearch::TMatch::mMatch, c.Matches);
  }
  EXPECT_EQ(TPMSearch("dev prod", true).Pattern(), "dev.*prod");
  EXPECT_EQ(TPMSearch("dev(", true).Match(cmp), TPMSearch::TMatch::mBadRegEx);
}

// A pattern that backtracks without end stops at the matcher's bound and simply does not match,
// instead of hanging the project list while the user types.
TEST_F(TSearchFixture, ARunawayPatternIsNoMatchInsteadOfAHang) {
  const TProjectListItem& item =
      Make((std::string(40, 'a') + "!").c_str(), TProjectType::ptSchemaCompare, "dev:sales", "prod:sales");
  // The 40 letters can be split into a and aa in F(41) = 165580141 ways, and the "!" makes each of
  // them fail at "$". The second pattern fits on the first attempt, which shows that the bound
  // does not turn away a pattern of the same shape that has a match.
  EXPECT_EQ(TPMSearch("/r (a|aa)+$", false).Match(item), TPMSearch::TMatch::mNoMatch);
  EXPECT_EQ(TPMSearch("/r (a|aa)+!", false).Match(item), TPMSearch::TMatch::mMatch);
}

TEST(PMSearchTest, DetailHeaderCountsShownEntries) {
  // The count appears only when some entries are hidden; with all 10 shown the plain title is
  // used.
  EXPECT_EQ(DetailHeaderText(10, 10, 10), "Project Details");
  EXPECT_EQ(DetailHeaderText(3, 10, 10), "Details  (3 shown out of 10)");
}

} // namespace
} // namespace orv::ui

#include "ui/projects/pm_icons.h"
#include "ui/projects/pm_renderer.h"
#include "ui/theme/qt_colors.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace orv::ui {
namespace {

TEST(PMContractsTest, CaptionsAppearancesAndTints) {
  using C = TConnectType;
  const std::pair<C, const char*> connects[] = {{C::ctSQLServer, "SQL Server"}, {C::ctOracle, "Oracle"},
                                                {C::ctMySQL, "MySQL"},         {C::ctSnapshot, "Snapshot"},
                                                {C::ctPostgres, "Postgres"},   {C::ctBackup, "Backup"},
                                                {C::ctFolder, "Folder"}};
  for (const auto& [type, caption] : connects)
    EXPECT_EQ(caption, PMContracts::ConnectTypeCaption(type));
  using P = TProjectType;
  const std::pair<P, const char*> projects[] = {{P::ptSchemaCompare, "Schema Compare"}, {P::ptDataCompare, "Data Compare"},
                                                {P::ptSchemaView, "Schema View"},       {P::ptHelpBuilder, "Help Builder"},
                                                {P::ptSnapshot, "Snapshot"},            {P::ptNone, "Project"}};
  for (const auto& [type, caption] : projects)
    EXPECT_EQ(caption, PMContracts::ProjectTypeCaption(type));

  const TFixedColors colors;
  // The flag picks the side, and the hint is the type's caption followed by Target or Source.
  const TPMConnectionAppearance snapshot = PMContracts::ConnectionAppearance(C::ctSnapshot, true, colors);
  EXPECT_EQ(11, snapshot.IconIndex);
  EXPECT_EQ(RGBColor(94, 158, 255), snapshot.IconColor);
  EXPECT_EQ("Snapshot Target", snapshot.HintText);
  const TPMConnectionAppearance server = PMContracts::ConnectionAppearance(C::ctSQLServer, false, colors);
  EXPECT_EQ(9, server.IconIndex);
  EXPECT_EQ(RGBColor(72, 194, 92), server.IconColor);
  EXPECT_EQ("SQL Server Source", server.HintText);
  EXPECT_EQ(RGBColor(255, 170, 72), PMContracts::SideIconColor(C::ctFolder, false, colors));

  const TPMProjectTypeAppearance compare = PMContracts::ProjectTypeAppearance(P::ptSchemaCompare, false, false, true);
  EXPECT_EQ(17, compare.BadgeIndex);
  EXPECT_EQ(RGBColor(52, 106, 187), compare.BadgeColor);
  EXPECT_EQ("Schema Compare", compare.HintText);
  EXPECT_EQ(18, PMContracts::ProjectTypeAppearance(P::ptDataCompare, false, false, false).BadgeIndex);
  EXPECT_EQ(RGBColor(104, 214, 231), PMContracts::ProjectTypeAppearance(P::ptDataCompare, false, false, false).BadgeColor);
  EXPECT_EQ(19, PMContracts::ProjectTypeAppearance(P::ptSnapshot, false, false, true).BadgeIndex);

  // Toward black in a light theme, white in a dark one: 22 % hot and focused, 18 focused, 10 hot.
  const TColor grey = RGBColor(100, 100, 100);
  EXPECT_EQ(grey, PMContracts::StateTint(grey, false, false, true));
  // The shares are not added up: hot and focused give 22 per cent, so 100 * 0.78 = 78, not 28 from
  // 18 + 10. In the dark theme 100 + 0.10 * 155 = 115.5, rounded to 116.
  EXPECT_EQ(RGBColor(78, 78, 78), PMContracts::StateTint(grey, true, true, true));
  EXPECT_EQ(RGBColor(82, 82, 82), PMContracts::StateTint(grey, false, true, true));
  EXPECT_EQ(RGBColor(90, 90, 90), PMContracts::StateTint(grey, true, false, true));
  EXPECT_EQ(RGBColor(116, 116, 116), PMContracts::StateTint(grey, true, false, false));

  // The alert strip: the row moved 75 % toward the error colour, its text readable on it.
  const TPMErrorRowColors alert = PMContracts::ErrorRowColors(RGBColor(255, 255, 255), colors);
  // The three colours build on each other: the back comes from the row, the text is fitted to that
  // back, and the border lies 45 per cent of the way from back to text. A change to the back
  // therefore moves the other two.
  EXPECT_EQ(PMContracts::MoveToward(RGBColor(255, 255, 255), colors.BG("ProjectGrid.Error", TShadeState{}), 75), alert.Back);
  EXPECT_EQ(PMContracts::ContrastTextColor(alert.Back, colors.FG("ProjectGrid.Error")), alert.Text);
  EXPECT_EQ(PMContracts::MoveToward(alert.Back, alert.Text, 45), alert.Border);
}

TEST(PMRendererTest, AFocusedRowGetsItsBarAndItsButtonsAndTheIconSetsAreFilled) {
  TPMIconCache rows, groups;
  FillRowIcons(rows);
  FillGroupIcons(groups);
  rows.RegisterDatabaseGlyphs();
  // Rows and groups have separate caches, so the same slot number can mean a different icon in
  // each.
  for (int32_t slot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
    EXPECT_TRUE(rows.HasIcon(slot)) << slot;
  for (int32_t slot = 0; slot < 8; ++slot)
    EXPECT_TRUE(groups.HasIcon(slot)) << slot;

  TProjectListItem entry;
  TPMItemPresentation data;
  data.Item = &entry;
  data.Layout = PMLayout::BuildItemLayout(MakeRect(0, 0, 900, 54), true, false);
  data.ProjectName = "Sales";
  data.ShowTarget = true;
  data.BackgroundColor = RGBColor(250, 250, 250);
  data.ForegroundColor = RGBColor(20, 20, 20);
  // The lambda holds data by reference, so the progress fields set further down reach the later
  // paint without a new lambda.
  auto paint = [&](const TPMRowState& AState) {
    QImage image(900, 54, QImage::Format_RGB32);
    // Magenta is not used in the row's colours, so a pixel that was never painted differs from the
    // background and is noticed.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    TPMRenderer::PaintItemRow(painter, data, AState, nullptr, rows);
    // Painting has to end before the image is returned, because a painter must not stay active on
    // an image that is handed away.
    painter.end();
    return image;
  };
  // Right and Bottom are outside the rectangle, as in the hit tests. One pixel that differs from
  // the background counts as drawn.
  auto inked = [](const QImage& AImage, const TPMRect& AWhere, QRgb ABackground) {
    for (int y = AWhere.Top; y < AWhere.Bottom; ++y)
      for (int x = AWhere.Left; x < AWhere.Right; ++x)
        if (AImage.pixel(x, y) != ABackground)
          return true;
    return false;
  };
  const QRgb back = ToQColor(data.BackgroundColor).rgb();
  const QImage idle = paint(TPMRowState{});
  // The point lies in the bar's place at the left edge, at half the row's 54 pixels.
  EXPECT_EQ(back, idle.pixel(1, 27)) << "no focus bar on an idle row";
  EXPECT_TRUE(inked(idle, data.Layout.RunRect, back)) << "Run is always drawn";
  EXPECT_FALSE(inked(idle, data.Layout.DeleteRect, back)) << "Delete only on the hot or focused row";
  TPMRowState focused;
  focused.IsFocused = true;
  const QImage shown = paint(focused);
  EXPECT_EQ(ToQColor(PMContracts::FocusBarColor()).rgb(), shown.pixel(1, 27));
  // The background comes from data and not from the row state, so the focused row can be compared
  // with the same colour as the idle one.
  EXPECT_TRUE(inked(shown, data.Layout.DeleteRect, back));
  EXPECT_TRUE(inked(shown, data.Layout.FavouriteRect, back));

  // A determinate progress bar fills from the left in proportion.
  data.ShowProgress = true;
  data.ProgressMode = TPMProgressMode::pmDeterminate;
  data.ProgressPosition = 1;
  data.ProgressTotal = 4;
  const QImage progress = paint(TPMRowState{});
  // The renderer gets no colour source here and draws with the window's colours, so the expected
  // ones are worked out from those and not from TFixedColors.
  const TPMRunProgressColors bar = PMContracts::RunProgressColors(data.BackgroundColor, data.ForegroundColor, false,
                                                                  WindowPMColors());
  const TPMRect p = data.Layout.ProgressRect;
  const int y = (p.Top + p.Bottom) / 2;
  // At 1 of 4 the fill ends a quarter of the way along. The two points lie just inside the ends,
  // one well before that limit and the other well after it.
  EXPECT_EQ(ToQColor(bar.Fill).rgb(), progress.pixel(p.Left + 2, y));
  EXPECT_EQ(ToQColor(bar.Track).rgb(), progress.pixel(p.Right - 3, y)) << "the rest is the track";
}

} // namespace
} // namespace orv::ui
