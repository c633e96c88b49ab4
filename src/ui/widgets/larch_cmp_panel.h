#pragma once
// TLarchCmpPanel: two texts side by side, line against line. A left and a right pane (SQL
// editor views) scroll together; lines only one side has face an empty placeholder, changed
// lines have their changed words coloured; a centre column shows an icon per difference and
// the line-break differences, an overview column the whole comparison as bands. Navigation
// (buttons, Ctrl+Up, Ctrl+Down) highlights the difference it finds for 10 seconds; a one-line
// notice bar at the top says what the panel shows. Also run hidden by the report writer, which
// reads the aligned lines back.

#include "exec/report/line_rows.h"
#include "ui/theme/color_types.h"
#include "ui/widgets/cmp_navigation.h"
#include "ui/widgets/cmp_notice.h"
#include "ui/widgets/cmp_pane.h"
#include "ui/widgets/find_dialog_port.h"
#include "ui/widgets/graph_settings.h"

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace orv::ui {

class TCmpColumn;
class TCmpSearchProxy;
class TColorList;

/// The colours of search hits in both panes.
class TCmpSearchColors : public QObject {
  Q_OBJECT
  Q_PROPERTY(QColor Foreground MEMBER Foreground)
  Q_PROPERTY(QColor Background MEMBER Background)
public:
  explicit TCmpSearchColors(QObject* AParent) : QObject(AParent) {}
  QColor Foreground = Qt::black;
  QColor Background = QColor(0xEC, 0xFC, 0xFF);
};

class TLarchCmpPanel : public QWidget {
  Q_OBJECT
  // Reached by the theme lists by name.
  Q_PROPERTY(QObject* GraphOptions READ GraphOptionsObject)
  Q_PROPERTY(QObject* SearchHighlight READ SearchHighlightObject)
  // The panel's own text colour, kept apart from its palette so that the panes, which take
  // their colours from the editor settings, do not inherit it.
  Q_PROPERTY(QColor fontColor MEMBER FFontColor)
public:
  /// AFactory makes the navigation notice's timer (tests inject their own).
  explicit TLarchCmpPanel(QWidget* AParent = nullptr, TNoticeTimerFactory ATimerFactory = {});
  ~TLarchCmpPanel() override;

  // ---- The comparison ------------------------------------------------------------------
  /// The texts to compare, one string per line.
  std::vector<std::string> LeftText;
  std::vector<std::string> RightText;
  bool IgnoreCase = true;
  bool IgnoreTabs = false;
  bool IgnoreSpaces = false;
  bool ShowOnlyDiffs = false;
  /// Show the overview after each comparison.
  bool AutoGraph = true;
  /// Show the navigation buttons when a comparison found differences.
  bool DiffBtnsShow = true;

  /// Compares LeftText with RightText and fills both panes. False when the comparison could
  /// not be completed: the panes keep the rows added so far, the notice bar says why and the
  /// panel stays usable. False also for a call made while a comparison runs.
  bool Compare();
  /// After Compare, with the two full texts (line breaks included): marks the lines whose line
  /// breaks differ; true when the texts differ although no line does.
  bool FindCRLFDiff(const std::string& ALeft, const std::string& ARight);
  /// Empties both panes; the line records stay until the next comparison.
  void Clear();

  int DiffCount() const { return FResult.DiffCount; }
  /// The line records of the last comparison, in display order.
  const std::vector<TLineRow>& Rows() const { return FResult.Rows; }
  std::vector<TLineMark> Marks() const;
  const std::vector<TWordDiff>& WordDiffs() const { return FResult.WordDiffs; }
  const std::vector<int32_t>& HiddenDiff() const { return FHiddenDiff; }

  // ---- Navigation and display ------------------------------------------------------------
  /// To the next or previous difference from the active pane's caret; beeps at the ends.
  void NextDiff();
  void PrevDiff();
  /// The line navigation found last.
  int LastDiffFound() const { return FLastDiffFound; }
  const TCmpNotice& Notice() const { return FNotice; }
  /// The navigation notice's timer, nullptr before the first navigation.
  TNoticeTimer* NoticeTimer() const { return FNotice.Timer(); }

  void ShowGraph(bool AVisible);
  bool GraphVisible() const;
  /// A press on the overview at height Y.
  void GraphMouseDown(int Y);
  /// Font size of both panes and gutters; a shrink stops at 3.
  void Zoom(int AAmount);
  void ZoomRevert();
  int FontSize() const;

  /// The notice bar's text and visibility.
  void ShowHint(const std::string& AMessage);
  void HideHint();
  bool IsHintVisible() const;
  std::string HintText() const;

  void ShowPrevNext(bool AVisible);
  /// The deleted-line icon: the green arrow (reverse) or the blue one.
  void SwapArrowImg(bool AIsReverse);
  /// Scrolls both panes by the wheel when the pointer (global) is over one; Handled then.
  void DoMouseWheelScroll(int AWheelDelta, QPoint AGlobalPos, bool& AHandled);

  /// The differences-only view follows the item's check; the notice bar says so; compares
  /// again. Ignored without an item.
  void mSetDiff(QAction* ASender);
  /// Inverts the item's check and shows the overview accordingly.
  void mSetGraph(QAction* ASender);
  void mHideNums();
  void mZoomIt() { Zoom(1); }
  void mZoomOut() { Zoom(-1); }
  void mRestoreZoom() { ZoomRevert(); }

  // ---- Editing commands on the active pane -----------------------------------------------
  /// Copies the selection, or the whole pane without one (the selection is kept).
  void mCopy();
  void mCut();
  void mPaste();
  /// Selects all of the pane under the pointer, else of the active pane.
  void mSelectAll();
  /// The pane the commands and navigation act on.
  TCmpPane& ActivePane() const;

  /// How the find dialog is made: the host gives the maker (the dialog lives above this
  /// folder); without one, mFind and mFindNext do nothing.
  void SetFindDialogMaker(TFindDialogMaker Maker) { FMakeFindDialog = std::move(Maker); }
  /// The find dialog on the active pane, made at the first use.
  void mFind();
  /// Searches again in the active pane with the dialog's text; without one, as mFind.
  void mFindNext();
  /// The find dialog, nullptr before the first mFind.
  TFindDialogPort* FindDialog() const { return FFindDlg.get(); }

  // ---- Search highlighting ---------------------------------------------------------------
  void AddSearchTerm(const std::string& AValue, THighlightOperator AOper, bool AIgnoreCase);
  void ClearSearchTerm();
  /// Removes all terms (the panes' plug-ins stay; they belong to the panes).
  void DeactivateSearchHighlight() { ClearSearchTerm(); }
  /// Search with regular expressions in both panes' find.
  bool UseRegEx() const { return FUseRegEx; }
  void SetUseRegEx(bool AValue);
  /// The matcher given to each new term, when set.
  TRegExEvent OnHighlightRegEx;
  /// True keeps search hits when the user enters a pane; False clears them then.
  void ChangeClear(bool AKeep) { FKeepSearchOnEnter = AKeep; }

  // ---- Panes and looks -------------------------------------------------------------------
  TCmpPane& PaneLeft() const { return *FLeft; }
  TCmpPane& PaneRight() const { return *FRight; }
  /// Puts another pane in place of one of the panel's own (nullptr is ignored). The left one
  /// gives its tab width to both when the panel has none yet.
  void SetPaneLeft(std::unique_ptr<TCmpPane> APane);
  void SetPaneRight(std::unique_ptr<TCmpPane> APane);

  /// The colours the views give the panel from the colour list: both panes the "Editor"
  /// group, changed lines "Editor.DifferentRow", added and deleted lines "Editor.EmptyRow",
  /// the centre column "Editor.Gutter" (backgrounds), the found line a green of each look.
  void ApplyColorList(const TColorList& AList);

  TGraphSettings& GraphOptions() const { return *FGraphOptions; }
  void SetGraphOptions(const TGraphSettings& AValue) { FGraphOptions->Assign(AValue); }
  TCmpSearchColors& SearchHighlightColor() const { return *FSearchColors; }
  QObject* GraphOptionsObject() const { return FGraphOptions; }
  QObject* SearchHighlightObject() const { return FSearchColors; }

  TColor CenterColor() const { return FCenterColor; }
  void SetCenterColor(TColor AValue);
  bool CenterShow() const { return FCenterShow; }
  void SetCenterShow(bool AValue);
  int CenterWidth() const { return FCenterWidth; }
  void SetCenterWidth(int AValue);
  int GraphWidth() const { return FGraphWidth; }
  void SetGraphWidth(int AValue);
  int ImageLeft = 5;
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);
  bool ShowLineNums() const { return FShowLineNums; }
  void SetShowLineNums(bool AValue);
  bool ShowSyntaxColor() const { return FShowSyntaxColor; }
  void SetShowSyntaxColor(bool AValue);
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int AValue);

  TColor DiffModLineCol = 0xEDFAE7;
  TColor DiffAddLineCol = 0x808080;
  TColor DiffDelLineCol = 0x808080;
  TColor DiffHighLineCol = 0x00FFFF;
  TColor BracketForeColor = clBlack;
  TColor BracketColor = clBlack;

  /// The context menu ("popLarchPMenu"): Cut, Copy, Paste, Select All.
  QMenu* CmpPopMenu() const { return FPopMenu; }
  /// Called at the end of every resize.
  std::function<void()> OnOverallResize;
  /// Navigation past an end; the system beep unless a test listens.
  std::function<void()> OnBeep;

  /// A line's colours as the panes ask for them (1-based pane line); false when not special.
  bool CheckLineDiff(const TCmpPane& APane, int ALine, QColor& AFore, QColor& ABack) const;
  /// A line's gutter text (1-based pane line).
  QString ChangeGutterLines(const TCmpPane& APane, int ALine) const;

  QWidget* CenterColumn() const;
  QWidget* Overview() const;
  QToolButton* PrevDiffButton() const { return FPrevDiffButton; }
  QToolButton* NextDiffButton() const { return FNextDiffButton; }
  QIcon ImageAdd() const { return FCenterAdd; }
  QIcon ImageDiff() const { return FCenterDiff; }
  QIcon ImageDel() const { return FCenterDel; }

