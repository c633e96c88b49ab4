#include "ui/widgets/larch_cmp_panel.h"

#include "ui/widgets/find_replace_target.h"
#include "ui/theme/color_list.h"
#include "ui/theme/color_procs.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/theme_mgr.h"
#include "ui/widgets/cmp_center_column.h"
#include "ui/widgets/cmp_overview.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <exception>

namespace orv::ui {

/// A column of the panel that paints its own background, then what the panel draws on it.
class TCmpColumn : public QWidget {
public:
  explicit TCmpColumn(QWidget* AParent) : QWidget(AParent) {}

  std::function<QColor()> Background;
  std::function<void(QPainter&)> OnPaint;
  std::function<void(QMouseEvent*)> OnPress;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (Background)
      painter.fillRect(rect(), Background());
    if (OnPaint)
      OnPaint(painter);
  }
  void mousePressEvent(QMouseEvent* AEvent) override {
    if (OnPress)
      OnPress(AEvent);
  }
};

/// The find dialog's target: the pane that was active when the search was asked for.
class TCmpSearchProxy : public TSearchTarget {
public:
  explicit TCmpSearchProxy(const TLarchCmpPanel& APanel) : FPanel(APanel) {}
  /// The pane searched; the panel's active one when it has gone.
  TCmpPane* Pane = nullptr;

  QWidget* EditorWidget() const override { return Target().EditorWidget(); }
  std::string SelectedText() const override { return Target().SelectedText(); }
  std::string WordAtCaret() const override { return Target().WordAtCaret(); }
  void SetRegExEngine(bool RegEx) override { Target().SetRegExEngine(RegEx); }
  int SearchReplace(const std::string& Find, const std::string& Replace, const TSearchOptions& Options) override {
    TSearchTarget& target = Target();
    target.OnReplaceText = OnReplaceText;
    return target.SearchReplace(Find, Replace, Options);
  }
  void CollapseSelectionAtCaret() override { Target().CollapseSelectionAtCaret(); }
  int CaretPos() const override { return Target().CaretPos(); }
  void SetCaretPos(int Pos) override { Target().SetCaretPos(Pos); }
  void CaretToPrevWordStart() override { Target().CaretToPrevWordStart(); }
  void CaretToNextWordStart() override { Target().CaretToNextWordStart(); }

private:
  TSearchTarget& Target() const { return (Pane ? *Pane : FPanel.ActivePane()).SearchTarget(); }

  const TLarchCmpPanel& FPanel;
};

namespace {

constexpr int kNoticeHeight = 18;
constexpr int kButtonSize = 14;
constexpr TColor kNoticeOutline = 0x00FFFF;
constexpr TColor kBreakBar = 0x5E6062;
constexpr TColor kRed = 0x0000FF;

const std::vector<std::string>& FirstText() {
  static const std::vector<std::string> lines{"You must use ", "two highlighters", "to ensure both sides",
                                              "are coloured correctly"};
  return lines;
}

int Digits(size_t AValue) {
  int digits = 1;
  for (; AValue >= 10; AValue /= 10)
    ++digits;
  return digits;
}

QToolButton* MakeNavButton(QWidget* AParent, const char* AName, const char* AIcon, const char* AHint) {
  auto* button = new QToolButton(AParent);
  button->setObjectName(AName);
  button->setIcon(QIcon(AIcon));
  button->setIconSize(QSize(10, 10));
  button->setFixedSize(kButtonSize, kButtonSize);
  button->setAutoRaise(true);
  button->setToolTip(AHint);
  button->setAccessibleName(AHint);
  button->setFocusPolicy(Qt::NoFocus);
  button->hide();
  return button;
}

} // namespace

