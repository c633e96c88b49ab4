#include "ui/widgets/syn_edit.h"

#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace orv::ui {

// The editor view: its looks, geometry, and the painting of lines and gutter.

// How far back a painted line looks for the start of a block comment: a comment opened
// further up is not seen, so that a jump into a huge script reads only a few pages.
static constexpr int64_t kCommentLookBack = 200;

// ---- Looks ---------------------------------------------------------------------------------------

void TSynEdit::SetTabWidth(int Value) {
  FTabWidth = std::clamp(Value, 1, 64);
  UpdateScrollBars();
  viewport()->update();
}

void TSynEdit::SetGutterDigits(int Value) {
  FGutterDigits = std::clamp(Value, 0, 12);
  viewport()->update();
}

void TSynEdit::SetGutterMarkWidth(int Value) {
  FGutterMarkWidth = std::max(0, Value);
  viewport()->update();
}

void TSynEdit::SetGutterVisible(bool Value) {
  FGutterVisible = Value;
  viewport()->update();
}

int TSynEdit::GutterWidth() const {
  if (!FGutterVisible)
    return 0;
  return FGutterMarkWidth + (FGutterDigits > 0 ? FGutterDigits * FCharWidth + 6 : 0) + 2;
}

QColor TSynEdit::ActiveLineColor() const {
  return FColors.ActiveLineColor ? ToQColor(*FColors.ActiveLineColor) : QColor();
}

void TSynEdit::EditorColorsChanged() {
  // The brackets take the group's bracket colours along with the rest.
  if (const TColorList* list = ColorList()) {
    BracketFore = ToQColor(list->FGColor("Editor.BracketHighlight"));
    BracketBack = ToQColor(list->BGColor("Editor.BracketHighlight"));
  }
  viewport()->update();
}

int TSynEdit::FontSize() const { return font().pointSize(); }

void TSynEdit::SetFontSize(int Points) {
  Points = std::clamp(Points, kMinFontSize, kMaxFontSize);
  if (Points == FontSize())
    return;
  QFont f = font();
  f.setPointSize(Points);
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
      fixed.setPointSize(font().pointSize());
      FFixingFont = true;
      setFont(fixed);
      FFixingFont = false;
    }
    if (!FZooming && !FFixingFont)
      FDefaultFontSize = font().pointSize();
    UpdateFontMetrics();
    UpdateScrollBars();
    viewport()->update();
  }
}

void TSynEdit::UpdateFontMetrics() {
  const QFontMetrics metrics(font());
  FCharWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
  FLineHeight = std::max(1, metrics.height());
  FAscent = metrics.ascent();
}

// ---- Geometry ------------------------------------------------------------------------------------

int TSynEdit::LineHeight() const { return FLineHeight; }
int TSynEdit::CharWidth() const { return FCharWidth; }
int TSynEdit::LinesInWindow() const { return std::max(1, viewport()->height() / FLineHeight); }

void TSynEdit::UpdateScrollBars() {
  FSettingScroll = true;
  const int64_t lines = LineCount();
  const int64_t max_top = std::max<int64_t>(0, lines - LinesInWindow());
  verticalScrollBar()->setRange(0, int(std::min<int64_t>(max_top, INT32_MAX)));
  verticalScrollBar()->setPageStep(LinesInWindow());
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setValue(int(std::min<int64_t>(FTopLine, INT32_MAX)));
  const int columns = std::max(1, (viewport()->width() - GutterWidth()) / FCharWidth);
  const int64_t width = FSource->MaxLineLength() + 1;
  horizontalScrollBar()->setRange(0, int(std::clamp<int64_t>(width - columns, 0, INT32_MAX)));
  horizontalScrollBar()->setPageStep(columns);
  horizontalScrollBar()->setValue(FLeftChar);
  FSettingScroll = false;
}

