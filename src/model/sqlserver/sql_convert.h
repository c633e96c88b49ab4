#pragma once
// Conversion functions of the SQL Server model: hexadecimal texts of bytes, byte streams as
// variants, the version year of a class name, and bracketed names for T-SQL.

#include "core/variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TMemoryStream;

/// The whole content of Stream, read from position 0. The variant has no byte-array kind, and
/// the value is written into snapshots as text, so the bytes are held as their hexadecimal text
/// (two upper-case digits a byte, no line continuations); an empty stream gives an empty text.
void StreamToVariant(const TMemoryStream& Stream, TVariant& Value);

/// The hexadecimal text of S's UTF-16 code units up to its first NUL: at least two upper-case
/// digits each. With LineBreaks a backslash and CR LF follow every 127th element after the first
/// 128 while more follow.
std::string StrToHex(std::string_view S, bool LineBreaks);
/// The hexadecimal text of the first Count bytes of Data (all of them when Count is beyond
/// the end), two upper-case digits a byte, with line continuations as StrToHex.
std::string BytesToHex(const std::vector<uint8_t>& Data, int Count, bool LineBreaks);
std::string BytesToHex(const std::vector<uint8_t>& Data, bool LineBreaks);

/// The version year a model class name stands for: "TSQL2008Index" 2008, "TSQLIndex" 2000,
/// names with "AZ" 2006, with "AZ12" 2014.
int ClassNameLevel(std::string_view Name);

/// Name as a T-SQL delimited identifier by the SQL Server dialect row: "[" + name + "]" with
/// every "]" inside doubled, so that a name can never close the brackets early; an empty name
/// gives "[]". Throws EDbError, showing the name, for a name holding a NUL character.
std::string BracketName(std::string_view Name);

/// A MySQL expression (a CHECK clause, a generated column) with its backquoted names
/// bracketed for T-SQL: `a``b` is [a`b]; quoted texts stay as they are.
std::string MySQLQuotesToBrackets(std::string_view Text);

/// A MySQL default literal of a binary column as a T-SQL binary literal: b'101' is 0x05,
/// '\0\0' 0x0000, 0x1F stays; an empty text for anything else (an expression).
std::string MySQLBinaryDefault(std::string_view Value);

/// The values of a MySQL enum or set type ("enum('a','it''s')"), unquoted; empty for any
/// other type.
std::vector<std::string> MySQLEnumValues(std::string_view DataType);

} // namespace orv