TLarchCmpPanel::TLarchCmpPanel(QWidget* AParent, TNoticeTimerFactory ATimerFactory)
    : QWidget(AParent), FNotice(std::move(ATimerFactory)) {
  setAccessibleName("Text compare panel");
  FGraphOptions = new TGraphSettings(this);
  FSearchColors = new TCmpSearchColors(this);

  FPanelTop = new QLabel(this);
  FPanelTop->setObjectName("NoticeBar");
  FPanelTop->setAutoFillBackground(true);
  FPanelTop->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FPanelTop->hide();
  FPanelLeft = new QWidget(this);
  FPanelMid = new TCmpColumn(this);
  FPanelMid->setObjectName("CenterColumn");
  FPanelMid->setAccessibleName("Difference marks");
  FPanelMid->Background = [this] { return ToQColor(FCenterColor); };
  FPanelMid->OnPaint = [this](QPainter& APainter) { PaintCenter(APainter); };
  FPanelRight = new QWidget(this);
  FPanelGraph = new TCmpColumn(this);
  FPanelGraph->setObjectName("Overview");
  FPanelGraph->setAccessibleName("Comparison overview");
  FPanelGraph->Background = [this] { return ToQColor(FGraphOptions->GraphColor()); };
  FPanelGraph->OnPaint = [this](QPainter& APainter) { PaintOverview(APainter); };
  FPanelGraph->OnPress = [this](QMouseEvent* AEvent) { GraphMouseDown(AEvent->position().toPoint().y()); };
  connect(FGraphOptions, &TGraphSettings::Changed, FPanelGraph, qOverload<>(&QWidget::update));
  for (QWidget* holder : {FPanelLeft, FPanelRight}) {
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The panes share what the columns leave, whatever their editors would ask.
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  }
  // The notice bar over one row: the left pane, the centre column, the right pane and the
  // overview at the right edge. The columns keep their widths; the panes split the rest.
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  // The panel asks its host for no minimum size: its columns squeeze to nothing.
  rows->setSizeConstraint(QLayout::SetNoConstraint);
  FPanelTop->setFixedHeight(kNoticeHeight);
  FPanelTop->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  rows->addWidget(FPanelTop);
  // Laid out from the right edge: of an odd width left over, the right pane takes the extra
  // pixel, so that the centre column stands at the middle of what the overview leaves.
  auto* columns = new QBoxLayout(QBoxLayout::RightToLeft);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  columns->addWidget(FPanelGraph);
  columns->addWidget(FPanelRight, 1);
  columns->addWidget(FPanelMid);
  columns->addWidget(FPanelLeft, 1);
  rows->addLayout(columns, 1);
  // Switched off, the centre column is hidden and still holds its one pixel between the panes.
  QSizePolicy column_policy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  column_policy.setRetainSizeWhenHidden(true);
  FPanelMid->setSizePolicy(column_policy);
  FPanelGraph->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);

  FPrevDiffButton = MakeNavButton(FPanelMid, "BtnDiffPrev", ":/cmp/IDB_UPARR", "Find the previous difference");
  FNextDiffButton = MakeNavButton(FPanelMid, "BtnDiffNext", ":/cmp/IDB_DOWNARR", "Find the next difference");
  // The navigation buttons side by side in the strip at the centre column's foot, placed
  // there while hidden too.
  auto* foot = new QVBoxLayout(FPanelMid);
  foot->setContentsMargins(1, 0, 0, kCenterButtonStrip - kButtonSize);
  foot->setSpacing(0);
  foot->setSizeConstraint(QLayout::SetNoConstraint);
  foot->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(1);
  for (QToolButton* button : {FPrevDiffButton, FNextDiffButton}) {
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  foot->addLayout(buttons);
  Layout();
  connect(FPrevDiffButton, &QToolButton::clicked, this, [this] { PrevDiff(); });
  connect(FNextDiffButton, &QToolButton::clicked, this, [this] { NextDiff(); });
  FCenterAdd = QIcon(":/cmp/IDB_CROSS");
  FCenterDiff = QIcon(":/cmp/IDB_DIFF");
  FCenterDel = QIcon(":/cmp/IDB_BLUEARR");
  MakeMenu();

  FNotice.OnChanged = [this] { RepaintAll(); };
  SetPaneLeft(MakeEditorPane(/*ACompareTarget=*/false));
  SetPaneRight(MakeEditorPane(/*ACompareTarget=*/true));
  FLeft->SetLines(FirstText());
  resize(600, 300);
}

TLarchCmpPanel::~TLarchCmpPanel() {
  // The dialog lets go of its target when it goes: before the target does.
  FFindDlg.reset();
  // The panes go while the panel is whole: their highlighters borrow the word differences,
  // and their events reach the panel's filter.
  DropPane(FLeft);
  DropPane(FRight);
}

void TLarchCmpPanel::DropPane(std::unique_ptr<TCmpPane>& APane) {
  if (!APane)
    return;
  if (FLastFocused == APane.get())
    FLastFocused = nullptr;
  if (FMenuPane == APane.get())
    FMenuPane = nullptr;
  if (FSearchProxy && FSearchProxy->Pane == APane.get())
    FSearchProxy->Pane = nullptr;
  APane->SetWordDiffs(nullptr);
  QWidget* widget = APane->Widget();
  widget->removeEventFilter(this);
  APane->Viewport()->removeEventFilter(this);
  delete widget;
  APane.reset();
}