protected:
  // Placed by hand: nothing; layouts place the columns, this tells the host the size changed.
  void resizeEvent(QResizeEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;

private:
  void MakeMenu();
  void DropPane(std::unique_ptr<TCmpPane>& APane);
  void WirePane(TCmpPane& APane, TPaneSide ASide);
  void PlacePane(TCmpPane& APane, QWidget* AHolder);
  void Layout();
  void FillPanes();
  void EndCompare();
  void PaintCenter(QPainter& APainter);
  void PaintOverview(QPainter& APainter);
  void RepaintAll();
  void SyncFrom(TCmpPane& ASource);
  void Navigate(bool AForward);
  void Beep();
  TCmpPane& Other(const TCmpPane& APane) const;
  TCmpPane* PaneAt(QPoint AGlobalPos) const;
  TCmpPane* PaneOf(const QObject* AObject) const;

  std::unique_ptr<TCmpPane> FLeft;
  std::unique_ptr<TCmpPane> FRight;
  QLabel* FPanelTop = nullptr;
  QWidget* FPanelLeft = nullptr;
  TCmpColumn* FPanelMid = nullptr;
  QWidget* FPanelRight = nullptr;
  TCmpColumn* FPanelGraph = nullptr;
  QToolButton* FPrevDiffButton = nullptr;
  QToolButton* FNextDiffButton = nullptr;
  QMenu* FPopMenu = nullptr;
  std::unique_ptr<TCmpSearchProxy> FSearchProxy;
  TFindDialogMaker FMakeFindDialog;
  std::unique_ptr<TFindDialogPort> FFindDlg;
  QAction* FCut = nullptr;
  QAction* FPaste = nullptr;
  TGraphSettings* FGraphOptions = nullptr;
  TCmpSearchColors* FSearchColors = nullptr;
  QIcon FCenterAdd;
  QIcon FCenterDiff;
  QIcon FCenterDel;

  TLineComparison FResult;
  std::vector<int32_t> FHiddenDiff;
  TCmpNotice FNotice;
  TWheelAccumulator FWheel;
  std::vector<TLineMark> FMarks;
  bool FResultOnlyDiffs = false;
  bool FHintIsFailure = false;
  bool FCompareActive = false;
  bool FSyncing = false;
  bool FKeepSearchOnEnter = false;
  bool FUseRegEx = false;
  std::string FShownSearchError;
  int FLastDiffFound = 0;
  int FLastTopLine = -1;
  TCmpPane* FLastFocused = nullptr;
  TCmpPane* FMenuPane = nullptr;
  QColor FFontColor;
  TColor FCenterColor = 0xA8DADB;
  bool FCenterShow = true;
  int FCenterWidth = 30;
  int FGraphWidth = 30;
  bool FReadOnly = false;
  bool FShowLineNums = true;
  bool FShowSyntaxColor = true;
  int FTabWidth = 0;
};

} // namespace orv::ui
