#pragma once
// Text rules shared by the MySQL classes: the 64-character identifier limit, default
// collations of character sets, and fixes of integer types and routine definitions.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

/// 32-bit FNV-1a over the UTF-16 code units of S, as 8 lower-case hexadecimal digits.
std::string MySQLNameHash(std::string_view S);

/// S when it has at most 64 characters; otherwise its first 55 characters, "_" and
/// MySQLNameHash(S), so that two long names sharing a prefix stay distinct.
std::string ShortenMySQLName(std::string_view S);

/// The MySQL default collation and character set named by the second "_" part of Collation
/// (SQL_Latin1_General_CP1_CI_AS gives latin1_swedish_ci, latin1); nothing when that part names
/// no character set or Collation has fewer than two parts.
std::optional<std::pair<std::string, std::string>> DefaultCollationFor(std::string_view Collation);

/// An integer type without its display width: "int(11) unsigned" gives "int unsigned";
/// tinyint(1) and every other type come back trimmed but otherwise unchanged.
std::string StripIntegerDisplayWidth(std::string_view DataType);

/// The definition with the database qualifier of its first routine header removed:
/// "procedure `db`.`p`" becomes "procedure `p`". An unqualified header is left alone.
std::string StripRoutineQualifier(std::string_view Definition);

/// The definition with ";" after its last non-blank character, before trailing line breaks;
/// unchanged when it already ends in ";", is empty or has one character.
std::string EnsureTrailingSemicolon(std::string_view Definition);

/// The query of a whole CREATE VIEW text: what follows the AS that ends the header (the first
/// AS outside brackets, quotes and comments after the word VIEW), without blanks around it and
/// a final ";"; empty when the text has no such AS.
std::string ViewQueryOf(std::string_view Definition);

/// Text without the prefixes `Qualifier`., [Qualifier]., "Qualifier". and Qualifier. (ASCII
/// case ignored, everywhere); unchanged for a blank Qualifier.
std::string StripQualifier(std::string_view Text, std::string_view Qualifier);

} // namespace orv
