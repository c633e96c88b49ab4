#include "ui/widgets/syn_edit.h"

#include <algorithm>

namespace orv::ui {

// ---- The find dialog's target --------------------------------------------------------------------

std::string TSynEdit::WordAtCaret() const {
  return WordAtColumn(LineText(FCaret.Line - 1), FCaret.Char);
}

// A caret position as one number: the characters before the caret line, each line break
// counting one, plus the column. Only the dialog's save and restore of the caret use it; a
// store knows the characters before a line, so a huge script is not read for it.
int64_t TSynEdit::LineOffset(int64_t Line) const {
  if (const std::optional<int64_t> chars = FSource->LineCharIndex(Line))
    return *chars + Line;
  int64_t offset = 0;
  for (int64_t i = 0; i < Line; ++i)
    offset += LineQText(i).size() + 1;
  return offset;
}

int64_t TSynEdit::PosToOffset(TBufferCoord Pos) const { return LineOffset(Pos.Line - 1) + Pos.Char - 1; }

TBufferCoord TSynEdit::OffsetToPos(int64_t Offset) const {
  // The last line that starts at or before Offset.
  int64_t low = 0;
  int64_t high = LineCount() - 1;
  while (low < high) {
    const int64_t mid = low + (high - low + 1) / 2;
    if (LineOffset(mid) <= Offset)
      low = mid;
    else
      high = mid - 1;
  }
  return Clamp({int(Offset - LineOffset(low)) + 1, int(low + 1)});
}

int TSynEdit::CaretPos() const { return int(std::min<int64_t>(PosToOffset(FCaret), INT32_MAX)); }

void TSynEdit::SetCaretPos(int Pos) { SetCaretXY(OffsetToPos(Pos)); }

void TSynEdit::CaretToPrevWordStart() { SetCaretXY(WordLeft(FCaret)); }

void TSynEdit::CaretToNextWordStart() { SetCaretXY(WordRight(FCaret)); }

std::optional<TTargetRect> TSynEdit::SelectionRect() const {
  if (!SelAvail())
    return std::nullopt;
  // The match's first and last characters; a match over several rows spans the text's width.
  const TBufferCoord from = BlockBegin();
  const TBufferCoord to = BlockEnd();
  const QRect first = CharRect(from);
  const QRect last = CharRect(to);
  const bool one_row = first.top() == last.top();
  const int left = one_row ? first.left() : GutterWidth();
  const int right = one_row ? last.left() : viewport()->width();
  const QPoint offset = viewport()->mapTo(this, QPoint(0, 0));
  return TTargetRect{left + offset.x(), first.top() + offset.y(), right + offset.x(), last.bottom() + 1 + offset.y()};
}

int TSynEdit::SearchReplace(const std::string& Find, const std::string& Replace, const TSearchOptions& Options) {
  // Line by line from the caret: the text is never copied whole. Positions are UTF-8 bytes
  // within a line; columns convert through the line's QString.
  class TLineWalk : public TReplaceWalk {
  public:
    TLineWalk(TSynEdit& Editor, const TTextSearcher& Searcher, bool Forward, TBufferCoord Pos)
        : FEditor(Editor), FSearcher(Searcher), FForward(Forward), FLine(Pos.Line),
          FFrom(ByteOf(Editor.LineText(Pos.Line - 1), Pos.Char)) {}

    bool FindNext() override {
      while (FLine >= 1 && FLine <= FEditor.LineCount()) {
        const std::string text = FEditor.LineText(FLine - 1);
        FMatch = FForward ? FSearcher.FindForward(text, FFrom) : FSearcher.FindBackward(text, FFrom);
        if (!FMatch) {
          FLine += FForward ? 1 : -1;
          FFrom = FForward ? 0 : (FLine >= 1 ? FEditor.LineText(FLine - 1).size() + 1 : 0);
          continue;
        }
        FStart = {CharOf(text, FMatch->Start), FLine};
        FEnd = {CharOf(text, FMatch->Start + FMatch->Length), FLine};
        if (FForward)
          FEditor.SetSelection(FStart, FEnd);
        else
          FEditor.SetSelection(FEnd, FStart);
        return true;
      }
      return false;
    }
    void SkipMatch() override {
      FFrom = FForward ? FMatch->Start + std::max<size_t>(FMatch->Length, 1) : FMatch->Start;
    }
    bool ReplaceMatch(const std::string& Replace) override {
      if (FEditor.FReadOnly)
        return false;
      const TBufferCoord after = FEditor.ReplaceRange(FStart, FEnd, QString::fromStdString(Replace));
      FEditor.MoveCaret(FForward ? after : FStart, false);
      // A replacement that holds line breaks moves the search to its last line.
      FLine = after.Line;
      const std::string now = FEditor.LineText(FLine - 1);
      FFrom = FForward ? ByteOf(now, after.Char) + (FMatch->Length == 0 ? 1 : 0) : FMatch->Start;
      if (!FForward)
        FLine = FStart.Line;
      return true;
    }

  private:
    static size_t ByteOf(const std::string& Line, int Char) {
      return size_t(QString::fromStdString(Line).left(Char - 1).toStdString().size());
    }
    static int CharOf(const std::string& Line, size_t Byte) {
      return int(QString::fromUtf8(Line.data(), qsizetype(std::min(Byte, Line.size()))).size()) + 1;
    }

    TSynEdit& FEditor;
    const TTextSearcher& FSearcher;
    bool FForward;
    int FLine;
    size_t FFrom;
    std::optional<TTextMatch> FMatch;
    TBufferCoord FStart;
    TBufferCoord FEnd;
  };

  const TTextSearcher searcher(Find, FRegExEngine, Options.MatchCase, Options.WholeWord);
  const bool forward = !Options.Backwards;
  TBufferCoord pos = FCaret;
  if (Options.EntireScope)
    pos = forward ? TBufferCoord{1, 1} : TBufferCoord{int(LineQText(LineCount() - 1).size()) + 1, int(LineCount())};
  else if (!forward && SelAvail())
    pos = BlockBegin();
  if (Options.Replace || Options.ReplaceAll)
    ++FUndoGroup;
  TLineWalk walk(*this, searcher, forward, pos);
  return RunSearchReplace(*this, walk, Find, Replace, Options);
}

} // namespace orv::ui