void TLarchCmpPanel::MakeMenu() {
  FPopMenu = new QMenu(this);
  FPopMenu->setObjectName("popLarchPMenu");
  FCut = FPopMenu->addAction("Cu&t", this, [this] { mCut(); });
  FCut->setObjectName("mCut");
  QAction* copy = FPopMenu->addAction("&Copy", this, [this] { mCopy(); });
  copy->setObjectName("mCopy");
  copy->setShortcut(QKeySequence("Ctrl+C"));
  FPaste = FPopMenu->addAction("&Paste", this, [this] { mPaste(); });
  FPaste->setObjectName("mPaste");
  QAction* all = FPopMenu->addAction("Select &All", this, [this] { mSelectAll(); });
  all->setObjectName("mSelectAll");
  all->setShortcut(QKeySequence("Ctrl+A"));
}

// ---- Panes ---------------------------------------------------------------------------------

void TLarchCmpPanel::SetPaneLeft(std::unique_ptr<TCmpPane> APane) {
  if (!APane)
    return;
  const bool take_tabs = FTabWidth == 0;
  DropPane(FLeft);
  FLeft = std::move(APane);
  PlacePane(*FLeft, FPanelLeft);
  WirePane(*FLeft, TPaneSide::psLeft);
  FLeft->Widget()->setObjectName("SLeft");
  if (take_tabs && FLeft->TabWidth() > 0)
    SetTabWidth(FLeft->TabWidth());
}

void TLarchCmpPanel::SetPaneRight(std::unique_ptr<TCmpPane> APane) {
  if (!APane)
    return;
  DropPane(FRight);
  FRight = std::move(APane);
  PlacePane(*FRight, FPanelRight);
  WirePane(*FRight, TPaneSide::psRight);
  FRight->Widget()->setObjectName("SRight");
}

void TLarchCmpPanel::PlacePane(TCmpPane& APane, QWidget* AHolder) {
  QWidget* widget = APane.Widget();
  widget->setParent(AHolder);
  AHolder->layout()->addWidget(widget);
  widget->installEventFilter(this);
  APane.Viewport()->installEventFilter(this);
  widget->show();
  // Screen readers tell the two texts apart by name; each pane reads as its editor view does.
  if (widget->accessibleName().isEmpty())
    widget->setAccessibleName(AHolder == FPanelLeft ? QStringLiteral("Left text") : QStringLiteral("Right text"));
  APane.SetFontSize(kCmpDefaultFontSize);
  APane.SetReadOnly(FReadOnly);
  APane.SetGutterVisible(FShowLineNums);
  APane.SetSyntaxColor(FShowSyntaxColor);
  if (FTabWidth > 0)
    APane.SetTabWidth(FTabWidth);
  if (FUseRegEx)
    APane.SearchTarget().SetRegExEngine(true);
}

void TLarchCmpPanel::WirePane(TCmpPane& APane, TPaneSide) {
  TCmpPane* pane = &APane;
  APane.OnLineColors = [this, pane](int ALine, QColor& AFore, QColor& ABack) {
    return CheckLineDiff(*pane, ALine, AFore, ABack);
  };
  APane.OnGutterText = [this, pane](int ALine) { return ChangeGutterLines(*pane, ALine); };
  APane.OnTopLineChanged = [this, pane] {
    if (FSyncing || FCompareActive)
      return;
    FSyncing = true;
    Other(*pane).SetTopLine(pane->TopLine());
    FSyncing = false;
    if (FLeft->TopLine() != FLastTopLine)
      FPanelMid->update();
    FPanelGraph->update();
  };
  APane.OnLeftCharChanged = [this, pane] {
    if (FSyncing || FCompareActive)
      return;
    FSyncing = true;
    Other(*pane).SetLeftChar(pane->LeftChar());
    FSyncing = false;
  };
  // A term both panes fail on is told once; painting goes on without it.
  APane.OnSearchError = [this](const std::string& AMessage) {
    if (AMessage == FShownSearchError)
      return;
    FShownSearchError = AMessage;
    ShowHint("  " + AMessage);
  };
  APane.OnCommand = [this, pane] {
    if (FSyncing || FCompareActive)
      return;
    FLastFocused = pane;
    SyncFrom(*pane);
  };
}

TCmpPane& TLarchCmpPanel::Other(const TCmpPane& APane) const { return &APane == FLeft.get() ? *FRight : *FLeft; }

