/*
 * Draws the editor's text on a grid of equal character cells and converts between text positions,
 * cells and pixels. UpdateFontMetrics sets the cell size, which the geometry, scrolling and
 * painting code all divide or multiply by. The scroll position is held in FTopLine and FLeftChar
 * as well as in the scroll bars, and FSettingScroll stops the bars from writing back while code
 * sets them. paintEvent walks the visible lines in order, hands the block comment state from one
 * to the next, then lays the gutter and the caret on top. Painting, AttributeAt and the comment
 * scan share one highlighter, so each must set its line before reading tokens.
 */
#include "ui/widgets/syn_edit.h"

#include "ui/base/relative_font.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <limits>

namespace orv::ui {

// The editor view: its looks, geometry, and the painting of lines and gutter.

// How far back a painted line looks for the start of a block comment: a comment opened
// further up is not seen, so that a jump into a huge script reads only a few pages.
static constexpr int64_t kCommentLookBack = 200;

// ---- Looks ---------------------------------------------------------------------------------------

void TSynEdit::SetTabWidth(int Value) {
  // The lower bound of 1 matters because column arithmetic divides by the tab width. Wrapping
  // comes before the scroll bars, since their range is taken from the row count.
  FTabWidth = std::clamp(Value, 1, 64);
  Rewrap();
  UpdateScrollBars();
  viewport()->update();
}

void TSynEdit::SetGutterDigits(int Value) {
  // Zero digits leaves the numbers out altogether. A wider or narrower gutter changes the room
  // left for text, hence the new wrapping.
  FGutterDigits = std::clamp(Value, 0, 12);
  RewrapForWidth();
  viewport()->update();
}

void TSynEdit::SetGutterMarkWidth(int Value) {
  FGutterMarkWidth = std::max(0, Value);
  RewrapForWidth();
  viewport()->update();
}

void TSynEdit::SetGutterVisible(bool Value) {
  FGutterVisible = Value;
  RewrapForWidth();
  viewport()->update();
}

int TSynEdit::GutterWidth() const {
  if (!FGutterVisible)
    return 0;
  // With a mark width of 16, 4 digits and 8-pixel cells this gives 16 + 38 + 2 = 56. PaintGutter
  // depends on these spare pixels for the change bar and the border.
  return FGutterMarkWidth + (FGutterDigits > 0 ? FGutterDigits * FCharWidth + 6 : 0) + 2;
}

// An unset colour comes back as an invalid QColor, which PaintLine takes to mean that the caret's
// line gets no background of its own.
QColor TSynEdit::ActiveLineColor() const {
  return FColors.ActiveLineColor ? ToQColor(*FColors.ActiveLineColor) : QColor();
}

void TSynEdit::EditorColorsChanged() {
  // The brackets take the group's bracket colours along with the rest.
  if (const TColorList* list = ColorList()) {
    // Without a colour list the bracket colours keep their last values.
    BracketFore = ToQColor(list->FGColor("Editor.BracketHighlight"));
    BracketBack = ToQColor(list->BGColor("Editor.BracketHighlight"));
  }
  viewport()->update();
}

int TSynEdit::FontSize() const { return FontPoints(font()); }

void TSynEdit::SetFontSize(int Points) {
  Points = std::clamp(Points, kMinFontSize, kMaxFontSize);
  // The comparison uses the clamped size, so zooming further at either limit neither sets the font
  // nor emits ZoomChanged.
  if (Points == FontSize())
    return;
  const QFont f = WithFontPoints(font(), Points);
  // setFont delivers the FontChange event before it returns, so the flag is still up when
  // changeEvent runs. That keeps a zoomed size from becoming the default that ZoomReset goes back
  // to.
  FZooming = true;
  setFont(f);
  FZooming = false;
  emit ZoomChanged(Points);
}

void TSynEdit::ZoomReset() { SetFontSize(FDefaultFontSize); }

void TSynEdit::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() == QEvent::FontChange) {
    // The painting counts columns: a font the system lacks (the theme's Consolas, say) gives
    // way to the system's fixed-pitch font of the same size.
    if (!FFixingFont && !QFontInfo(font()).fixedPitch()) {
      QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      fixed = WithFontPoints(fixed, FontPoints(font()));
      // This setFont enters changeEvent again. The flag stops the inner call from replacing the
      // font once more, which would recurse without end if the system's font were not fixed-pitch
      // either, and leaves the default size to the outer call.
      FFixingFont = true;
      setFont(fixed);
      FFixingFont = false;
    }
    if (!FZooming && !FFixingFont)
      FDefaultFontSize = FontPoints(font());
    // The order counts: the cell width decides where lines wrap, and the wrapped rows decide the
    // scroll range.
    UpdateFontMetrics();
    RewrapForWidth();
    UpdateScrollBars();
    viewport()->update();
  }
}

