/*
 * Applies edits to the text and turns clipboard, key, mouse and wheel input into edits, caret
 * moves or scrolling. Apart from SetText, the edits here go through ReplaceRange, which rewrites
 * the lines in FSource, moves bookmarks and change marks, records the undo item and calls Changed.
 * Its callers test FReadOnly first, raise FUndoGroup to begin a new undo step, and set the caret
 * afterwards. Undo and Redo send their inverse edits through it too, with recording off. Caret
 * positions count lines and characters from 1, while FSource and the change marks count lines from
 * 0.
 */
#include "ui/widgets/syn_edit.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace orv::ui {

// The editor view: edits and their undo, clipboard, commands, keys and mouse.

static bool IsEditorWordChar(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

// Breaks at "\r\n", a lone "\r" or a lone "\n", so "a\r\nb\n" gives "a", "b" and "". The result
// has at least one element, also for an empty text; ReplaceRange relies on that when it takes
// front() and back().
static std::vector<std::string> SplitEditorText(const QString& Text) {
  std::vector<std::string> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i] != u'\r' && Text[i] != u'\n')
      continue;
    lines.push_back(Text.mid(start, i - start).toStdString());
    // A "\r\n" pair is one break: without this step the "\n" would end a second, empty line.
    if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  lines.push_back(Text.mid(start).toStdString());
  return lines;
}

void TSynEdit::SetText(const std::string& Text) { SetLines(SplitEditorText(QString::fromStdString(Text))); }

// ---- Edits and undo ------------------------------------------------------------------------------

QString TSynEdit::RangeText(TBufferCoord From, TBufferCoord To) const {
  // To is exclusive and must not lie before From: on "abcdef", Char 2 to Char 4 gives "bc".
  if (From.Line == To.Line)
    return LineQText(From.Line - 1).mid(From.Char - 1, To.Char - From.Char);
  QString out = LineQText(From.Line - 1).mid(From.Char - 1);
  for (int line = From.Line + 1; line < To.Line; ++line)
    out += u'\n' + LineQText(line - 1);
  // Lines are joined with "\n" whatever break the text came with, and SplitEditorText takes the
  // result apart again when undo puts it back.
  out += u'\n' + LineQText(To.Line - 1).left(To.Char - 1);
  return out;
}

QString TSynEdit::SelText() const { return SelAvail() ? RangeText(BlockBegin(), BlockEnd()) : QString(); }

// Replaces the selection, or inserts at the caret when there is none, as one undo step of its own.
// A caret past the line's end first gets spaces up to it, since ReplaceRange clamps the position
// to the line's end.
void TSynEdit::SetSelText(const QString& Text) {
  if (FReadOnly)
    return;
  ++FUndoGroup;
  const TBufferCoord end = ReplaceRange(BlockBegin(), BlockEnd(), PaddedToCaret(Text));
  MoveCaret(end, false);
}

// Joins what stands before From, the new text and what stands after To, splits that into lines and
// writes them over the old ones. From must not lie after To. Neither FReadOnly nor the caret is
// handled here: the caller tests the one and moves the other. Returns the position just after the
// inserted text.
TBufferCoord TSynEdit::ReplaceRange(TBufferCoord From, TBufferCoord To, const QString& Text, bool RecordUndo) {
  From = Clamp(From);
  To = Clamp(To);
  // Read before any line is written, because the undo item needs the text as it was.
  const QString old_text = RangeText(From, To);
  // An empty source has no line to overwrite, so it gets one empty line first.
  if (FSource->LineCount() == 0)
    FSource->InsertLines(0, {std::string()});
  const QString head = LineQText(From.Line - 1).left(From.Char - 1);
  const QString tail = LineQText(To.Line - 1).mid(To.Char - 1);
  std::vector<std::string> parts = SplitEditorText(Text);
  const QString last_part = QString::fromStdString(parts.back());
  // Only a one-line insertion continues the head. "xyz" put at Char 2 ends at Char 1 + 3 + 1 = 5;
  // "x\ny" put there ends at Char 2 of the next line.
  const TBufferCoord end{int(parts.size() == 1 ? head.size() + last_part.size() : last_part.size()) + 1,
                         From.Line + int(parts.size()) - 1};
  // With a single part, front() and back() are the same string: the head is joined on first and
  // the next statement adds the tail to that result.
  parts.front() = (head + QString::fromStdString(parts.front())).toStdString();
  parts.back() = (QString::fromStdString(parts.back()) + tail).toStdString();
  const int64_t old_count = To.Line - From.Line + 1;
  const int64_t new_count = int64_t(parts.size());
  const int64_t common = std::min(old_count, new_count);
  // The old lines are kept for the comparison below and for MarkChangedLines, which runs after the
  // source has changed.
  std::vector<std::string> old_lines;
  old_lines.reserve(size_t(old_count));
  for (int64_t i = 0; i < old_count; ++i)
    old_lines.push_back(FSource->Line(From.Line - 1 + i));
  // Lines present before and after are overwritten in place, and equal ones are not written at
  // all; only the difference in number is deleted or inserted below.
  for (int64_t i = 0; i < common; ++i)
    if (old_lines[size_t(i)] != parts[size_t(i)])
      FSource->PutLine(From.Line - 1 + i, parts[size_t(i)]);
  if (old_count > new_count)
    FSource->DeleteLines(From.Line - 1 + common, old_count - common);
  else if (new_count > old_count)
    FSource->InsertLines(From.Line - 1 + common, std::vector<std::string>(parts.begin() + common, parts.end()));
  // Bookmarks below the edit move with their lines; those on removed lines go to its start.
  for (int& mark : FBookmarks) {
    if (mark > To.Line)
      mark += int(new_count - old_count);
    else if (mark > From.Line)
      mark = std::min<int>(mark, From.Line + int(new_count) - 1);
  }
  // Has to follow the writes above, since it limits a mark to the source's present line count.
  MarkChangedLines(From.Line - 1, old_lines, parts);
  if (RecordUndo) {
    // FCaret and FAnchor still hold their values from before the edit, which is what Undo
    // restores. The item's range From to end covers the new text, so replacing it with old_text
    // reverses the edit.
    FUndo.push_back({From, end, old_text, FCaret, FAnchor, FUndoGroup});
    // Redo items hold positions in the text as it was before this edit, so they can't be applied
    // any more.
    FRedo.clear();
  }
  UpdateWrap(From.Line - 1, old_count, new_count);
  Changed();
  return end;
}