TCmpPane* TLarchCmpPanel::PaneOf(const QObject* AObject) const {
  for (TCmpPane* pane : {FLeft.get(), FRight.get()})
    if (AObject == pane->Widget() || AObject == pane->Viewport())
      return pane;
  return nullptr;
}

TCmpPane* TLarchCmpPanel::PaneAt(QPoint AGlobalPos) const {
  for (TCmpPane* pane : {FLeft.get(), FRight.get()}) {
    const QWidget* widget = pane->Widget();
    if (widget->isVisible() && QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(AGlobalPos))
      return pane;
  }
  return nullptr;
}

TCmpPane& TLarchCmpPanel::ActivePane() const {
  if (FMenuPane)
    return *FMenuPane;
  for (TCmpPane* pane : {FLeft.get(), FRight.get()})
    if (pane->Widget()->hasFocus())
      return *pane;
  return FLastFocused ? *FLastFocused : *FLeft;
}

// The other pane takes the source's top line and first column; the centre column repaints
// when the two top lines differed.
void TLarchCmpPanel::SyncFrom(TCmpPane& ASource) {
  TCmpPane& other = Other(ASource);
  const bool differed = other.TopLine() != ASource.TopLine();
  FSyncing = true;
  other.SetTopLine(ASource.TopLine());
  other.SetLeftChar(ASource.LeftChar());
  FSyncing = false;
  if (differed) {
    FPanelMid->update();
    FPanelGraph->update();
  }
}

// ---- The comparison ----------------------------------------------------------------------

std::vector<TLineMark> TLarchCmpPanel::Marks() const {
  std::vector<TLineMark> marks;
  marks.reserve(FResult.Rows.size());
  for (const TLineRow& row : FResult.Rows)
    marks.push_back(row.Mark);
  return marks;
}

