#pragma once
// Oracle identifier quoting: whether a name survives Oracle's upper-casing bare or needs
// double quotes, with the server's reserved words.

#include <string>
#include <string_view>

namespace orv::OracleSchemaTypes {

/// S bare when Oracle accepts it unquoted (upper-case ASCII letter first, then A-Z, a-z, 0-9,
/// "_", "$", "#", "." or "@", and no reserved word); otherwise S in double quotes. An empty S
/// and one that holds a double quote anywhere come back unchanged. Safe on any thread.
std::string OraQuotedName(std::string_view S);

/// Whether Word (upper case) is one of Oracle's reserved words.
bool IsOracleReservedWord(std::string_view Word);

} // namespace orv::OracleSchemaTypes
