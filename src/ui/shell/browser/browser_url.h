#pragma once
// What the browser tab navigates to: local paths made absolute and turned into file URLs, and
// the texts a user or the report command hands it made into URLs. No browser engine here.

#include <string>

namespace orv::ui {

/// Trimmed Path made absolute; a relative path is taken relative to the program's folder.
/// Empty stays empty.
std::string ExpandLocalPath(const std::string& Path);
/// The file URL of ExpandLocalPath(Path), every character a URL reserves encoded ("%" as
/// "%25", a blank as "%20", "#" as "%23", "?" as "%3F").
std::string ToFileUrl(const std::string& Path);
/// The file path a file URL names, decoded; other URLs are given back as they are.
std::string FileUrlToPath(const std::string& Url);

/// What the tab navigates to for Text (trimmed; empty gives empty). In report mode a name is
/// taken inside ReportsPath (when set) and made a file URL. Otherwise "about:" and "data:"
/// texts and anything holding "://" stay as they are; an existing file or an absolute path
/// becomes a file URL; anything else is taken as a host: "https://" + Text.
std::string NormalizeUrl(const std::string& Text, bool ReportMode, const std::string& ReportsPath);

} // namespace orv::ui
