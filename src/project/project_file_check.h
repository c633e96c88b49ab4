#pragma once
// What a project file holds that its reading passed over: elements that match no field of the
// object they sit in (a misspelled <IgnoreAutoIncc>, an option group <TableOption>, a step's
// <ActonID>), and a list's own settings written directly inside it where the reader looks for
// them in a nested element of the list's name. The file is read as it always was; these are
// told so that nothing a user wrote is dropped without a word.

#include <string>
#include <vector>

namespace orv {

class TObject;

/// One line per element the reading of File into Loaded (the object the file filled, as it
/// stands after the read) passed over, in the file's order: "the project file's <IgnoreAutoIncc>
/// (in <Options><TableOptions>) is no field of a TMySQLTableOptions (a misspelled element?); it
/// was not read". Empty when the file cannot be parsed or holds nothing unread.
std::vector<std::string> UnreadProjectElements(const std::string& File, const TObject& Loaded);

} // namespace orv
