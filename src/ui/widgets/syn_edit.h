#pragma once
// TSynEdit: the program's SQL editor view. It paints lines it asks of a line source (a list in
// memory, or the paged line store of a script of any size) and keeps no copy of the text: only
// the visible lines are read, tokenised and painted.
//
// What the view offers its hosts (the script runner tab, the text compare panel):
// - Lines: SetLines / SetText (an own list in memory), or a store hooked through
//   TLineStoreEditor; LoadFileInBackground opens a file through a store of its own, showing
//   "Just a moment, loading a large file..." until the store has read it.
// - Painting: tokens through the TLarchSQLHighlight of Highlighter(); the gutter with line
//   numbers at GutterDigits fixed digits (OnGutterText replaces a line's number, empty for
//   none); OnSpecialLineColors colours a whole line; OnGutterPaint draws marks in the gutter;
//   OnAfterPaint draws over the text; the search highlight plug-in and the matching brackets.
//   A block comment is seen from up to 200 lines above the first painted line, so that a jump
//   into a huge script reads only the pages it shows.
// - Scrolling: TopLine / SetTopLine (0-based) and the TopLineChanged signal, LeftChar /
//   SetLeftChar and LeftCharChanged, so that two views scroll together; the wheel turns
//   QApplication::wheelScrollLines() lines a notch.
// - Editing: caret and selection (1-based TBufferCoord, columns in UTF-16 code units), undo and
//   redo, read-only, tab width, keys for moving, selecting, editing and the clipboard, and the
//   program's editor commands (ExecuteCommand), bookmarks 0..9; Tab and Shift+Tab indent and
//   unindent the selected lines.
// - Change marks: the gutter marks every line changed since the text was loaded (SetLines,
//   SetText, HookTextBuffer) or the host cleared them after a save (ClearChangeMarks). Undo
//   marks the lines it changes back too: a mark says "touched since the save", not "differs".
// - Word wrap: SetWordWrap breaks the view's own long lines into display rows at the viewport's
//   width; a hooked store is shown unwrapped.
// - Zoom: FontSize steps (ZoomIn, ZoomOut, ZoomReset) and the ZoomChanged signal.
// - Find and replace: the view is the dialog's TSearchTarget.
// Colours come from the colour list's group "Editor" (TColorEditor; taken at construction when
// a colour list is set, and again whenever the list colours the view); the theme sets the font
// and the highlighter's attributes (the class is named as the theme lists know it).
// A store that a host hooks to the view must be cleared or freed before the view is.

#include "core/virtual_line_store.h"
#include "ui/widgets/find_replace_target.h"
#include "ui/theme/color_targets.h"
#include "ui/widgets/editor_commands.h"
#include "ui/widgets/sql_highlighter.h"

#include <QtWidgets/QAbstractScrollArea>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orv {
class TMainThreadQueue;
}

