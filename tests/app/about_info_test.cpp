// The About box's texts and links, and the release notes with and without their document.

#include "app/about_info.h"
#include "app/web/web_config.h"
#include "core/core_settings.h"
#include "core/temp_folder.h"
#include "platform/settings_store.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orv {
namespace {

// tm_year counts from 1900 and tm_mon from 0, so this is 15 June in UTC. Mid-year keeps a time
// zone shift from moving the date into another year.
std::chrono::system_clock::time_point InYear(int Year) {
  std::tm day{};
  day.tm_year = Year - 1900;
  day.tm_mon = 5;
  day.tm_mday = 15;
  return std::chrono::system_clock::from_time_t(::timegm(&day));
}

TEST(AboutInfoTest, CaptionCopyrightAndTheSupportButton) {
  struct TCase {
    int Year;
    const char* Ends;
  };
  // The closing year never falls below 2020: 1999 and 2019 both give 2020, while 2031 gives 2031.
  // The dash and the space around it in the search make sure the end of the range is matched, not
  // its start.
  for (const TCase& c : {TCase{2019, "2020"}, TCase{1999, "2020"}, TCase{2020, "2020"}, TCase{2031, "2031"}}) {
    SCOPED_TRACE(c.Year);
    const std::string notice = CopyrightNotice(InYear(c.Year));
    EXPECT_NE(std::string::npos, notice.find(std::string("-") + c.Ends + " ")) << notice;
  }

  // Only the endpoint is set, so both addresses are empty. The product name takes just the 7 from
  // "7.0.1".
  TWebConfig config;
  config.Endpoint = "https://api.example.org/v7/";
  TAboutInfo info = MakeAboutInfo("7.0.1", config, InYear(2019));
  EXPECT_EQ("SQL Orv 7 (64-bit) Summit", info.ProductName);
  EXPECT_EQ("https://api.example.org/v7/", info.EndpointHint);
  EXPECT_FALSE(info.ShowWebSite) << "no support address, no button";
  EXPECT_FALSE(ShowPrivacyLink(config));

  // The caption is the bare host: scheme, port 8443, path and query are all dropped.
  config.SupportURL = "https://support.example.org:8443/larch?from=about";
  config.PrivacyURL = "https://example.org/privacy";
  info = MakeAboutInfo("7.0.1", config, InYear(2025));
  EXPECT_TRUE(info.ShowWebSite);
  EXPECT_EQ("support.example.org", info.WebSiteCaption);
  EXPECT_TRUE(ShowPrivacyLink(config));
}

// The product's support and privacy pages are there unless the user's settings name others; an
// empty setting hides the button and the link.
TEST(AboutInfoTest, TheSupportAndPrivacyPagesDefaultToTheProductsOwn) {
  orv::test::TTempFolder home;
  // Only the configuration folder is answered, and it points into the temporary home, so the
  // settings of whoever runs the test cannot change the result.
  const platform::TEnvironment env = [&home](const std::string& Name) -> std::optional<std::string> {
    if (Name == "XDG_CONFIG_HOME")
      return home.Path().string();
    return std::nullopt;
  };
  // No settings file exists yet, so both addresses must be the defaults.
  TWebConfig config = LoadWebConfig(env);
  EXPECT_EQ(kDefaultSupportURL, config.SupportURL);
  EXPECT_EQ(kDefaultPrivacyURL, config.PrivacyURL);
  EXPECT_TRUE(MakeAboutInfo("7", config).ShowWebSite);
  EXPECT_TRUE(ShowPrivacyLink(config));

  // The store is saved before the second load because LoadWebConfig reads the file, not this
  // object.
  std::filesystem::create_directories(home.Path() / "orv");
  platform::TSettingsStore store(home.Path() / "orv" / "settings.ini");
  store.WriteString(kLarchRegistryKey, kWebSupportURLValue, "https://help.example.org/");
  // A value stored as empty is not the same as a missing one: missing gives the default, empty
  // removes the link.
  store.WriteString(kLarchRegistryKey, kWebPrivacyURLValue, "");
  store.Save();
  config = LoadWebConfig(env);
  EXPECT_EQ("https://help.example.org/", config.SupportURL);
  EXPECT_EQ("help.example.org", MakeAboutInfo("7", config).WebSiteCaption);
  EXPECT_FALSE(ShowPrivacyLink(config));
}

TEST(AboutInfoTest, ReleaseNotesOrTheirTwoFallbackLines) {
  // The release notes are read from the source tree, two levels above the fixtures folder, so the
  // test checks the real document.
  const auto file = test::FixturesDir().parent_path().parent_path() / "src" / "app" / "resources" / "ReleaseNotes.md";
  const TReleaseNotes notes = LoadReleaseNotes([&]() -> std::optional<std::string> {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives no text, which shows up below as Loaded being false, with
    // the path in the message.
    if (!in)
      return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  });
  EXPECT_TRUE(notes.Loaded) << file;
  // Position 0 means the document must begin with this heading, not merely contain it.
  EXPECT_EQ(0u, notes.Markdown.find("# SQL Larch Release Notes"));

  // A missing loader, a loader without a result and one that throws must all end in the same
  // fallback text, with no exception reaching the caller.
  for (const auto& missing : std::vector<std::function<std::optional<std::string>()>>{
           nullptr, [] { return std::optional<std::string>(); },
           []() -> std::optional<std::string> { throw std::runtime_error("no resource"); }}) {
    const TReleaseNotes fallback = LoadReleaseNotes(missing);
    EXPECT_FALSE(fallback.Loaded);
    EXPECT_EQ("SQL Larch Release Notes\n\nError loading data..\n", fallback.Markdown);
  }
}

} // namespace
} // namespace orv