bool TLarchCmpPanel::Compare() {
  FLastDiffFound = 0;
  FLastTopLine = -1;
  // A call from inside a running comparison (a pane's callback) would read half-built rows.
  if (FCompareActive)
    return false;
  FCompareActive = true;
  ShowPrevNext(false);
  for (TCmpPane* pane : {FLeft.get(), FRight.get()}) {
    pane->SetBracketPaint(false, {}, {});
    pane->SetWordDiffs(nullptr);
  }
  FNotice.End();
  if (FFindDlg)
    FFindDlg->ClearFindText();
  std::string failure;
  try {
    FResultOnlyDiffs = ShowOnlyDiffs;
    FResult = CompareLines(LeftText, RightText, {IgnoreCase, IgnoreTabs, IgnoreSpaces, ShowOnlyDiffs});
    failure = FResult.Error;
    FillPanes();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  FMarks = Marks();
  EndCompare();
  if (!failure.empty()) {
    ShowHint("  The texts could not be compared: " + failure);
    FHintIsFailure = true;
    return false;
  }
  if (FHintIsFailure)
    HideHint();
  return true;
}

void TLarchCmpPanel::FillPanes() {
  std::vector<std::string> left, right;
  left.reserve(FResult.Rows.size());
  right.reserve(FResult.Rows.size());
  for (const TLineRow& row : FResult.Rows) {
    left.push_back(row.Left);
    right.push_back(row.Right);
  }
  FLeft->SetLines(std::move(left));
  FRight->SetLines(std::move(right));
}

void TLarchCmpPanel::EndCompare() {
  const std::vector<TWordDiff>* diffs = FResult.WordDiffs.empty() ? nullptr : &FResult.WordDiffs;
  // The gutters get the digits of the longest listing, not of the line counter alone: with one
  // text empty the counter stays 1, and a one-sided text of a thousand lines would have its
  // numbers cut to one digit.
  const size_t widest = std::max({FResult.Rows.size(), LeftText.size(), RightText.size(),
                                  static_cast<size_t>(std::max(FResult.LineCounter, 1))});
  for (TCmpPane* pane : {FLeft.get(), FRight.get()}) {
    pane->SetWordDiffs(diffs);
    pane->SetGutterDigits(Digits(widest));
    pane->SetBracketPaint(true, ToQColor(BracketForeColor), ToQColor(BracketColor));
  }
  FCompareActive = false;
  RepaintAll();
  if (AutoGraph)
    ShowGraph(true);
  if (FResult.DiffCount > 0 && DiffBtnsShow)
    ShowPrevNext(true);
}

bool TLarchCmpPanel::FindCRLFDiff(const std::string& ALeft, const std::string& ARight) {
  const size_t lines = static_cast<size_t>(std::max(FLeft->LineCount(), FRight->LineCount()));
  const bool found = orv::FindCRLFDiff(ALeft, ARight, FResult.DiffCount, lines,
                                       {IgnoreCase, IgnoreTabs, IgnoreSpaces, ShowOnlyDiffs}, FHiddenDiff);
  if (found)
    FPanelMid->update();
  return found;
}

void TLarchCmpPanel::Clear() {
  for (TCmpPane* pane : {FLeft.get(), FRight.get()})
    pane->SetLines({});
  RepaintAll();
}

// ---- Line colours and gutter ---------------------------------------------------------------

bool TLarchCmpPanel::CheckLineDiff(const TCmpPane& APane, int ALine, QColor& AFore, QColor& ABack) const {
  if (ALine < 1 || static_cast<size_t>(ALine) > FResult.Rows.size())
    return false;
  const bool left = &APane == FLeft.get();
  const TColor modified = FNotice.Showing() && ALine == FNotice.Line() ? DiffHighLineCol : DiffModLineCol;
  TColor fore = clBlack, back = modified;
  switch (FResult.Rows[static_cast<size_t>(ALine - 1)].Mark) {
  case TLineMark::lmEqual:
    return false;
  case TLineMark::lmAdded:
    fore = kRed;
    back = left ? DiffAddLineCol : modified;
    break;
  case TLineMark::lmChanged:
    break;
  case TLineMark::lmDeleted:
    fore = kRed;
    back = left ? modified : DiffDelLineCol;
    break;
  }
  // The caret's line stands out: darker in a light look, lighter in a dark one.
  if (ALine == APane.CaretLine())
    back = TThemeMgr::IsInLightRange(384) ? ColorAdjustLuma(back, -50) : GetHighLightColor(back, 19);
  AFore = ToQColor(fore);
  ABack = ToQColor(back);
  return true;
}

QString TLarchCmpPanel::ChangeGutterLines(const TCmpPane& APane, int ALine) const {
  if (ALine < 1 || static_cast<size_t>(ALine) > FResult.Rows.size())
    return QString::number(ALine);
  const TPaneSide side = &APane == FLeft.get() ? TPaneSide::psLeft : TPaneSide::psRight;
  return QString::fromStdString(
      CmpGutterText(FResult.Rows[static_cast<size_t>(ALine - 1)], side, ALine, FResultOnlyDiffs));
}

// ---- Painting ------------------------------------------------------------------------------

void TLarchCmpPanel::RepaintAll() {
  FLeft->Repaint();
  FRight->Repaint();
  FPanelMid->update();
  FPanelGraph->update();
}

void TLarchCmpPanel::PaintCenter(QPainter& APainter) {
  if (!FCenterShow || FResult.Rows.empty() || FLeft->LineCount() == 0 || FRight->LineCount() == 0)
    return;
  TCenterInput input;
  input.Width = FPanelMid->width();
  input.Height = FPanelMid->height();
  input.TopLine = FLeft->TopLine();
  input.LinesInWindow = FLeft->LinesInWindow();
  input.LineHeight = FLeft->LineHeight();
  input.Marks = &FMarks;
  input.HiddenDiff = &FHiddenDiff;
  input.NoticeLine = FNotice.Showing() ? FNotice.Line() : -1;
  input.ImageLeft = ImageLeft;
  const TCenterShapes shapes = CenterShapes(input);
  FLastTopLine = input.TopLine;
  APainter.setClipRect(shapes.Background);
  for (const TCenterIcon& icon : shapes.Icons) {
    const QIcon& image = icon.Mark == TLineMark::lmChanged ? FCenterDiff
                         : icon.Mark == TLineMark::lmAdded ? FCenterAdd
                                                           : FCenterDel;
    image.paint(&APainter, QRect(icon.Pos, QSize(16, 16)));
  }
  APainter.setBrush(Qt::NoBrush);
  APainter.setPen(QPen(ToQColor(kNoticeOutline), 2));
  for (const QRect& outline : shapes.NoticeOutlines)
    APainter.drawRect(outline);
  APainter.setPen(QPen(ToQColor(kBreakBar), 2));
  for (const QRect& bar : shapes.BreakBars)
    APainter.drawRect(bar);
  APainter.setClipping(false);
}

void TLarchCmpPanel::PaintOverview(QPainter& APainter) {
  TOverviewInput input;
  input.Marks = &FMarks;
  input.Height = FPanelGraph->height();
  input.PaneLines = FLeft->LineCount();
  input.TopLine = FLeft->TopLine();
  input.LinesInWindow = FLeft->LinesInWindow();
  const int width = FPanelGraph->width();
  for (const TOverviewBand& band : OverviewBands(input, FGraphOptions->Colors()))
    APainter.fillRect(QRect(0, band.Top, width, band.Height), ToQColor(band.Color));
}

// ---- Navigation and display ------------------------------------------------------------------

void TLarchCmpPanel::NextDiff() { Navigate(/*AForward=*/true); }

void TLarchCmpPanel::PrevDiff() { Navigate(/*AForward=*/false); }

void TLarchCmpPanel::Navigate(bool AForward) {
  if (FResult.Rows.empty() || FLeft->LineCount() == 0 || FRight->LineCount() == 0)
    return;
  const int caret = ActivePane().CaretLine();
  const TNavHit hit = AForward ? FindNextDiff(FMarks, caret) : FindPrevDiff(FMarks, caret);
  switch (hit.Outcome) {
  case TNavOutcome::noAtEnd:
    Beep();
    return;
  case TNavOutcome::noNone:
    return;
  case TNavOutcome::noFound:
    break;
  }
  FLastDiffFound = hit.Line;
  FSyncing = true;
  FLeft->CenterLine(hit.Line);
  FRight->CenterLine(hit.Line);
  FSyncing = false;
  SyncFrom(*FLeft);
  FNotice.Start(hit.Line);
}

void TLarchCmpPanel::Beep() {
  if (OnBeep)
    OnBeep();
  else
    QApplication::beep();
}

void TLarchCmpPanel::ShowGraph(bool AVisible) {
  FPanelGraph->setVisible(AVisible);
  Layout();
}

bool TLarchCmpPanel::GraphVisible() const { return !FPanelGraph->isHidden(); }

void TLarchCmpPanel::GraphMouseDown(int Y) {
  const int line = OverviewLineAt(Y, FPanelGraph->height(), static_cast<int>(FResult.Rows.size()));
  if (line < 0)
    return;
  FSyncing = true;
  FLeft->CenterLine(line + 1);
  FSyncing = false;
  SyncFrom(*FLeft);
  RepaintAll();
}

int TLarchCmpPanel::FontSize() const { return FLeft->FontSize(); }

void TLarchCmpPanel::Zoom(int AAmount) {
  const int size = ZoomedFontSize(FLeft->FontSize(), AAmount);
  if (size == FLeft->FontSize() && size == FRight->FontSize())
    return;
  FLeft->SetFontSize(size);
  FRight->SetFontSize(size);
  Layout();
  FPanelMid->update();
  FPanelGraph->update();
}

void TLarchCmpPanel::ZoomRevert() {
  FLeft->SetFontSize(kCmpDefaultFontSize);
  FRight->SetFontSize(kCmpDefaultFontSize);
  RepaintAll();
}

void TLarchCmpPanel::ShowHint(const std::string& AMessage) {
  FHintIsFailure = false;
  FPanelTop->setText(QString::fromStdString(AMessage));
  QPalette palette = FPanelTop->palette();
  palette.setColor(QPalette::Window, ToQColor(clInfoBk));
  palette.setColor(QPalette::WindowText, ToQColor(clInfoText));
  FPanelTop->setPalette(palette);
  FPanelTop->show();
  Layout();
}

void TLarchCmpPanel::HideHint() {
  FHintIsFailure = false;
  FPanelTop->hide();
  Layout();
}

bool TLarchCmpPanel::IsHintVisible() const { return !FPanelTop->isHidden(); }

std::string TLarchCmpPanel::HintText() const { return FPanelTop->text().toStdString(); }

void TLarchCmpPanel::ShowPrevNext(bool AVisible) {
  FPrevDiffButton->setVisible(AVisible);
  FNextDiffButton->setVisible(AVisible);
  FPanelMid->update();
}

void TLarchCmpPanel::SwapArrowImg(bool AIsReverse) {
  FCenterDel = QIcon(AIsReverse ? ":/cmp/IDB_GREENARR" : ":/cmp/IDB_BLUEARR");
  FPanelMid->update();
}

void TLarchCmpPanel::DoMouseWheelScroll(int AWheelDelta, QPoint AGlobalPos, bool& AHandled) {
  if (!PaneAt(AGlobalPos))
    return;
  const int notches = FWheel.Add(AWheelDelta);
  const int lines = WheelLinesPerNotch(QApplication::wheelScrollLines(), FLeft->LinesInWindow());
  const int before = FLeft->TopLine();
  FSyncing = true;
  FLeft->SetTopLine(before - lines * notches);
  const int moved = FLeft->TopLine() - before;
  if (moved != 0)
    FRight->SetTopLine(FRight->TopLine() + moved);
  FSyncing = false;
  if (moved != 0) {
    FPanelMid->update();
    FPanelGraph->update();
  }
  AHandled = true;
}

void TLarchCmpPanel::mSetDiff(QAction* ASender) {
  if (!ASender)
    return;
  ShowOnlyDiffs = ASender->isChecked();
  if (ShowOnlyDiffs)
    ShowHint("  Displaying differences only");
  else
    HideHint();
  Compare();
}

void TLarchCmpPanel::mSetGraph(QAction* ASender) {
  if (!ASender)
    return;
  ASender->setChecked(!ASender->isChecked());
  ShowGraph(ASender->isChecked());
}

void TLarchCmpPanel::mHideNums() { SetShowLineNums(!FShowLineNums); }

// ---- Editing commands ----------------------------------------------------------------------

void TLarchCmpPanel::mCopy() {
  TCmpPane& pane = ActivePane();
  if (pane.HasSelection()) {
    pane.CopyToClipboard();
    return;
  }
  const TBufferCoord from = pane.SelStart(), to = pane.SelEnd();
  pane.SelectAll();
  pane.CopyToClipboard();
  pane.SetSelection(from, to);
}

void TLarchCmpPanel::mCut() { ActivePane().CutToClipboard(); }

void TLarchCmpPanel::mPaste() { ActivePane().PasteFromClipboard(); }

void TLarchCmpPanel::mSelectAll() {
  TCmpPane* pane = PaneAt(QCursor::pos());
  (pane ? *pane : ActivePane()).SelectAll();
}

void TLarchCmpPanel::mFind() {
  if (!FSearchProxy)
    FSearchProxy = std::make_unique<TCmpSearchProxy>(*this);
  FSearchProxy->Pane = &ActivePane();
  if (!FFindDlg && FMakeFindDialog)
    FFindDlg = FMakeFindDialog(*FSearchProxy);
  if (FFindDlg)
    FFindDlg->ShowFind();
}

void TLarchCmpPanel::mFindNext() {
  if (!FFindDlg || !FFindDlg->HasFindText()) {
    mFind();
    return;
  }
  FSearchProxy->Pane = &ActivePane();
  FFindDlg->RepeatFind();
}

// ---- Search highlighting -------------------------------------------------------------------

void TLarchCmpPanel::AddSearchTerm(const std::string& AValue, THighlightOperator AOper, bool AIgnoreCase) {
  for (TCmpPane* pane : {FLeft.get(), FRight.get()}) {
    pane->AddSearchTerm(QString::fromStdString(AValue), AOper, AIgnoreCase, FSearchColors->Foreground,
                        FSearchColors->Background);
    if (OnHighlightRegEx)
      pane->AddSearchRegEx(OnHighlightRegEx);
    pane->Repaint();
  }
}

void TLarchCmpPanel::SetUseRegEx(bool AValue) {
  if (AValue == FUseRegEx)
    return;
  FUseRegEx = AValue;
  FLeft->SearchTarget().SetRegExEngine(AValue);
  FRight->SearchTarget().SetRegExEngine(AValue);
}

void TLarchCmpPanel::ClearSearchTerm() {
  for (TCmpPane* pane : {FLeft.get(), FRight.get()}) {
    pane->ClearSearchTerms();
    pane->Repaint();
  }
}

// ---- Properties ----------------------------------------------------------------------------

void TLarchCmpPanel::ApplyColorList(const TColorList& AList) {
  AList.EditorColor("Editor", FLeft->Widget());
  AList.EditorColor("Editor", FRight->Widget());
  DiffModLineCol = AList.BGColor("Editor.DifferentRow");
  DiffAddLineCol = AList.BGColor("Editor.EmptyRow");
  DiffDelLineCol = DiffAddLineCol;
  DiffHighLineCol = TColorList::AsColor(0xA8F7C9, 0x10B455);
  SetCenterColor(AList.BGColor("Editor.Gutter"));
  RepaintAll();
}

void TLarchCmpPanel::SetCenterColor(TColor AValue) {
  if (AValue == FCenterColor)
    return;
  FCenterColor = AValue;
  FPanelMid->update();
}

void TLarchCmpPanel::SetCenterShow(bool AValue) {
  FCenterShow = AValue;
  // Off, the column shrinks to a pixel; on again, only its painting returns.
  if (!AValue)
    FPanelMid->hide();
  Layout();
  FPanelMid->update();
}

void TLarchCmpPanel::SetCenterWidth(int AValue) {
  if (AValue == FCenterWidth)
    return;
  FCenterWidth = AValue;
  Layout();
}

void TLarchCmpPanel::SetGraphWidth(int AValue) {
  if (AValue == FGraphWidth)
    return;
  FGraphWidth = AValue;
  Layout();
  FPanelGraph->update();
}

void TLarchCmpPanel::SetReadOnly(bool AValue) {
  FReadOnly = AValue;
  FLeft->SetReadOnly(AValue);
  FRight->SetReadOnly(AValue);
  FCut->setEnabled(!AValue);
  FPaste->setEnabled(!AValue);
}

void TLarchCmpPanel::SetShowLineNums(bool AValue) {
  FShowLineNums = AValue;
  FLeft->SetGutterVisible(AValue);
  FRight->SetGutterVisible(AValue);
}

void TLarchCmpPanel::SetShowSyntaxColor(bool AValue) {
  FShowSyntaxColor = AValue;
  FLeft->SetSyntaxColor(AValue);
  FRight->SetSyntaxColor(AValue);
  RepaintAll();
}

void TLarchCmpPanel::SetTabWidth(int AValue) {
  if (AValue == FTabWidth)
    return;
  FTabWidth = AValue;
  FLeft->SetTabWidth(AValue);
  if (FRight)
    FRight->SetTabWidth(AValue);
}

// ---- Layout and events ---------------------------------------------------------------------

void TLarchCmpPanel::Layout() {
  // Off, the column keeps one pixel.
  FPanelMid->setFixedWidth(FCenterShow ? FCenterWidth : 1);
  FPanelGraph->setFixedWidth(FGraphWidth);
  // The columns take their new widths now: the callers paint and measure at once.
  layout()->activate();
}

// Placed by hand: nothing is; the layout has placed the columns, the host learns the new size.
void TLarchCmpPanel::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  if (OnOverallResize)
    OnOverallResize();
}