// Lines From.. were OldLines and are NewLines now. Lines equal at both ends of the two lists
// only moved (a line break typed at a line's start leaves that line as it was): the lines
// between are marked, or, when lines were only deleted, the line now where they were. Marks
// below move with their lines; marks on deleted lines go.
void TSynEdit::MarkChangedLines(int64_t From, const std::vector<std::string>& OldLines,
                                const std::vector<std::string>& NewLines) {
  // Example: "abc" becomes "" and "abc" when a break is typed at its start. The prefix is 0 and
  // the suffix 1, so old_end is From, new_end is From + 1 and delta is 1: marks from From on move
  // down by one, and only the new empty line is marked.
  const size_t shorter = std::min(OldLines.size(), NewLines.size());
  size_t prefix = 0;
  while (prefix < shorter && OldLines[prefix] == NewLines[prefix])
    ++prefix;
  // Prefix and suffix together stay within the shorter list, so no line counts for both ends. For
  // "a", "a" becoming "a" the prefix takes the one remaining line and the suffix is 0.
  size_t suffix = 0;
  while (prefix + suffix < shorter &&
         OldLines[OldLines.size() - 1 - suffix] == NewLines[NewLines.size() - 1 - suffix])
    ++suffix;
  const int64_t old_end = From + int64_t(OldLines.size() - suffix);
  const int64_t new_end = From + int64_t(NewLines.size() - suffix);
  const int64_t delta = new_end - old_end;
  // An edit within lines (typing) moves nothing: only then is every mark below left alone.
  if (delta != 0) {
    // Moved marks are gathered apart and put back after the loop. Inserted at once, a mark moved
    // down would be met again by the same loop and moved twice.
    std::vector<int64_t> moved;
    for (auto it = FChangedLines.lower_bound(From + int64_t(prefix)); it != FChangedLines.end();) {
      // A mark between the equal prefix and old_end stood on a replaced line: it is erased and not
      // kept. The new lines get their own marks below.
      if (*it >= old_end)
        moved.push_back(*it + delta);
      it = FChangedLines.erase(it);
    }
    FChangedLines.insert(moved.begin(), moved.end());
  }
  for (int64_t line = From + int64_t(prefix); line < new_end; ++line)
    FChangedLines.insert(line);
  // Lines were only deleted, so the line that took their place is marked. After a deletion at the
  // text's end there is no such line, and the clamp picks the last one.
  if (new_end == From + int64_t(prefix) && old_end > new_end)
    FChangedLines.insert(std::clamp<int64_t>(new_end, 0, std::max<int64_t>(0, FSource->LineCount() - 1)));
}

void TSynEdit::ClearChangeMarks() {
  FChangedLines.clear();
  viewport()->update();
}

// Follows each ReplaceRange, before the caller has moved the caret: a receiver of TextChanged sees
// the new text with FCaret still where it was before the edit.
void TSynEdit::Changed() {
  ForgetCommentStates();
  SetModified(true);
  UpdateScrollBars();
  viewport()->update();
  emit TextChanged();
}

// Takes back all items on top of the stack that share a group, newest first, since each item's
// positions fit the text only once the later edits are gone.
void TSynEdit::Undo() {
  if (FUndo.empty() || FReadOnly)
    return;
  const int group = FUndo.back().Group;
  while (!FUndo.empty() && FUndo.back().Group == group) {
    TUndoItem item = FUndo.back();
    FUndo.pop_back();
    // The text the edit had put in is read before it is replaced; it becomes the text the redo
    // item puts back.
    const QString now = RangeText(item.From, item.To);
    // Recording must stay off: it would push a new item on FUndo, the stack this loop empties, and
    // clear the FRedo items being built.
    const TBufferCoord end = ReplaceRange(item.From, item.To, item.OldText, /*RecordUndo=*/false);
    // The group number is carried over, so that Redo takes the same edits together as one step.
    FRedo.push_back({item.From, end, now, FCaret, FAnchor, group});
    FCaret = item.CaretBefore;
    FAnchor = item.AnchorBefore;
  }
  if (FUndo.empty())
    SetModified(false);
  // With Select set, MoveCaret leaves FAnchor alone, and a selection that stood before the edit
  // comes back.
  MoveCaret(FCaret, /*Select=*/true);
}

// The mirror of Undo: items come off FRedo in the order the edits were first made, and each goes
// back to FUndo in reversed form. The caret ends after the last text put back, with no selection.
void TSynEdit::Redo() {
  if (FRedo.empty() || FReadOnly)
    return;
  const int group = FRedo.back().Group;
  TBufferCoord caret = FCaret;
  while (!FRedo.empty() && FRedo.back().Group == group) {
    TUndoItem item = FRedo.back();
    FRedo.pop_back();
    const QString now = RangeText(item.From, item.To);
    const TBufferCoord end = ReplaceRange(item.From, item.To, item.OldText, /*RecordUndo=*/false);
    FUndo.push_back({item.From, end, now, FCaret, FAnchor, group});
    caret = end;
  }
  MoveCaret(caret, false);
}

