#pragma once
// How names and texts reach T-SQL script text. Every SQL Server writer goes through these:
// identifiers between "[" and "]" with an inner "]" doubled; texts inside N'...' with "'"
// doubled once for every literal level they sit in (a statement run through exec or
// sp_executesql is itself a literal, so a name inside it is doubled twice). Names and the first
// literal level are the SQL Server dialect row's rules (db/dialect_traits.h), which also refuse
// a NUL character; the deeper levels are that row's nesting rule, kept here.

#include <string>
#include <string_view>

namespace orv {

/// Name between brackets, inner "]" doubled: a]b gives [a]]b]. Throws EDbError for a NUL
/// character.
std::string TSqlQuoteIdent(std::string_view Name);
/// The plain name of an identifier that may already be bracketed: outer brackets taken off
/// and "]]" turned back into "]"; a name without outer brackets is returned as it is.
std::string TSqlPlainName(std::string_view Name);
/// Text for the inside of a '...' literal that stands Levels deep: each "'" doubled Levels
/// times (1: ' to '', 2: ' to '''').
std::string TSqlEscapeLiteral(std::string_view Text, int Levels = 1);
/// Text as a complete N'...' literal, Levels deep.
inline std::string TSqlNLiteral(std::string_view Text, int Levels = 1) {
  return "N'" + TSqlEscapeLiteral(Text, Levels) + "'";
}
/// Text as a complete '...' literal (no N prefix), Levels deep.
inline std::string TSqlLiteral(std::string_view Text, int Levels = 1) {
  return "'" + TSqlEscapeLiteral(Text, Levels) + "'";
}

} // namespace orv
