#pragma once
// The value zoom's rules without a window: which two values a grid cell opens, how a hex value
// reads as text, the escape expansion and formatting of the text view, the size label, the zoom
// steps and the line wrap of the panes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {
struct THexDiffStats;
}

namespace orv::ui {

/// "There is a problem reading the data ..." (a focused column outside the loaded row).
extern const char* const kZoomReadProblem;

/// A value longer than two characters that begins with "0x" (lower-case x).
bool ZoomValueIsHex(std::string_view Value);
/// The characters after "0x" as bytes, pairwise, stopping at the first pair that is not hex
/// (the remaining bytes stay 0); each 0 byte shows as "."; with IsUTF the bytes are read as
/// UTF-8 (bad sequences as U+FFFD), else each byte is the character of its code.
std::string ZoomHexToText(std::string_view Value, bool IsUTF);
/// "\n" and "\e" become CR LF and "\t" two spaces, every occurrence, case-sensitive.
std::string ExpandZoomEscapes(std::string Value);

/// The two texts of the text view.
struct TZoomTexts {
  std::string Left;
  std::string Right;
};
/// With Format, both values as JSON, XML or decoded XML text when the probe (the source, else
/// the target) is of that kind; otherwise each side on its own: a hex value as its text, any
/// other unchanged (its escapes expanded with Format).
TZoomTexts ZoomTextPanes(const std::string& Source, const std::string& Target, bool Format, bool SrcIsUTF,
                         bool TgtIsUTF);

/// "Source Size: %d characters Target Size: %d characters", in k with two decimals when either
/// length is over 1024.
std::string ZoomTextSizeLabel(int64_t SourceLength, int64_t TargetLength);
/// "Source: %d bytes (%s)  Target: %d bytes (%s)  Changes: %d (+%d/-%d/~%d)".
std::string ZoomHexSizeLabel(const THexDiffStats& Stats, const std::string& SourceEncoding,
                             const std::string& TargetEncoding);
/// The pane font size of zoom position 1 to 9 (5 to 13); out-of-range positions are clamped.
int ZoomFontSize(int Position);
/// Text as lines for a pane; with Width > 0 a longer line is broken at the last blank before
/// the width, or at the width when it has none.
std::vector<std::string> ZoomPaneLines(const std::string& Text, int Width);
/// Blanks, tabs and control characters as visible marks, and a mark at each line's end.
std::vector<std::string> ZoomSpecialChars(std::vector<std::string> Lines);

/// One loaded row of the grid as the zoom reads it: its outcome and its values by position.
struct TZoomRow {
  int Status = 0;
  std::vector<std::string> Values;
};
/// The two values the zoom opens with, and whether the focused value could not be read.
struct TZoomValues {
  std::string Source;
  std::string Target;
  bool ReadProblem = false;
};
/// Standard layout: Position is where the focused column's value sits in a loaded row; Next and
/// Previous the neighbouring rows (nullptr: none).
TZoomValues StandardZoomValues(int Position, const TZoomRow& Row, const TZoomRow* Next, const TZoomRow* Previous);
/// Side by side: Column is the focused column, Tag its difference mark (1 source, 2 target of a
/// column with differences, 0 otherwise).
TZoomValues SideBySideZoomValues(int Column, int Tag, const TZoomRow& Row);

} // namespace orv::ui
