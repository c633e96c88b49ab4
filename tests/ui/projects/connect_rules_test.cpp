// The connection frames' rules as tables: the result text of a command status, the layout of
// the connection card's panels, the sign-in and style entries, ports, the checks of the
// MySQL and PostgreSQL details, the TLS library report and the recent snapshot files.

#include "model/sql_connection.h"
#include "ui/projects/connect_frame_rules.h"
#include "ui/projects/connect_rules.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orv::ui {
namespace {

TEST(ConnectRules, AStatusBecomesTheFramesResultText) {
  using S = TStatusResult;
  const TConnectSide src = TConnectSide::csiSource, tgt = TConnectSide::csiTarget;
  struct TCase {
    S Status;
    TConnectSide Side;
    const char* Message;
    bool ShowOK;
    const char* Expected; // nullptr: nothing is passed on
  };
  const TCase cases[] = {
      {S::srConnected, src, " connected SUCCESSFULLY ", true, "OK|Connection to the Server was successful"},
      {S::srConnected, src, "   ", true, "OK|Connection to the Server was successful"},
      {S::srCmdSuccess, src, "Server 10.11", true, "OK|Server 10.11"},
      {S::srConnected, src, "anything", false, nullptr},
      {S::srNotSupported, src, " ", false,
       "Server Unsupported|Source is not a currently supported version. Try upgrading to the "
       "latest version of SQL Larch"},
      {S::srNotSupported, tgt, "", true,
       "Server Unsupported|Target is not a currently supported version. Try upgrading to the "
       "latest version of SQL Larch"},
      {S::srNotSupported, src, "SQL Server 7", false, "Server Unsupported|SQL Server 7"},
      {S::srConnectInvalid, tgt, "no host", false,
       "Connection Failed|Target Connection details are incomplete or invalid|no host"},
      {S::srConnectFail, src, "Access denied", true, "Connection Error (More...)|Source Access denied"},
      {S::srConnectError, tgt, "refused", false, "Connection Error (More...)|Target refused"},
      // The loader's own text names the side already: the word is not doubled.
      {S::srConnectError, src, "Source database connect failed: timeout", false,
       "Connection Error (More...)|Source database connect failed: timeout"},
      {S::srConnectError, tgt, "Sources of error: none", false,
       "Connection Error (More...)|Target Sources of error: none"},
      // The engine's own text already names the side: it is not named twice.
      {S::srConnectError, src, "Source database connect failed: Access denied", true,
       "Connection Error (More...)|Source database connect failed: Access denied"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Message) + " / " + std::to_string(static_cast<int>(c.Status)));
    const auto text = ConnectResultText(c.Status, c.Side, c.Message, c.ShowOK);
    if (!c.Expected) {
      EXPECT_FALSE(text.has_value()) << *text;
      continue;
    }
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.Expected);
  }
  EXPECT_EQ(ResultShortLine("Connection Failed|Target x|y"), "Connection Failed");
  EXPECT_EQ(ResultDetail("Connection Failed|Target x|y"), "Target x\ny");
  EXPECT_EQ(ResultShortLine("no bar"), "no bar");
  EXPECT_TRUE(IsResultOK("OK|x"));
  EXPECT_FALSE(IsResultOK("fail|Source Connection details are incomplete"));
}

TEST(ConnectRules, AFailedCommandIsNeverShownAsASuccess) {
  for (TStatusResult status : {TStatusResult::srCmdFail, TStatusResult::srCmdFailErr,
                               TStatusResult::srSaveFailed, TStatusResult::srFlowFail}) {
    SCOPED_TRACE(static_cast<int>(status));
    const auto text = ConnectResultText(status, TConnectSide::csiSource, "disk full", /*ShowOK=*/true);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "Connection Error (More...)|Source disk full");
  }
}

TEST(ConnectRules, PanelsAreLaidOutByTheCardsWidth) {
  struct TCase {
    int CW, CH;
    bool HasTarget;
    int MinWidth;
    int SourceLeft, Width, TargetLeft, Top;
  };
  const TCase cases[] = {
      // Two panels at 1000: gap 4, Trunc(500 * 0.98) - 4 = 486 each.
      {1000, 600, true, 400, 10, 486, 508, 17},
      // A frame wider than that keeps its minimum.
      {700, 600, true, 400, -54, 400, 358, 17},
      {1400, 600, true, 350, 70, 615, 730, 17},
      {2000, 800, true, 350, 200, 770, 1060, 37},
      {3000, 800, true, 350, 375, 1085, 1580, 37},
      // One panel: 0.96, 0.9, 0.8, 0.75 of the width, centred.
      {1000, 600, false, 400, 20, 960, 0, 17},
      {1500, 600, false, 400, 75, 1350, 0, 17},
      {2400, 600, false, 400, 240, 1920, 0, 17},
      {2600, 600, false, 400, 325, 1950, 0, 17},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.CW) + (c.HasTarget ? " two" : " one"));
    TDataSourceLayoutInput in;
    in.CardWidth = c.CW;
    in.CardHeight = c.CH;
    in.HasTarget = c.HasTarget;
    in.MinDisplayWidth = c.MinWidth;
    const TDataSourceLayout out = LayoutDataSources(in);
    EXPECT_EQ(out.Source.Left, c.SourceLeft);
    EXPECT_EQ(out.Source.Width, c.Width);
    EXPECT_EQ(out.Source.Top, c.Top);
    EXPECT_EQ(out.Source.Height, 380);
    EXPECT_EQ(out.SourceBar.Top, c.Top + 380 + 9);
    EXPECT_EQ(out.TargetBarVisible, c.HasTarget);
    if (c.HasTarget) {
      EXPECT_EQ(out.Target.Width, c.Width);
      EXPECT_EQ(out.Target.Left, c.TargetLeft);
      EXPECT_EQ(out.Target.Top, out.Source.Top);
    }
  }
}

