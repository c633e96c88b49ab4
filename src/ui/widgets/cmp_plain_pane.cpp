// A plain pane for the compare panel, used until the SQL editor view is merged.
#include "ui/widgets/cmp_pane.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtGui/QClipboard>
#include <QtWidgets/QScrollBar>

namespace orv::ui {

namespace {

// A scroll area that paints its lines itself. The vertical scroll bar's value is the 0-based index
// of the first visible line and serves as the only scroll state; Caret is 1-based. Pane must be
// set before the view scrolls, paints or takes a mouse press, because the handlers use it
// unchecked.
class TPlainView : public QAbstractScrollArea {
public:
  std::vector<std::string> Lines;
  int Caret = 1;
  int Digits = 1;
  bool Gutter = true;
  bool SelAll = false;
  TCmpPane* Pane = nullptr;

  TPlainView() {
    setFrameShape(QFrame::NoFrame);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(9);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, [this] {
      viewport()->update();
      if (Pane->OnTopLineChanged)
        Pane->OnTopLineChanged();
    });
  }
  int LineHeight() const { return fontMetrics().height(); }
  int InWindow() const { return viewport()->height() / std::max(LineHeight(), 1); }
  // The largest value puts the last line at the foot: 100 lines with 30 in the window give 0 to
  // 70, and a text shorter than the window gives 0. The range depends on the line count, the
  // viewport height and the font, so a change to one of them has to be followed by this call.
  void Ranges() {
    verticalScrollBar()->setRange(0, std::max(int(Lines.size()) - InWindow(), 0));
    verticalScrollBar()->setPageStep(InWindow());
  }

protected:
  void resizeEvent(QResizeEvent* E) override {
    QAbstractScrollArea::resizeEvent(E);
    Ranges();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().base());
    const int lh = LineHeight();
    // One digit more than asked for leaves room beside the number; a hidden gutter has width 0 and
    // the text moves left.
    const int gw = Gutter ? fontMetrics().horizontalAdvance(QString(Digits + 1, '0')) : 0;
    const int top = verticalScrollBar()->value() + 1;
    // The loop runs one row past the whole lines in the window, so that a partly visible row at
    // the foot is painted too.
    for (int r = 0; r <= InWindow(); ++r) {
      const int line = top + r;
      if (line > int(Lines.size()))
        break;
      const int y = r * lh;
      QColor fore = palette().text().color(), back;
      // The background is filled only when the handler calls the line special and also gave a
      // valid colour; back starts out invalid.
      if (Pane->OnLineColors && Pane->OnLineColors(line, fore, back) && back.isValid())
        p.fillRect(QRect(gw, y, viewport()->width() - gw, lh), back);
      if (Gutter) {
        p.fillRect(QRect(0, y, gw, lh), palette().window());
        p.setPen(QColor(0, 0x80, 0x80));
        const QString text = Pane->OnGutterText ? Pane->OnGutterText(line) : QString::number(line);
        p.drawText(QRect(0, y, gw - 3, lh), Qt::AlignRight | Qt::AlignVCenter, text);
      }
      // The handler received fore by reference and may have left it invalid, in which case the
      // palette's text colour is used again.
      p.setPen(fore.isValid() ? fore : palette().text().color());
      // Drawing at a point places the baseline there, so the font's ascent is added to the row's
      // top.
      p.drawText(QPoint(gw + 3, y + fontMetrics().ascent()), QString::fromStdString(Lines[size_t(line - 1)]));
    }
  }
  void mousePressEvent(QMouseEvent* E) override {
    Caret = std::clamp(verticalScrollBar()->value() + 1 + int(E->position().y()) / LineHeight(), 1,
                       std::max(int(Lines.size()), 1));
    viewport()->update();
    if (Pane->OnCommand)
      Pane->OnCommand();
  }
};

