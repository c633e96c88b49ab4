#pragma once
// The text operations that bring two stored forms of one value together before comparing:
// quotes, parentheses of SQL Server default and check expressions, MySQL decimal types and
// character sets.

#include <string>

namespace orv {

/// S with every double quote removed.
std::string StripDoubleQuotes(std::string S);
/// S without double quotes, lower-cased under the user's locale when Lower.
std::string CleanConstraintName(const std::string& S, bool Lower);
/// Removes the outer parentheses of an expression and those that hold only a number; with
/// Strip off, parentheses around a number right after an opening one stay. Text that does not
/// start with a parenthesis closed by its last character comes back unchanged.
std::string StripNumberParentheses(const std::string& S, bool Strip);
/// With Wrap: "(" + StripNumberParentheses(S, true) + ")", the SQL Server 2000 form; else S.
std::string WrapStrippedExpression(const std::string& S, bool Wrap);
/// The SQL Server 2005 form: every numeric term in parentheses, the whole in one more pair.
std::string ParenthesizeNumericTerms(const std::string& S);
/// decimal(10) and its kin as decimal(10,0); anything else trimmed.
std::string NormalizeMySQLDecimal(const std::string& S);
/// utf8mb3 and its collations under their utf8 names; anything else trimmed.
std::string NormalizeMySQLCharset(const std::string& S);
/// An expression without line breaks, wrapping parentheses and parentheses around a bare
/// number, outside quotes; so (0), ((0)) and 0 read alike while (a+b)*c and a+(b*c) do not.
std::string StripRedundantParentheses(const std::string& S);

} // namespace orv