void TSynEdit::UpdateFontMetrics() {
  const QFontMetrics metrics(font());
  // Columns are whole pixels: the painting font's letter spacing takes up the fraction of its
  // advance, so that a long run of text stays on the column grid.
  const qreal advance = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M'));
  // An advance of 7.6 gives cells of 8 pixels and a letter spacing of +0.4, while 7.3 gives 7 and
  // -0.3. The minimum of 1 keeps later divisions by the cell size valid.
  FCharWidth = std::max(1, qRound(advance));
  FPaintFont = font();
  if (advance > 0 && !qFuzzyCompare(advance, qreal(FCharWidth)))
    FPaintFont.setLetterSpacing(QFont::AbsoluteSpacing, FCharWidth - advance);
  FLineHeight = std::max(1, metrics.height());
  FAscent = metrics.ascent();
}

// ---- Geometry ------------------------------------------------------------------------------------

int TSynEdit::LineHeight() const { return FLineHeight; }
int TSynEdit::CharWidth() const { return FCharWidth; }
// Counts whole rows only, and at least one even in a viewport lower than a row. paintEvent adds
// the partly visible row at the bottom itself.
int TSynEdit::LinesInWindow() const { return std::max(1, viewport()->height() / FLineHeight); }

void TSynEdit::UpdateScrollBars() {
  // Changing a range can move a bar's value, which calls scrollContentsBy. The flag keeps such
  // in-between values out of FTopLine and FLeftChar.
  FSettingScroll = true;
  const int64_t lines = RowCount();
  // With 100 rows and 30 in the window the last top row is 70, or 99 when scrolling past the end
  // is on. Text shorter than the window gives 0.
  const int64_t max_top = std::max<int64_t>(0, FScrollPastEof ? lines - 1 : lines - LinesInWindow());
  verticalScrollBar()->setRange(0, int(std::min<int64_t>(max_top, INT32_MAX)));
  verticalScrollBar()->setPageStep(LinesInWindow());
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setValue(int(std::min<int64_t>(FTopLine, INT32_MAX)));
  const int columns = std::max(1, (viewport()->width() - GutterWidth()) / FCharWidth);
  // The extra column leaves room for the caret after the longest line. Wrapped text never scrolls
  // sideways, so its width counts as 0; a caret allowed past the line end widens the range to
  // reach its own column.
  int64_t width = Wrapping() ? 0 : FSource->MaxLineLength() + 1;
  if (CaretMayPassEol())
    width = std::max<int64_t>(width, DisplayColumn(LineQText(FCaret.Line - 1), FCaret.Char) + 1);
  horizontalScrollBar()->setRange(0, int(std::clamp<int64_t>(width - columns, 0, INT32_MAX)));
  horizontalScrollBar()->setPageStep(columns);
  horizontalScrollBar()->setValue(FLeftChar);
  FSettingScroll = false;
}