class TPlainPane : public TCmpPane {
public:
  // The back pointer is set at once, before an event can reach the view's handlers.
  TPlainPane() : FView(new TPlainView) { FView->Pane = this; }
  ~TPlainPane() override {
    if (!FView->parent())
      delete FView;
  }
  QWidget* Widget() override { return FView; }
  QWidget* Viewport() override { return FView->viewport(); }
  void SetLines(std::vector<std::string> ALines) override {
    FView->Lines = std::move(ALines);
    FView->Caret = 1;
    // The range is worked out from the new lines, so it comes after they are stored.
    FView->Ranges();
    FView->verticalScrollBar()->setValue(0);
    // Setting the scroll bar to a value it already has sends no signal, so the new text needs its
    // own repaint request.
    FView->viewport()->update();
  }
  int LineCount() const override { return int(FView->Lines.size()); }
  std::string Text() const override {
    std::string text;
    // The separator stands before every line but the first: lines a and b give a, CR LF, b with
    // nothing after the last, and no lines give an empty text.
    for (size_t i = 0; i < FView->Lines.size(); ++i)
      text += (i ? "\r\n" : "") + FView->Lines[i];
    return text;
  }
  int TopLine() const override { return FView->verticalScrollBar()->value() + 1; }
  void SetTopLine(int ALine) override { FView->verticalScrollBar()->setValue(ALine - 1); }
  int LeftChar() const override { return 1; }
  void SetLeftChar(int) override {}
  int LinesInWindow() const override { return FView->InWindow(); }
  int LineHeight() const override { return FView->LineHeight(); }
  int CaretLine() const override { return FView->Caret; }
  void CenterLine(int ALine) override {
    FView->Caret = ALine;
    SetTopLine(ALine - FView->InWindow() / 2);
    // Needed for a line that is already in place, where the scroll value does not change and sends
    // no signal.
    FView->viewport()->update();
  }
  int FontSize() const override { return FView->font().pointSize(); }
  void SetFontSize(int APoints) override {
    QFont f = FView->font();
    f.setPointSize(APoints);
    FView->setFont(f);
    // A new font changes the line height and with it the number of lines that fit, so the scroll
    // range is worked out again.
    FView->Ranges();
  }
  void SetFontFamily(const QString&) override {}
  void SetReadOnly(bool) override {}
  void SetTabWidth(int A) override { FTab = A; }
  int TabWidth() const override { return FTab; }
  void SetGutterVisible(bool A) override { FView->Gutter = A; FView->viewport()->update(); }
  void SetGutterDigits(int A) override { FView->Digits = A; }
  void SetWordDiffs(const std::vector<TWordDiff>*) override {}
  void SetSyntaxColor(bool) override {}
  void SetBracketPaint(bool, const QColor&, const QColor&) override {}
  bool HasSelection() const override { return FView->SelAll; }
  TBufferCoord SelStart() const override { return {1, FView->Caret}; }
  TBufferCoord SelEnd() const override { return {1, FView->Caret}; }
  // The selection is kept as one flag for the whole text: a range with two different ends sets it
  // and an empty range clears it. CopyToClipboard then copies all lines or nothing.
  void SetSelection(TBufferCoord A, TBufferCoord B) override { FView->SelAll = !(A == B); }
  void SelectAll() override { FView->SelAll = true; }
  void CopyToClipboard() override {
    if (FView->SelAll)
      QApplication::clipboard()->setText(QString::fromStdString(Text()));
  }
  void CutToClipboard() override {}
  void PasteFromClipboard() override {}
  void AddSearchTerm(const QString&, THighlightOperator, bool, const QColor&, const QColor&) override {}
  void ClearSearchTerms() override {}
  void Repaint() override { FView->viewport()->update(); }

private:
  TPlainView* FView;
  // Kept only so that TabWidth returns what was set; the painting does not use it.
  int FTab = 0;
};

} // namespace

std::unique_ptr<TCmpPane> MakeEditorPane(bool) { return std::make_unique<TPlainPane>(); }

} // namespace orv::ui
