#pragma once
// How the options grid shows an option: the property name as words, and the shown values of
// the enumeration options (Yes/No, the column order, the script header) with the value a click
// moves to.

#include <cstdint>
#include <string>

namespace orv {

/// The property name with blanks before the words: IgnoreCase "Ignore Case", SQLServerName
/// "SQLServer Name", Script_Header "Script Header", a doubled "_" one "_". A name shorter than
/// two characters is returned as it is.
std::string OptionDisplayName(const std::string& Name);

/// The shown text of an enumeration identifier ("True" "Yes"); any other identifier as it is.
std::string ValueToDisplay(const std::string& Identifier);
/// The ordinal of a shown text ("Yes" 1); -1 for a text not in the table, which the caller
/// then sets by identifier.
int32_t DisplayToValue(const std::string& Shown);
/// The shown text a click moves to ("Yes" to "No"); any other text stays.
std::string NextDisplayValue(const std::string& Shown);

} // namespace orv
