#pragma once
// Finding the "?" placeholders of a statement outside its strings, quoted names and comments.

#include "db/dialect_traits.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv::db {

/// Byte offsets of the "?" characters in Sql that stand for parameters under Lex. A "?" inside
/// a literal, a quoted identifier or a comment is not one; neither is "?" directly followed by
/// "|" or "&" (PostgreSQL's JSON operators), nor one directly after a letter, digit or "_".
std::vector<std::size_t> FindPlaceholders(std::string_view Sql, const TLexRules& Lex);

/// Sql with its placeholders replaced by $1, $2, ... in order.
std::string NumberPlaceholders(std::string_view Sql, const std::vector<std::size_t>& Positions);

} // namespace orv::db