void TLarchCmpPanel::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  // The theme gives the panel its font; the panes take its family and keep their zoom.
  if (AEvent->type() == QEvent::FontChange && FLeft && FRight) {
    FLeft->SetFontFamily(font().family());
    FRight->SetFontFamily(font().family());
  }
}

bool TLarchCmpPanel::eventFilter(QObject* AWatched, QEvent* AEvent) {
  TCmpPane* pane = FLeft && FRight ? PaneOf(AWatched) : nullptr;
  if (!pane)
    return QWidget::eventFilter(AWatched, AEvent);
  switch (AEvent->type()) {
  case QEvent::KeyPress: {
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->modifiers() != Qt::ControlModifier)
      break;
    FLastFocused = pane;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      Navigate(/*AForward=*/key->key() == Qt::Key_Down);
      return true;
    // The context menu's keys: the menu only pops up, so its shortcuts are taken here, before
    // the editor's own caret-line copy and select all. Copy takes the whole pane without a
    // selection, Select All the pane under the pointer. Taken from the key itself, they work
    // in a pop-up window that is not the active one as well.
    case Qt::Key_C:
      FMenuPane = nullptr;
      mCopy();
      return true;
    case Qt::Key_A:
      FMenuPane = nullptr;
      mSelectAll();
      return true;
    default:
      break;
    }
    break;
  }
  case QEvent::Wheel: {
    const auto* wheel = static_cast<QWheelEvent*>(AEvent);
    bool handled = false;
    DoMouseWheelScroll(wheel->angleDelta().y(), wheel->globalPosition().toPoint(), handled);
    return handled;
  }
  case QEvent::FocusIn:
    FLastFocused = pane;
    FMenuPane = nullptr;
    if (!FKeepSearchOnEnter)
      ClearSearchTerm();
    break;
  case QEvent::ContextMenu:
    FMenuPane = pane;
    FPopMenu->popup(static_cast<QContextMenuEvent*>(AEvent)->globalPos());
    return true;
  default:
    break;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

QWidget* TLarchCmpPanel::CenterColumn() const { return FPanelMid; }

QWidget* TLarchCmpPanel::Overview() const { return FPanelGraph; }

} // namespace orv::ui
