// The compare panel's panes over the program's SQL editor view.
#include "ui/widgets/cmp_pane.h"

#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/sql_highlighter.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <algorithm>

namespace orv::ui {

namespace {

// Adapts TSynEdit to the pane interface the panel works with. The scroll calls shift between the
// panel's 1-based and the view's 0-based counting, and the view's signals and callbacks are passed
// on to the pane's std::function members. Those members are tested when an event arrives, not at
// construction, so the panel can set them after the pane is made.
class TEditorPane : public TCmpPane {
public:
  explicit TEditorPane(bool ACompareTarget) : FView(new TSynEdit) {
    FView->setFrameShape(QFrame::NoFrame);
    // The highlighter can be null, here and in the setters below; its colouring is then left out
    // and the rest of the pane is set up all the same.
    if (TLarchSQLHighlight* highlighter = FView->Highlighter()) {
      highlighter->SetIsCompareTarget(ACompareTarget);
      // The changed words stand on a background of their own inside the marked line.
      TSynHighlighterAttributes* difference = highlighter->DifferenceAttri();
      difference->SetBackground(ToQColor(TColorList::AsColor(0x99D6FF, 0x14506E)));
      difference->SetForeground(ToQColor(TColorList::AsColor(clBlack, 0xE6E6E6)));
    }
    // The editor counts lines from 0, the line records from 1. A marked line keeps its
    // tokens' colours: only its background comes from the panel.
    FView->OnSpecialLineColors = [this](int64_t ALine, QColor&, QColor& ABack) {
      QColor fore;
      return OnLineColors && OnLineColors(static_cast<int>(ALine) + 1, fore, ABack);
    };
    // A handler's text is taken as it is, even when empty, which lets a placeholder row stay
    // blank; the pane's own 1-based number appears only when no handler is set.
    FView->OnGutterText = [this](int64_t ALine) {
      const int line = static_cast<int>(ALine) + 1;
      return OnGutterText ? OnGutterText(line) : QString::number(line);
    };
    QObject::connect(FView, &TSynEdit::TopLineChanged, [this] {
      if (OnTopLineChanged)
        OnTopLineChanged();
    });
    QObject::connect(FView, &TSynEdit::LeftCharChanged, [this] {
      if (OnLeftCharChanged)
        OnLeftCharChanged();
    });
    FView->SearchHighlight().OnError = [this](const std::string& AMessage) {
      if (OnSearchError)
        OnSearchError(AMessage);
    };
    // Both signals end in the one OnCommand, so an edit that also moves the caret can run it more
    // than once, and the handler must bear that. The braced list needs both signals to have the
    // same signature.
    for (auto signal : {&TSynEdit::CaretMoved, &TSynEdit::TextChanged})
      QObject::connect(FView, signal, [this] {
        if (OnCommand)
          OnCommand();
      });
  }
  ~TEditorPane() override {
    // The view has no parent until the panel places it; then the panel's widgets own it.
    if (FView && !FView->parent())
      delete FView;
  }

  QWidget* Widget() override { return FView; }
  QWidget* Viewport() override { return FView->viewport(); }

  void SetLines(std::vector<std::string> ALines) override { FView->SetLines(std::move(ALines)); }
  int LineCount() const override { return static_cast<int>(FView->Source().LineCount()); }
  std::string Text() const override { return FView->Text(); }

  int TopLine() const override { return static_cast<int>(FView->TopLine()) + 1; }
  void SetTopLine(int ALine) override { FView->SetTopLine(std::max(ALine - 1, 0)); }
  int LeftChar() const override { return FView->LeftChar() + 1; }
  void SetLeftChar(int AColumn) override { FView->SetLeftChar(std::max(AColumn - 1, 0)); }
  int LinesInWindow() const override { return FView->LinesInWindow(); }
  int LineHeight() const override { return FView->LineHeight(); }

  // The view's caret coordinates are 1-based already, unlike its scroll position, so nothing is
  // added here.
  int CaretLine() const override { return FView->CaretXY().Line; }
  void CenterLine(int ALine) override {
    // An empty pane has a line count of 0; the inner max keeps the upper bound at 1, because
    // std::clamp needs bounds in order.
    const int line = std::clamp(ALine, 1, std::max(LineCount(), 1));
    // The caret is set before the scroll, so that SetTopLine has the last word on the position
    // even if the caret's move scrolls the view.
    FView->SetCaretXY({1, line});
    SetTopLine(line - FView->LinesInWindow() / 2);
  }