// Takes a zero-based display row, which while wrapping is not the same as a line number.
void TSynEdit::SetTopLine(int64_t Line) {
  Line = std::clamp<int64_t>(Line, 0, std::max<int64_t>(0, RowCount() - 1));
  if (Line == FTopLine)
    return;
  FTopLine = Line;
  FSettingScroll = true;
  // A bar clamps its value to its range, so the maximum is raised first. Otherwise the bar would
  // stand at a lower row than FTopLine.
  if (Line > verticalScrollBar()->maximum())
    verticalScrollBar()->setMaximum(int(std::min<int64_t>(Line, INT32_MAX)));
  verticalScrollBar()->setValue(int(std::min<int64_t>(Line, INT32_MAX)));
  FSettingScroll = false;
  viewport()->update();
  emit TopLineChanged(FTopLine);
}

void TSynEdit::SetLeftChar(int Column) {
  // Wrapped rows have their own start columns, so the sideways offset is held at 0 while wrapping.
  Column = Wrapping() ? 0 : std::max(0, Column);
  if (Column == FLeftChar)
    return;
  FLeftChar = Column;
  FSettingScroll = true;
  if (Column > horizontalScrollBar()->maximum())
    horizontalScrollBar()->setMaximum(Column);
  horizontalScrollBar()->setValue(Column);
  FSettingScroll = false;
  viewport()->update();
  emit LeftCharChanged(FLeftChar);
}

void TSynEdit::scrollContentsBy(int, int) {
  // SetTopLine and SetLeftChar store the position and emit the signals themselves. Past this point
  // only movements that come from the bars are left, and these are copied into the fields.
  if (FSettingScroll)
    return;
  const int64_t top = verticalScrollBar()->value();
  const int left = horizontalScrollBar()->value();
  if (top != FTopLine) {
    FTopLine = top;
    emit TopLineChanged(FTopLine);
  }
  if (left != FLeftChar) {
    FLeftChar = left;
    emit LeftCharChanged(FLeftChar);
  }
  viewport()->update();
}

// Placed by hand: no child is; the text is wrapped again and the scroll bars' ranges follow.
void TSynEdit::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  RewrapForWidth();
  UpdateScrollBars();
}

// Char counts from 1 and the result from 0, being the column of that character's left edge. In
// "a", tab, "b" with tab width 4, Char 3 is at column 4. A position past the end counts one column
// for each missing character: Char 6 there gives 5 + 2 = 7.
int TSynEdit::DisplayColumn(const QString& Line, int Char) const {
  int column = 0;
  const qsizetype end = std::min<qsizetype>(Char - 1, Line.size());
  for (qsizetype i = 0; i < end; ++i)
    column = Line[i] == u'\t' ? (column / FTabWidth + 1) * FTabWidth : column + 1;
  if (Char - 1 > Line.size())
    column += int(Char - 1 - Line.size());
  return column;
}

QRect TSynEdit::CharRect(TBufferCoord Pos) const {
  const QString text = LineQText(Pos.Line - 1);
  int64_t row = Pos.Line - 1;
  int origin = FLeftChar;
  // Without wrapping a line is its own row and starts at the scrolled column. With it, both the
  // row and the column it starts at come from the wrap data.
  if (Wrapping()) {
    row = RowOf(Pos);
    origin = RowPlace(row).StartColumn;
  }
  const int y = int((row - FTopLine) * FLineHeight);
  // The 3 pixels are the margin between gutter and text, and must match PaintLine and
  // ColumnAtPixel or the caret and clicks would miss the drawn characters. A position scrolled out
  // of view gives a rectangle outside the viewport.
  const int x = GutterWidth() + 3 + (DisplayColumn(text, Pos.Char) - origin) * FCharWidth;
  return QRect(x, y, FCharWidth, FLineHeight);
}

// The nearer of the two columns a pixel lies between: a click on a character's right half
// goes after it.
int TSynEdit::ColumnAtPixel(int X, int StartColumn) const {
  // With 8-pixel cells, 13 pixels into the text gives (13 + 4) / 8 = column 2, and 11 pixels gives
  // column 1. Pixels over the gutter cannot yield a column below 0.
  return std::max(0, (X - GutterWidth() - 3 + FCharWidth / 2) / FCharWidth + StartColumn);
}