void TSynEdit::SetTopLine(int64_t Line) {
  Line = std::clamp<int64_t>(Line, 0, std::max<int64_t>(0, LineCount() - 1));
  if (Line == FTopLine)
    return;
  FTopLine = Line;
  FSettingScroll = true;
  if (Line > verticalScrollBar()->maximum())
    verticalScrollBar()->setMaximum(int(std::min<int64_t>(Line, INT32_MAX)));
  verticalScrollBar()->setValue(int(std::min<int64_t>(Line, INT32_MAX)));
  FSettingScroll = false;
  viewport()->update();
  emit TopLineChanged(FTopLine);
}

void TSynEdit::SetLeftChar(int Column) {
  Column = std::max(0, Column);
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

void TSynEdit::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  UpdateScrollBars();
}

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
  const int y = int((Pos.Line - 1 - FTopLine) * FLineHeight);
  const int x = GutterWidth() + 3 + (DisplayColumn(LineQText(Pos.Line - 1), Pos.Char) - FLeftChar) * FCharWidth;
  return QRect(x, y, FCharWidth, FLineHeight);
}

TBufferCoord TSynEdit::PixelToBuffer(const QPoint& Point) const {
  const int64_t line =
      std::clamp<int64_t>(FTopLine + std::max(0, Point.y()) / FLineHeight, 0, LineCount() - 1);
  const QString text = LineQText(line);
  const int wanted = std::max(0, (Point.x() - GutterWidth() - 3 + FCharWidth / 2) / FCharWidth + FLeftChar);
  int column = 0;
  int ch = 1;
  for (; ch <= text.size(); ++ch) {
    const int next = text[ch - 1] == u'\t' ? (column / FTabWidth + 1) * FTabWidth : column + 1;
    if (wanted < next && wanted - column < next - wanted)
      break;
    if (wanted < next) {
      ++ch;
      break;
    }
    column = next;
  }
  if (ch > text.size() + 1)
    ch = int(text.size()) + 1;
  return {ch, int(line + 1)};
}

bool TSynEdit::InBlockCommentAt(int64_t Line) const {
  for (const TCommentState& known : FCommentCache)
    if (known.Line == Line)
      return known.InComment;
  bool comment = false;
  TLarchSQLHighlight& hl = *FHighlighter;
  const std::vector<TWordDiff>* diffs = hl.WrongWordList();
  hl.SetWrongWordList(nullptr);
  for (int64_t i = std::max<int64_t>(0, Line - kCommentLookBack); i < Line; ++i) {
    hl.SetLine(LineQText(i), int(i + 1), comment);
    comment = hl.EndsInBlockComment();
  }
  hl.SetWrongWordList(diffs);
  FCommentCache[1] = FCommentCache[0];
  FCommentCache[0] = {Line, comment};
  return comment;
}

TSynHighlighterAttributes* TSynEdit::AttributeAt(TBufferCoord Pos) const {
  if (Pos.Line < 1 || Pos.Line > FSource->LineCount())
    return nullptr;
  const QString text = LineQText(Pos.Line - 1);
  if (Pos.Char < 1 || Pos.Char > text.size())
    return nullptr;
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
  p.setFont(font());
  const QColor back = FColors.Color ? ToQColor(*FColors.Color) : palette().color(QPalette::Base);
  p.fillRect(viewport()->rect(), back.isValid() ? back : palette().color(QPalette::Base));
  const int64_t first = FTopLine;
  const int64_t last = std::min<int64_t>(LineCount() - 1, FTopLine + LinesInWindow());
  bool comment = InBlockCommentAt(first);
  for (int64_t line = first; line <= last; ++line) {
    const int y = int((line - FTopLine) * FLineHeight);
    PaintLine(p, line, y, comment);
  }
  p.setClipRect(QRect(GutterWidth(), 0, viewport()->width() - GutterWidth(), viewport()->height()));
  if (BracketHighlight)
    PaintMatchingBrackets(*this, p, TTransientType::ttAfter, BracketFore, BracketBack);
  FSearchPlugin->AfterPaint(p, first + 1, last + 1);
  if (OnAfterPaint)
    OnAfterPaint(p, first, last);
  p.setClipping(false);
  // The gutter last, so that nothing of a scrolled-left line shows over it.
  for (int64_t line = first; line <= last; ++line)
    PaintGutter(p, line, int((line - FTopLine) * FLineHeight));
  if (FGutterVisible) {
    const int below = int((last + 1 - FTopLine) * FLineHeight);
    const QColor gutter = FColors.GutterColor ? ToQColor(*FColors.GutterColor) : palette().color(QPalette::Window);
    p.fillRect(QRect(0, below, GutterWidth(), viewport()->height() - below), gutter);
  }
  if (FCaretShown && hasFocus()) {
    const QRect caret = CharRect(FCaret);
    if (caret.left() >= GutterWidth())
      p.fillRect(QRect(caret.left(), caret.top(), 2, FLineHeight),
                 FColors.FontColor ? ToQColor(*FColors.FontColor) : palette().color(QPalette::Text));
  }
}

