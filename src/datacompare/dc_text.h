#pragma once
// DCText: the small tests on type names that the data readers and data script engines make:
// membership in a comma list of names, and names without their blanks and tabs.

#include <string>

namespace orv::DCText {

/// Whether Name is one of List's names, each written between commas (",char,varchar,");
/// never for an empty name.
bool InList(const char* List, const std::string& Name);

/// Text without the blanks and tabs at either end.
std::string Trimmed(const std::string& Text);

/// Trimmed, in lower case (ASCII letters only).
std::string LowerTrimmed(const std::string& Text);

} // namespace orv::DCText