TBufferCoord TSynEdit::PixelToBuffer(const QPoint& Point) const {
  // A point above the viewport counts as being on the top row, as happens when a drag leaves the
  // window.
  const TRowPlace place = RowPlace(FTopLine + std::max(0, Point.y()) / FLineHeight);
  const QString text = LineQText(place.Line);
  const int wanted = ColumnAtPixel(Point.x(), place.StartColumn);
  const int last = RowLastChar(place);
  int column = DisplayColumn(text, place.Start);
  int ch = place.Start;
  // Walks the row's characters until one reaches past the wanted column. If none does, the result
  // is the row's last position, so it never lies beyond the text.
  for (; ch < last; ++ch) {
    const int next = text[ch - 1] == u'\t' ? (column / FTabWidth + 1) * FTabWidth : column + 1;
    if (wanted < next) {
      // Matters for tabs, which span several columns. For a tab over columns 0 to 8, wanted column
      // 3 stays before it, while 4 is a tie and goes after it.
      if (wanted - column >= next - wanted)
        ++ch;
      break;
    }
    column = next;
  }
  return {std::min(ch, last), int(place.Line + 1)};
}

TBufferCoord TSynEdit::PixelToCaret(const QPoint& Point) const {
  TBufferCoord at = PixelToBuffer(Point);
  if (!CaretMayPassEol())
    return at;
  const QString text = LineQText(at.Line - 1);
  // Only a hit at the very end of the line can go on into the empty space behind it. On a line of
  // 3 plain characters, wanted column 7 turns Char 4 into 4 + (7 - 3) = 8.
  if (at.Char != text.size() + 1)
    return at;
  const int wanted = ColumnAtPixel(Point.x(), FLeftChar);
  at.Char += std::max(0, wanted - DisplayColumn(text, at.Char));
  return ClampCaret(at);
}

// Tells whether the zero-based Line starts inside a block comment, by running the highlighter over
// the lines before it. This leaves the highlighter on another line, so callers must ask before
// they set their own.
bool TSynEdit::InBlockCommentAt(int64_t Line) const {
  // An entry holds just a line number and a state, so it is good only as long as the text before
  // that line stays the same.
  for (const TCommentState& known : FCommentCache)
    if (known.Line == Line)
      return known.InComment;
  bool comment = false;
  TLarchSQLHighlight& hl = *FHighlighter;
  const std::vector<TWordDiff>* diffs = hl.WrongWordList();
  // The word list is set aside for the scan and put back afterwards, so that tokens read later
  // still show their differences.
  hl.SetWrongWordList(nullptr);
  for (int64_t i = std::max<int64_t>(0, Line - kCommentLookBack); i < Line; ++i) {
    hl.SetLine(LineQText(i), int(i + 1), comment);
    comment = hl.EndsInBlockComment();
  }
  hl.SetWrongWordList(diffs);
  // The newest answer goes first and the previous one is kept, so queries that alternate between
  // two lines need no new scan.
  FCommentCache[1] = FCommentCache[0];
  FCommentCache[0] = {Line, comment};
  return comment;
}

TSynHighlighterAttributes* TSynEdit::AttributeAt(TBufferCoord Pos) const {
  if (Pos.Line < 1 || Pos.Line > FSource->LineCount())
    return nullptr;
  const QString text = LineQText(Pos.Line - 1);
  // The position after the last character belongs to no token, so it gives null like any other
  // place outside the text.
  if (Pos.Char < 1 || Pos.Char > text.size())
    return nullptr;
  // The comment query moves the shared highlighter, but as an argument it is finished before
  // SetLine begins.
  FHighlighter->SetLine(text, Pos.Line, InBlockCommentAt(Pos.Line - 1));
  for (; !FHighlighter->GetEol(); FHighlighter->Next()) {
    const int start = FHighlighter->GetTokenPos();
    if (Pos.Char - 1 >= start && Pos.Char - 1 < start + FHighlighter->GetTokenLen())
      return FHighlighter->GetTokenAttribute();
  }
  return nullptr;
}