void TSynEdit::PaintLine(QPainter& P, int64_t Line, int Y, bool& InComment) {
  const QString text = LineQText(Line);
  const QColor font_color = FColors.FontColor && ToQColor(*FColors.FontColor).isValid()
                                ? ToQColor(*FColors.FontColor)
                                : palette().color(QPalette::Text);
  QColor line_fore;
  QColor line_back;
  const bool special = OnSpecialLineColors && OnSpecialLineColors(Line, line_fore, line_back);
  const int left = GutterWidth();
  const QRect row(left, Y, viewport()->width() - left, FLineHeight);
  if (special && line_back.isValid())
    P.fillRect(row, line_back);
  else if (Line + 1 == FCaret.Line && ActiveLineColor().isValid() && !SelAvail())
    P.fillRect(row, ActiveLineColor());
  // The selection: its background behind the text, its text colour over it afterwards.
  QRect selection;
  QColor selection_back;
  if (SelAvail()) {
    const TBufferCoord b = BlockBegin();
    const TBufferCoord e = BlockEnd();
    if (Line + 1 >= b.Line && Line + 1 <= e.Line) {
      const int from = Line + 1 == b.Line ? DisplayColumn(text, b.Char) : 0;
      const int to = Line + 1 == e.Line ? DisplayColumn(text, e.Char) : DisplayColumn(text, int(text.size()) + 1) + 1;
      selection_back = FColors.SelectionBackground ? ToQColor(*FColors.SelectionBackground) : QColor();
      if (!selection_back.isValid())
        selection_back = palette().color(QPalette::Highlight);
      selection = QRect(left + 3 + (from - FLeftChar) * FCharWidth, Y, (to - from) * FCharWidth, FLineHeight)
                      .intersected(row);
      P.fillRect(selection, selection_back);
    }
  }
  FHighlighter->SetLine(text, int(Line + 1), InComment);
  InComment = FHighlighter->EndsInBlockComment();
  const QFont base = font();
  int column = 0;
  for (; !FHighlighter->GetEol(); FHighlighter->Next()) {
    const QString token = FHighlighter->GetToken();
    TSynHighlighterAttributes* attr = FHighlighter->GetTokenAttribute();
    if (!SyntaxColoring && FHighlighter->GetTokenKind() != tkDifference)
      attr = nullptr;
    QString shown;
    const int start_column = column;
    for (QChar c : token) {
      if (c == u'\t') {
        const int next = (column / FTabWidth + 1) * FTabWidth;
        shown += QString(next - column, u' ');
        column = next;
      } else {
        shown += c;
        ++column;
      }
    }
    if (column <= FLeftChar)
      continue;
    const int x = left + 3 + (start_column - FLeftChar) * FCharWidth;
    if (x > viewport()->width())
      break;
    // A line's own colours hide the token colours, but not those of its difference words.
    const bool difference = FHighlighter->GetTokenKind() == tkDifference;
    QColor fore = attr && attr->Foreground().isValid() ? attr->Foreground() : font_color;
    if (special && line_fore.isValid() && !(difference && attr->Foreground().isValid()))
      fore = line_fore;
    if (attr && attr->Background().isValid() && (difference || !(special && line_back.isValid())))
      P.fillRect(QRect(x, Y, int(shown.size()) * FCharWidth, FLineHeight), attr->Background());
    QFont f = base;
    if (attr) {
      f.setBold(attr->Style().testFlag(TSynHighlighterAttributes::fsBold));
      f.setItalic(attr->Style().testFlag(TSynHighlighterAttributes::fsItalic));
      f.setUnderline(attr->Style().testFlag(TSynHighlighterAttributes::fsUnderline));
      f.setStrikeOut(attr->Style().testFlag(TSynHighlighterAttributes::fsStrikeOut));
    }
    P.setFont(f);
    P.setPen(fore);
    P.setClipRect(QRect(left, Y, viewport()->width() - left, FLineHeight));
    P.drawText(x, Y + FAscent, shown);
  }
  P.setClipping(false);
  P.setFont(base);
  if (selection.isEmpty())
    return;
  // Token backgrounds may have covered it: the selected part is painted again, plainly.
  QString shown;
  int columns = 0;
  for (QChar c : text) {
    const int next = c == u'\t' ? (columns / FTabWidth + 1) * FTabWidth : columns + 1;
    shown += c == u'\t' ? QString(next - columns, u' ') : QString(c);
    columns = next;
  }
  P.fillRect(selection, selection_back);
  P.setClipRect(selection);
  P.setPen(palette().color(QPalette::HighlightedText));
  P.drawText(left + 3 - FLeftChar * FCharWidth, Y + FAscent, shown);
  P.setClipping(false);
}

