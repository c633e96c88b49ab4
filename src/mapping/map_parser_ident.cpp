// The translator's identifier operations: re-quoting, single and dotted name mapping, the
// schema-list test, and the two skip operations over optional clauses.

#include "mapping/map_parser.h"

#include "core/string_list.h"
#include "core/text_compare.h"
#include "mapping/name_parts.h"
#include "model/map_name.h"
#include "sqltext/lexor.h"

namespace orv {

// Converts the quoted part opened at Text[Start] (closed by Close); Out gets it in the target's
// pair. Returns the index after the part, or npos when it is never closed.
static size_t RequotePart(std::string_view Text, size_t Start, char Close, char Open2,
                          char Close2, std::string& Out) {
  std::string inner;
  size_t i = Start + 1;
  for (; i < Text.size(); ++i) {
    if (Text[i] != Close) {
      inner += Text[i];
      continue;
    }
    if (i + 1 < Text.size() && Text[i + 1] == Close) {
      inner += Close; // a doubled closing character stands for one
      ++i;
      continue;
    }
    break;
  }
  if (i >= Text.size())
    return std::string_view::npos;
  Out += Open2;
  Out += QuoteInner(inner, Close2);
  Out += Close2;
  return i + 1;
}

static std::string RequoteScan(std::string_view Text, char Open2, char Close2) {
  std::string out;
  for (size_t i = 0; i < Text.size();) {
    const char c = Text[i];
    const char close = c == '[' ? ']' : c;
    if (c != '[' && c != '"' && c != '`') {
      out += c;
      ++i;
      continue;
    }
    const size_t next = RequotePart(Text, i, close, Open2, Close2, out);
    if (next == std::string_view::npos) {
      out += c; // an opening character without its closing one stays as it is
      ++i;
      continue;
    }
    i = next;
  }
  return out;
}

std::string TMapParser::RequoteIdentifier(std::string_view Text, TProcessStyle Style) {
  char open = 0;
  char close = 0;
  if (!QuotePairOf(Style, open, close))
    return std::string(Text);
  if (Text.size() > 1 && Text.front() == '\'' && Text.back() == '\'') {
    // A whole single-quoted text (a MySQL alias written as a string) becomes a name.
    std::string out;
    if (RequotePart(Text, 0, '\'', open, close, out) == Text.size())
      return out;
  }
  return RequoteScan(Text, open, close);
}

bool TMapParser::IsSchemaListName(std::string_view Name) const {
  if (!CvtOwnerList)
    return false;
  for (int i = 0; i < CvtOwnerList->Count(); ++i)
    if (SameText(CvtOwnerList->Strings(i), Name))
      return true;
  return false;
}

std::string TMapParser::MapQuotedName(const std::string& Name, TProcessStyle CvtFrom,
                                      TProcessStyle CvtTo) const {
  if (Name.empty())
    return {};
  const std::string bare = StripQuoteChars(Name);
  char open = 0;
  char close = 0;
  const bool has_pair = QuotePairOf(CvtTo, open, close);
  const bool to_ss = CvtTo == TProcessStyle::psSQLServer || CvtTo == TProcessStyle::psSQLServer25;
  const bool from_ss =
      CvtFrom == TProcessStyle::psSQLServer || CvtFrom == TProcessStyle::psSQLServer25;
  if (to_ss && from_ss && Name[0] == '"')
    open = close = '"';
  const bool from_my = CvtFrom == TProcessStyle::psMySQL;
  const bool cross = (to_ss && from_my) || (CvtTo == TProcessStyle::psMySQL && !from_my) ||
                     (CvtTo == TProcessStyle::psOracle && from_my);
  if (cross)
    return IsSchemaListName(bare) ? std::string() : Name;
  if (!CvtMapList)
    return RequoteIdentifier(Name, CvtTo);
  for (int i = 0; i < CvtMapList->Count(); ++i) {
    const TMapNameItem* item = CvtMapList->Item(i);
    if (!SameText(item->SrcName, bare))
      continue;
    if (!has_pair)
      return item->TgtName;
    return std::string(1, open) + QuoteInner(item->TgtName, close) + close;
  }
  return Name;
}

// One part of a dotted name without its enclosing quotes ([a]]b] gives a]b, `a``b` gives a`b).
static std::string UnquotedPart(const std::string& Part) {
  if (Part.size() < 2)
    return Part;
  const char open = Part.front();
  const char close = open == '[' ? ']' : open;
  if ((open != '[' && open != '`' && open != '"') || Part.back() != close)
    return Part;
  std::string bare;
  for (size_t k = 1; k + 1 < Part.size(); ++k) {
    bare += Part[k];
    if (Part[k] == close && Part[k + 1] == close)
      ++k;
  }
  return bare;
}

std::string TMapParser::MapDottedName(const std::string& Name, TProcessStyle,
                                      TProcessStyle CvtTo) const {
  if (CvtTo != TProcessStyle::psMySQL || Name.find('.') == std::string::npos)
    return RequoteIdentifier(Name, CvtTo);
  const std::vector<std::string> parts = SplitDottedName(Name);
  for (size_t i = parts.size() - 1; i-- > 0;) {
    if (!IsSchemaListName(StripQuoteChars(parts[i])))
      continue;
    std::string rest;
    for (size_t j = i + 1; j < parts.size(); ++j) {
      if (j > i + 1)
        rest += '.';
      rest += parts[j];
    }
    return RequoteIdentifier(rest, CvtTo);
  }
  // An owner the caller's name map renames (dbo to the target's database) takes its new name:
  // left as it stands it would name a database MySQL does not have. The whole name is then
  // back-quoted, as MySQL writes a qualified routine name.
  if (CvtMapList)
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      const std::string bare = StripQuoteChars(parts[i]);
      for (int k = 0; k < CvtMapList->Count(); ++k) {
        const TMapNameItem* item = CvtMapList->Item(k);
        if (!item || !SameText(item->SrcName, bare) || StripQuoteChars(item->TgtName).empty())
          continue;
        std::string mapped;
        for (size_t j = 0; j < parts.size(); ++j) {
          if (j > 0)
            mapped += '.';
          const std::string part = j == i ? StripQuoteChars(item->TgtName) : UnquotedPart(parts[j]);
          std::string quoted = "`";
          for (char c : part) {
            quoted += c;
            if (c == '`')
              quoted += '`';
          }
          mapped += quoted + "`";
        }
        return mapped;
      }
    }
  return RequoteIdentifier(Name, CvtTo);
}