void TSynEdit::ClearUndo() {
  FUndo.clear();
  FRedo.clear();
}

// Starts on the bracket at Pos and counts only brackets of its own kind, forward from an opening
// one and backward from a closing one. In "(a(b))" from Char 1 the depth goes 1, 2, 1, 0, and Char
// 6 is returned. Brackets within strings or comments count like others. The result is nullopt when
// Pos is on no bracket or no partner is found.
std::optional<TBufferCoord> TSynEdit::MatchingBracket(TBufferCoord Pos) const {
  static const QString kOpen = QStringLiteral("([{<");
  static const QString kClose = QStringLiteral(")]}>");
  const QString line = LineQText(Pos.Line - 1);
  // The caret may stand after the last character or further right, where there is no character to
  // look at.
  if (Pos.Char < 1 || Pos.Char > line.size())
    return std::nullopt;
  const QChar c = line[Pos.Char - 1];
  const qsizetype open = kOpen.indexOf(c);
  const qsizetype close = kClose.indexOf(c);
  if (open < 0 && close < 0)
    return std::nullopt;
  const bool forward = open >= 0;
  const QChar self = c;
  const QChar partner = forward ? kClose[open] : kOpen[close];
  int depth = 0;
  // A bounded search: brackets of a huge script pair up within a few thousand lines.
  const int64_t limit = 5000;
  int64_t line_no = Pos.Line - 1;
  int ch = Pos.Char - 1;
  // A step is one line, so the limit bounds the lines searched, not the characters.
  for (int64_t steps = 0; steps < limit && line_no >= 0 && line_no < FSource->LineCount(); ++steps) {
    const QString text = LineQText(line_no);
    if (forward) {
      // The first line is searched from the bracket itself, which raises depth to 1; later lines
      // are searched whole.
      for (int i = line_no == Pos.Line - 1 ? ch : 0; i < text.size(); ++i) {
        if (text[i] == self)
          ++depth;
        else if (text[i] == partner && --depth == 0)
          return TBufferCoord{i + 1, int(line_no + 1)};
      }
      ++line_no;
    } else {
      for (int i = line_no == Pos.Line - 1 ? ch : int(text.size()) - 1; i >= 0; --i) {
        if (text[i] == self)
          ++depth;
        else if (text[i] == partner && --depth == 0)
          return TBufferCoord{i + 1, int(line_no + 1)};
      }
      --line_no;
    }
  }
  return std::nullopt;
}

// ---- Clipboard and commands ----------------------------------------------------------------------

void TSynEdit::CopyToClipboard() {
  // With no selection the caret's line is copied. ExecuteCommand does not call back here for that,
  // as its copy-line case does the work itself.
  if (!SelAvail()) {
    ExecuteCommand(TEditorCommand::ecCopyLine);
    return;
  }
  QGuiApplication::clipboard()->setText(SelText());
}

void TSynEdit::CutToClipboard() {
  if (FReadOnly)
    return;
  // The cut-line case calls this method only when there is a selection, and this method calls it
  // only when there is none, so the two can't call each other in a circle.
  if (!SelAvail()) {
    ExecuteCommand(TEditorCommand::ecCutLine);
    return;
  }
  QGuiApplication::clipboard()->setText(SelText());
  SetSelText(QString());
}

void TSynEdit::PasteFromClipboard() {
  if (FReadOnly)
    return;
  SetSelText(QGuiApplication::clipboard()->text());
}

// The lines a command works on, From..To (1-based), with the caret and selection moved to
// them: the commands see only these lines, never a copy of the whole text.
TEditorText TSynEdit::CommandText() const {
  TEditorText text;
  const int from = std::min(BlockBegin().Line, FCaret.Line);
  const int to = std::max(BlockEnd().Line, FCaret.Line);
  for (int line = from; line <= to; ++line)
    text.Lines.push_back(LineText(line - 1));
  // A following line, so that the last line of the part is the text's last only when it is.
  if (to < FSource->LineCount())
    text.Lines.push_back(LineText(to));
  const auto shift = [from](TBufferCoord P) { return TBufferCoord{P.Char, P.Line - from + 1}; };
  text.CaretXY = shift(FCaret);
  text.BlockBegin = shift(BlockBegin());
  text.BlockEnd = shift(BlockEnd());
  return text;
}

// Runs a command on the copy from CommandText and writes the result back as one undo step.
// FReadOnly is not tested here, so the caller must do it.
void TSynEdit::ApplyTextEdit(const std::function<void(TEditorText&)>& Edit) {
  TEditorText text = CommandText();
  // Taken before the edit moves anything: the positions the command returns are counted from this
  // line.
  const int from = std::min(BlockBegin().Line, FCaret.Line);
  const std::vector<std::string> before = text.Lines;
  Edit(text);
  const auto shift = [from](TBufferCoord P) { return TBufferCoord{P.Char, P.Line + from - 1}; };
  // A command that changes no line adds no undo step and does not mark the text modified; only the
  // caret and selection are taken over.
  if (text.Lines != before) {
    ++FUndoGroup;
    // The count includes the extra following line that CommandText may have added, so that line is
    // replaced by its copy too. ReplaceRange does not write it when it is equal.
    const int last = from + int(before.size()) - 1;
    QString joined;
    for (size_t i = 0; i < text.Lines.size(); ++i)
      joined += (i ? QStringLiteral("\n") : QString()) + QString::fromStdString(text.Lines[i]);
    ReplaceRange({1, from}, {int(LineQText(last - 1).size()) + 1, last}, joined);
  }
  FAnchor = Clamp(shift(text.BlockBegin));
  // Without a selection the command's CaretXY decides; with one, the caret goes to the end of the
  // block, whichever end it was on before.
  FCaret = Clamp(shift(text.BlockEnd == text.BlockBegin ? text.CaretXY : text.BlockEnd));
  // The block's position may differ from CaretXY, and an anchor left there would open a selection.
  if (text.BlockBegin == text.BlockEnd)
    FAnchor = FCaret;
  MoveCaret(FCaret, /*Select=*/true);
}