// ---- Painting ------------------------------------------------------------------------------------

void TSynEdit::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.setFont(FPaintFont);
  const QColor back = FColors.Color ? ToQColor(*FColors.Color) : palette().color(QPalette::Base);
  p.fillRect(viewport()->rect(), back.isValid() ? back : palette().color(QPalette::Base));
  // Reaches one row past the whole ones: a window of 10.5 rows starting at row 0 paints rows 0 to
  // 10.
  const int64_t last_row = std::min<int64_t>(RowCount() - 1, FTopLine + LinesInWindow());
  const int64_t first = RowLine(FTopLine);
  const int64_t last = RowLine(last_row);
  // While wrapping, the top row may lie in the middle of a line. Its first row is then above the
  // viewport and the result is negative, which PaintLine uses to skip the hidden rows.
  const auto line_y = [this](int64_t Line) { return int((LineFirstRow(Line) - FTopLine) * FLineHeight); };
  const auto line_rows = [this](int64_t Line) { return Wrapping() ? FWrapRows[size_t(Line)] : 1; };
  // Scanned once for the first line. PaintLine then updates the state in place, so the lines must
  // be painted in ascending order without gaps.
  bool comment = InBlockCommentAt(first);
  for (int64_t line = first; line <= last; ++line)
    PaintLine(p, line, line_y(line), comment);
  // Keeps the brackets, the search marks and the hook's drawing off the gutter area.
  p.setClipRect(QRect(GutterWidth(), 0, viewport()->width() - GutterWidth(), viewport()->height()));
  if (BracketHighlight)
    PaintMatchingBrackets(*this, p, TTransientType::ttAfter, BracketFore, BracketBack);
  // The search plugin gets line numbers counted from 1, while OnAfterPaint below gets them from 0.
  FSearchPlugin->AfterPaint(p, first + 1, last + 1);
  if (OnAfterPaint)
    OnAfterPaint(p, first, last);
  p.setClipping(false);
  // The gutter last, so that nothing of a scrolled-left line shows over it.
  for (int64_t line = first; line <= last; ++line)
    PaintGutter(p, line, line_y(line), line_rows(line));
  if (FGutterVisible) {
    // Fills the gutter under the last row. When the rows reach the window's bottom the height is
    // zero or negative and nothing is drawn.
    const int below = int((last_row + 1 - FTopLine) * FLineHeight);
    const QColor gutter = FColors.GutterColor ? ToQColor(*FColors.GutterColor) : palette().color(QPalette::Window);
    p.fillRect(QRect(0, below, GutterWidth(), viewport()->height() - below), gutter);
  }
  if (FCaretShown && hasFocus()) {
    // Drawn last so that no other layer covers it, and left out when sideways scrolling has moved
    // it under the gutter.
    const QRect caret = CharRect(FCaret);
    if (caret.left() >= GutterWidth())
      p.fillRect(QRect(caret.left(), caret.top(), 2, FLineHeight),
                 FColors.FontColor ? ToQColor(*FColors.FontColor) : palette().color(QPalette::Text));
  }
}

namespace {

// A token of a painted line with its tabs expanded: its display columns and looks.
struct TSynPaintToken {
  // Holds one QChar for each column, so its size is also the token's width in cells.
  QString Shown;
  int Column;
  // Null for a token drawn in the plain text colour and font.
  TSynHighlighterAttributes* Attr;
  bool Difference;
};

} // namespace