TEST(ConnectRules, AShortCardSqueezesThePanelAndHidesTheDataCompareLine) {
  TDataSourceLayoutInput in;
  in.CardWidth = 1000;
  in.HasTarget = true;
  in.IsDataCompare = true;
  // Lower than panel + bar: top 3, the gap at most 2, the panel shrinks to fit.
  in.CardHeight = 400;
  TDataSourceLayout out = LayoutDataSources(in);
  EXPECT_EQ(out.Source.Top, 3);
  EXPECT_EQ(out.Source.Height, 400 - 46 - 3 - 2);
  EXPECT_EQ(out.SourceBar.Top, 3 + out.Source.Height + 2);
  EXPECT_FALSE(out.DCSettingsVisible) << "top 3 hides the update-mode line";
  // A frame taller than the panel's preferred height raises it.
  in.CardHeight = 900;
  in.MinDisplayHeight = 420;
  out = LayoutDataSources(in);
  EXPECT_EQ(out.Source.Height, 420);
  EXPECT_EQ(out.Source.Top, (900 - 380 - 46) / 10);
  // Room below the bars: the line sits 10 under them, 500 wide, centred; IgnoreDC keeps it hidden.
  EXPECT_TRUE(out.DCSettingsVisible);
  EXPECT_EQ(out.DCSettings.Top, out.SourceBar.Top + 46 + 10);
  EXPECT_EQ(out.DCSettings.Width, 500);
  EXPECT_EQ(out.DCSettings.Left, 250);
  in.IgnoreDC = true;
  EXPECT_FALSE(LayoutDataSources(in).DCSettingsVisible);
  // A snapshot side has no Test button.
  in.SourceTestable = false;
  in.TargetTestable = false;
  out = LayoutDataSources(in);
  EXPECT_FALSE(out.SourceTestVisible);
  EXPECT_FALSE(out.TargetTestVisible);
}

TEST(ConnectRules, SignInEntriesAndTheFieldsTheyShow) {
  ASSERT_EQ(SqlAuthEntries().size(), 8u);
  EXPECT_EQ(SqlAuthEntries()[7], "Microsoft Entra Default");
  struct TCase {
    int Entry, Value;
  };
  // Entry 7 stands for the default sign-in (8); the access token (7) has no entry.
  const TCase round_trip[] = {{0, 0}, {1, 1}, {3, 3}, {6, 6}, {7, 8}};
  for (const TCase& c : round_trip) {
    SCOPED_TRACE(c.Entry);
    EXPECT_EQ(SqlAuthEntryToValue(c.Entry), c.Value);
    // The connection's own row answers the other way round.
    TSQLConnection connection;
    connection.SetAuthType(c.Value);
    EXPECT_EQ(connection.DisplayAuthType(), c.Entry);
  }
  EXPECT_EQ(SqlAuthEntryToValue(-1), -1);

  struct TFieldCase {
    int Value;
    bool User, Password, Clears, Empty, NeedsUser;
  };
  const TFieldCase fields[] = {
      {-1, false, false, true, false, false}, {0, false, false, true, false, false},
      {1, true, true, false, false, true},    {2, false, false, true, false, false},
      {3, true, false, false, true, false},   {4, true, true, false, false, true},
      {5, true, false, false, true, false},   {6, true, true, false, false, true},
      {7, false, false, false, false, false}, {8, false, false, false, false, false},
  };
  for (const TFieldCase& c : fields) {
    SCOPED_TRACE(c.Value);
    const TSqlAuthFields f = SqlAuthFields(c.Value);
    EXPECT_EQ(f.ShowUser, c.User);
    EXPECT_EQ(f.ShowPassword, c.Password);
    EXPECT_EQ(f.ClearsUser, c.Clears);
    EXPECT_EQ(f.PasswordEmpty, c.Empty);
    EXPECT_EQ(SqlAuthNeedsUser(c.Value), c.NeedsUser);
  }
}