std::pair<int, int> TSynEdit::BlockLines() const {
  const int from = BlockBegin().Line;
  int to = BlockEnd().Line;
  if (SelAvail() && BlockEnd().Char == 1 && to > from)
    --to;
  return {from, to};
}

// Puts Lines over as many existing lines starting at From, as one undo step, and keeps the
// selection on the same text. Shift holds one entry for each line: the characters added at its
// start, or, when negative, removed there.
void TSynEdit::ReplaceBlockLines(int From, const std::vector<QString>& Lines, const std::vector<int>& Shift) {
  const int to = From + int(Lines.size()) - 1;
  QString joined;
  for (size_t i = 0; i < Lines.size(); ++i)
    joined += (i ? QStringLiteral("\n") : QString()) + Lines[i];
  // A position keeps its place in its line's text: it moves by what was added or removed
  // before it, a position in the removed blanks going to where they were.
  const auto moved = [&](TBufferCoord P) {
    // A position at Char 1 stays, so a selection from a line's start also covers the added indent.
    if (P.Line < From || P.Line > to || P.Char == 1)
      return P;
    const int shift = Shift[size_t(P.Line - From)];
    // An indent of 4 moves Char 5 to 9. Taking 4 away with the caret at Char 3 gives -1, which is
    // held at 1.
    return TBufferCoord{std::max(1, P.Char + shift), P.Line};
  };
  // Both are worked out before the edit and set after it, when Clamp measures the new lines.
  const TBufferCoord anchor = moved(FAnchor);
  const TBufferCoord caret = moved(FCaret);
  ++FUndoGroup;
  ReplaceRange({1, From}, {int(LineQText(to - 1).size()) + 1, to}, joined);
  FAnchor = Clamp(anchor);
  MoveCaret(caret, /*Select=*/true);
}

bool TSynEdit::BlockIndent() {
  if (FReadOnly || FSource->LineCount() == 0)
    return false;
  const auto [from, to] = BlockLines();
  // A tab width below 1 still gives one space, so the command has an effect.
  const QString indent = TabsToSpaces ? QString(std::max(1, FTabWidth), u' ') : QStringLiteral("\t");
  std::vector<QString> lines;
  for (int line = from; line <= to; ++line)
    lines.push_back(indent + LineQText(line - 1));
  ReplaceBlockLines(from, lines, std::vector<int>(lines.size(), int(indent.size())));
  return true;
}

// The leading blanks of one indent level: a tab, or up to TabWidth spaces (and a tab after
// them, which ends the level).
static int SynEditUnindentLength(const QString& Text, int TabWidth) {
  // With a tab width of 4, six leading spaces give 4, three give 3, and two spaces followed by a
  // tab give 3. After four spaces the level is full, and a tab behind them stays.
  int length = 0;
  int width = 0;
  while (length < Text.size() && width < std::max(1, TabWidth)) {
    if (Text[length] == u'\t')
      return length + 1;
    if (Text[length] != u' ')
      break;
    ++length;
    ++width;
  }
  return length;
}

bool TSynEdit::BlockUnindent() {
  if (FReadOnly || FSource->LineCount() == 0)
    return false;
  const auto [from, to] = BlockLines();
  std::vector<QString> lines;
  std::vector<int> shift;
  bool any = false;
  for (int line = from; line <= to; ++line) {
    const QString text = LineQText(line - 1);
    const int length = SynEditUnindentLength(text, FTabWidth);
    any = any || length > 0;
    lines.push_back(text.mid(length));
    shift.push_back(-length);
  }
  // With no leading blanks on these lines nothing is replaced, so no undo step is made and the
  // text is not marked modified.
  if (!any)
    return false;
  ReplaceBlockLines(from, lines, shift);
  return true;
}

std::string TSynEdit::CaretSQLName() const {
  return GetCaretSQLNameToken(LineText(FCaret.Line - 1), FCaret.Char, Dialect);
}

