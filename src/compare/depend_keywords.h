#pragma once
// The constant word tables of the definition dependency extractor: reserved words, SET options,
// built-in data types and the keyword table that binds each keyword to a handler by name.

#include "core/core_types.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orv {

/// One registration of the keyword table: a lower-case keyword and the name of its handler.
struct TKeywordEntry {
  std::string Keyword;
  /// Index into DependHandlerNames().
  int HandlerIndex = -1;
};

/// The keyword table of one dialect: every registration in order (a word may be registered
/// twice) and the lookup, where a word registered twice answers with its first registration.
struct TDialectKeywords {
  std::vector<TKeywordEntry> Entries;
  std::unordered_map<std::string, int> Lookup; // keyword -> handler index
};

/// The handler names of the keyword table, each once, in order of first use.
const std::vector<std::string>& DependHandlerNames();
/// The keyword table of Lang (ltPostgres gets the keywords of every dialect only).
const TDialectKeywords& DependKeywords(TLoadType Lang);

/// The comma-separated reserved words of Lang (MySQL's for ltPostgres); "(" comes first.
std::string_view ReservedWordText(TLoadType Lang);
/// Lower-cased reserved word -> the word as listed, for Lang.
const std::unordered_map<std::string, std::string>& ReservedWordMap(TLoadType Lang);
/// The SET option words of Lang split at ",": SQL Server only, with an empty last entry.
const std::vector<std::string>& SetOptionWords(TLoadType Lang);
/// The lower-case built-in data type names of Lang (MySQL's for ltPostgres).
const std::unordered_set<std::string>& SystemDataTypes(TLoadType Lang);

/// Splits a comma-separated word text: blanks are skipped, "," ends a word, empty words drop.
std::vector<std::string> ParseReservedWordList(std::string_view Text);

} // namespace orv
