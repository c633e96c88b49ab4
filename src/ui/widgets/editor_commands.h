#pragma once
// The program's own editing commands of the SQL editors, as text logic without the toolkit:
// SQL line comment toggling, the caret line that copy and cut take when nothing is selected,
// the clean-up of a pasted program-source string expression, and the SQL name at a position.
// Columns and lines are 1-based, columns count characters (code points) of UTF-8 lines.

#include <stdexcept>
#include <string>
#include <vector>

namespace orv::ui {

/// The SQL dialect of an editor's highlighter.
enum class TSQLDialect { sqlStandard, sqlMSSQL2K, sqlMySQL, sqlOracle, sqlPostgres };

class EEditorCommands : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// A position in the editor's text: Char is the column, Line the line, both from 1.
struct TBufferCoord {
  int Char = 1;
  int Line = 1;
  friend bool operator==(const TBufferCoord&, const TBufferCoord&) = default;
};

/// What the comment toggle and the caret line commands work on: the lines, the caret and the
/// selection (BlockBegin == BlockEnd when nothing is selected).
struct TEditorText {
  std::vector<std::string> Lines;
  TBufferCoord CaretXY;
  TBufferCoord BlockBegin;
  TBufferCoord BlockEnd;
  /// How many undo blocks the edits made (one per toggle run).
  int UndoBlocks = 0;
  bool SelAvail() const { return BlockBegin != BlockEnd; }
};

/// The start of the word that holds APos (APos itself when it is in no word).
TBufferCoord WordStart(const TEditorText& AText, TBufferCoord APos);

/// Toggles "-- " comments on the caret line or on the lines of the selection; an empty text is
/// left alone. The line comment is "-- " whatever the dialect.
void Comment(TEditorText& AText, TSQLDialect ADialect);

/// The caret line followed by CR LF, and its 0-based index; -1 (and no text) on an empty last
/// line or in an empty text.
struct TCaretLineCopy {
  int Index = -1;
  std::string Text;
};
TCaretLineCopy SLCopyLine(const TEditorText& AText);
/// Copies the caret line as SLCopyLine does and removes it; a cut last line leaves an empty
/// last line. Returns what was copied.
TCaretLineCopy SLCutLine(TEditorText& AText);

/// The value of a program-source string expression ('a' + #13#10 + 'b'), or AScript unchanged
/// when it is not one (malformed operand, a code above 65535, a dangling plus, other text).
std::string CleanUpTheScript(const std::string& AScript);

/// AScript after CleanUpTheScript, with tabs turned into ATabWidth spaces when AToSpaces.
enum class TTabsToSpaces { tsKeep, tsExpand };
std::string FormattedPasteText(const std::string& AScript, TTabsToSpaces AToSpaces, int ATabWidth);

/// The SQL name at column ACol of ALine (a caret just after a name finds it too), quotes
/// removed; empty when there is none. Throws "Unknown server type" when a quote character is
/// met and ADialect is not SQL Server, MySQL or Oracle.
std::string GetCaretSQLNameToken(const std::string& ALine, int ACol, TSQLDialect ADialect);
/// Same, for the line of APos in ALines; empty when that line does not exist.
std::string GetCaretSQLNameToken(const std::vector<std::string>& ALines, TBufferCoord APos,
                                 TSQLDialect ADialect);

/// The word (letters, digits, underscore) at column ACol of ALine, or the one just before it.
std::string WordAtColumn(const std::string& ALine, int ACol);

} // namespace orv::ui