// Returns true when the command was carried out and false when it could not be, as with an edit of
// a read-only text or an undo with nothing to undo.
bool TSynEdit::ExecuteCommand(TEditorCommand Command) {
  const bool editing = !FReadOnly;
  switch (Command) {
  case TEditorCommand::ecToggleComment:
    if (!editing || FSource->LineCount() == 0)
      return false;
    ApplyTextEdit([this](TEditorText& T) { Comment(T, Dialect); });
    return true;
  case TEditorCommand::ecCleanUpPaste:
    if (!editing)
      return false;
    SetSelText(QString::fromStdString(FormattedPasteText(QGuiApplication::clipboard()->text().toStdString(),
                                                         TabsToSpaces ? TTabsToSpaces::tsExpand : TTabsToSpaces::tsKeep,
                                                         FTabWidth)));
    EnsureCaretVisible();
    return true;
  case TEditorCommand::ecCopyLine: {
    if (SelAvail()) {
      QGuiApplication::clipboard()->setText(SelText());
      return true;
    }
    const TCaretLineCopy copy = SLCopyLine(CommandText());
    // A negative Index means there is no line to take, and the clipboard keeps what it has.
    if (copy.Index < 0)
      return false;
    QGuiApplication::clipboard()->setText(QString::fromStdString(copy.Text));
    return true;
  }
  case TEditorCommand::ecCutLine: {
    if (!editing)
      return false;
    if (SelAvail()) {
      CutToClipboard();
      return true;
    }
    const TCaretLineCopy copy = SLCopyLine(CommandText());
    if (copy.Index < 0)
      return false;
    QGuiApplication::clipboard()->setText(QString::fromStdString(copy.Text));
    const int line = FCaret.Line;
    ++FUndoGroup;
    // The range runs to the start of the next line, so the line break goes too. The last line has
    // none after it: it is emptied but stays.
    const TBufferCoord to = line < LineCount() ? TBufferCoord{1, line + 1}
                                               : TBufferCoord{int(LineQText(line - 1).size()) + 1, line};
    MoveCaret(ReplaceRange({1, line}, to, QString()), false);
    return true;
  }
  case TEditorCommand::ecCopySQLName: {
    const std::string name = CaretSQLName();
    if (name.empty())
      return false;
    QGuiApplication::clipboard()->setText(QString::fromStdString(name));
    return true;
  }
  case TEditorCommand::ecCopyLineDown:
  case TEditorCommand::ecMoveLineUp:
  case TEditorCommand::ecMoveLineDown: {
    if (!editing || FSource->LineCount() == 0)
      return false;
    const int from = BlockBegin().Line;
    int to = BlockEnd().Line;
    // The same rule as in BlockLines: a line the selection only touches at Char 1 is not part of
    // the block.
    if (SelAvail() && BlockEnd().Char == 1 && to > from)
      --to;
    QString block = RangeText({1, from}, {int(LineQText(to - 1).size()) + 1, to});
    ++FUndoGroup;
    if (Command == TEditorCommand::ecCopyLineDown) {
      ReplaceRange({int(LineQText(to - 1).size()) + 1, to}, {int(LineQText(to - 1).size()) + 1, to},
                   u'\n' + block);
      MoveCaret({FCaret.Char, FCaret.Line + (to - from + 1)}, false);
      return true;
    }
    const bool up = Command == TEditorCommand::ecMoveLineUp;
    // The first line can't go up, nor the last one down.
    if ((up && from == 1) || (!up && to >= LineCount()))
      return false;
    const int other = up ? from - 1 : to + 1;
    const QString other_text = LineQText(other - 1);
    const int a = std::min(from, other);
    const int b = std::max(to, other);
    const QString joined = up ? block + u'\n' + other_text : other_text + u'\n' + block;
    ReplaceRange({1, a}, {int(LineQText(b - 1).size()) + 1, b}, joined);
    const int delta = up ? -1 : 1;
    FAnchor = Clamp({FAnchor.Char, FAnchor.Line + delta});
    // Anchor and caret both follow the block by one line, and Select keeps the anchor, so the
    // block stays selected.
    MoveCaret({FCaret.Char, FCaret.Line + delta}, /*Select=*/true);
    return true;
  }
  case TEditorCommand::ecSelectAll:
    SelectAll();
    return true;
  case TEditorCommand::ecUndo:
    if (!CanUndo() || !editing)
      return false;
    Undo();
    return true;
  case TEditorCommand::ecRedo:
    if (!CanRedo() || !editing)
      return false;
    Redo();
    return true;
  case TEditorCommand::ecCopy:
    CopyToClipboard();
    return true;
  case TEditorCommand::ecCut:
    if (!editing)
      return false;
    CutToClipboard();
    return true;
  case TEditorCommand::ecPaste:
    if (!editing)
      return false;
    PasteFromClipboard();
    return true;
  case TEditorCommand::ecZoomIn:
    ZoomIn();
    return true;
  case TEditorCommand::ecZoomOut:
    ZoomOut();
    return true;
  case TEditorCommand::ecZoomReset:
    ZoomReset();
    return true;
  }
  return false;
}

// ---- Keys and mouse ------------------------------------------------------------------------------

TBufferCoord TSynEdit::WordLeft(TBufferCoord Pos) const {
  // From a line's start the caret goes to the end of the line above; at the start of the text it
  // stays.
  if (Pos.Char <= 1)
    return Pos.Line > 1 ? TBufferCoord{int(LineQText(Pos.Line - 2).size()) + 1, Pos.Line - 1} : Pos;
  const QString text = LineQText(Pos.Line - 1);
  // The caret may be past the line's end, so the index is held within the text.
  int i = std::min(Pos.Char - 1, int(text.size()));
  // Separators are passed first and then the word, which ends on the word's first character: in
  // "select foo", Char 11 gives 8.
  while (i > 0 && !IsEditorWordChar(text[i - 1]))
    --i;
  while (i > 0 && IsEditorWordChar(text[i - 1]))
    --i;
  return {i + 1, Pos.Line};
}

TBufferCoord TSynEdit::WordRight(TBufferCoord Pos) const {
  const QString text = LineQText(Pos.Line - 1);
  // At or past the line's end the next line's start follows; on the last line the position stays.
  if (Pos.Char > text.size())
    return Pos.Line < LineCount() ? TBufferCoord{1, Pos.Line + 1} : Pos;
  int i = Pos.Char - 1;
  // The rest of the word is passed first and then the separators, so it also lands on a word's
  // start: in "select foo", Char 1 gives 8.
  while (i < text.size() && IsEditorWordChar(text[i]))
    ++i;
  while (i < text.size() && !IsEditorWordChar(text[i]))
    ++i;
  return {i + 1, Pos.Line};
}