void TSynEdit::PaintGutter(QPainter& P, int64_t Line, int Y) {
  if (!FGutterVisible)
    return;
  const QRect rect(0, Y, GutterWidth(), FLineHeight);
  const QColor gutter = FColors.GutterColor ? ToQColor(*FColors.GutterColor) : palette().color(QPalette::Window);
  P.fillRect(rect, gutter.isValid() ? gutter : palette().color(QPalette::Window));
  const QColor border = FColors.GutterBorderColor ? ToQColor(*FColors.GutterBorderColor) : QColor();
  if (border.isValid())
    P.fillRect(QRect(rect.right() - 1, Y, 2, FLineHeight), border);
  if (FGutterDigits > 0) {
    const QString number = OnGutterText ? OnGutterText(Line) : QString::number(Line + 1);
    const QColor fore = FColors.GutterFontColor ? ToQColor(*FColors.GutterFontColor) : QColor();
    P.setPen(fore.isValid() ? fore : palette().color(QPalette::PlaceholderText));
    P.drawText(QRect(FGutterMarkWidth, Y, FGutterDigits * FCharWidth + 2, FLineHeight),
               Qt::AlignRight | Qt::AlignVCenter, number);
  }
  for (int number = 0; number <= 9; ++number) {
    if (FBookmarks[number] != Line + 1 || FGutterMarkWidth < 8)
      continue;
    const QRect mark(1, Y + 1, FGutterMarkWidth - 2, FLineHeight - 2);
    P.fillRect(mark, palette().color(QPalette::Highlight));
    P.setPen(palette().color(QPalette::HighlightedText));
    QFont small = P.font();
    small.setPointSizeF(std::max(4.0, small.pointSizeF() * 0.7));
    const QFont before = P.font();
    P.setFont(small);
    P.drawText(mark, Qt::AlignCenter, QString::number(number));
    P.setFont(before);
    break;
  }
  if (OnGutterPaint)
    OnGutterPaint(P, rect, Line);
}

} // namespace orv::ui
