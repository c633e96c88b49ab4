#pragma once
// Names and messages in a script's comment, header or progress lines: kept on their line by the
// one escaper of outside text (VisibleText), so that none can end its line or start a client
// command.

#include "core/visible_text.h"

#include <string>
#include <string_view>

namespace orv {

/// VisibleText for the inside of a block comment "/* ... */": "*/" (which would end it) and "/*"
/// (which opens one more where comments nest) are broken apart by a blank.
std::string BlockCommentText(std::string_view Text);

/// A whole comment line: "-- " and VisibleText of Text.
inline std::string CommentLine(std::string_view Text) { return "-- " + VisibleText(Text); }

} // namespace orv