namespace orv::ui {

/// Where a view's lines come from. Lines are UTF-8 without their break; indexes from 0.
class TEditorLineSource {
public:
  virtual ~TEditorLineSource() = default;
  virtual int64_t LineCount() = 0;
  virtual std::string Line(int64_t Index) = 0;
  /// The break written between lines when the text is copied out whole ("\r\n", "\n").
  virtual std::string LineBreak() = 0;
  /// The longest line's length in characters (for the horizontal scroll range).
  virtual int64_t MaxLineLength() = 0;
  virtual void PutLine(int64_t Index, const std::string& Text) = 0;
  /// Index may be LineCount (append).
  virtual void InsertLines(int64_t Index, const std::vector<std::string>& Lines) = 0;
  virtual void DeleteLines(int64_t Index, int64_t Count) = 0;
  /// Characters before line Index, line breaks not counted, when the source knows them without
  /// reading the lines before (nullopt: the view counts them itself).
  virtual std::optional<int64_t> LineCharIndex(int64_t /*Index*/) { return std::nullopt; }
};

/// Lines held in memory: the view's own list.
class TMemoryLineSource : public TEditorLineSource {
public:
  explicit TMemoryLineSource(std::vector<std::string> ALines = {}, std::string ALineBreak = "\r\n")
      : FLines(std::move(ALines)), FLineBreak(std::move(ALineBreak)) {}
  int64_t LineCount() override { return int64_t(FLines.size()); }
  std::string Line(int64_t Index) override;
  std::string LineBreak() override { return FLineBreak; }
  int64_t MaxLineLength() override;
  void PutLine(int64_t Index, const std::string& Text) override;
  void InsertLines(int64_t Index, const std::vector<std::string>& Lines) override;
  void DeleteLines(int64_t Index, int64_t Count) override;
  const std::vector<std::string>& Lines() const { return FLines; }

private:
  std::vector<std::string> FLines;
  std::string FLineBreak;
  int64_t FMaxLength = -1;
};

/// The paged line store as a line source (not owned).
class TStoreLineSource : public TEditorLineSource {
public:
  explicit TStoreLineSource(TVirtualSynEditStringList& AStore) : FStore(AStore) {}
  int64_t LineCount() override { return FStore.Count(); }
  std::string Line(int64_t Index) override { return FStore.Strings(Index); }
  std::string LineBreak() override { return FStore.LineBreak; }
  int64_t MaxLineLength() override { return FStore.MaxWidth(); }
  void PutLine(int64_t Index, const std::string& Text) override { FStore.Put(Index, Text); }
  void InsertLines(int64_t Index, const std::vector<std::string>& Lines) override {
    FStore.InsertStrings(Index, Lines);
  }
  void DeleteLines(int64_t Index, int64_t Count) override { FStore.DeleteLines(Index, Count); }
  std::optional<int64_t> LineCharIndex(int64_t Index) override { return FStore.LineCharIndex(Index); }
  TVirtualSynEditStringList& Store() { return FStore; }

private:
  TVirtualSynEditStringList& FStore;
};

/// The program's editor commands, run through ExecuteCommand.
enum class TEditorCommand {
  ecToggleComment,    // "-- " on the caret line or the selected lines
  ecCleanUpPaste,     // paste the clipboard as the value of a program-source string expression
  ecCopyLine,         // copy the caret line (CR LF) when nothing is selected, else the selection
  ecCutLine,          // cut likewise
  ecCopySQLName,      // copy the SQL name at the caret, without its quotes
  ecCopyLineDown,     // repeat the caret line (or the selected lines) below
  ecMoveLineUp,       // swap the caret line (or the selected lines) with the line above
  ecMoveLineDown,     // ... with the line below
  ecSelectAll,
  ecUndo,
  ecRedo,
  ecCopy,
  ecCut,
  ecPaste,
  ecZoomIn,
  ecZoomOut,
  ecZoomReset
};

/// Colours a whole line: set Fore and/or Back (an invalid colour keeps the default) and
/// return true.
using TSpecialLineColorsEvent = std::function<bool(int64_t Line, QColor& Fore, QColor& Back)>;

/// Makes TSynEdit views readable by assistive tools (their text, caret and selection); the
/// view installs it whenever one is made (a factory already installed is kept once).
void InstallSynEditAccessible();

class TSynEdit : public QAbstractScrollArea,
                 public TSearchTarget,
                 public TLineStoreEditor,
                 public TColorEditor {
  Q_OBJECT
  Q_PROPERTY(QObject* Highlighter READ HighlighterObject)
  Q_PROPERTY(QColor RightEdgeColor READ RightEdgeColor WRITE SetRightEdgeColor)
  Q_PROPERTY(QColor ScrollHintColor READ ScrollHintColor WRITE SetScrollHintColor)
public:
  explicit TSynEdit(QWidget* AParent = nullptr);
  ~TSynEdit() override;

  // ---- Lines -----------------------------------------------------------------------------
  /// Shows Lines from the view's own list (a store, if hooked, is unhooked first); clears the
  /// undo history, the caret goes to 1, 1.
  void SetLines(std::vector<std::string> Lines);
  /// The same for a text split at CR LF, LF or CR.
  void SetText(const std::string& Text);
  /// The whole text joined with the source's line break (for small texts: it copies them).
  std::string Text();
  /// Lines shown (at least 1: an empty text is one empty line), and one line's text.
  int64_t LineCount() const;
  std::string LineText(int64_t Index) const;
  QString LineQText(int64_t Index) const;
  TEditorLineSource& Source() const { return *FSource; }
  /// Opens FileName through a store of the view's own on a worker thread: the waiting text
  /// shows until the store finished; then its lines, or, on failure, a text naming the file and
  /// the reason (the view stays usable). Finished, when set, is told the error ("" on success).
  void LoadFileInBackground(const std::filesystem::path& FileName, TMainThreadQueue& Queue,
                            std::function<void(const std::string& Error)> Finished = {});
  /// The view's own store (nullptr before LoadFileInBackground).
  TVirtualSynEditStringList* OwnStore() const { return FOwnStore.get(); }
  static constexpr const char* kWaitingText = "Just a moment, loading a large file...";

  // TLineStoreEditor
  void HookTextBuffer(TVirtualSynEditStringList& Store) override;
  void UnHookTextBuffer() override;
  void SetReadOnly(bool ReadOnly) override;
  /// A store's performance defaults switch word wrap off.
  void SetPerformanceDefaults() override { SetWordWrap(false); }

  bool ReadOnly() const { return FReadOnly; }
  bool Modified() const { return FModified; }
  void SetModified(bool Value);
  /// The lines (0-based, ascending) changed since the text was loaded or the marks cleared.
  std::vector<int64_t> ChangedLines() const { return {FChangedLines.begin(), FChangedLines.end()}; }
  bool LineChanged(int64_t Line) const { return FChangedLines.count(Line) > 0; }
  /// Forgets the change marks (after a save) and repaints the gutter.
  void ClearChangeMarks();

  // ---- Looks -----------------------------------------------------------------------------
  TLarchSQLHighlight* Highlighter() const { return FHighlighter; }
  QObject* HighlighterObject() const { return FHighlighter; }
  TSearchTextHightlightPlugin& SearchHighlight() { return *FSearchPlugin; }
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int Value);
  /// Digits the gutter's numbers take (fixed, so the text does not move as lines grow); 0 hides
  /// the numbers.
  int GutterDigits() const { return FGutterDigits; }
  void SetGutterDigits(int Value);
  /// Pixels for marks left of the numbers.
  int GutterMarkWidth() const { return FGutterMarkWidth; }
  void SetGutterMarkWidth(int Value);
  bool GutterVisible() const { return FGutterVisible; }
  void SetGutterVisible(bool Value);
  int GutterWidth() const;
  /// Tokens in their highlighter colours (true) or all in the text colour; difference words
  /// keep theirs either way.
  bool SyntaxColoring = true;
  /// Spaces, tabs, control characters and line ends are drawn as marks (a middle dot, an
  /// arrow, a currency sign, a pilcrow); the text itself is unchanged.
  bool ShowSpecialChars = false;
  /// The Tab key types a tab (true) or moves the focus on.
  bool WantTabs = true;
  /// Typed tabs and block indent are spaces up to the next tab stop (true), or tab characters.
  bool TabsToSpaces = true;
  /// Tab without a selection over lines goes to the next word start of the nearest non-blank
  /// line above, when there is one right of the caret (else to the next tab stop).
  bool SmartTabs = true;
  /// Backspace in a line's leading blanks goes back to the indent of the nearest non-blank line
  /// above that is indented less (else deletes one character).
  bool SmartTabDelete = false;
  /// The caret may stand past the end of a line (not while wrapping); typing there first fills
  /// the gap with spaces.
  bool ScrollPastEol() const { return FScrollPastEol; }
  void SetScrollPastEol(bool Value);
  /// The view scrolls until the last line is the top one (else until it is the bottom one).
  bool ScrollPastEof() const { return FScrollPastEof; }
  void SetScrollPastEof(bool Value);
  /// Paint the bracket at the caret and its partner in BracketFore / BracketBack (the colour
  /// list's "Editor.BracketHighlight" when it colours the view).
  bool BracketHighlight = true;
  QColor BracketFore;
  QColor BracketBack;
  /// The caret line's background (invalid: none).
  QColor ActiveLineColor() const;
  QColor RightEdgeColor() const { return FRightEdgeColor; }
  void SetRightEdgeColor(const QColor& C) { FRightEdgeColor = C; viewport()->update(); }
  QColor ScrollHintColor() const { return FScrollHintColor; }
  void SetScrollHintColor(const QColor& C) { FScrollHintColor = C; }
  /// TColorEditor: the "Editor" group's colours.
  TEditorColors& EditorColors() override { return FColors; }
  void EditorColorsChanged() override;

