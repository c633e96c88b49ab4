#pragma once
// The result list of the script runner tab without its window: which records are errors,
// the completion record and printed text; the throttle that keeps a list of hundreds of
// thousands of messages responsive; the list's rows as indexes into the runner's records and
// the flush passes that fill them; the status line; the script line a record points at; and
// the saved forms of the list (text, HTML) and of the script (RTF).

#include "core/core_types.h"
#include "core/exec_types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TResultRows;

// ---- Records ---------------------------------------------------------------------------

/// Not a returned row, and ColData[1] is there and not "0".
bool IsErrorRecord(const TRowData& Row);
/// RowNum 0 and ColData[0], trimmed, starts with "*** Script completed" (any case).
bool IsCompletionRecord(const TRowData& Row);
/// Printed by the script (dsPrint, dsBatchPrint).
bool IsPrintRecord(const TRowData& Row);
/// ColData[0] trimmed, with " (RowNum)" when RowNum is not 0; empty without ColData. Shown
/// and saved as valid UTF-8 (see CleanMessageText).
std::string RecordRowText(const TRowData& Row);
/// Text as valid UTF-8: each ill-formed byte and each NUL becomes U+FFFD.
std::string CleanMessageText(std::string_view Text);

// ---- Throttle --------------------------------------------------------------------------

struct TResultThrottle {
  int Level = 0;
  int RowsPerPass = 192;
  int BudgetMs = 24;
  int DelayMs = 0;
  int FollowMs = 0;
  bool operator==(const TResultThrottle&) const = default;
};

/// The pace of the flush passes for Backlog records still to add, RowsInList already in the
/// list, whether a script runs, how long it has run and how long the last pass took.
TResultThrottle ResultThrottleParams(int64_t Backlog, int64_t RowsInList, bool Running,
                                     int64_t RunMs, uint32_t LastFlushMs);

// ---- The list's rows -------------------------------------------------------------------

/// How a flush should be scheduled.
enum class TFlushSchedule { fsNone, fsPostNow, fsTimer };

/// The rows of the list as source indexes into the runner's records, and the flush passes
/// that bring it up to date. The window mirrors every row added or cleared here.
class TResultListModel {
public:
  /// Rows may be nil (no run yet).
  void SetRows(const TResultRows* Rows) { FRows = Rows; }
  const TResultRows* Rows() const { return FRows; }
  /// The "Only Errors" filter.
  bool OnlyErrors = false;
  /// Whether a script is running, and since when (ms on the clock).
  bool Running = false;
  int64_t RunStartMs = -1;
  /// The tick clock in ms; replaceable for tests.
  std::function<uint64_t()> TickMs;
  /// Raised for every row added, with its list index and source index.
  std::function<void(int32_t ListIndex, int32_t SourceIndex)> OnAdd;
  /// Raised when the rows were cleared.
  std::function<void()> OnClear;

  /// The source index of each list row.
  const std::vector<int32_t>& Visible() const { return FVisible; }
  int64_t RowCount() const { return static_cast<int64_t>(FVisible.size()); }
  /// The record of a list row (nil outside the list, or when its source is gone).
  const TRowData* RecordOf(int64_t ListIndex) const;
  /// The records the list should hold, in order: every record, or with the filter the error
  /// records and then the completion record.
  std::vector<int32_t> TargetSources() const;
  int64_t Target() const;
  /// Target minus the rows in the list, at least 0.
  int64_t Backlog() const;
  /// Whether the record at SourceIndex belongs in the list as the filter stands (false
  /// outside RowList).
  bool Accepts(int32_t SourceIndex) const;

  /// Empties the list.
  void Clear();
  /// Clears and adds every target record at once.
  void Rebuild();

  struct TFlushOutcome {
    int Added = 0;
    bool ThrottleChanged = false;
    int64_t Remaining = 0;
    /// Scroll the last row into view (following is on and the follow interval allows).
    bool ScrollToEnd = false;
    /// Schedule the next pass, repainting every row when Invalidate.
    bool ScheduleNext = false;
    bool Invalidate = false;
    bool RefreshStatus = false;
    uint32_t DurationMs = 0;
    TResultThrottle Params;
  };
  /// One pass: adds rows within the throttle's rows and budget.
  TFlushOutcome Flush();
  /// How the next pass is to come; DelayMs gets the timer's delay.
  TFlushSchedule Schedule(int& DelayMs) const;
  TResultThrottle CurrentThrottle() const;

  bool Following = true;
  bool ThrottleActive() const { return FThrottleActive; }
  uint32_t LastFlushMs() const { return FLastFlushMs; }
  /// A new run: following on, throttle state cleared.
  void ResetFlushState();

private:
  uint64_t Now() const;
  int64_t RunMs() const;
  void Add(int32_t Source);

  const TResultRows* FRows = nullptr;
  std::vector<int32_t> FVisible;
  bool FThrottleActive = false;
  uint32_t FLastFlushMs = 0;
  uint64_t FLastStatusTick = 0;
  uint64_t FLastFollowTick = 0;
  bool FFollowedOnce = false;
};

// ---- Status line -----------------------------------------------------------------------

struct TRunnerStatusInput {
  bool SavingInBackground = false;
  bool CalculatingPages = false;
  bool Modified = false;
  bool RunOrSaveActive = false;
  bool ThrottleActive = false;
  int64_t Backlog = 0;
  int ThrottleLevel = 0;
};
struct TRunnerStatus {
  std::string Text;
  std::string Hint;
  bool Progress = false;
  bool operator==(const TRunnerStatus&) const = default;
};
/// The status line of the runner tab: the first case that applies.
TRunnerStatus RunnerStatusLine(const TRunnerStatusInput& In);
/// N as "#,##0" ("0" when not positive).
std::string ThousandsText(int64_t N);

// ---- The script line of a record -------------------------------------------------------

/// The script line (1-based) a record points at, 0 for none: "(Line: n)" in its text, else
/// for printed text the nearest line holding it, else its RowNum; clamped to LineCount when
/// the editor has lines.
int64_t ScriptLineOfRecord(const TRowData& Row, int64_t LineCount,
                           const std::function<std::string(int64_t Index)>& LineAt);

// ---- Saved forms -----------------------------------------------------------------------

enum class TSaveStyle { ssText, ssHTML };

/// The row texts, each followed by Suffix, joined with CR LF, trailing white space removed.
std::string ResultRowsText(const std::vector<std::string>& RowTexts, std::string_view Suffix);

/// The saved list of the records at Sources (their order), as text or HTML (UTF-8, escaped).
std::string ResultGridText(const TResultRows& Rows, const std::vector<int32_t>& Sources,
                           TSaveStyle Style, bool IncHeader, bool ErrorsOnly);
/// Writes ResultGridText through the safe writer; false (nothing written) without rows.
/// Throws on a failed write, the target left as it was.
bool SaveResultGrid(const std::filesystem::path& FileName, const TResultRows& Rows,
                    const std::vector<int32_t>& Sources, TSaveStyle Style, bool IncHeader,
                    bool ErrorsOnly);

/// The script as Rich Text, coloured by SQL token class, streamed line by line to Out.
void WriteScriptRtf(int64_t LineCount, const std::function<std::string(int64_t Index)>& LineAt,
                    TProcessStyle Style, const std::function<void(std::string_view)>& Out);

/// The script as a printed page: HTML on white, each line numbered in the margin and its tokens
/// coloured by SQL token class as the copied Rich Text has them; every character escaped.
std::string ScriptPrintHtml(int64_t LineCount, const std::function<std::string(int64_t Index)>& LineAt,
                            TProcessStyle Style);

} // namespace orv