// Paints a line's display rows from Y (one row unless wrapping; rows above or below the
// viewport are skipped).
void TSynEdit::PaintLine(QPainter& P, int64_t Line, int Y, bool& InComment) {
  const QString text = LineQText(Line);
  const QColor font_color = FColors.FontColor && ToQColor(*FColors.FontColor).isValid()
                                ? ToQColor(*FColors.FontColor)
                                : palette().color(QPalette::Text);
  QColor line_fore;
  QColor line_back;
  const bool special = OnSpecialLineColors && OnSpecialLineColors(Line, line_fore, line_back);
  const int left = GutterWidth();
  // Unwrapped text is treated as a single row that starts at the scrolled column, so one row loop
  // serves both modes.
  const TWrapRowStarts unwrapped{{1}, {FLeftChar}};
  const TWrapRowStarts& wrap = Wrapping() ? LineWrapRows(Line) : unwrapped;
  const int rows = int(wrap.Starts.size());
  // With Y at -40 and rows 20 pixels high, the first two rows are above the viewport and painting
  // starts at row 2.
  const int first_row = std::clamp(-Y / FLineHeight, 0, rows - 1);
  const int last_row = std::clamp((viewport()->height() - Y) / FLineHeight, 0, rows - 1);
  const auto row_origin = [&](int Row) { return wrap.Columns[size_t(Row)]; };
  // The end is the next row's first column. The last row has no limit, as nothing follows it.
  const auto row_end = [&](int Row) {
    return Row + 1 < rows ? wrap.Columns[size_t(Row) + 1] : std::numeric_limits<int>::max();
  };
  // The tokens up to the last column shown.
  const int visible_columns = viewport()->width() / FCharWidth + 1;
  // Reading still starts at column 0 even when scrolled, because tab widths and token columns
  // depend on all the text before them. The sum is made in 64 bits so that a large offset cannot
  // overflow.
  const int64_t column_limit = Wrapping() ? int64_t(row_end(last_row)) : int64_t(FLeftChar) + visible_columns;
  std::vector<TSynPaintToken> tokens;
  FHighlighter->SetLine(text, int(Line + 1), InComment);
  // Asked right after SetLine, so the state for the next line does not depend on how far the token
  // loop below gets.
  InComment = FHighlighter->EndsInBlockComment();
  int column = 0;
  for (; !FHighlighter->GetEol() && column < column_limit; FHighlighter->Next()) {
    TSynPaintToken token{QString(), column, FHighlighter->GetTokenAttribute(),
                      FHighlighter->GetTokenKind() == tkDifference};
    // Difference words keep their attribute even with colouring off, and the colour choice further
    // down relies on that.
    if (!SyntaxColoring && !token.Difference)
      token.Attr = nullptr;
    for (QChar c : FHighlighter->GetToken()) {
      if (c == u'\t') {
        // A tab runs to the next multiple of the tab width: at column 5 with width 4 it ends at 8,
        // shown as an arrow and 2 spaces. Both forms fill the same columns, so showing special
        // characters never shifts the text.
        const int next = (column / FTabWidth + 1) * FTabWidth;
        if (ShowSpecialChars)
          token.Shown += QString(u'\u2192') + QString(next - column - 1, u' ');
        else
          token.Shown += QString(next - column, u' ');
        column = next;
      } else {
        token.Shown += !ShowSpecialChars ? c : c == u' ' ? QChar(u'\u00B7') : c.unicode() < 0x20 ? QChar(u'\u00A4') : c;
        ++column;
      }
    }
    tokens.push_back(std::move(token));
  }
  const QFont base = FPaintFont;
  for (int row = first_row; row <= last_row; ++row) {
    const int y = Y + row * FLineHeight;
    const int origin = row_origin(row);
    const int end = row_end(row);
    const QRect row_rect(left, y, viewport()->width() - left, FLineHeight);
    // While wrapping a row's text stops at its end column; the line end stays visible.
    // Characters left of the row's first column stay out of the margin beside the gutter.
    const QRect text_area = row_rect.adjusted(3, 0, 0, 0);
    // A token that crosses a wrap point is drawn whole on both rows, and this clip leaves only the
    // part that belongs to each.
    const QRect text_clip =
        Wrapping() && row + 1 < rows ? QRect(left + 3, y, (end - origin) * FCharWidth, FLineHeight).intersected(text_area)
                                     : text_area;
    // A background from OnSpecialLineColors wins over the active line's, which is also left out
    // while there is a selection.
    if (special && line_back.isValid())
      P.fillRect(row_rect, line_back);
    else if (Line + 1 == FCaret.Line && ActiveLineColor().isValid() && !SelAvail())
      P.fillRect(row_rect, ActiveLineColor());
    // The selection: its background behind the text, its text colour over it afterwards.
    QRect selection;
    QColor selection_back;
    if (SelAvail()) {
      const TBufferCoord b = BlockBegin();
      const TBufferCoord e = BlockEnd();
      if (Line + 1 >= b.Line && Line + 1 <= e.Line) {
        int from = Line + 1 == b.Line ? DisplayColumn(text, b.Char) : 0;
        // On a line where the selection goes on to the next, one more column stands for the
        // selected line break: 5 plain characters give columns 0 to 6. A block that ends at Char 1
        // of a line marks nothing there.
        int to = Line + 1 == e.Line ? DisplayColumn(text, e.Char) : DisplayColumn(text, int(text.size()) + 1) + 1;
        if (Wrapping()) {
          from = std::max(from, origin);
          to = std::min(to, end);
        }
        selection_back = FColors.SelectionBackground ? ToQColor(*FColors.SelectionBackground) : QColor();
        if (!selection_back.isValid())
          selection_back = palette().color(QPalette::Highlight);
        // While unwrapped, the start may lie left of the scrolled column. The intersection cuts
        // that part off so that it stays out of the gutter.
        if (to > from)
          selection = QRect(left + 3 + (from - origin) * FCharWidth, y, (to - from) * FCharWidth, FLineHeight)
                          .intersected(row_rect);
        P.fillRect(selection, selection_back);
      }
    }
    for (const TSynPaintToken& token : tokens) {
      const int token_end = token.Column + int(token.Shown.size());
      // Columns count from the start of the line, so tokens of other wrap rows, or those scrolled
      // off to the left, are passed over here.
      if (token_end <= origin || token.Column >= end)
        continue;
      const int x = left + 3 + (token.Column - origin) * FCharWidth;
      if (x > viewport()->width())
        break;
      // A line's own colours hide the token colours, but not those of its difference words.
      const TSynHighlighterAttributes* attr = token.Attr;
      QColor fore = attr && attr->Foreground().isValid() ? attr->Foreground() : font_color;
      if (special && line_fore.isValid() && !(token.Difference && attr->Foreground().isValid()))
        fore = line_fore;
      P.setClipRect(text_clip);
      if (attr && attr->Background().isValid() && (token.Difference || !(special && line_back.isValid())))
        P.fillRect(QRect(x, y, int(token.Shown.size()) * FCharWidth, FLineHeight), attr->Background());
      // Starts from the base font for each token, so no style carries over and the letter spacing
      // of the column grid is kept.
      QFont f = base;
      if (attr) {
        f.setBold(attr->Style().testFlag(TSynHighlighterAttributes::fsBold));
        f.setItalic(attr->Style().testFlag(TSynHighlighterAttributes::fsItalic));
        f.setUnderline(attr->Style().testFlag(TSynHighlighterAttributes::fsUnderline));
        f.setStrikeOut(attr->Style().testFlag(TSynHighlighterAttributes::fsStrikeOut));
      }
      P.setFont(f);
      P.setPen(fore);
      P.drawText(x, y + FAscent, token.Shown);
    }
    // The line end's mark after its last column, on the row that holds it.
    if (ShowSpecialChars && row == rows - 1 && column >= origin) {
      P.setPen(font_color);
      P.drawText(left + 3 + (column - origin) * FCharWidth, y + FAscent, QString(u'\u00B6'));
    }
    // The clip and font of the last token must not reach the selection pass or the next row's
    // background.
    P.setClipping(false);
    P.setFont(base);
    if (selection.isEmpty())
      continue;
    // Token backgrounds may have covered it: the selected part is painted again, plainly.
    P.fillRect(selection, selection_back);
    // Whole tokens are drawn again, but the clip lets through just the selected cells, so a token
    // can be half selected.
    P.setClipRect(selection);
    P.setPen(palette().color(QPalette::HighlightedText));
    // Token by token at their columns, as above: one long run would drift from the columns by
    // the font's fractional advance.
    for (const TSynPaintToken& token : tokens) {
      const int token_end = token.Column + int(token.Shown.size());
      if (token_end <= origin || token.Column >= end)
        continue;
      P.drawText(left + 3 + (token.Column - origin) * FCharWidth, y + FAscent, token.Shown);
    }
    P.setClipping(false);
  }
}