TEST(ConnectRules, OracleStylesAndPorts) {
  // octBasic 0, octManual 1, octTNS 2 and later styles.
  EXPECT_EQ(OracleStyleEntry(0), 0);
  EXPECT_EQ(OracleStyleEntry(1), 1);
  EXPECT_EQ(OracleStyleEntry(2), 0);
  EXPECT_EQ(OracleStyleEntry(5), 0);
  EXPECT_EQ(OracleStyleToStore(2, 0, /*Picked=*/false), 2) << "kept until the user picks";
  EXPECT_EQ(OracleStyleToStore(4, 0, /*Picked=*/true), 0);
  EXPECT_EQ(OracleStyleToStore(0, 1, /*Picked=*/true), 1);

  struct TCase {
    const char* Text;
    int Fallback, Expected;
  };
  const TCase ports[] = {{"1521", 0, 1521}, {" 3307 ", 0, 3307}, {"x", 1521, 1521},
                         {"", 3306, 3306},  {"12a", 0, 0},        {"99999999999", 5432, 5432}};
  for (const TCase& c : ports) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(PortFromText(c.Text, c.Fallback), c.Expected);
  }
}

TEST(ConnectRules, LinkDetailsAreCheckedInOrder) {
  // The client library must have no value of its own for the server and user checks.
  ::unsetenv("MYSQL_HOST");
  QTemporaryDir home_folder;
  ASSERT_TRUE(home_folder.isValid());
  const std::string home = home_folder.path().toStdString();
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  ::setenv("HOME", home.c_str(), 1);
  const db::TDbProvider my = db::TDbProvider::dpMySQL;
  struct TCase {
    const char* Server;
    const char* User;
    bool Tunnel;
    const char* URL;
    const char* Expected;
  };
  const TCase cases[] = {
      {"", "u", false, "", "Server Name not defined"},
      {"h", " ", false, "", "User Name not defined"},
      {"h", "u", false, "", ""},
      {"h", "u", true, "  ", "HTTP Tunnel|Enter the URL of the UniDAC HTTP tunnel endpoint."},
      {"h", "u", true, "ftp://h", "HTTP Tunnel|The tunnel URL must begin with http:// or https://."},
      {"h", "u", true, " HTTPS://h ", ""},
      {"h", "u", true, "http://h/tunnel.php", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Server) + "/" + c.User + "/" + c.URL);
    EXPECT_EQ(ValidateLinkDetails(my, c.Server, c.User, c.Tunnel, c.URL), c.Expected);
  }
  // A host the client library has (MYSQL_HOST) lifts the server check.
  ::setenv("MYSQL_HOST", "127.0.0.1", 1);
  EXPECT_EQ(ValidateLinkDetails(my, "", "u", false, ""), "");
  ::unsetenv("MYSQL_HOST");
  ::setenv("HOME", saved_home.c_str(), 1);
}

TEST(ConnectRules, TheTlsLibraryReport) {
  const TSslProbeReport found = SslProbeReport("OpenSSL 3.0.11");
  EXPECT_EQ(found.Text, "OpenSSL libraries found");
  EXPECT_EQ(found.Hint, "OpenSSL 3.0.11");
  const TSslProbeReport none = SslProbeReport("");
  EXPECT_EQ(none.Text, "OpenSSL libraries not found");
  EXPECT_EQ(none.Hint, "");
}

TEST(ConnectRules, RecentSnapshotFilesAndMovedFolders) {
  const std::vector<std::string> names = SplitSnapshotList("|/a/b c.xml||/d.xml| |");
  EXPECT_EQ(names, (std::vector<std::string>{"/a/b c.xml", "/d.xml"}));
  EXPECT_TRUE(SplitSnapshotList("").empty());

  namespace fs = std::filesystem;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const fs::path root = folder.path().toStdString();
  fs::create_directories(root / "projects");
  fs::create_directories(root / "old");
  std::ofstream(root / "old" / "here.xml") << "x";
  std::ofstream(root / "projects" / "moved.xml") << "x";
  const std::string projects = (root / "projects").string();
  struct TCase {
    std::string Value;
    std::string File;
    bool Moved;
  };
  const TCase cases[] = {
      {"", "", false},
      {(root / "old" / "here.xml").string(), (root / "old" / "here.xml").string(), false},
      // The folder is there, the file is not.
      {(root / "old" / "moved.xml").string(), "", false},
      // The folder is gone: the project folder's file of that name.
      {(root / "gone" / "moved.xml").string(), (root / "projects" / "moved.xml").string(), true},
      {(root / "gone" / "none.xml").string(), "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    const TSnapshotPathCheck check = ValidateSnapshotPath(c.Value, projects);
    EXPECT_EQ(check.File, c.File);
    EXPECT_EQ(check.Moved, c.Moved);
  }
}

} // namespace
} // namespace orv::ui
