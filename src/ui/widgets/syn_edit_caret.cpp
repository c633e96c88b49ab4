#include "ui/widgets/syn_edit.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace orv::ui {

// The editor view's caret and selection, and the rules of where the caret may go and what Tab
// and a smart Backspace do there: past the line's end, up to the next tab stop or the word
// starts of the line above, back to an indent.

TBufferCoord TSynEdit::Clamp(TBufferCoord Pos) const {
  Pos.Line = int(std::clamp<int64_t>(Pos.Line, 1, LineCount()));
  Pos.Char = std::clamp(Pos.Char, 1, int(LineQText(Pos.Line - 1).size()) + 1);
  return Pos;
}

// How far past a line's end the caret may go: as far as a long line reaches on a wide screen.
constexpr int kPastEolColumns = 1024;

bool TSynEdit::CaretMayPassEol() const { return FScrollPastEol && !Wrapping(); }

TBufferCoord TSynEdit::ClampCaret(TBufferCoord Pos) const {
  if (!CaretMayPassEol())
    return Clamp(Pos);
  Pos.Line = int(std::clamp<int64_t>(Pos.Line, 1, LineCount()));
  Pos.Char = std::clamp(Pos.Char, 1, std::max(int(LineQText(Pos.Line - 1).size()) + 1, kPastEolColumns));
  return Pos;
}

void TSynEdit::SetScrollPastEol(bool Value) {
  if (Value == FScrollPastEol)
    return;
  FScrollPastEol = Value;
  if (!Value)
    MoveCaret(SelAvail() ? FCaret : Clamp(FCaret), SelAvail());
  UpdateScrollBars();
}

void TSynEdit::SetScrollPastEof(bool Value) {
  if (Value == FScrollPastEof)
    return;
  FScrollPastEof = Value;
  UpdateScrollBars();
  if (!Value)
    SetTopLine(std::min<int64_t>(FTopLine, std::max<int64_t>(0, RowCount() - LinesInWindow())));
}

QString TSynEdit::PaddedToCaret(const QString& Text) const {
  if (SelAvail())
    return Text;
  const int gap = FCaret.Char - int(LineQText(FCaret.Line - 1).size()) - 1;
  return gap > 0 ? QString(gap, u' ') + Text : Text;
}

static bool IsSynEditBlank(QChar C) { return C == u' ' || C == u'\t'; }

static int SynEditNextTabStop(int Column, int TabWidth) { return (Column / TabWidth + 1) * TabWidth; }

namespace {
// The nearest line above another that has text: its number (1-based) and the display columns
// (0-based, tabs expanded) at which its words start, left to right; the first is its indent.
struct TSynEditTextAbove {
  int Line = 0;
  std::vector<int> WordStarts;
};
} // namespace

// Lines of blanks are passed over; nullopt when no line above Line has text.
static std::optional<TSynEditTextAbove> SynEditTextLineAbove(const TSynEdit& Edit, int Line) {
  for (int above = Line - 1; above >= 1; --above) {
    const QString text = Edit.LineQText(above - 1);
    if (text.trimmed().isEmpty())
      continue;
    TSynEditTextAbove found{above, {}};
    int column = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (!IsSynEditBlank(text[i]) && (i == 0 || IsSynEditBlank(text[i - 1])))
        found.WordStarts.push_back(column);
      column = text[i] == u'\t' ? SynEditNextTabStop(column, Edit.TabWidth()) : column + 1;
    }
    return found;
  }
  return std::nullopt;
}

QString TSynEdit::TabText(TBufferCoord At) const {
  const int from = DisplayColumn(LineQText(At.Line - 1), At.Char);
  int to = SynEditNextTabStop(from, FTabWidth);
  bool smart = false;
  // The nearest line above with text decides: its next word start right of the caret.
  if (const std::optional<TSynEditTextAbove> above = SmartTabs ? SynEditTextLineAbove(*this, At.Line) : std::nullopt) {
    const auto word = std::find_if(above->WordStarts.begin(), above->WordStarts.end(),
                                   [from](int Column) { return Column > from; });
    if (word != above->WordStarts.end()) {
      to = *word;
      smart = true;
    }
  }
  if (TabsToSpaces)
    return QString(to - from, u' ');
  if (!smart)
    return QStringLiteral("\t");
  // Tab characters as far as they reach the word, spaces for the rest.
  QString out;
  int column = from;
  while (SynEditNextTabStop(column, FTabWidth) <= to) {
    out += u'\t';
    column = SynEditNextTabStop(column, FTabWidth);
  }
  return out + QString(to - column, u' ');
}

std::optional<TBufferCoord> TSynEdit::SmartBackspaceTarget() const {
  if (!SmartTabDelete || FCaret.Char <= 1)
    return std::nullopt;
  const QString line = LineQText(FCaret.Line - 1);
  if (FCaret.Char - 1 > line.size())
    return std::nullopt;
  for (int i = 0; i < FCaret.Char - 1; ++i)
    if (!IsSynEditBlank(line[i]))
      return std::nullopt;
  const int at = DisplayColumn(line, FCaret.Char);
  // Back to the indent of the nearest line above that is indented less (a line with text has
  // at least one word start, its indent).
  int indent = 0;
  for (auto above = SynEditTextLineAbove(*this, FCaret.Line); above; above = SynEditTextLineAbove(*this, above->Line))
    if (above->WordStarts.front() < at) {
      indent = above->WordStarts.front();
      break;
    }
  int ch = 1;
  while (ch < FCaret.Char && DisplayColumn(line, ch + 1) <= indent)
    ++ch;
  return TBufferCoord{ch, FCaret.Line};
}

void TSynEdit::SetCaretXY(TBufferCoord Pos) {
  FWantedDisplayColumn = -1;
  MoveCaret(Pos, false);
}

void TSynEdit::MoveCaret(TBufferCoord Pos, bool Select) {
  FCaret = ClampCaret(Pos);
  if (!Select)
    FAnchor = FCaret;
  FCaretShown = true;
  EnsureCaretVisible();
  viewport()->update();
  emit CaretMoved();
}

void TSynEdit::EnsureCaretVisible() {
  const int64_t row = RowOf(FCaret);
  if (row < FTopLine)
    SetTopLine(row);
  else if (row >= FTopLine + LinesInWindow())
    SetTopLine(row - LinesInWindow() + 1);
  if (Wrapping())
    return;
  const int64_t line = FCaret.Line - 1;
  const int column = DisplayColumn(LineQText(line), FCaret.Char);
  const int columns = std::max(1, (viewport()->width() - GutterWidth() - 3) / FCharWidth);
  if (column < FLeftChar)
    SetLeftChar(column);
  else if (column >= FLeftChar + columns)
    SetLeftChar(column - columns + 1);
}

TBufferCoord TSynEdit::BlockBegin() const {
  return std::tie(FAnchor.Line, FAnchor.Char) < std::tie(FCaret.Line, FCaret.Char) ? FAnchor : FCaret;
}

TBufferCoord TSynEdit::BlockEnd() const {
  return std::tie(FAnchor.Line, FAnchor.Char) < std::tie(FCaret.Line, FCaret.Char) ? FCaret : FAnchor;
}

void TSynEdit::SetSelection(TBufferCoord From, TBufferCoord To) {
  FAnchor = Clamp(From);
  FCaret = Clamp(To);
  EnsureCaretVisible();
  viewport()->update();
  emit CaretMoved();
}

void TSynEdit::SelectAll() {
  const int64_t last = LineCount();
  SetSelection({1, 1}, {int(LineQText(last - 1).size()) + 1, int(last)});
}

} // namespace orv::ui