  int FontSize() const override { return FView->FontSize(); }
  void SetFontSize(int APoints) override { FView->SetFontSize(APoints); }
  void SetFontFamily(const QString& AFamily) override {
    // A copy of the current font is changed in its family alone, so that the size set through
    // SetFontSize is kept.
    QFont font = FView->font();
    font.setFamily(AFamily);
    FView->setFont(font);
  }

  void SetReadOnly(bool AReadOnly) override { FView->SetReadOnly(AReadOnly); }
  void SetTabWidth(int AWidth) override { FView->SetTabWidth(AWidth); }
  int TabWidth() const override { return FView->TabWidth(); }
  void SetGutterVisible(bool AVisible) override { FView->SetGutterVisible(AVisible); }
  void SetGutterDigits(int ADigits) override { FView->SetGutterDigits(ADigits); }
  void SetWordDiffs(const std::vector<TWordDiff>* ADiffs) override {
    if (TLarchSQLHighlight* highlighter = FView->Highlighter())
      highlighter->SetWrongWordList(ADiffs);
  }
  void SetSyntaxColor(bool AOn) override {
    // Setting the field does not repaint by itself, hence the explicit update; without it the old
    // colours could stay on screen until something else repaints the view.
    FView->SyntaxColoring = AOn;
    FView->viewport()->update();
  }
  void SetSQLStyle(TProcessStyle AStyle) override {
    if (TLarchSQLHighlight* highlighter = FView->Highlighter())
      highlighter->SQLDialect = AStyle;
    FView->viewport()->update();
  }
  void SetDifferenceLook(const QColor& AFore, bool ABold) override {
    TLarchSQLHighlight* highlighter = FView->Highlighter();
    if (!highlighter)
      return;
    TSynHighlighterAttributes* difference = highlighter->DifferenceAttri();
    if (AFore.isValid())
      difference->SetForeground(AFore);
    // The style is read, changed in one flag and written back, so that flags other than bold
    // survive. This happens even when AFore is invalid and the colour was left alone.
    TSynHighlighterAttributes::TFontStyles style = difference->Style();
    style.setFlag(TSynHighlighterAttributes::fsBold, ABold);
    difference->SetStyle(style);
  }
  void SetExceptionColor(const QColor& AFore) override {
    if (TLarchSQLHighlight* highlighter = FView->Highlighter(); highlighter && AFore.isValid())
      highlighter->ExceptionAttri()->SetForeground(AFore);
  }
  void SetShowSpecialChars(bool AOn) override {
    FView->ShowSpecialChars = AOn;
    FView->viewport()->update();
  }
  void SetBracketPaint(bool AOn, const QColor& AFore, const QColor& ABack) override {
    FView->BracketHighlight = AOn;
    FView->BracketFore = AFore;
    FView->BracketBack = ABack;
  }

  bool HasSelection() const override { return FView->SelAvail(); }
  TBufferCoord SelStart() const override { return FView->BlockBegin(); }
  TBufferCoord SelEnd() const override { return FView->BlockEnd(); }
  void SetSelection(TBufferCoord AFrom, TBufferCoord ATo) override { FView->SetSelection(AFrom, ATo); }
  void SelectAll() override { FView->SelectAll(); }
  void CopyToClipboard() override { FView->CopyToClipboard(); }
  void CutToClipboard() override { FView->CutToClipboard(); }
  void PasteFromClipboard() override { FView->PasteFromClipboard(); }

  void AddSearchTerm(const QString& AValue, THighlightOperator AOper, bool ACaseInsensitive, const QColor& AFore,
                     const QColor& ABack) override {
    TSearchTextHightlightPlugin& plugin = FView->SearchHighlight();
    // The term goes in first and its colours are then set on the attribute the plugin hands out. A
    // matcher for this term has to be attached before another term is added.
    plugin.AddSearchTerm(AValue, AOper, ACaseInsensitive);
    plugin.Attribute()->SetForeground(AFore);
    plugin.Attribute()->SetBackground(ABack);
  }
  void AddSearchRegEx(TRegExEvent AOnSearchRegEx) override {
    FView->SearchHighlight().AddSearchRegEx(std::move(AOnSearchRegEx));
  }
  void ClearSearchTerms() override { FView->SearchHighlight().ClearSearchTerms(); }

  // The view itself is the target, so the reference is valid only while the view lives, which can
  // be shorter than the pane object's life.
  TSearchTarget& SearchTarget() override { return *FView; }

  void Repaint() override { FView->viewport()->update(); }

private:
  // Once placed, the panel's widgets own the view; it may go before the pane object.
  QPointer<TSynEdit> FView;
};

} // namespace

std::unique_ptr<TCmpPane> MakeEditorPane(bool ACompareTarget) { return std::make_unique<TEditorPane>(ACompareTarget); }

} // namespace orv::ui
