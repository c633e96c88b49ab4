#pragma once
// TCmpPane: what the text compare panel needs of each of its two panes (lines, scrolling,
// caret, font size, gutter, line colours, the word differences and search terms), so that the
// panel works over the SQL editor view and a host may put another view in its place.
// Lines and columns are 1-based here, as the line records count them.

#include "exec/report/line_rows.h"
#include "ui/widgets/editor_commands.h"
#include "ui/widgets/sql_highlighter.h"

#include <QtGui/QColor>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace orv::ui {

class TSearchTarget;

class TCmpPane {
public:
  virtual ~TCmpPane() = default;

  /// The widget that shows the pane (owned by the pane object until the panel parents it).
  virtual QWidget* Widget() = 0;
  /// The widget that receives the wheel and the mouse (the scroll area's viewport).
  virtual QWidget* Viewport() = 0;

  /// Replaces the pane's lines; may throw when the view cannot take them.
  virtual void SetLines(std::vector<std::string> ALines) = 0;
  /// Lines the pane holds; 0 when it is empty.
  virtual int LineCount() const = 0;
  /// The whole text, lines joined with CR LF.
  virtual std::string Text() const = 0;

  virtual int TopLine() const = 0;
  virtual void SetTopLine(int ALine) = 0;
  /// The first visible column (1-based).
  virtual int LeftChar() const = 0;
  virtual void SetLeftChar(int AColumn) = 0;
  virtual int LinesInWindow() const = 0;
  virtual int LineHeight() const = 0;

  virtual int CaretLine() const = 0;
  /// Moves the caret to the line's start and scrolls it to the middle of the window.
  virtual void CenterLine(int ALine) = 0;

  virtual int FontSize() const = 0;
  /// The text's and the gutter's font size.
  virtual void SetFontSize(int APoints) = 0;
  virtual void SetFontFamily(const QString& AFamily) = 0;

  virtual void SetReadOnly(bool AReadOnly) = 0;
  virtual void SetTabWidth(int AWidth) = 0;
  virtual int TabWidth() const = 0;
  virtual void SetGutterVisible(bool AVisible) = 0;
  virtual void SetGutterDigits(int ADigits) = 0;
  /// The word differences the highlighter colours (borrowed; nullptr for none).
  virtual void SetWordDiffs(const std::vector<TWordDiff>* ADiffs) = 0;
  virtual void SetSyntaxColor(bool AOn) = 0;
  /// Spaces, tabs, control characters and line ends drawn as marks.
  virtual void SetShowSpecialChars(bool AOn) = 0;
  /// The comment and quoting rules the highlighter colours by.
  virtual void SetSQLStyle(TProcessStyle AStyle) = 0;
  /// The colours of the changed words and of the tokens the highlighter cannot place; an
  /// invalid colour leaves that colour as it is.
  virtual void SetDifferenceLook(const QColor& AFore, bool ABold) = 0;
  virtual void SetExceptionColor(const QColor& AFore) = 0;
  /// Matching brackets painted in these colours; off between a comparison's start and end.
  virtual void SetBracketPaint(bool AOn, const QColor& AFore, const QColor& ABack) = 0;

  virtual bool HasSelection() const = 0;
  virtual TBufferCoord SelStart() const = 0;
  virtual TBufferCoord SelEnd() const = 0;
  virtual void SetSelection(TBufferCoord AFrom, TBufferCoord ATo) = 0;
  virtual void SelectAll() = 0;
  virtual void CopyToClipboard() = 0;
  virtual void CutToClipboard() = 0;
  virtual void PasteFromClipboard() = 0;

  virtual void AddSearchTerm(const QString& AValue, THighlightOperator AOper, bool ACaseInsensitive,
                             const QColor& AFore, const QColor& ABack) = 0;
  /// Attaches a matcher to the term added last (for regular-expression terms).
  virtual void AddSearchRegEx(TRegExEvent AOnSearchRegEx) = 0;
  virtual void ClearSearchTerms() = 0;

  /// What the find dialog searches in this pane.
  virtual TSearchTarget& SearchTarget() = 0;

  virtual void Repaint() = 0;

  /// Set by the panel: a line's colours (true when the line is special), a line's gutter
  /// text, and the pane's movements.
  std::function<bool(int Line, QColor& Fore, QColor& Back)> OnLineColors;
  std::function<QString(int Line)> OnGutterText;
  std::function<void()> OnTopLineChanged;
  std::function<void()> OnLeftCharChanged;
  /// The caret moved or the text changed: a command was processed in the pane.
  std::function<void()> OnCommand;
  /// A search term that cannot be used, once per term, with the reason.
  std::function<void(const std::string& Message)> OnSearchError;
};

/// A pane over the program's SQL editor view; the right one colours the right side of the
/// word differences.
std::unique_ptr<TCmpPane> MakeEditorPane(bool ACompareTarget);

} // namespace orv::ui
