/*
 * Decides which schemas, objects and columns a load keeps. Create splits four comma texts once
 * into schema names, object tokens and column patterns; the query methods then only read those
 * lists. Schema names are compared whole, objects and columns by LIKE patterns. Kinds pass through
 * NormaliseKind both when a token is made and when an object is tested, so a plain comparison of
 * the two is enough.
 */
#include "loader/postgres/pg_object_filter.h"

#include "core/text_compare.h"
#include <algorithm>
#include <cctype>
#include <string_view>

namespace orv {

namespace PostgreSQL::Filter {

// Only A-Z fold: other characters, multi-byte ones included, must match exactly.
static char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

static bool SameAsciiNoCase(const std::string& A, const std::string& B) {
  if (A.size() != B.size())
    return false;
  for (size_t char_idx = 0; char_idx < A.size(); ++char_idx)
    if (FoldAscii(A[char_idx]) != FoldAscii(B[char_idx]))
      return false;
  return true;
}

// Each pass takes one item and goes round again if a comma stopped it, so empty places count:
// "a,,b" gives three items and "a," gives two, the last one empty. With ' as Quote, the text
// 'x,y''z',b gives x,y'z and b. An unclosed quote runs to the end of the text.
std::vector<std::string> SplitList(const std::string& Text, char Quote) {
  std::vector<std::string> items;
  if (TrimmedText(Text).empty())
    return items;
  size_t pos = 0;
  while (true) {
    std::string item;
    if (pos < Text.size() && Text[pos] == Quote) {
      ++pos;
      while (pos < Text.size()) {
        if (Text[pos] == Quote) {
          if (pos + 1 < Text.size() && Text[pos + 1] == Quote) {
            item += Quote;
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        item += Text[pos++];
      }
      // Whatever follows the closing quote up to the comma still belongs to the item.
      while (pos < Text.size() && Text[pos] != ',')
        item += Text[pos++];
    } else {
      while (pos < Text.size() && Text[pos] != ',')
        item += Text[pos++];
    }
    items.push_back(TrimmedText(item));
    if (pos >= Text.size())
      break;
    ++pos; // the comma
  }
  return items;
}

static bool EndsWith(const std::string& Text, const std::string& Tail) {
  return Text.size() >= Tail.size() && Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
}

// Plural endings go before the family tests, which know the singular only: "Materialized-Views"
// becomes "materialized views", then "materialized view", then "view".
std::string NormaliseKind(const std::string& Kind) {
  std::string kind = LowerCaseAscii(TrimWhitespace(Kind));
  std::replace(kind.begin(), kind.end(), '-', ' ');
  // Plurals as people write them: "indexes" is the index family, "policies" the policy one.
  if (EndsWith(kind, "ies"))
    kind.replace(kind.size() - 3, 3, "y");
  else if (EndsWith(kind, "xes"))
    kind.erase(kind.size() - 2);
  else if (!kind.empty() && kind.back() == 's')
    kind.pop_back();
  if (kind == "partitioned table" || kind == "foreign table")
    return "table";
  if (kind == "materialized view")
    return "view";
  if (kind == "foreign key")
    return "constraint";
  return kind;
}

// The characters of a UTF-8 text, each as its bytes: "_" stands for one character, not one byte.
// A byte that does not start a well-formed sequence counts as a character of its own.
static std::vector<std::string_view> Characters(std::string_view Text) {
  std::vector<std::string_view> characters;
  size_t pos = 0;
  while (pos < Text.size()) {
    const auto lead = static_cast<unsigned char>(Text[pos]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0xA9 fits no test and counts as one.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                    : (lead >> 3) == 0x1E ? 4 : 1;
    if (pos + length > Text.size())
      length = 1;
    // A follow byte whose top bits are not 10 breaks the sequence. Length 1 also ends this loop,
    // and the next pass starts right after the lead byte.
    for (size_t follow = 1; follow < length; ++follow)
      if ((static_cast<unsigned char>(Text[pos + follow]) & 0xC0) != 0x80)
        length = 1;
    characters.push_back(Text.substr(pos, length));
    pos += length;
  }
  return characters;
}

// LikeMatch keeps a pattern's "%" away from here. Single bytes compare without case, longer
// characters byte for byte, so "É" and "é" differ.
static bool SameLikeChar(std::string_view PatternChar, std::string_view NameChar) {
  if (PatternChar == "_")
    return true;
  if (PatternChar.size() == 1 && NameChar.size() == 1)
    return FoldAscii(PatternChar[0]) == FoldAscii(NameChar[0]);
  return PatternChar == NameChar;
}

// A "%" is always a wildcard, also where the name holds a "%": taking it as a literal first,
// without a restart point, would make "%" fail on a name such as "%x".
bool LikeMatch(const std::string& Name, const std::string& Pattern) {
  const std::vector<std::string_view> name = Characters(Name);
  const std::vector<std::string_view> pattern = Characters(Pattern);
  size_t name_idx = 0, pattern_idx = 0;
  // Going back to the latest "%" alone is enough, because the part before it has already matched
  // as early as it can. For "aab" against "%ab" the first a fits but the second is not b, so
  // pattern and name both return to index 1, where "ab" fits.
  size_t restart_pattern = std::string::npos, restart_name = 0;
  while (name_idx < name.size()) {
    if (pattern_idx < pattern.size() && pattern[pattern_idx] != "%" &&
        SameLikeChar(pattern[pattern_idx], name[name_idx])) {
      ++name_idx;
      ++pattern_idx;
      continue;
    }
    if (pattern_idx < pattern.size() && pattern[pattern_idx] == "%") {
      restart_pattern = ++pattern_idx;
      restart_name = name_idx;
      continue;
    }
    if (restart_pattern == std::string::npos)
      return false;
    pattern_idx = restart_pattern;
    name_idx = ++restart_name;
  }
  // The name is used up: trailing "%" may stand for nothing, while anything else left over means
  // no match.
  while (pattern_idx < pattern.size() && pattern[pattern_idx] == "%")
    ++pattern_idx;
  return pattern_idx == pattern.size();
}

// "{Tables}" leaves out a whole kind. "<Indexes>pk%" has its '>' at index 8, so the kind is the 7
// characters from index 1, normalised to "index", and the pattern is "pk%". Text without such a
// marker is a pattern for all kinds.
static TPostgreSQLObjectFilter::TToken TokenOf(const std::string& Item) {
  TPostgreSQLObjectFilter::TToken token;
  if (Item.size() >= 2 && Item.front() == '{' && Item.back() == '}') {
    token.ExcludeType = true;
    token.ObjectType = NormaliseKind(Item.substr(1, Item.size() - 2));
    return token;
  }
  const size_t close = Item.find('>');
  if (Item.size() > 2 && Item.front() == '<' && close != std::string::npos && close >= 2) {
    token.ObjectType = NormaliseKind(Item.substr(1, close - 1));
    token.Pattern = Item.substr(close + 1);
    return token;
  }
  token.Pattern = Item;
  return token;
}

} // namespace PostgreSQL::Filter

using namespace PostgreSQL::Filter;

TPostgreSQLObjectFilter TPostgreSQLObjectFilter::Create(const std::string& IncludedSchemas,
                                                        const std::string& ExcludedSchemas,
                                                        const std::string& ObjectFilter,
                                                        const std::string& ColumnFilter) {
  TPostgreSQLObjectFilter filter;
  filter.FIncludedSchemas = SplitList(IncludedSchemas, '\'');
  filter.FExcludedSchemas = SplitList(ExcludedSchemas, '\'');
  // Blank items are dropped, since as tokens they would make IsActive true for a text such as ",".
  for (const std::string& item : SplitList(ObjectFilter, '"'))
    if (!item.empty())
      filter.FObjectTokens.push_back(TokenOf(item));
  filter.FColumnPatterns = SplitList(ColumnFilter, '"');
  return filter;
}

bool TPostgreSQLObjectFilter::SchemaIncluded(const std::string& SchemaName) const {
  const auto same = [&](const std::string& Entry) { return SameAsciiNoCase(Entry, SchemaName); };
  // A non-empty inclusion list decides alone: a schema on both lists is kept.
  if (!FIncludedSchemas.empty())
    return std::any_of(FIncludedSchemas.begin(), FIncludedSchemas.end(), same);
  return std::none_of(FExcludedSchemas.begin(), FExcludedSchemas.end(), same);
}

bool TPostgreSQLObjectFilter::ObjectExcluded(const std::string& ObjectKind,
                                             const std::string& ObjectName) const {
  const std::string kind = NormaliseKind(ObjectKind);
  for (const TToken& token : FObjectTokens) {
    if (!token.ObjectType.empty() && token.ObjectType != kind)
      continue;
    // A token that does not match leaves the decision to the next, so one hit among the tokens
    // that fit the kind is enough.
    if (token.ExcludeType || LikeMatch(ObjectName, token.Pattern))
      return true;
  }
  return false;
}

bool TPostgreSQLObjectFilter::ColumnExcluded(const std::string& ColumnName) const {
  return std::any_of(FColumnPatterns.begin(), FColumnPatterns.end(),
                     [&](const std::string& Pattern) { return LikeMatch(ColumnName, Pattern); });
}

bool TPostgreSQLObjectFilter::IsActive() const {
  return !FIncludedSchemas.empty() || !FExcludedSchemas.empty() || !FObjectTokens.empty() ||
         !FColumnPatterns.empty();
}

} // namespace orv
