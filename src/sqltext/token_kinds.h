#pragma once
// Token kinds and token breaks: what the tokenizer hands every parser after each token.

#include "core/enum_info.h"

#include <cstdint>
#include <string_view>

namespace orv {

/// The kind of a token as a 16-bit value. Any value not named here is the code of the one
/// character that formed the token (TAB 9, "(" 40, ")" 41, "*" 42, ";" 59, "=" 61 ...).
enum TLexorTokenKind : std::uint16_t {
  tkEOF = 0,
  tkSymbol = 2,
  tkString = 3,
  tkInteger = 4,
  tkFloat = 5,
  tkWhiteSpace = 7,
  tkLineComment = 8,
  tkVariable = 10,
  tkSysVariable = 11,
  tkHexNumber = 12,
  tkQuotedIdent = 14,
  tkLess = 15,
  tkGreater = 16,
  tkBlockComment = 17,
};

/// The separating character consumed after a token. tbLF is never recorded; only its text exists.
ORV_ENUM(TTokenBreak, tbNone, tbSpace, tbCRLF, tbComma, tbLF, tbOpenBracket, tbCloseBracket,
         tbSemiColon, tbFullStop)

/// The text a break stands for: "" for tbNone, " ", CR LF, ",", LF, "(", ")", ";", ".".
std::string_view BreakText(TTokenBreak Break);

} // namespace orv
