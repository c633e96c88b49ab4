#pragma once
// What the About box and the release notes show, without their widgets: the product caption,
// the copyright notice, the support page's button, and the release notes with their fallback.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace orv {

struct TWebConfig;

/// "SQL Orv 7 (64-bit) Summit".
std::string AboutProductName();
/// The copyright notice; its years end with the year of Now, never before 2020.
std::string CopyrightNotice(std::chrono::system_clock::time_point Now);

/// The About box's texts and which of its links show.
struct TAboutInfo {
  std::string ProductName;
  std::string Version;
  /// The web-service endpoint, the version label's hint.
  std::string EndpointHint;
  std::string Copyright;
  std::string SupportURL;
  /// The support button shows only with an address; its caption is the address's host name.
  bool ShowWebSite = false;
  std::string WebSiteCaption;
};
TAboutInfo MakeAboutInfo(const std::string& Version, const TWebConfig& Config,
                         std::chrono::system_clock::time_point Now = std::chrono::system_clock::now());
/// The host name of an address ("https://support.example.com/x" gives "support.example.com").
std::string HostOfURL(const std::string& URL);
/// The feedback form's privacy link shows only with an address.
bool ShowPrivacyLink(const TWebConfig& Config);

/// The release notes as the box shows them: the Markdown document, or the two fallback lines
/// when it cannot be read.
struct TReleaseNotes {
  bool Loaded = false;
  std::string Markdown;
};
/// Resource gives the document's text, nothing when there is none.
TReleaseNotes LoadReleaseNotes(const std::function<std::optional<std::string>()>& Resource);
inline constexpr const char* kReleaseNotesTitle = "SQL Larch Release Notes";
inline constexpr const char* kReleaseNotesError = "Error loading data..";

} // namespace orv