// Each call records an undo item of its own, but calls that continue a run share its group, and
// Undo takes them back together. A run goes on while the last item ends at the caret and replaced
// nothing, there is no selection, and FGrouping is still set.
void TSynEdit::InsertTyped(const QString& Text) {
  if (FReadOnly)
    return;
  // Typing in a row is one undo step.
  const bool continues = !SelAvail() && !FUndo.empty() && FGrouping && FUndo.back().To == FCaret &&
                         FUndo.back().OldText.isEmpty();
  if (!continues)
    ++FUndoGroup;
  // With three characters in the line and the caret at Char 6, the gap is 2: typing "x" inserts
  // two spaces and "x" at Char 4, and the caret ends at Char 7.
  const TBufferCoord end = ReplaceRange(BlockBegin(), BlockEnd(), PaddedToCaret(Text));
  MoveCaret(end, false);
  FGrouping = true;
}

void TSynEdit::DeleteChar(bool Backwards, bool Word) {
  if (FReadOnly)
    return;
  if (SelAvail()) {
    SetSelText(QString());
    return;
  }
  TBufferCoord other = FCaret;
  const QString text = LineQText(FCaret.Line - 1);
  if (FCaret.Char > text.size() + 1) {
    // Past the line's end there is nothing to delete: Backspace steps back, Delete joins the
    // next line at the caret.
    if (Backwards) {
      // No text changes here: Ctrl+Backspace goes straight to the line's end, plain Backspace one
      // column left.
      MoveCaret(Word ? Clamp(FCaret) : TBufferCoord{FCaret.Char - 1, FCaret.Line}, false);
      return;
    }
    if (FCaret.Line >= LineCount())
      return;
    ++FUndoGroup;
    const TBufferCoord at = FCaret;
    // The line break is replaced by spaces up to the caret, so the next line's text begins right
    // at the caret.
    ReplaceRange(Clamp(FCaret), {1, FCaret.Line + 1}, PaddedToCaret(QString()));
    MoveCaret(at, false);
    return;
  }
  const std::optional<TBufferCoord> smart = Backwards && !Word ? SmartBackspaceTarget() : std::nullopt;
  // The smart target is used only when it removes more than one character. With eight leading
  // spaces, the caret at Char 9 and a line above indented by 4, the target is Char 5 and four
  // spaces go; otherwise the plain rules below decide.
  if (smart && smart->Char < FCaret.Char - 1) {
    other = *smart;
  } else if (Backwards) {
    if (Word)
      other = WordLeft(FCaret);
    else if (FCaret.Char > 1)
      other.Char -= 1;
    else if (FCaret.Line > 1)
      other = {int(LineQText(FCaret.Line - 2).size()) + 1, FCaret.Line - 1};
  } else {
    if (Word)
      other = WordRight(FCaret);
    else if (FCaret.Char <= text.size())
      other.Char += 1;
    else if (FCaret.Line < LineCount())
      other = {1, FCaret.Line + 1};
  }
  // At the start or end of the text there is nothing to delete, and no empty undo step is made.
  if (other == FCaret)
    return;
  ++FUndoGroup;
  // ReplaceRange needs its two positions in order, and the caret is the later one only when
  // deleting backwards.
  const TBufferCoord from = Backwards ? other : FCaret;
  const TBufferCoord to = Backwards ? FCaret : other;
  MoveCaret(ReplaceRange(from, to, QString()), false);
}

void TSynEdit::NewLine() {
  if (FReadOnly)
    return;
  // The new line starts with the indentation of the caret line.
  const QString text = LineQText(FCaret.Line - 1);
  // Only blanks before the caret are copied; those after it move down with the rest of the line.
  // With "    x" and the caret at Char 3, two are copied and two move, so the new line is again
  // indented by 4.
  qsizetype indent = 0;
  while (indent < text.size() && indent < FCaret.Char - 1 && (text[indent] == u' ' || text[indent] == u'\t'))
    ++indent;
  ++FUndoGroup;
  MoveCaret(ReplaceRange(BlockBegin(), BlockEnd(), u'\n' + text.left(indent)), false);
}

// The digit of a bookmark key: with Shift held, the key code is still the digit's on most
// layouts, but the text is the shifted character.
static int BookmarkKey(const QKeyEvent* Event) {
  const int key = Event->key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return key - Qt::Key_0;
  // A character's position in the string is its digit: ")" is at 0 and "!" at 1.
  static const QString kShifted = QStringLiteral(")!@#$%^&*(");
  // -1, for no text or a character not in the string, means that the key is no bookmark key.
  const qsizetype shifted = Event->text().isEmpty() ? -1 : kShifted.indexOf(Event->text()[0]);
  return int(shifted);
}

// Lines start at 1, so 0 stands for a bookmark that is not set and is also the answer for a number
// outside 0 to 9.
int TSynEdit::BookmarkLine(int Number) const { return Number >= 0 && Number <= 9 ? FBookmarks[Number] : 0; }

void TSynEdit::ToggleBookmark(int Number) {
  if (Number < 0 || Number > 9)
    return;
  // Pressed again on the bookmark's own line it clears the bookmark; on another line it moves the
  // bookmark there.
  FBookmarks[Number] = FBookmarks[Number] == FCaret.Line ? 0 : FCaret.Line;
  viewport()->update();
}

bool TSynEdit::GotoBookmark(int Number) {
  const int line = BookmarkLine(Number);
  if (line <= 0)
    return false;
  SetCaretXY({1, line});
  return true;
}

