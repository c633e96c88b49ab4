/*
 * Turns the text of the search box into a row filter and decides for a project row whether it
 * matches. The constructor works on a lower-cased copy: the type tokens come out first, then /r,
 * /s and /t, and the trimmed rest becomes the pattern. Match then looks for that pattern in the
 * text Subject builds from the row. Two kinds of type token stop the parsing early and leave the
 * pattern empty, so TooManyTypes has to be asked before Match is used.
 */
#include "ui/projects/pm_search.h"

#include "ui/projects/pm_rows.h"

#include "project/project_list.h"

#include "core/text_compare.h"

#include "model/regex_matcher.h"

#include <cstdio>
#include <vector>

namespace orv::ui {

namespace {

bool IsBlankChar(char C) { return C == ' ' || C == '\t'; }

bool IsWordChar(char C) {
  return C == '-' || C == '_' || (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') ||
         (C >= 'A' && C <= 'Z');
}

// Plain words apart by blanks become one expression that finds them in order.
std::string JoinWordsForRegEx(const std::string& AText) {
  // "foo bar" becomes "foo.*bar". A character outside the word set, as in "foo.* bar", returns the
  // text untouched, since it may already be an expression.
  std::vector<std::string> words;
  std::string word;
  bool blank_after_word = false;
  for (char c : AText) {
    if (IsBlankChar(c)) {
      if (!word.empty()) {
        words.push_back(word);
        word.clear();
        blank_after_word = true;
      }
      continue;
    }
    if (!IsWordChar(c))
      return AText;
    word += c;
  }
  if (!word.empty())
    words.push_back(word);
  if (!blank_after_word || words.size() < 2)
    return AText;
  std::string joined = words.front();
  for (size_t i = 1; i < words.size(); ++i)
    joined += ".*" + words[i];
  return joined;
}

} // namespace

bool TakeToken(std::string& AText, const std::string& AToken) {
  bool found = false;
  size_t at = 0;
  while ((at = AText.find(AToken, at)) != std::string::npos) {
    const size_t end = at + AToken.size();
    const bool starts = at == 0 || IsBlankChar(AText[at - 1]);
    const bool ends = end == AText.size() || IsBlankChar(AText[end]);
    if (!starts || !ends) {
      at = end;
      continue;
    }
    found = true;
    // The blank before the token goes too, so "a /s b" loses three characters from position 1 and
    // leaves "a b". At position 0 there is none to take: "/s b" leaves " b".
    const size_t from = at > 0 ? at - 1 : at;
    AText.erase(from, end - from);
    at = from;
  }
  return found;
}

TPMTypeShortcut ParseTypeShortcut(const std::string& AText) {
  TPMTypeShortcut result;
  result.Rest = AnsiLowerCase(AText);
  static const std::pair<const char*, TProjectType> kTokens[] = {
      {"/sc", TProjectType::ptSchemaCompare},
      {"/dc", TProjectType::ptDataCompare},
      {"/sv", TProjectType::ptSchemaView},
  };
  for (const auto& [token, type] : kTokens)
    if (TakeToken(result.Rest, token)) {
      // Counts kinds, not occurrences: TakeToken removes repeats in one call, so "/sc /sc" gives
      // 1.
      ++result.Count;
      result.Type = type;
    }
  return result;
}

// The search box's pattern: Unicode classes, no case, bounded so no pattern hangs the list.
struct TPMSearch::TRegEx {
  TRegExMatcher Matcher{TRegExOptions{true, 100000}};
  bool Valid = false;
};

TPMSearch::TPMSearch(const std::string& AText, bool AUseRegEx) {
  FShortcut = ParseTypeShortcut(AText);
  if (TooManyTypes())
    return;
  std::string text = FShortcut.Rest;
  // TakeToken stands left of the || so that "/r" is removed from the text even when AUseRegEx is
  // already true.
  FRegExMode = TakeToken(text, "/r") || AUseRegEx;
  FSourceOnly = TakeToken(text, "/s");
  FTargetOnly = TakeToken(text, "/t");
  text = TrimmedText(text);
  if (FRegExMode) {
    text = JoinWordsForRegEx(text);
    FRegEx = std::make_unique<TRegEx>();
    // A trial run on an empty subject: a result of false still proves the expression usable, only
    // a missing result marks it invalid.
    FRegEx->Valid = FRegEx->Matcher.Matches(text, "", true).has_value();
  }
  FPattern = text;
}

// Defined here because unique_ptr needs the complete TRegEx to delete it.
TPMSearch::~TPMSearch() = default;

// The run date is always part of the subject. With /s and /t together, or /t on a schema view, it
// is the only part.
std::string TPMSearch::Subject(const TProjectListItem& AItem) const {
  std::vector<std::string> parts;
  if (!FSourceOnly && !FTargetOnly)
    parts.push_back(AItem.ProjectName);
  if (!FTargetOnly)
    parts.push_back(AItem.Source());
  if (!FSourceOnly && AItem.ProjectType != TProjectType::ptSchemaView)
    parts.push_back(AItem.Target());
  parts.push_back(FormatSearchDate(AItem.LastRun));
  std::string subject;
  for (const std::string& part : parts) {
    if (!subject.empty())
      subject += ' ';
    subject += part;
  }
  return AnsiLowerCase(subject);
}

TPMSearch::TMatch TPMSearch::Match(const TProjectListItem& AItem) const {
  if (FShortcut.Type && AItem.ProjectType != *FShortcut.Type)
    return TMatch::mNoMatch;
  const std::string subject = Subject(AItem);
  // An empty pattern is found at position 0, so a bare "/sc" matches every schema compare row.
  if (!FRegExMode)
    return subject.find(AnsiLowerCase(FPattern)) != std::string::npos ? TMatch::mMatch
                                                                      : TMatch::mNoMatch;
  if (!FRegEx || !FRegEx->Valid)
    return TMatch::mBadRegEx;
  // A run that ends without a result counts as no match.
  return FRegEx->Matcher.Matches(FPattern, subject, true).value_or(false) ? TMatch::mMatch : TMatch::mNoMatch;
}

std::string DetailHeaderText(int AVisible, int ATotalRows, int ATotalEntries) {
  if (AVisible >= ATotalRows)
    return "Project Details";
  char text[80];
  std::snprintf(text, sizeof text, "Details  (%d shown out of %d)", AVisible, ATotalEntries);
  return text;
}

} // namespace orv::ui