// The number and marks stand on the line's first display row; its other rows are blank.
void TSynEdit::PaintGutter(QPainter& P, int64_t Line, int Y, int Rows) {
  if (!FGutterVisible)
    return;
  const QRect rect(0, Y, GutterWidth(), FLineHeight);
  const QColor gutter = FColors.GutterColor ? ToQColor(*FColors.GutterColor) : palette().color(QPalette::Window);
  // The background, border and change bar span all the line's rows, unlike the number and the
  // marks.
  P.fillRect(QRect(0, Y, GutterWidth(), FLineHeight * std::max(1, Rows)),
             gutter.isValid() ? gutter : palette().color(QPalette::Window));
  const QColor border = FColors.GutterBorderColor ? ToQColor(*FColors.GutterBorderColor) : QColor();
  if (border.isValid())
    P.fillRect(QRect(rect.right() - 1, Y, 2, FLineHeight * std::max(1, Rows)), border);
  // The change mark: a bar at the gutter's edge, in the selection colour of the "Editor"
  // group so that it reads in every theme.
  if (FChangedLines.count(Line) > 0) {
    const QColor mark = FColors.SelectionBackground ? ToQColor(*FColors.SelectionBackground)
                                                    : palette().color(QPalette::Highlight);
    // In that same gutter the bar takes pixels 50 to 52. The number's box ends at 49 and one pixel
    // is left free before the border, so none of them overlap.
    P.fillRect(QRect(rect.right() - 5, Y, 3, FLineHeight * std::max(1, Rows)), mark);
  }
  if (FGutterDigits > 0) {
    // OnGutterText replaces the number when set. It gets the zero-based line, while the default
    // text counts from 1.
    const QString number = OnGutterText ? OnGutterText(Line) : QString::number(Line + 1);
    const QColor fore = FColors.GutterFontColor ? ToQColor(*FColors.GutterFontColor) : QColor();
    P.setPen(fore.isValid() ? fore : palette().color(QPalette::PlaceholderText));
    P.drawText(QRect(FGutterMarkWidth, Y, FGutterDigits * FCharWidth + 2, FLineHeight),
               Qt::AlignRight | Qt::AlignVCenter, number);
  }
  for (int number = 0; number <= 9; ++number) {
    // Bookmarks store lines counted from 1. No mark is drawn in a column under 8 pixels wide, and
    // when several share a line only the lowest number shows.
    if (FBookmarks[number] != Line + 1 || FGutterMarkWidth < 8)
      continue;
    const QRect mark(1, Y + 1, FGutterMarkWidth - 2, FLineHeight - 2);
    P.fillRect(mark, palette().color(QPalette::Highlight));
    P.setPen(palette().color(QPalette::HighlightedText));
    const QFont small = ScaledFont(P.font(), 0.7, 4.0);
    const QFont before = P.font();
    P.setFont(small);
    P.drawText(mark, Qt::AlignCenter, QString::number(number));
    // The painter is shared with the following lines and with OnGutterPaint, which would otherwise
    // inherit the small font.
    P.setFont(before);
    break;
  }
  // Runs last, so its drawing lies over the number and the marks. The rectangle it gets covers the
  // line's first row only.
  if (OnGutterPaint)
    OnGutterPaint(P, rect, Line);
}

} // namespace orv::ui
