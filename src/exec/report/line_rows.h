#pragma once
// The line alignment of two definitions shown side by side: each line is normalised by the
// ignore options and hashed, the two hash lists are aligned by the sequence difference, and
// the aligned lines become rows of a left line, a right line and a mark.

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

/// 0 equal, 1 added (right only), 2 changed, 3 deleted (left only).
enum class TLineMark : int8_t { lmEqual = 0, lmAdded = 1, lmChanged = 2, lmDeleted = 3 };

struct TLineRow {
  std::string Left;
  std::string Right;
  TLineMark Mark = TLineMark::lmEqual;
};

struct TLineCompareOptions {
  bool IgnoreCase = true;
  bool IgnoreTabs = false;
  bool IgnoreSpaces = false;
};

/// The line as the comparison sees it: quotes and brackets kept, tabs and spaces outside
/// quotes dropped by the options, letters folded with IgnoreCase.
std::string NormaliseLine(const std::string& Line, const TLineCompareOptions& Options);

/// The aligned rows of two texts given as lines. Lines whose hashes are equal are also compared
/// as normalised text, so that a hash collision never hides a difference.
std::vector<TLineRow> BuildLineRows(const std::vector<std::string>& Left,
                                    const std::vector<std::string>& Right,
                                    const TLineCompareOptions& Options);

/// Text cut into lines at CR LF, LF or CR; an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& Text);

} // namespace orv
