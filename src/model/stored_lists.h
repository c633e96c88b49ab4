#pragma once
// The stored forms of the lists a project keeps as one text: the load filters (delimited
// text, double quotes around an entry that needs them), the schema include list (SQL string
// literals) and the create information of a new database (four delimited parts).

#include <string>
#include <vector>

namespace orv {

/// The entries joined by ",", each holding a blank, a control character, a double quote or a
/// comma written in double quotes (inner quotes doubled), the whole trimmed; a single empty
/// entry is "\"\"", no entry the empty text.
std::string LoadFilterText(const std::vector<std::string>& Entries);
/// The entries of a stored filter: split at commas and, outside quotes, at blanks and control
/// characters; the empty text gives none.
std::vector<std::string> ReadLoadFilter(const std::string& Text);

/// Each name as a SQL string literal ('O''Brien'), joined by ",".
std::string IncludeListText(const std::vector<std::string>& Names);
/// The names of an include list: literals unquoted, bare items trimmed, empty items dropped.
std::vector<std::string> ReadIncludeList(const std::string& Text);
/// Whether Name is one of the list's names, letter case ignored.
bool IncludeListHolds(const std::vector<std::string>& Names, const std::string& Name);

/// The create information of a new database: name, data folder, log folder or character set,
/// collation (each "NONE" when omitted), a part written in double quotes when it holds a
/// comma, a blank, a control character or a double quote.
std::string PackCreateInfo(const std::vector<std::string>& Parts);
/// The parts of a create information text, quoted parts unquoted.
std::vector<std::string> ReadCreateInfo(const std::string& Text);

} // namespace orv
