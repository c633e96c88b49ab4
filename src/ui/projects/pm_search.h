#pragma once
// The search box of the project list: its shortcut tokens ("/sc", "/dc", "/sv", "/s", "/t",
// "/r"), the text a row is searched in, and the match, plain or as a regular expression.

#include "core/core_types.h"

#include <memory>
#include <optional>
#include <string>

namespace orv {
class TProjectListItem;
} // namespace orv

namespace orv::ui {

inline constexpr const char* kOneTypeFilterMsg = "Use only one project type filter: /sc, /dc or /sv.";
inline constexpr const char* kBadRegExMsg =
    "Your RegEx expression is not valid, try again or switch off regex";

/// The type tokens of a text: how many kinds were given, the last one, and the text without
/// them (lower-cased). A token counts only standing alone: at the start or after a blank, and
/// followed by a blank or the end, so "2024/sep" is no token.
struct TPMTypeShortcut {
  int Count = 0;
  std::optional<TProjectType> Type;
  std::string Rest;
};
TPMTypeShortcut ParseTypeShortcut(const std::string& AText);

/// Removes every standing-alone AToken (and the blank before it); true when one was found.
bool TakeToken(std::string& AText, const std::string& AToken);

class TPMSearch {
public:
  enum class TMatch { mMatch, mNoMatch, mBadRegEx };
  /// Parses a search text; UseRegEx as the "Use RegEx" box says.
  TPMSearch(const std::string& AText, bool AUseRegEx);
  ~TPMSearch();
  TPMSearch(const TPMSearch&) = delete;
  TPMSearch& operator=(const TPMSearch&) = delete;

  /// Two or more type tokens: the search must not run.
  bool TooManyTypes() const { return FShortcut.Count >= 2; }
  std::optional<TProjectType> Type() const { return FShortcut.Type; }
  bool RegExMode() const { return FRegExMode; }
  bool SourceOnly() const { return FSourceOnly; }
  bool TargetOnly() const { return FTargetOnly; }
  /// The text searched for (after the tokens; a regular expression as it is compiled).
  const std::string& Pattern() const { return FPattern; }
  /// The lower-cased text a row is searched in.
  std::string Subject(const TProjectListItem& AItem) const;
  /// With a type token, a row of another type never matches.
  TMatch Match(const TProjectListItem& AItem) const;

private:
  struct TRegEx;
  TPMTypeShortcut FShortcut;
  bool FRegExMode = false;
  bool FSourceOnly = false;
  bool FTargetOnly = false;
  std::string FPattern;
  std::unique_ptr<TRegEx> FRegEx;
};

/// The detail header: "Project Details", or how many of the entries are shown.
std::string DetailHeaderText(int AVisible, int ATotalRows, int ATotalEntries);

} // namespace orv::ui