void TSynEdit::keyPressEvent(QKeyEvent* Event) {
  const bool shift = Event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = Event->modifiers() & Qt::ControlModifier;
  // Cleared for each key and restored only where text is typed, so moving, deleting or a command
  // ends a run of typing, and the next character starts a new undo step.
  const bool grouping = FGrouping;
  FGrouping = false;
  const auto move = [&](TBufferCoord Pos, bool KeepColumn = false) {
    if (!KeepColumn)
      FWantedDisplayColumn = -1;
    MoveCaret(Pos, shift);
  };
  // Moves by lines, or by display rows when wrapping, and aims at the display column where the
  // vertical movement began, so a short line on the way does not pull the caret left for good.
  const auto vertical = [&](int64_t Lines) {
    if (Wrapping()) {
      MoveCaretByRows(Lines, shift);
      return;
    }
    if (FWantedDisplayColumn < 0)
      FWantedDisplayColumn = DisplayColumn(LineQText(FCaret.Line - 1), FCaret.Char);
    const int64_t line = std::clamp<int64_t>(FCaret.Line - 1 + Lines, 0, LineCount() - 1);
    const QString text = LineQText(line);
    int ch = 1;
    // Stops at the last character position whose column is not beyond the wanted one, with tabs
    // counted at their width.
    while (ch <= text.size() && DisplayColumn(text, ch + 1) <= FWantedDisplayColumn)
      ++ch;
    // The line is shorter than the wanted column: where the caret may pass the line's end, the
    // missing columns are added.
    if (CaretMayPassEol() && ch == text.size() + 1)
      ch += std::max(0, FWantedDisplayColumn - DisplayColumn(text, ch));
    move({ch, int(line + 1)}, true);
  };
  // The standard shortcuts are tested before the switch, so that their letter keys don't end up in
  // the code for typed text.
  if (Event == QKeySequence::Undo) {
    Undo();
    return;
  }
  // Shift+Ctrl+Z redoes too, whatever the platform's own redo keys are.
  if (Event == QKeySequence::Redo || (ctrl && shift && Event->key() == Qt::Key_Z)) {
    Redo();
    return;
  }
  if (Event == QKeySequence::Copy) {
    CopyToClipboard();
    return;
  }
  if (Event == QKeySequence::Cut) {
    CutToClipboard();
    return;
  }
  // Shift+Ctrl+V is the formatted paste from the keyboard, in every editor, with or without a
  // menu that shows its shortcut.
  if (ctrl && shift && Event->key() == Qt::Key_V) {
    ExecuteCommand(TEditorCommand::ecCleanUpPaste);
    return;
  }
  if (Event == QKeySequence::Paste) {
    PasteFromClipboard();
    return;
  }
  if (Event == QKeySequence::SelectAll) {
    SelectAll();
    return;
  }
  switch (Event->key()) {
  case Qt::Key_Left:
    // A plain Left with a selection only drops it and puts the caret at its start; Right does the
    // same at its end.
    if (!shift && SelAvail() && !ctrl)
      move(BlockBegin());
    else if (ctrl)
      move(WordLeft(FCaret));
    else if (FCaret.Char > 1)
      move({FCaret.Char - 1, FCaret.Line});
    else if (FCaret.Line > 1)
      move({int(LineQText(FCaret.Line - 2).size()) + 1, FCaret.Line - 1});
    return;
  case Qt::Key_Right:
    if (!shift && SelAvail() && !ctrl)
      move(BlockEnd());
    else if (ctrl)
      move(WordRight(FCaret));
    else if (FCaret.Char <= LineQText(FCaret.Line - 1).size() || CaretMayPassEol())
      move({FCaret.Char + 1, FCaret.Line});
    else if (FCaret.Line < LineCount())
      move({1, FCaret.Line + 1});
    return;
  case Qt::Key_Up:
    if (ctrl && shift) {
      ExecuteCommand(TEditorCommand::ecMoveLineUp);
      return;
    }
    if (ctrl) {
      // Scrolls by a line and leaves the caret where it is, even when that takes it out of view.
      SetTopLine(FTopLine - 1);
      return;
    }
    vertical(-1);
    return;
  case Qt::Key_Down:
    if (ctrl && shift) {
      ExecuteCommand(TEditorCommand::ecMoveLineDown);
      return;
    }
    if (ctrl) {
      SetTopLine(FTopLine + 1);
      return;
    }
    vertical(1);
    return;
  case Qt::Key_PageUp:
    // The view scrolls first and the caret then moves by the same amount, so away from the text's
    // ends a caret in view keeps its row in the window.
    SetTopLine(FTopLine - LinesInWindow());
    vertical(-LinesInWindow());
    return;
  case Qt::Key_PageDown:
    SetTopLine(FTopLine + LinesInWindow());
    vertical(LinesInWindow());
    return;
  case Qt::Key_Home:
    if (ctrl) {
      move({1, 1});
    } else if (const std::optional<int> start = WrappedRowHome(); start) {
      move({*start, FCaret.Line});
    } else {
      // To the first non-blank, or to column 1 when already there.
      const QString text = LineQText(FCaret.Line - 1);
      int first = 1;
      while (first <= text.size() && (text[first - 1] == u' ' || text[first - 1] == u'\t'))
        ++first;
      move({FCaret.Char == first ? 1 : first, FCaret.Line});
    }
    return;
  case Qt::Key_End:
    if (ctrl)
      move({int(LineQText(LineCount() - 1).size()) + 1, int(LineCount())});
    else if (const std::optional<int> end = WrappedRowEnd(); end)
      move({*end, FCaret.Line});
    else
      move({int(LineQText(FCaret.Line - 1).size()) + 1, FCaret.Line});
    return;
  case Qt::Key_Backspace:
    DeleteChar(/*Backwards=*/true, ctrl);
    return;
  case Qt::Key_Delete:
    DeleteChar(/*Backwards=*/false, ctrl);
    return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    NewLine();
    return;
  case Qt::Key_Tab:
    if (shift) {
      BlockUnindent();
      return;
    }
    // A selection within one line is replaced by the tab like any typed text; only one over
    // several lines is indented.
    if (SelAvail() && BlockBegin().Line != BlockEnd().Line) {
      BlockIndent();
      return;
    }
    // Puts the run state back, so a Tab between typed characters belongs to the same undo step.
    FGrouping = grouping;
    InsertTyped(TabText(BlockBegin()));
    return;
  case Qt::Key_Backtab:
    BlockUnindent();
    return;
  case Qt::Key_Slash:
  case Qt::Key_Question:
    if (ctrl) {
      ExecuteCommand(TEditorCommand::ecToggleComment);
      return;
    }
    // Without Ctrl this is an ordinary character, which the code after the switch types.
    break;
  case Qt::Key_D:
    if (ctrl && shift) {
      ExecuteCommand(TEditorCommand::ecCopyLineDown);
      return;
    }
    break;
  case Qt::Key_Plus:
  case Qt::Key_Equal:
    if (ctrl) {
      ZoomIn();
      return;
    }
    break;
  case Qt::Key_Minus:
    if (ctrl) {
      ZoomOut();
      return;
    }
    break;
  default:
    break;
  }
  if (ctrl && BookmarkKey(Event) >= 0) {
    if (shift)
      ToggleBookmark(BookmarkKey(Event));
    else
      GotoBookmark(BookmarkKey(Event));
    return;
  }
  const QString typed = Event->text();
  // AltGr arrives as Ctrl+Alt: its characters are typed too.
  const bool command = ctrl && !(Event->modifiers() & Qt::AltModifier);
  // Control characters, such as the one Escape sends, are not printable and go on to the base
  // class.
  if (!typed.isEmpty() && !command && typed[0].isPrint()) {
    FGrouping = grouping;
    InsertTyped(typed);
    return;
  }
  QAbstractScrollArea::keyPressEvent(Event);
}

