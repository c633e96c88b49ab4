#include "ui/widgets/syn_edit.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace orv::ui {

// The editor view's soft wrapping: which display rows each line takes, and the mapping between
// display rows and buffer positions. Only the view's own lines wrap, so the map may read every
// line; a hooked store (a paged file of any size) is never wrapped and never read for it.

static bool IsWrapBlank(QChar C) { return C == u' ' || C == u'\t'; }

bool TSynEdit::Wrapping() const { return !FWrapFirst.empty(); }

int TSynEdit::WrapColumns() const {
  return std::max(1, (viewport()->width() - GutterWidth() - 3) / std::max(1, FCharWidth));
}

// A row ends after the last blank that still fits, or, in a word longer than the row, where the
// row is full; a row always takes at least one character.
TSynEdit::TWrapRowStarts TSynEdit::WrapRowStarts(const QString& Text) const {
  TWrapRowStarts rows{{1}, {0}};
  const int width = FWrapColumnsUsed > 0 ? FWrapColumnsUsed : WrapColumns();
  int row_start = 0;
  int row_column = 0;
  // The character after the row's last blank so far (0: none), and its display column.
  int after_blank = 0;
  int after_blank_column = 0;
  int column = 0;
  for (int i = 0; i < Text.size(); ++i) {
    const bool blank = IsWrapBlank(Text[i]);
    const int next = Text[i] == u'\t' ? (column / FTabWidth + 1) * FTabWidth : column + 1;
    if (next - row_column > width && i > row_start) {
      // A blank that does not fit hangs past the row's end rather than starting the next row.
      if (blank) {
        row_start = i + 1;
        row_column = next;
      } else if (after_blank > row_start) {
        row_start = after_blank;
        row_column = after_blank_column;
      } else {
        row_start = i;
        row_column = column;
      }
      if (row_start >= Text.size())
        break;
      rows.Starts.push_back(row_start + 1);
      rows.Columns.push_back(row_column);
      after_blank = 0;
      column = next;
      continue;
    }
    if (blank) {
      after_blank = i + 1;
      after_blank_column = next;
    }
    column = next;
  }
  return rows;
}

const TSynEdit::TWrapRowStarts& TSynEdit::LineWrapRows(int64_t Line) const {
  if (FWrapCacheLine != Line) {
    FWrapCache = WrapRowStarts(LineQText(Line));
    FWrapCacheLine = Line;
  }
  return FWrapCache;
}

int32_t TSynEdit::WrapRowsOf(int64_t Line) const {
  // A line that cannot be wider than a row (its UTF-8 bytes are at least its characters) is
  // one row without being converted.
  const std::string text = LineText(Line);
  if (int64_t(text.size()) <= FWrapColumnsUsed && text.find('\t') == std::string::npos)
    return 1;
  return int32_t(WrapRowStarts(QString::fromStdString(text)).Starts.size());
}

void TSynEdit::RebuildWrap() {
  FWrapCacheLine = -1;
  FWrapRows.clear();
  FWrapFirst.clear();
  FWrapColumnsUsed = 0;
  if (!FWordWrap || FSource != FOwnLines.get())
    return;
  FWrapColumnsUsed = WrapColumns();
  const int64_t lines = LineCount();
  FWrapRows.resize(size_t(lines));
  for (int64_t i = 0; i < lines; ++i)
    FWrapRows[size_t(i)] = WrapRowsOf(i);
  RecountWrapFrom(0);
}

void TSynEdit::RecountWrapFrom(int64_t Line) {
  FWrapFirst.resize(FWrapRows.size() + 1);
  if (Line == 0)
    FWrapFirst[0] = 0;
  for (size_t i = size_t(Line); i < FWrapRows.size(); ++i)
    FWrapFirst[i + 1] = FWrapFirst[i] + FWrapRows[i];
}

void TSynEdit::UpdateWrap(int64_t From, int64_t OldCount, int64_t NewCount) {
  if (!Wrapping())
    return;
  FWrapCacheLine = -1;
  if (From < 0 || From + OldCount > int64_t(FWrapRows.size()) ||
      int64_t(FWrapRows.size()) - OldCount + NewCount != LineCount()) {
    RebuildWrap();
    return;
  }
  std::vector<int32_t> rows(static_cast<size_t>(NewCount));
  for (int64_t i = 0; i < NewCount; ++i)
    rows[size_t(i)] = WrapRowsOf(From + i);
  FWrapRows.erase(FWrapRows.begin() + From, FWrapRows.begin() + From + OldCount);
  FWrapRows.insert(FWrapRows.begin() + From, rows.begin(), rows.end());
  RecountWrapFrom(From);
}

int64_t TSynEdit::RowCount() const { return Wrapping() ? FWrapFirst.back() : LineCount(); }

