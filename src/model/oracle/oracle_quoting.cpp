/*
 * Decides whether an Oracle name can stand bare and wraps it in double quotes when it cannot.
 * OraQualifiedName passes the name and then the owner through OraQuotedName, which first rejects a
 * stray quote, then returns empty or wrapped names as they are, and only then asks NeedsQuotes.
 * The functions share nothing but the constant word table.
 */
#include "model/oracle/oracle_quoting.h"

#include <algorithm>
#include <array>

namespace orv::OracleSchemaTypes {

// A constant table: nothing to fill at run time, so concurrent callers need no lock.
static constexpr std::string_view kReservedWords[] = {
#include "model/oracle/oracle_reserved_words.inc"
};

// An entry out of order in the included list stops the build here; at run time the binary search
// would just fail to find some words.
static_assert(std::is_sorted(std::begin(kReservedWords), std::end(kReservedWords)),
              "the reserved words must stay sorted for the binary search");

bool IsOracleReservedWord(std::string_view Word) {
  return std::binary_search(std::begin(kReservedWords), std::end(kReservedWords), Word);
}

static bool IsUpperAscii(char C) { return C >= 'A' && C <= 'Z'; }

static bool IsIdentifierChar(char C) {
  return IsUpperAscii(C) || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_' ||
         C == '$' || C == '#';
}

// S must not be empty, because front() is read; OraQuotedName tests for that first. EMP$1 stays
// bare, while Emp, 1EMP and A.B need quotes.
static bool NeedsQuotes(std::string_view S) {
  if (std::any_of(S.begin(), S.end(), [](char C) { return C >= 'a' && C <= 'z'; }))
    return true;
  if (IsOracleReservedWord(S))
    return true;
  if (!IsUpperAscii(S.front()))
    return true;
  // Bytes of characters beyond ASCII fail here, as every character above code 255 would.
  return !std::all_of(S.begin(), S.end(), IsIdentifierChar);
}

static bool IsWrappedInQuotes(std::string_view S) {
  // Without the size test a lone quote would pass as both the opening and the closing one.
  return S.size() >= 2 && S.front() == '"' && S.back() == '"' &&
         S.substr(1, S.size() - 2).find('"') == std::string_view::npos;
}

bool HasUnwritableQuote(std::string_view S) {
  return S.find('"') != std::string_view::npos && !IsWrappedInQuotes(S);
}

std::optional<std::string> OraQuotedName(std::string_view S) {
  if (HasUnwritableQuote(S))
    return std::nullopt;
  if (S.empty() || IsWrappedInQuotes(S) || !NeedsQuotes(S))
    return std::string(S);
  std::string quoted = "\"";
  quoted.append(S).append("\"");
  return quoted;
}

std::optional<std::string> OraQualifiedName(std::string_view Owner, std::string_view Name) {
  std::optional<std::string> name = OraQuotedName(Name);
  if (!name || Owner.empty())
    return name;
  std::optional<std::string> owner = OraQuotedName(Owner);
  if (!owner)
    return std::nullopt;
  return *owner + "." + *name;
}

} // namespace orv::OracleSchemaTypes