// ---- skipping optional clauses ----

// Whether Word is one of the comma-separated words of List (a part of a word is none: R is
// not INVOKER, and the empty text of a lone comma is no word).
static bool InWordList(std::string_view List, std::string_view Word) {
  if (Word.empty())
    return false;
  size_t start = 0;
  while (start < List.size()) {
    size_t comma = List.find(',', start);
    if (comma == std::string_view::npos)
      comma = List.size();
    if (SameText(List.substr(start, comma - start), Word))
      return true;
    start = comma + 1;
  }
  return false;
}

bool TMapParser::SkipPastWord(std::string WordList) {
  if (WordList.find(',') == std::string::npos)
    WordList += ',';
  const std::string remembered = FElement;
  const bool skip_string = WordList == "\"\",";
  for (;;) {
    NextElement();
    if (FEOF) {
      FElement = remembered;
      return false;
    }
    if (FToken == tkSymbol && InWordList(WordList, FElement)) {
      FElement.clear();
      return true;
    }
    if (skip_string && (FToken == tkString || FToken == tkHexNumber || FToken == 13)) {
      FElement.clear();
      return true;
    }
  }
}

static bool MatchesAlternative(std::string_view Element, std::string_view Entry) {
  size_t start = 0;
  for (;;) {
    const size_t bar = Entry.find('|', start);
    std::string_view option =
        Entry.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    while (!option.empty() && option.front() == ' ')
      option.remove_prefix(1);
    while (!option.empty() && option.back() == ' ')
      option.remove_suffix(1);
    if (SameText(Element, option))
      return true;
    if (bar == std::string_view::npos)
      return false;
    start = bar + 1;
  }
}

std::string TMapParser::MatchWordSequence(const std::vector<std::string>& Words) {
  if (Words.size() < 2 || !SameText(FElement, Words[0]))
    return {};
  // What was read goes back to the caller when the sequence does not match, so it keeps the
  // breaks, blanks and comments as written.
  std::string collected = WrittenElement();
  size_t expected = 1;
  for (;;) {
    NextElement();
    if (FEOF)
      return collected;
    if (FState == TExtractState::exsComment ||
        (FState == TExtractState::exsWhiteSpace && FToken != ';' && FToken != '=')) {
      collected += WrittenElement();
      continue;
    }
    if (!MatchesAlternative(FElement, Words[expected])) {
      collected += FLex->EntireTokenString();
      return collected;
    }
    if (expected + 1 == Words.size())
      return {};
    collected += FLex->EntireTokenString();
    const TTokenBreak ends = FLex->EndsWith();
    if (ends == TTokenBreak::tbComma || ends == TTokenBreak::tbOpenBracket ||
        ends == TTokenBreak::tbSemiColon)
      return collected;
    ++expected;
  }
}

} // namespace orv