int64_t TSynEdit::LineFirstRow(int64_t Line) const {
  if (!Wrapping())
    return Line;
  return FWrapFirst[size_t(std::clamp<int64_t>(Line, 0, int64_t(FWrapRows.size()) - 1))];
}

int64_t TSynEdit::RowLine(int64_t Row) const {
  if (!Wrapping())
    return Row;
  const auto after = std::upper_bound(FWrapFirst.begin(), FWrapFirst.end() - 1, Row);
  return std::max<int64_t>(0, int64_t(after - FWrapFirst.begin()) - 1);
}

TSynEdit::TRowPlace TSynEdit::RowPlace(int64_t Row) const {
  if (!Wrapping()) {
    const int64_t line = std::clamp<int64_t>(Row, 0, LineCount() - 1);
    return {line, 1, int(LineQText(line).size()) + 1, FLeftChar, true};
  }
  Row = std::clamp<int64_t>(Row, 0, RowCount() - 1);
  const int64_t line = RowLine(Row);
  const TWrapRowStarts& rows = LineWrapRows(line);
  const std::vector<int>& starts = rows.Starts;
  const size_t sub = std::min<size_t>(size_t(Row - FWrapFirst[size_t(line)]), starts.size() - 1);
  const bool last = sub + 1 == starts.size();
  const int end = last ? int(LineQText(line).size()) + 1 : starts[sub + 1];
  return {line, starts[sub], end, rows.Columns[sub], last};
}

int64_t TSynEdit::RowOf(TBufferCoord Pos) const {
  const int64_t line = std::clamp<int64_t>(Pos.Line - 1, 0, LineCount() - 1);
  if (!Wrapping())
    return line;
  const std::vector<int>& starts = LineWrapRows(line).Starts;
  const auto after = std::upper_bound(starts.begin(), starts.end(), Pos.Char);
  return LineFirstRow(line) + std::max<int64_t>(0, int64_t(after - starts.begin()) - 1);
}

int TSynEdit::RowLastChar(const TRowPlace& Place) {
  // The caret may stand after a line's last character, but not after a wrapped row's: that
  // place is the next row's start.
  return Place.Last ? Place.End : std::max(Place.Start, Place.End - 1);
}

void TSynEdit::MoveCaretByRows(int64_t Rows, bool Select) {
  const int64_t row = RowOf(FCaret);
  if (FWantedDisplayColumn < 0)
    FWantedDisplayColumn = DisplayColumn(LineQText(FCaret.Line - 1), FCaret.Char) - RowPlace(row).StartColumn;
  const TRowPlace there = RowPlace(std::clamp<int64_t>(row + Rows, 0, RowCount() - 1));
  const QString text = LineQText(there.Line);
  const int last = RowLastChar(there);
  int ch = there.Start;
  while (ch < last && DisplayColumn(text, ch + 1) - there.StartColumn <= FWantedDisplayColumn)
    ++ch;
  MoveCaret({ch, int(there.Line + 1)}, Select);
}

std::optional<int> TSynEdit::WrappedRowHome() const {
  if (!Wrapping())
    return std::nullopt;
  const TRowPlace place = RowPlace(RowOf(FCaret));
  if (place.Start == 1 || FCaret.Char == place.Start)
    return std::nullopt;
  return place.Start;
}

std::optional<int> TSynEdit::WrappedRowEnd() const {
  if (!Wrapping())
    return std::nullopt;
  const TRowPlace place = RowPlace(RowOf(FCaret));
  if (place.Last || FCaret.Char == RowLastChar(place))
    return std::nullopt;
  return RowLastChar(place);
}

void TSynEdit::SetWordWrap(bool Value) {
  if (FWordWrap == Value)
    return;
  const int64_t top_line = RowLine(FTopLine);
  FWordWrap = Value;
  FWantedDisplayColumn = -1;
  RebuildWrap();
  if (Wrapping())
    FLeftChar = 0;
  FTopLine = std::clamp<int64_t>(LineFirstRow(top_line), 0, std::max<int64_t>(0, RowCount() - 1));
  UpdateScrollBars();
  EnsureCaretVisible();
  viewport()->update();
  emit TopLineChanged(FTopLine);
  emit LeftCharChanged(FLeftChar);
}

void TSynEdit::RewrapForWidth() {
  if (Wrapping() && WrapColumns() != FWrapColumnsUsed)
    Rewrap();
}

void TSynEdit::Rewrap() {
  if (!FWordWrap)
    return;
  const int64_t top_line = RowLine(FTopLine);
  RebuildWrap();
  FTopLine = std::clamp<int64_t>(LineFirstRow(top_line), 0, std::max<int64_t>(0, RowCount() - 1));
  UpdateScrollBars();
  viewport()->update();
  emit TopLineChanged(FTopLine);
}

} // namespace orv::ui
