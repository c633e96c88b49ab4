#pragma once
// The line and word comparison of two texts shown side by side: each line is normalised by the
// ignore options and hashed, the two hash lists are aligned by the sequence difference, the
// aligned lines become rows of a left line, a right line and a mark, and every changed pair is
// compared again word by word into coloured runs. Also the check for texts that differ only in
// their line breaks.

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

/// 0 equal, 1 added (right only), 2 changed, 3 deleted (left only).
enum class TLineMark : int8_t { lmEqual = 0, lmAdded = 1, lmChanged = 2, lmDeleted = 3 };

/// One aligned row: the two panes' lines (a placeholder side is empty) and the row's mark.
/// Number is the row's line record text: its 1-based pane line, 0 in the differences-only view.
struct TLineRow {
  std::string Left;
  std::string Right;
  TLineMark Mark = TLineMark::lmEqual;
  int32_t Number = 0;
  /// The 1-based line of each text that the row shows, 0 on a placeholder side: what a gutter
  /// numbers by when the row's place in the pane says nothing (the differences-only view).
  int32_t LeftLine = 0;
  int32_t RightLine = 0;
};

struct TLineCompareOptions {
  bool IgnoreCase = true;
  bool IgnoreTabs = false;
  bool IgnoreSpaces = false;
  /// The differences-only view: rows of equal lines are left out.
  bool ShowOnlyDiffs = false;
};

/// One coloured run of words inside a changed row. Columns and lengths count UTF-16 code units
/// (as the editors do), 1-based; the side that has no text for the run holds 0 and 0.
struct TWordDiff {
  int32_t fLine = 0;     // 1-based pane line
  int8_t fDiffType = 0;  // 1 added, 2 changed, 3 deleted
  int32_t fRangeR = 0;
  int32_t fStartPosR = 0;
  int32_t fRangeL = 0;
  int32_t fStartPosL = 0;

  bool operator==(const TWordDiff&) const = default;
};

/// One word of a line: its 1-based start column and its length, in UTF-16 code units.
struct TWordRecord {
  int32_t Start = 0;
  int32_t Length = 0;

  bool operator==(const TWordRecord&) const = default;
};

/// What one comparison produces.
struct TLineComparison {
  std::vector<TLineRow> Rows;
  /// The word runs of all changed rows, in row order.
  std::vector<TWordDiff> WordDiffs;
  /// Rows from added, deleted and changed records; the other text's line count when one is empty.
  int32_t DiffCount = 0;
  /// The pane line the next row would take (1 when one text is empty).
  int32_t LineCounter = 1;
  /// Set when the row building stopped on a failure; the rows so far are kept.
  std::string Error;
};

/// The line as the comparison sees it: quotes and brackets kept, tabs and spaces outside
/// quotes dropped by the options, letters folded with IgnoreCase.
std::string NormaliseLine(const std::string& Line, const TLineCompareOptions& Options);

/// The 32-bit hash of one normalised line, as the line comparison uses it.
int32_t LineHash(const std::string& Line, const TLineCompareOptions& Options);

/// Cuts Line into words (Line already lower-cased when IgnoreCase is on): Hashes is cleared and
/// gets one hash per word, Words the words' columns. A word's range starts where the previous
/// word was cut and ends before the separator that follows it; a parenthesis ends its word and
/// is inside its range.
void ParseWordsToHash(const std::string& Line, const TLineCompareOptions& Options, std::vector<int32_t>& Hashes,
                      std::vector<TWordRecord>& Words);

/// Compares one changed line pair word by word and appends its runs for pane line Line to
/// Out; true when it appended at least one.
bool CompareLineWords(const std::string& Left, const std::string& Right, int32_t Line,
                      const TLineCompareOptions& Options, std::vector<TWordDiff>& Out);

/// The rows, word runs and difference count of two texts given as lines. Lines whose hashes are
/// equal are also compared as normalised text, so that a hash collision never hides a
/// difference. A changed pair whose words all match keeps mark 2 (without word runs), so that
/// what the count says can be found.
TLineComparison CompareLines(const std::vector<std::string>& Left, const std::vector<std::string>& Right,
                             const TLineCompareOptions& Options);

/// The rows of CompareLines alone.
std::vector<TLineRow> BuildLineRows(const std::vector<std::string>& Left,
                                    const std::vector<std::string>& Right,
                                    const TLineCompareOptions& Options);

/// The line-break check, run after a comparison with the two full texts (line breaks
/// included). Only when DiffCount is 0 and the texts differ beyond letter case: HiddenDiff is
/// sized to PaneLines with every mark 0, the lines whose breaks differ are marked (2 where the
/// left text has the carriage return, 1 where only the right one has it) and the result is true.
/// Otherwise false, and HiddenDiff is left as it was.
bool FindCRLFDiff(const std::string& Left, const std::string& Right, int32_t DiffCount, size_t PaneLines,
                  const TLineCompareOptions& Options, std::vector<int32_t>& HiddenDiff);

/// Text cut into lines at CR LF, LF or CR; an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& Text);

} // namespace orv
