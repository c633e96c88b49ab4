#pragma once
// Oracle identifier quoting: whether a name survives Oracle's upper-casing bare or needs
// double quotes, with the server's reserved words.

#include <optional>
#include <string>
#include <string_view>

namespace orv::OracleSchemaTypes {

/// One name part bare when Oracle accepts it unquoted (upper-case ASCII letter first, then A-Z,
/// a-z, 0-9, "_", "$" or "#", and no reserved word); otherwise in double quotes. A "." or "@"
/// is quoted with the part, so it never reads as an owner or a database link. An empty S and
/// one already wrapped in double quotes come back unchanged; nothing when S holds a double
/// quote anywhere else, as Oracle has no way to write one inside a name. Safe on any thread.
std::optional<std::string> OraQuotedName(std::string_view S);

/// Owner and Name as one reference, each part quoted on its own; Name alone when Owner is
/// empty; nothing when either part holds a double quote that cannot be written.
std::optional<std::string> OraQualifiedName(std::string_view Owner, std::string_view Name);

/// Whether S holds a double quote that no quoting can write: one not part of a pair that
/// wraps the whole name.
bool HasUnwritableQuote(std::string_view S);

/// Whether Word (upper case) is one of Oracle's reserved words.
bool IsOracleReservedWord(std::string_view Word);

} // namespace orv::OracleSchemaTypes