  /// Zoom: the font size in points, FontSize steps of 1 within 3..72 (Ctrl+plus, Ctrl+minus,
  /// Ctrl+wheel); ZoomReset goes back to the size the font had when the view was made or last
  /// themed.
  int FontSize() const;
  void SetFontSize(int Points);
  void ZoomIn() { SetFontSize(FontSize() + 1); }
  void ZoomOut() { SetFontSize(FontSize() - 1); }
  void ZoomReset();
  int DefaultFontSize() const { return FDefaultFontSize; }
  static constexpr int kMinFontSize = 3;
  static constexpr int kMaxFontSize = 72;

  /// Host callbacks (lines 0-based).
  TSpecialLineColorsEvent OnSpecialLineColors;
  /// Replaces the number the gutter shows for a line ("" for none: a placeholder line).
  std::function<QString(int64_t Line)> OnGutterText;
  /// Draws in the gutter rectangle of a line, after the number.
  std::function<void(QPainter& Painter, const QRect& Gutter, int64_t Line)> OnGutterPaint;
  /// Draws over the text after lines First..Last were painted.
  std::function<void(QPainter& Painter, int64_t First, int64_t Last)> OnAfterPaint;

  // ---- Geometry and scrolling --------------------------------------------------------------
  int LineHeight() const;
  int CharWidth() const;
  /// The font the text is painted in: a character advances exactly CharWidth pixels in it.
  const QFont& PaintFont() const { return FPaintFont; }
  int LinesInWindow() const;
  /// The first row shown (0-based): a line, or a display row while wrapping.
  int64_t TopLine() const { return FTopLine; }
  void SetTopLine(int64_t Line);
  int LeftChar() const { return FLeftChar; }
  void SetLeftChar(int Column);
  /// The pixel rectangle of a buffer position's character (in viewport coordinates).
  QRect CharRect(TBufferCoord Pos) const;
  /// The buffer position under a viewport point.
  TBufferCoord PixelToBuffer(const QPoint& Point) const;
  /// Display column (0-based, tabs expanded) of a 1-based character column of a line.
  int DisplayColumn(const QString& Line, int Char) const;
  /// The highlighter attribute at a position (nullptr outside the text).
  TSynHighlighterAttributes* AttributeAt(TBufferCoord Pos) const;

