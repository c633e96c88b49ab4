#pragma once
// The pictures the report pages show (expand arrows, plus and minus, the status and row-kind
// marks): our own small artwork, drawn in code and encoded as PNG files on request.

#include <string>
#include <vector>

namespace orv {

/// The PNG bytes of a built-in report picture by its file name ("arrow.png", "diff.png", ...);
/// empty for a name that is not one of them.
std::string ReportPicturePng(const std::string& FileName);

/// Every built-in picture's file name.
const std::vector<std::string>& ReportPictureNames();

} // namespace orv
