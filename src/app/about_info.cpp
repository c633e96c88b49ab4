#include "app/about_info.h"

#include "app/web/web_config.h"

#include <ctime>

namespace orv {

std::string AboutProductName() { return std::string("SQL Orv") + " 7 (64-bit) " + "Summit"; }

std::string CopyrightNotice(std::chrono::system_clock::time_point Now) {
  const std::time_t now = std::chrono::system_clock::to_time_t(Now);
  // The year is taken in UTC, so the notice does not depend on the machine's time zone.
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  // A clock set in the past still shows the range up to the year this version was made.
  const int year = utc.tm_year + 1900 < 2020 ? 2020 : utc.tm_year + 1900;
  return "Copyright \xC2\xA9 2007-" + std::to_string(year) + " SQL Larch. All rights reserved.";
}

std::string HostOfURL(const std::string& URL) {
  std::string rest = URL;
  if (const size_t scheme = rest.find("://"); scheme != std::string::npos)
    rest = rest.substr(scheme + 3);
  if (const size_t at = rest.find('@'); at != std::string::npos && at < rest.find('/'))
    rest = rest.substr(at + 1);
  const size_t end = rest.find_first_of("/:?#");
  return end == std::string::npos ? rest : rest.substr(0, end);
}

TAboutInfo MakeAboutInfo(const std::string& Version, const TWebConfig& Config,
                         std::chrono::system_clock::time_point Now) {
  TAboutInfo info;
  info.ProductName = AboutProductName();
  info.Version = Version;
  info.EndpointHint = Config.Endpoint;
  info.Copyright = CopyrightNotice(Now);
  info.SupportURL = Config.SupportURL;
  info.ShowWebSite = !Config.SupportURL.empty();
  info.WebSiteCaption = HostOfURL(Config.SupportURL);
  return info;
}

bool ShowPrivacyLink(const TWebConfig& Config) { return !Config.PrivacyURL.empty(); }

TReleaseNotes LoadReleaseNotes(const std::function<std::optional<std::string>()>& Resource) {
  TReleaseNotes notes;
  std::optional<std::string> text;
  try {
    if (Resource)
      text = Resource();
  } catch (const std::exception&) {
    text.reset();
  }
  if (text && !text->empty()) {
    notes.Loaded = true;
    notes.Markdown = std::move(*text);
    return notes;
  }
  // Reached with Loaded still false when Resource is unset, throws a std::exception, or gives no
  // text or an empty one.
  notes.Markdown = std::string(kReleaseNotesTitle) + "\n\n" + kReleaseNotesError + "\n";
  return notes;
}

} // namespace orv