  // ---- Word wrap ---------------------------------------------------------------------------
  /// Soft wrapping at the viewport's width: a long line shows on several display rows, broken
  /// after its last blank that fits (inside a longer word where the row is full). TopLine, the
  /// vertical scroll range, LinesInWindow, the caret's up and down and hit testing then count
  /// display rows, and nothing scrolls sideways. Only the view's own lines wrap: a hooked store
  /// shows unwrapped, so that the pages of a large file are never all read for it.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  /// The display rows shown (LineCount when nothing wraps).
  int64_t RowCount() const;
  /// The display row (0-based) that shows a buffer position; at a wrap point, the later row.
  int64_t RowOf(TBufferCoord Pos) const;
  /// The columns of a display row when wrapping: those that fit beside the gutter.
  int WrapColumns() const;

  // ---- Caret, selection, editing -----------------------------------------------------------
  TBufferCoord CaretXY() const { return FCaret; }
  void SetCaretXY(TBufferCoord Pos);
  /// Scrolls so that the caret shows.
  void EnsureCaretVisible();
  TBufferCoord BlockBegin() const;
  TBufferCoord BlockEnd() const;
  bool SelAvail() const { return FAnchor != FCaret; }
  void SetSelection(TBufferCoord From, TBufferCoord To);
  void SelectAll();
  QString SelText() const;
  /// Replaces the selection (or inserts at the caret) with Text; nothing when read-only.
  void SetSelText(const QString& Text);
  /// The matching bracket of the one at Pos, over ( ) [ ] { } < > (nullopt when none).
  std::optional<TBufferCoord> MatchingBracket(TBufferCoord Pos) const;
  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  void Undo();
  void Redo();
  void ClearUndo();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  /// Bookmarks 0..9: a line each (1-based, 0 for none), moved along by edits above them and
  /// drawn in the gutter's mark area. Ctrl+Shift+digit toggles one at the caret, Ctrl+digit
  /// goes to it.
  int BookmarkLine(int Number) const;
  void ToggleBookmark(int Number);
  /// False when the bookmark is not set.
  bool GotoBookmark(int Number);
  /// Tab with a selection over lines: one indent level (TabsToSpaces) before each selected
  /// line, a line whose selection ends at its column 1 left out; the selection stays on the
  /// same text. One undo step; false when read-only or nothing is there to indent.
  bool BlockIndent();
  /// Shift+Tab: removes up to one indent level of leading blanks (a tab, or up to TabWidth
  /// spaces) from each selected line, or from the caret line without a selection. One undo
  /// step; false when read-only or no line starts with a blank.
  bool BlockUnindent();
  /// Runs one of the program's commands; false when it does not apply (read-only, say).
  bool ExecuteCommand(TEditorCommand Command);
  TSQLDialect Dialect = TSQLDialect::sqlMSSQL2K;
  /// The SQL name at the caret without its quotes; empty when there is none. Throws
  /// EEditorCommands "Unknown server type" for a dialect without name quoting rules.
  std::string CaretSQLName() const;

