#pragma once
// Small text rules shared by the routine, control-flow and trigger converters: where the output
// stands (at a line start, after a statement end) and the word lists of routine bodies.

#include "core/core_types.h"
#include "sqltext/token_kinds.h"

#include <string>
#include <string_view>

namespace orv {

class TDataMapList;

inline bool IsSqlServerStyle(TProcessStyle Style) {
  return Style == TProcessStyle::psSQLServer || Style == TProcessStyle::psSQLServer25;
}

/// The output is empty or blank, or its last character other than a blank or tab is CR or LF.
bool AtLineStart(std::string_view Text);
/// The output ends with CR or LF (trailing blanks count: they are not looked past).
bool EndsWithLineBreak(std::string_view Text);
void TrimRightBlanks(std::string& Text);
void TrimRightWhite(std::string& Text);
/// The words that begin a statement in a SQL Server body; "update" directly followed by "("
/// is the trigger function, not a statement.
bool IsStatementKeyword(std::string_view Element, TTokenBreak Break);
/// Element is one of the comma-separated Words, case ignored.
bool IsOneOfWords(std::string_view Element, std::string_view Words);
/// A statement before the position From in Text ends with ";": when the last character other
/// than a blank, tab, CR or LF before From is none, ";" is inserted right after it. Nothing is
/// inserted after an opening keyword (THEN, DO, BEGIN, ELSE, REPEAT) or into an empty text.
void EndStatementBefore(std::string& Text, size_t From);
/// Ends the statement written in Text between From and To (the end of Text when npos) with
/// ";", right after its last character outside comments. Nothing is inserted when that is
/// ";" already or a label's ":", when the text ends with a word that opens a block (THEN, DO,
/// BEGIN, ELSE, REPEAT, AS, IS), or when it holds only blanks and comments. Strings, quoted
/// names and comments are passed over whole; From must not lie inside one.
void EndStatementAt(std::string& Text, size_t From, size_t To = std::string::npos);
/// Drops the N of N'...' and N"..." outside strings where a literal may start.
std::string DropNationalPrefixes(std::string_view Text);
/// Text ends with Tail exactly.
inline bool EndsWithText(std::string_view Text, std::string_view Tail) {
  return Text.size() >= Tail.size() && Text.substr(Text.size() - Tail.size()) == Tail;
}
/// The target's type for a source type name through the data-type map (with its size rules);
/// the name as written when the map has no row for it.
std::string MappedTypeText(const TDataMapList* Maps, const std::string& Element,
                           TProcessStyle CvtTo);
/// Whether a break ends a line.
inline bool IsLineBreak(TTokenBreak Break) {
  return Break == TTokenBreak::tbCRLF || Break == TTokenBreak::tbLF;
}
/// Whether the token is a literal of the converters (strings, numbers, system variables, ";"
/// and "="), without plain variables.
bool IsLiteralToken(std::uint16_t Token);

} // namespace orv