bool TSynEdit::focusNextPrevChild(bool Next) {
  // Tab reaches keyPressEvent, which types it.
  if (WantTabs && !FReadOnly)
    return false;
  // In a read-only editor, or with WantTabs off, Tab moves the focus on as in other widgets.
  return QAbstractScrollArea::focusNextPrevChild(Next);
}

// Text composed with an input method arrives here, not as key presses. It is typed like other
// text, and InsertTyped refuses it when read-only.
void TSynEdit::inputMethodEvent(QInputMethodEvent* Event) {
  if (!Event->commitString().isEmpty())
    InsertTyped(Event->commitString());
  Event->accept();
}

void TSynEdit::mousePressEvent(QMouseEvent* Event) {
  setFocus(Qt::MouseFocusReason);
  // The focus is taken for any button, but only the left one moves the caret, so a right click
  // leaves the selection as it is for a menu.
  if (Event->button() != Qt::LeftButton)
    return;
  FGrouping = false;
  FWantedDisplayColumn = -1;
  // With Shift the anchor stays and the selection reaches to the click; otherwise the anchor moves
  // along and the selection is gone.
  MoveCaret(PixelToCaret(Event->position().toPoint()), Event->modifiers() & Qt::ShiftModifier);
  FMouseSelecting = true;
}

void TSynEdit::mouseMoveEvent(QMouseEvent* Event) {
  // A drag selects only when its press came to this view, which mousePressEvent notes in
  // FMouseSelecting.
  if (!FMouseSelecting || !(Event->buttons() & Qt::LeftButton))
    return;
  MoveCaret(PixelToCaret(Event->position().toPoint()), /*Select=*/true);
}

void TSynEdit::mouseReleaseEvent(QMouseEvent* Event) {
  // Hosts pop their editor menu up on a right-button release: it is passed on.
  if (Event->button() == Qt::LeftButton) {
    FMouseSelecting = false;
    Event->accept();
    return;
  }
  QAbstractScrollArea::mouseReleaseEvent(Event);
}

void TSynEdit::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton)
    return;
  const TBufferCoord at = PixelToBuffer(Event->position().toPoint());
  const QString text = LineQText(at.Line - 1);
  int from = at.Char - 1;
  int to = from;
  // Grows both ways from the clicked position: in "select foo", a click at Char 9 selects Char 8
  // up to 11. Just behind a word only the left side grows, and that word is selected; between
  // separators the selection stays empty.
  while (from > 0 && IsEditorWordChar(text[from - 1]))
    --from;
  while (to < text.size() && IsEditorWordChar(text[to]))
    ++to;
  SetSelection({from + 1, at.Line}, {to + 1, at.Line});
}

void TSynEdit::wheelEvent(QWheelEvent* Event) {
  if (Event->modifiers() & Qt::ControlModifier) {
    if (Event->angleDelta().y() > 0)
      ZoomIn();
    else if (Event->angleDelta().y() < 0)
      ZoomOut();
    Event->accept();
    return;
  }
  // Qt reports 120 for one step of a usual wheel. Smaller movements give 0 here and are left to
  // the base class.
  const int notches = Event->angleDelta().y() / 120;
  if (notches != 0) {
    // A turn away from the user is positive and scrolls up: 240 at three lines a step lowers
    // FTopLine by 6.
    SetTopLine(FTopLine - int64_t(notches) * QApplication::wheelScrollLines());
    Event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(Event);
}

void TSynEdit::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  // The caret shows at once on getting the focus and does not wait for the timer's first tick.
  FCaretShown = true;
  FBlink->start();
  viewport()->update();
}

void TSynEdit::focusOutEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  FBlink->stop();
  viewport()->update();
}

} // namespace orv::ui
