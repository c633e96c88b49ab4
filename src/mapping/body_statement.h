#pragma once
// The statements of a routine body written for MySQL: a SQL Server statement needs no
// terminator, a MySQL one needs ";". TBodyStatement follows the statement being written, tells
// which word begins the next one, and ends it with its ";".

#include "sqltext/token_kinds.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

/// Whether Word begins a statement of a SQL Server body where it stands first (SELECT,
/// INSERT, SET, DECLARE, RETURN, EXEC, ...); BEGIN, END, IF, WHILE, WITH, THROW and CASE are not
/// among them.
bool IsStatementWord(std::string_view Word);

/// The statement of a body that is being written: where it starts in the output and what its
/// words so far say about the words that continue it.
class TBodyStatement {
public:
  /// Takes the next element of the body (not a blank or comment; BEGIN and END are the
  /// caller's) before it is written at the end of Output: a word that begins a statement first
  /// ends the open one, a label ends it before the label, and a ";" closes it.
  void Take(std::string& Output, std::string_view Element, bool IsWord, TTokenBreak Break,
            int Depth);
  /// Whether Word (followed by Break, at bracket depth Depth) begins a new statement rather
  /// than continuing the open one; false when none is open.
  bool StartsStatement(std::string_view Word, TTokenBreak Break, int Depth) const;
  /// Whether IF continues the open statement (DROP TABLE IF EXISTS, ALTER TABLE ... DROP
  /// COLUMN IF EXISTS) instead of beginning one.
  bool TakesIf() const;
  /// Ends the open statement in Output with ";" (EndStatementAt); none is open afterwards.
  void End(std::string& Output);
  /// A statement begins at At in the output with Word (the END of a nested block).
  void Open(size_t At, std::string_view Word, int Depth);
  /// No statement is open, and nothing is pending.
  void Reset();
  bool IsOpen() const { return FAt != std::string::npos; }

private:
  size_t FAt = std::string::npos; // where the open statement starts in the output
  int FDepth = 0;                 // the bracket depth it started at
  std::string FFirst;             // its first word, lower case
  std::string FLast;              // its last element, lower case
  bool FLastIsWord = false;
  size_t FLastAt = std::string::npos; // where the last element was written
  size_t FLabelAt = std::string::npos; // a word followed by ":" that may be a label
  bool FSourceSeen = false;           // INSERT: its SELECT, VALUES or EXEC came
  bool FSetSeen = false;              // UPDATE: its SET came
  bool FMainSeen = false;             // WITH: the statement after the common tables came
  bool FGranteeSeen = false;          // GRANT, REVOKE, DENY: TO or FROM came
};

} // namespace orv
