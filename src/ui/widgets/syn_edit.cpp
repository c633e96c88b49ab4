#include "ui/widgets/syn_edit.h"

#include "core/main_thread_queue.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace orv::ui {

// How far back a painted line looks for the start of a block comment: a comment opened
// further up is not seen, so that a jump into a huge script reads only a few pages.
static constexpr int64_t kCommentLookBack = 200;

static std::vector<std::string> SplitEditorText(const QString& Text) {
  std::vector<std::string> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i] != u'\r' && Text[i] != u'\n')
      continue;
    lines.push_back(Text.mid(start, i - start).toStdString());
    if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  lines.push_back(Text.mid(start).toStdString());
  return lines;
}

static bool IsEditorWordChar(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

// ---- Line sources ------------------------------------------------------------------------------

std::string TMemoryLineSource::Line(int64_t Index) {
  return Index >= 0 && Index < LineCount() ? FLines[size_t(Index)] : std::string();
}

int64_t TMemoryLineSource::MaxLineLength() {
  if (FMaxLength < 0) {
    FMaxLength = 0;
    for (const std::string& line : FLines)
      FMaxLength = std::max<int64_t>(FMaxLength, QString::fromStdString(line).size());
  }
  return FMaxLength;
}

void TMemoryLineSource::PutLine(int64_t Index, const std::string& Text) {
  if (Index < 0 || Index >= LineCount())
    throw ESynEditStringList(Index);
  FLines[size_t(Index)] = Text;
  FMaxLength = -1;
}

void TMemoryLineSource::InsertLines(int64_t Index, const std::vector<std::string>& Lines) {
  if (Index < 0 || Index > LineCount())
    throw ESynEditStringList(Index);
  FLines.insert(FLines.begin() + Index, Lines.begin(), Lines.end());
  FMaxLength = -1;
}

void TMemoryLineSource::DeleteLines(int64_t Index, int64_t Count) {
  if (Index < 0 || Index >= LineCount())
    throw ESynEditStringList(Index);
  const int64_t end = std::min(LineCount(), Index + Count);
  FLines.erase(FLines.begin() + Index, FLines.begin() + end);
  FMaxLength = -1;
}

// ---- The view ----------------------------------------------------------------------------------

TSynEdit::TSynEdit(QWidget* AParent)
    : QAbstractScrollArea(AParent), FOwnLines(std::make_unique<TMemoryLineSource>()) {
  FHighlighter = new TLarchSQLHighlight(this);
  FSearchPlugin = std::make_unique<TSearchTextHightlightPlugin>(this);
  FSource = FOwnLines.get();
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  setFont(font);
  FDefaultFontSize = font.pointSize();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(false);
  FBlink = new QTimer(this);
  FBlink->setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
  connect(FBlink, &QTimer::timeout, this, [this] {
    FCaretShown = !FCaretShown;
    viewport()->update(CharRect(FCaret).adjusted(-2, 0, 2, 0));
  });
  UpdateFontMetrics();
  if (TColorList* list = ColorList())
    list->EditorColor("Editor", this);
}

TSynEdit::~TSynEdit() {
  // The store calls back into the view while it detaches: the hosts hear nothing of it.
  blockSignals(true);
  OnSpecialLineColors = {};
  OnGutterText = {};
  OnGutterPaint = {};
  OnAfterPaint = {};
  if (FOwnStore)
    FOwnStore->Clear();
  FOwnStore.reset();
}

// ---- Lines ---------------------------------------------------------------------------------------

void TSynEdit::SetSource(TEditorLineSource* Source) {
  FSource = Source;
  ForgetCommentStates();
  ResetView();
}

void TSynEdit::ResetView() {
  std::fill(std::begin(FBookmarks), std::end(FBookmarks), 0);
  FUndo.clear();
  FRedo.clear();
  FCaret = FAnchor = {1, 1};
  FTopLine = 0;
  FLeftChar = 0;
  SetModified(false);
  UpdateScrollBars();
  viewport()->update();
  emit TopLineChanged(FTopLine);
  emit CaretMoved();
}

void TSynEdit::SetLines(std::vector<std::string> Lines) {
  if (FStoreSource)
    UnHookTextBuffer();
  *FOwnLines = TMemoryLineSource(std::move(Lines), FOwnLines->LineBreak());
  SetSource(FOwnLines.get());
  emit TextChanged();
}

void TSynEdit::SetText(const std::string& Text) { SetLines(SplitEditorText(QString::fromStdString(Text))); }

std::string TSynEdit::Text() {
  std::string out;
  const std::string br = FSource->LineBreak();
  const int64_t count = FSource->LineCount();
  for (int64_t i = 0; i < count; ++i) {
    if (i > 0)
      out += br;
    out += FSource->Line(i);
  }
  return out;
}

int64_t TSynEdit::LineCount() const { return std::max<int64_t>(1, FSource->LineCount()); }

std::string TSynEdit::LineText(int64_t Index) const {
  return Index >= 0 && Index < FSource->LineCount() ? FSource->Line(Index) : std::string();
}

QString TSynEdit::LineQText(int64_t Index) const { return QString::fromStdString(LineText(Index)); }

void TSynEdit::HookTextBuffer(TVirtualSynEditStringList& Store) {
  FStoreSource = std::make_unique<TStoreLineSource>(Store);
  SetSource(FStoreSource.get());
  emit TextChanged();
}

void TSynEdit::UnHookTextBuffer() {
  if (!FStoreSource)
    return;
  FSource = FOwnLines.get();
  FStoreSource.reset();
  ForgetCommentStates();
  ResetView();
  emit TextChanged();
}

void TSynEdit::SetReadOnly(bool ReadOnly) { FReadOnly = ReadOnly; }

void TSynEdit::SetModified(bool Value) {
  if (FModified == Value)
    return;
  FModified = Value;
  emit ModifiedChanged(Value);
}

void TSynEdit::LoadFileInBackground(const std::filesystem::path& FileName, TMainThreadQueue& Queue,
                                    std::function<void(const std::string& Error)> Finished) {
  if (FOwnStore)
    FOwnStore->Clear();
  else
    FOwnStore = std::make_unique<TVirtualSynEditStringList>();
  FOwnStore->SetAllowEditing(!FReadOnly);
  SetLines({kWaitingText});
  const bool read_only = FReadOnly;
  FReadOnly = true; // the waiting text is not for editing
  FOwnStore->OpenInThread(
      this, FileName, Queue,
      [this, FileName, read_only, Finished = std::move(Finished)](TVirtualSynEditStringList&, const std::string& Error) {
        FReadOnly = read_only;
        if (!Error.empty())
          SetLines({"Unable to open \"" + FileName.string() + "\"", Error});
        if (Finished)
          Finished(Error);
      });
}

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

// ---- Caret and selection -------------------------------------------------------------------------

TBufferCoord TSynEdit::Clamp(TBufferCoord Pos) const {
  Pos.Line = int(std::clamp<int64_t>(Pos.Line, 1, LineCount()));
  Pos.Char = std::clamp(Pos.Char, 1, int(LineQText(Pos.Line - 1).size()) + 1);
  return Pos;
}

void TSynEdit::SetCaretXY(TBufferCoord Pos) {
  FWantedDisplayColumn = -1;
  MoveCaret(Pos, false);
}

void TSynEdit::MoveCaret(TBufferCoord Pos, bool Select) {
  FCaret = Clamp(Pos);
  if (!Select)
    FAnchor = FCaret;
  FCaretShown = true;
  EnsureCaretVisible();
  viewport()->update();
  emit CaretMoved();
}

void TSynEdit::EnsureCaretVisible() {
  const int64_t line = FCaret.Line - 1;
  if (line < FTopLine)
    SetTopLine(line);
  else if (line >= FTopLine + LinesInWindow())
    SetTopLine(line - LinesInWindow() + 1);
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

QString TSynEdit::RangeText(TBufferCoord From, TBufferCoord To) const {
  if (From.Line == To.Line)
    return LineQText(From.Line - 1).mid(From.Char - 1, To.Char - From.Char);
  QString out = LineQText(From.Line - 1).mid(From.Char - 1);
  for (int line = From.Line + 1; line < To.Line; ++line)
    out += u'\n' + LineQText(line - 1);
  out += u'\n' + LineQText(To.Line - 1).left(To.Char - 1);
  return out;
}

QString TSynEdit::SelText() const { return SelAvail() ? RangeText(BlockBegin(), BlockEnd()) : QString(); }

void TSynEdit::SetSelText(const QString& Text) {
  if (FReadOnly)
    return;
  ++FUndoGroup;
  const TBufferCoord end = ReplaceRange(BlockBegin(), BlockEnd(), Text);
  MoveCaret(end, false);
}

TBufferCoord TSynEdit::ReplaceRange(TBufferCoord From, TBufferCoord To, const QString& Text, bool RecordUndo) {
  From = Clamp(From);
  To = Clamp(To);
  const QString old_text = RangeText(From, To);
  if (FSource->LineCount() == 0)
    FSource->InsertLines(0, {std::string()});
  const QString head = LineQText(From.Line - 1).left(From.Char - 1);
  const QString tail = LineQText(To.Line - 1).mid(To.Char - 1);
  std::vector<std::string> parts = SplitEditorText(Text);
  const QString last_part = QString::fromStdString(parts.back());
  const TBufferCoord end{int(parts.size() == 1 ? head.size() + last_part.size() : last_part.size()) + 1,
                         From.Line + int(parts.size()) - 1};
  parts.front() = (head + QString::fromStdString(parts.front())).toStdString();
  parts.back() = (QString::fromStdString(parts.back()) + tail).toStdString();
  const int64_t old_count = To.Line - From.Line + 1;
  const int64_t new_count = int64_t(parts.size());
  const int64_t common = std::min(old_count, new_count);
  for (int64_t i = 0; i < common; ++i)
    if (FSource->Line(From.Line - 1 + i) != parts[size_t(i)])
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
  if (RecordUndo) {
    FUndo.push_back({From, end, old_text, FCaret, FAnchor, FUndoGroup});
    FRedo.clear();
  }
  Changed();
  return end;
}

void TSynEdit::Changed() {
  ForgetCommentStates();
  SetModified(true);
  UpdateScrollBars();
  viewport()->update();
  emit TextChanged();
}

void TSynEdit::Undo() {
  if (FUndo.empty() || FReadOnly)
    return;
  const int group = FUndo.back().Group;
  while (!FUndo.empty() && FUndo.back().Group == group) {
    TUndoItem item = FUndo.back();
    FUndo.pop_back();
    const QString now = RangeText(item.From, item.To);
    const TBufferCoord end = ReplaceRange(item.From, item.To, item.OldText, /*RecordUndo=*/false);
    FRedo.push_back({item.From, end, now, FCaret, FAnchor, group});
    FCaret = item.CaretBefore;
    FAnchor = item.AnchorBefore;
  }
  if (FUndo.empty())
    SetModified(false);
  MoveCaret(FCaret, /*Select=*/true);
}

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

std::optional<TBufferCoord> TSynEdit::MatchingBracket(TBufferCoord Pos) const {
  static const QString kOpen = QStringLiteral("([{<");
  static const QString kClose = QStringLiteral(")]}>");
  const QString line = LineQText(Pos.Line - 1);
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
  for (int64_t steps = 0; steps < limit && line_no >= 0 && line_no < FSource->LineCount(); ++steps) {
    const QString text = LineQText(line_no);
    if (forward) {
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
  if (!SelAvail()) {
    ExecuteCommand(TEditorCommand::ecCopyLine);
    return;
  }
  QGuiApplication::clipboard()->setText(SelText());
}

void TSynEdit::CutToClipboard() {
  if (FReadOnly)
    return;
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

void TSynEdit::ApplyTextEdit(const std::function<void(TEditorText&)>& Edit) {
  TEditorText text = CommandText();
  const int from = std::min(BlockBegin().Line, FCaret.Line);
  const std::vector<std::string> before = text.Lines;
  Edit(text);
  const auto shift = [from](TBufferCoord P) { return TBufferCoord{P.Char, P.Line + from - 1}; };
  if (text.Lines != before) {
    ++FUndoGroup;
    const int last = from + int(before.size()) - 1;
    QString joined;
    for (size_t i = 0; i < text.Lines.size(); ++i)
      joined += (i ? QStringLiteral("\n") : QString()) + QString::fromStdString(text.Lines[i]);
    ReplaceRange({1, from}, {int(LineQText(last - 1).size()) + 1, last}, joined);
  }
  FAnchor = Clamp(shift(text.BlockBegin));
  FCaret = Clamp(shift(text.BlockEnd == text.BlockBegin ? text.CaretXY : text.BlockEnd));
  if (text.BlockBegin == text.BlockEnd)
    FAnchor = FCaret;
  MoveCaret(FCaret, /*Select=*/true);
}

std::string TSynEdit::CaretSQLName() const {
  return GetCaretSQLNameToken(LineText(FCaret.Line - 1), FCaret.Char, Dialect);
}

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
    SetSelText(QString::fromStdString(
        CleanUpTheScript(QGuiApplication::clipboard()->text().toStdString())));
    EnsureCaretVisible();
    return true;
  case TEditorCommand::ecCopyLine: {
    if (SelAvail()) {
      QGuiApplication::clipboard()->setText(SelText());
      return true;
    }
    const TCaretLineCopy copy = SLCopyLine(CommandText());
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
  if (Pos.Char <= 1)
    return Pos.Line > 1 ? TBufferCoord{int(LineQText(Pos.Line - 2).size()) + 1, Pos.Line - 1} : Pos;
  const QString text = LineQText(Pos.Line - 1);
  int i = std::min(Pos.Char - 1, int(text.size()));
  while (i > 0 && !IsEditorWordChar(text[i - 1]))
    --i;
  while (i > 0 && IsEditorWordChar(text[i - 1]))
    --i;
  return {i + 1, Pos.Line};
}

TBufferCoord TSynEdit::WordRight(TBufferCoord Pos) const {
  const QString text = LineQText(Pos.Line - 1);
  if (Pos.Char > text.size())
    return Pos.Line < LineCount() ? TBufferCoord{1, Pos.Line + 1} : Pos;
  int i = Pos.Char - 1;
  while (i < text.size() && IsEditorWordChar(text[i]))
    ++i;
  while (i < text.size() && !IsEditorWordChar(text[i]))
    ++i;
  return {i + 1, Pos.Line};
}

void TSynEdit::InsertTyped(const QString& Text) {
  if (FReadOnly)
    return;
  // Typing in a row is one undo step.
  const bool continues = !SelAvail() && !FUndo.empty() && FGrouping && FUndo.back().To == FCaret &&
                         FUndo.back().OldText.isEmpty();
  if (!continues)
    ++FUndoGroup;
  const TBufferCoord end = ReplaceRange(BlockBegin(), BlockEnd(), Text);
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
  if (Backwards) {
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
  if (other == FCaret)
    return;
  ++FUndoGroup;
  const TBufferCoord from = Backwards ? other : FCaret;
  const TBufferCoord to = Backwards ? FCaret : other;
  MoveCaret(ReplaceRange(from, to, QString()), false);
}

void TSynEdit::NewLine() {
  if (FReadOnly)
    return;
  // The new line starts with the indentation of the caret line.
  const QString text = LineQText(FCaret.Line - 1);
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
  static const QString kShifted = QStringLiteral(")!@#$%^&*(");
  const qsizetype shifted = Event->text().isEmpty() ? -1 : kShifted.indexOf(Event->text()[0]);
  return int(shifted);
}

int TSynEdit::BookmarkLine(int Number) const { return Number >= 0 && Number <= 9 ? FBookmarks[Number] : 0; }

void TSynEdit::ToggleBookmark(int Number) {
  if (Number < 0 || Number > 9)
    return;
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
  const bool grouping = FGrouping;
  FGrouping = false;
  const auto move = [&](TBufferCoord Pos, bool KeepColumn = false) {
    if (!KeepColumn)
      FWantedDisplayColumn = -1;
    MoveCaret(Pos, shift);
  };
  const auto vertical = [&](int64_t Lines) {
    if (FWantedDisplayColumn < 0)
      FWantedDisplayColumn = DisplayColumn(LineQText(FCaret.Line - 1), FCaret.Char);
    const int64_t line = std::clamp<int64_t>(FCaret.Line - 1 + Lines, 0, LineCount() - 1);
    const QString text = LineQText(line);
    int ch = 1;
    while (ch <= text.size() && DisplayColumn(text, ch + 1) <= FWantedDisplayColumn)
      ++ch;
    move({ch, int(line + 1)}, true);
  };
  if (Event == QKeySequence::Undo) {
    Undo();
    return;
  }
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
    else if (FCaret.Char <= LineQText(FCaret.Line - 1).size())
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
    FGrouping = grouping;
    InsertTyped(QStringLiteral("\t"));
    return;
  case Qt::Key_Slash:
  case Qt::Key_Question:
    if (ctrl) {
      ExecuteCommand(TEditorCommand::ecToggleComment);
      return;
    }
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
  return QAbstractScrollArea::focusNextPrevChild(Next);
}

void TSynEdit::inputMethodEvent(QInputMethodEvent* Event) {
  if (!Event->commitString().isEmpty())
    InsertTyped(Event->commitString());
  Event->accept();
}

void TSynEdit::mousePressEvent(QMouseEvent* Event) {
  setFocus(Qt::MouseFocusReason);
  if (Event->button() != Qt::LeftButton)
    return;
  FGrouping = false;
  FWantedDisplayColumn = -1;
  MoveCaret(PixelToBuffer(Event->position().toPoint()), Event->modifiers() & Qt::ShiftModifier);
  FMouseSelecting = true;
}

void TSynEdit::mouseMoveEvent(QMouseEvent* Event) {
  if (!FMouseSelecting || !(Event->buttons() & Qt::LeftButton))
    return;
  MoveCaret(PixelToBuffer(Event->position().toPoint()), /*Select=*/true);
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
  const int notches = Event->angleDelta().y() / 120;
  if (notches != 0) {
    SetTopLine(FTopLine - int64_t(notches) * QApplication::wheelScrollLines());
    Event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(Event);
}

void TSynEdit::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  FCaretShown = true;
  FBlink->start();
  viewport()->update();
}

void TSynEdit::focusOutEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  FBlink->stop();
  viewport()->update();
}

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

int TSynEdit::SearchReplace(const std::string& Find, const std::string& Replace, const TSearchOptions& Options) {
  const TTextSearcher searcher(Find, FRegExEngine, Options.MatchCase, Options.WholeWord);
  const bool forward = !Options.Backwards;
  // Line by line from the caret: the text is never copied whole. Positions are UTF-8 bytes
  // within a line; columns convert through the line's QString.
  const auto byte_of = [](const std::string& Line, int Char) {
    return size_t(QString::fromStdString(Line).left(Char - 1).toStdString().size());
  };
  const auto char_of = [](const std::string& Line, size_t Byte) {
    return int(QString::fromUtf8(Line.data(), qsizetype(std::min(Byte, Line.size()))).size()) + 1;
  };
  TBufferCoord pos = FCaret;
  if (Options.EntireScope)
    pos = forward ? TBufferCoord{1, 1} : TBufferCoord{int(LineQText(LineCount() - 1).size()) + 1, int(LineCount())};
  else if (!forward && SelAvail())
    pos = BlockBegin();
  bool prompt = Options.Prompt;
  bool replace_all = Options.ReplaceAll;
  int count = 0;
  int line = pos.Line;
  size_t from = byte_of(LineText(line - 1), pos.Char);
  if (Options.Replace || replace_all)
    ++FUndoGroup;
  while (line >= 1 && line <= LineCount()) {
    const std::string text = LineText(line - 1);
    const std::optional<TTextMatch> match =
        forward ? searcher.FindForward(text, from) : searcher.FindBackward(text, from);
    if (!match) {
      line += forward ? 1 : -1;
      from = forward ? 0 : (line >= 1 ? LineText(line - 1).size() + 1 : 0);
      continue;
    }
    ++count;
    const TBufferCoord start{char_of(text, match->Start), line};
    const TBufferCoord end{char_of(text, match->Start + match->Length), line};
    if (forward)
      SetSelection(start, end);
    else
      SetSelection(end, start);
    if (!Options.Replace && !replace_all)
      break;
    TReplaceAction action = TReplaceAction::raReplace;
    if (prompt && OnReplaceText)
      action = OnReplaceText(Find, Replace);
    if (action == TReplaceAction::raCancel)
      break;
    if (action == TReplaceAction::raSkip) {
      from = forward ? match->Start + std::max<size_t>(match->Length, 1) : match->Start;
      if (!replace_all)
        break;
      continue;
    }
    if (action == TReplaceAction::raReplaceAll) {
      prompt = false;
      replace_all = true;
    }
    if (FReadOnly)
      break;
    const TBufferCoord after = ReplaceRange(start, end, QString::fromStdString(Replace));
    MoveCaret(forward ? after : start, false);
    // A replacement that holds line breaks moves the search to its last line.
    line = after.Line;
    const std::string now = LineText(line - 1);
    from = forward ? byte_of(now, after.Char) + (match->Length == 0 ? 1 : 0) : match->Start;
    if (!forward)
      line = start.Line;
    if (!replace_all)
      break;
  }
  return count;
}

} // namespace orv::ui