  // TSearchTarget
  QWidget* EditorWidget() const override { return const_cast<TSynEdit*>(this); }
  std::string SelectedText() const override { return SelText().toStdString(); }
  std::string WordAtCaret() const override;
  void SetRegExEngine(bool RegEx) override { FRegExEngine = RegEx; }
  int SearchReplace(const std::string& Find, const std::string& Replace,
                    const TSearchOptions& Options) override;
  void CollapseSelectionAtCaret() override { FAnchor = FCaret; viewport()->update(); }
  int CaretPos() const override;
  void SetCaretPos(int Pos) override;
  void CaretToPrevWordStart() override;
  void CaretToNextWordStart() override;
  std::optional<TTargetRect> SelectionRect() const override;

signals:
  void TopLineChanged(qint64 TopLine);
  void LeftCharChanged(int LeftChar);
  void CaretMoved();
  void TextChanged();
  void ZoomChanged(int FontSize);
  void ModifiedChanged(bool Modified);

protected:
  void paintEvent(QPaintEvent* Event) override;
  // Placed by hand: no child is; the text is wrapped again for the new width.
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void inputMethodEvent(QInputMethodEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;

private:
  struct TUndoItem {
    TBufferCoord From;
    TBufferCoord To; // end of the text now in place
    QString OldText;
    TBufferCoord CaretBefore;
    TBufferCoord AnchorBefore;
    int Group = 0;
  };

  // One display row: its line (0-based), its characters Start..End - 1 (1-based; End is one
  // past the line on its last row), and the display column painted at the text's left edge
  // (the row's first character's while wrapping, else LeftChar).
  struct TRowPlace {
    int64_t Line;
    int Start;
    int End;
    int StartColumn;
    bool Last;
  };
  // The rows of one line: each row's first character (1-based) and its display column.
  struct TWrapRowStarts {
    std::vector<int> Starts;
    std::vector<int> Columns;
  };
  bool Wrapping() const;
  TWrapRowStarts WrapRowStarts(const QString& Text) const;
  /// The rows of a line while wrapping, kept for the line asked last (painting and hit testing
  /// ask for the same line many times).
  const TWrapRowStarts& LineWrapRows(int64_t Line) const;
  int32_t WrapRowsOf(int64_t Line) const;
  void RebuildWrap();
  void RecountWrapFrom(int64_t Line);
  /// Lines From.. changed from OldCount to NewCount lines.
  void UpdateWrap(int64_t From, int64_t OldCount, int64_t NewCount);
  void Rewrap();
  void RewrapForWidth();
  int64_t LineFirstRow(int64_t Line) const;
  int64_t RowLine(int64_t Row) const;
  TRowPlace RowPlace(int64_t Row) const;
  static int RowLastChar(const TRowPlace& Place);

  void SetSource(TEditorLineSource* Source);
  void ResetView();
  void UpdateScrollBars();
  void UpdateFontMetrics();
  TBufferCoord Clamp(TBufferCoord Pos) const;
  /// Clamp for the caret: past the line's end too while ScrollPastEol allows it.
  TBufferCoord ClampCaret(TBufferCoord Pos) const;
  bool CaretMayPassEol() const;
  /// The display column nearest a viewport x, on a row whose left edge shows StartColumn.
  int ColumnAtPixel(int X, int StartColumn) const;
  /// The caret position under a point, past the line's end where the caret may stand there.
  TBufferCoord PixelToCaret(const QPoint& Point) const;
  /// Text to type at the caret: with the caret past the line's end, the spaces up to it first.
  QString PaddedToCaret(const QString& Text) const;
  /// What Tab types at At: a tab, or the blanks up to the next tab stop or word start.
  QString TabText(TBufferCoord At) const;
  /// Where a smart Backspace in the leading blanks goes; nullopt for a plain Backspace.
  std::optional<TBufferCoord> SmartBackspaceTarget() const;
  void MoveCaret(TBufferCoord Pos, bool Select);
  /// Up or down by display rows while wrapping, keeping the column within the row.
  void MoveCaretByRows(int64_t Rows, bool Select);
  /// Home and End on a wrapped line: the caret row's start or end when the caret is not there
  /// yet and the row is not the line's first (Home) or last (End); nullopt for the line's own.
  std::optional<int> WrappedRowHome() const;
  std::optional<int> WrappedRowEnd() const;
  /// Puts Text in place of From..To, keeps the undo item; returns the end of the new text.
  TBufferCoord ReplaceRange(TBufferCoord From, TBufferCoord To, const QString& Text, bool RecordUndo = true);
  QString RangeText(TBufferCoord From, TBufferCoord To) const;
  void Changed();
  bool InBlockCommentAt(int64_t Line) const;
  void PaintLine(QPainter& P, int64_t Line, int Y, bool& InComment);
  void PaintGutter(QPainter& P, int64_t Line, int Y, int Rows);
  TBufferCoord WordLeft(TBufferCoord Pos) const;
  TBufferCoord WordRight(TBufferCoord Pos) const;
  void InsertTyped(const QString& Text);
  void DeleteChar(bool Backwards, bool Word);
  void NewLine();
  void ApplyTextEdit(const std::function<void(TEditorText&)>& Edit);
  TEditorText CommandText() const;
  int64_t PosToOffset(TBufferCoord Pos) const;
  int64_t LineOffset(int64_t Line) const;
  TBufferCoord OffsetToPos(int64_t Offset) const;

  std::unique_ptr<TMemoryLineSource> FOwnLines;
  std::unique_ptr<TStoreLineSource> FStoreSource;
  std::unique_ptr<TVirtualSynEditStringList> FOwnStore;
  TEditorLineSource* FSource = nullptr;
  TLarchSQLHighlight* FHighlighter = nullptr;
  std::unique_ptr<TSearchTextHightlightPlugin> FSearchPlugin;
  TEditorColors FColors;
  QColor FRightEdgeColor;
  QColor FScrollHintColor;
  int FTabWidth = 8;
  int FGutterDigits = 6;
  int FGutterMarkWidth = 13;
  bool FGutterVisible = true;
  int FDefaultFontSize = 10;
  bool FReadOnly = false;
  bool FModified = false;
  bool FRegExEngine = false;
  int64_t FTopLine = 0;
  int FLeftChar = 0;
  int FCharWidth = 8;
  QFont FPaintFont;
  int FLineHeight = 16;
  int FAscent = 12;
  TBufferCoord FCaret;
  TBufferCoord FAnchor;
  int FWantedDisplayColumn = -1;
  bool FCaretShown = true;
  bool FMouseSelecting = false;
  bool FSettingScroll = false;
  bool FZooming = false;
  // The block-comment state at the start of two lines (the top line and the caret's, say),
  // until the text changes.
  struct TCommentState {
    int64_t Line = -1;
    bool InComment = false;
  };
  mutable TCommentState FCommentCache[2];
  void ForgetCommentStates() const { FCommentCache[0] = FCommentCache[1] = {}; }
  bool FFixingFont = false;
  std::vector<TUndoItem> FUndo;
  std::vector<TUndoItem> FRedo;
  int FUndoGroup = 0;
  int FBookmarks[10] = {};
  // Changed lines, kept sparse (a few marks in a script of millions of lines) and moved along
  // when lines are inserted or deleted above them.
  std::set<int64_t> FChangedLines;
  void MarkChangedLines(int64_t From, const std::vector<std::string>& OldLines,
                        const std::vector<std::string>& NewLines);
  /// The selected lines From..To (1-based) a block command works on.
  std::pair<int, int> BlockLines() const;
  /// Replaces lines From..To (1-based) with Lines as one undo step, moving the caret and the
  /// anchor by the characters added before them (Shift, per line, negative when removed).
  void ReplaceBlockLines(int From, const std::vector<QString>& Lines, const std::vector<int>& Shift);
  bool FGrouping = false;
  QTimer* FBlink = nullptr;
  bool FWordWrap = false;
  bool FScrollPastEol = false;
  bool FScrollPastEof = false;
  // The wrap map, while wrapping: display rows per line, the first row of every line (one
  // entry more than lines), and the columns it was made for.
  std::vector<int32_t> FWrapRows;
  std::vector<int64_t> FWrapFirst;
  int FWrapColumnsUsed = 0;
  mutable int64_t FWrapCacheLine = -1;
  mutable TWrapRowStarts FWrapCache;
};

} // namespace orv::ui
