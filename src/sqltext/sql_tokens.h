#pragma once
// The colour classes of SQL text, shared by everything that colours SQL: the HTML reports
// write them as "sql1-" classes, the editors paint them with their highlighter's attributes.
// The lexer decides the tokens; a token's class comes from its kind and, for words, from the
// reserved-word, function and data-type tables here.

#include "core/core_types.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace orv {

enum class TSqlTokenClass {
  stComment,
  stString,
  stDelimitedIdentifier,
  stVariable,
  stNumber,
  stSpace,
  stSymbol,
  stReservedWord,
  stFunction,
  stDataType,
  stIdentifier
};

/// The class's name as the reports' styles know it ("comment", "reservedword", ...).
std::string_view SqlTokenClassName(TSqlTokenClass Class);

/// One coloured piece: its byte offset and byte length in the text.
struct TSqlToken {
  size_t Start = 0;
  size_t Length = 0;
  TSqlTokenClass Class = TSqlTokenClass::stSymbol;
  bool operator==(const TSqlToken&) const = default;
};

/// The pieces of Text in order, covering every byte of it; empty for an empty text, or when the
/// lexer's places do not cover the text in order (the caller then shows it uncoloured).
/// Style picks the dialect's comment and quoting rules.
std::vector<TSqlToken> SqlTokens(std::string_view Text, TProcessStyle Style);

/// The pieces of one line of a longer text. InBlockComment says whether the line starts
/// inside a block comment and, on return, whether it ends inside one, so that an editor
/// colours the lines of a comment that spans several. A line the lexer cannot place comes back
/// as one symbol piece.
std::vector<TSqlToken> SqlLineTokens(std::string_view Line, TProcessStyle Style, bool& InBlockComment);

} // namespace orv
