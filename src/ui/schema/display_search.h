#pragma once
// The side-by-side display's search over both text panes: the find bar and its keys, the
// pane keys (user commands 1051 to 1057), the highlighting of the compare tab's search terms
// with a regular-expression matcher of its own, the extended text strip that shows the whole
// current line of each pane, and the coupling of the two panes' carets. A failed find tints
// the search box light red until the search timer's next tick (the timer is injected).

#include "ui/widgets/cmp_notice.h"
#include "ui/widgets/sql_highlighter.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QPalette>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace orv {
class TCompareLayout;
}

namespace orv::ui {

class TLarchCmpPanel;
class TSynEdit;
class TTextSearcher;

/// The pane keys and their user commands.
enum TDisplayUserCommand : int {
  ducOpenFind = 1051,
  ducFindNext = 1052,
  ducFindPrevious = 1053,
  ducToggleCase = 1055,
  ducToggleWhole = 1056,
  ducToggleRegEx = 1057,
};
struct TDisplayKeyBinding {
  const char* Keys;
  TDisplayUserCommand Command;
};
/// Ctrl+F, F3, Shift+F3, Alt+C, Alt+W, Alt+R.
const std::vector<TDisplayKeyBinding>& DisplayKeyBindings();

/// Every match of a regular expression in a line, as 1-based character positions and lengths
/// (UTF-16 units, as the panes count them), reusing Searcher while the pattern stays; an
/// invalid pattern, or one that hits the match limit, ends the matching with the hits so far.
void MatchSearchTerm(const QString& Pattern, const QString& Line, TRegArray& Hits,
                     std::unique_ptr<TTextSearcher>& Searcher, QString& SearcherPattern);

/// What the search reads and writes of its display.
struct TDisplaySearchHost {
  /// The text page is showing (the grids page is not).
  std::function<bool()> TextPageShowing;
  /// Changes the tab's layout (nothing without a tab).
  std::function<void(const std::function<void(TCompareLayout&)>&)> WriteLayout;
};

class TDisplaySearch : public QObject {
  Q_OBJECT
public:
  /// Builds the find bar at the bottom of Column and the extended text strip at StripRow,
  /// adds the find items to the top of Options, binds the pane keys and handlers of Panel, and
  /// the form's Ctrl+Shift+F.
  TDisplaySearch(QWidget& Form, TLarchCmpPanel& Panel, QVBoxLayout& Column, int StripRow, QMenu& Options,
                 TDisplaySearchHost Host);
  ~TDisplaySearch() override;

  /// After a load: the terms go, the find bar hides, both find items are disabled, the next
  /// search starts at the top, the strip follows the layout.
  void Loaded(const TCompareLayout* Layout);
  /// A term both panes highlight until the next load; installs the matcher on first use.
  void AddSearchTerm(const std::string& Value, THighlightOperator Oper, bool IgnoreCase);
  /// Checks or unchecks "Use RegEx" and gives the panel that search engine.
  void SetRegExState(bool On);
  /// Searches both panes (see the find bar); nothing unless the text page shows.
  void FindInBoth(const QString& FindText, bool Forwards, bool Init);
  void OpenFind();
  void CloseFind();
  /// Fills the strip with line Line (1-based) of both panes; an edit empties when its pane has
  /// no such line.
  void ShowExtText(int Line);
  /// The other pane's caret goes to Sender's caret line, its selection collapsed.
  void UpdateCursorPos(TSynEdit& Sender);
  /// Runs a pane's user command.
  void DoProcessUserCommand(int Command);
  void SetExtendedTextVisible(bool On);
  bool ShowMouseOverExtText() const { return FShowMouseOverExtText; }
  void SetShowMouseOverExtText(bool On) { FShowMouseOverExtText = On; }

  /// Makes the search timer (the Qt timer when unset); takes effect at the next failed find.
  void SetTimerFactory(TNoticeTimerFactory Factory) { FTimerFactory = std::move(Factory); }
  TNoticeTimer* Timer() const { return FTimer.get(); }

  QWidget* FindBar() const { return FFindBar; }
  QLineEdit* FindEdit() const { return FFindEdit; }
  QCheckBox* CaseBox() const { return FCase; }
  QCheckBox* WholeBox() const { return FWhole; }
  QCheckBox* RegExBox() const { return FRegEx; }
  QWidget* ExtendInfo() const { return FExtend; }
  QLineEdit* ExtSource() const { return FExtSource; }
  QLineEdit* ExtTarget() const { return FExtTarget; }
  QAction* FindAction() const { return FFind; }
  QAction* FindNextAction() const { return FFindNext; }
  QAction* FindPreviousAction() const { return FFindPrevious; }
  /// The find items that leave the options menu on a grid tab.
  std::vector<QAction*> TextOnlyActions() const;
  bool InitFind() const { return FInitFind; }
  int LastRow() const { return FLastRow; }
  TSynEdit* Left() const { return FLeft; }
  TSynEdit* Right() const { return FRight; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildFindBar(QVBoxLayout& Column);
  void BuildStrip(QVBoxLayout& Column, int Row);
  void BuildActions(QMenu& Options);
  void SearchFromBar(bool Forwards);
  void SetFindItems(bool Enabled);
  void Tint(bool Failed);
  bool PaneKey(TSynEdit& Pane, QKeyEvent& Key);
  bool FindEditKey(QKeyEvent& Key);
  void AfterPaneKey(TSynEdit& Pane);
  void ShowBothCarets();
  /// The pane an object is (or is the viewport of), and whether it is the viewport.
  TSynEdit* PaneOf(const QObject* Object, bool& IsViewport) const;
  TSynEdit& Other(const TSynEdit& Pane) const;

  QWidget& FForm;
  TLarchCmpPanel& FPanel;
  TDisplaySearchHost FHost;
  TSynEdit* FLeft = nullptr;
  TSynEdit* FRight = nullptr;
  // The panes' viewports, kept so that events met while a pane is being destroyed are told
  // apart by address alone.
  QWidget* FLeftViewport = nullptr;
  QWidget* FRightViewport = nullptr;
  QWidget* FFindBar = nullptr;
  QLineEdit* FFindEdit = nullptr;
  QToolButton* FDown = nullptr;
  QToolButton* FUp = nullptr;
  QCheckBox* FCase = nullptr;
  QCheckBox* FWhole = nullptr;
  QCheckBox* FRegEx = nullptr;
  QToolButton* FCloseFind = nullptr;
  QWidget* FExtend = nullptr;
  QLineEdit* FExtSource = nullptr;
  QLineEdit* FExtTarget = nullptr;
  QAction* FFind = nullptr;
  QAction* FFindNext = nullptr;
  QAction* FFindPrevious = nullptr;
  QAction* FShowExtended = nullptr;
  QAction* FAllowMouse = nullptr;
  QAction* FFormFind = nullptr;
  TNoticeTimerFactory FTimerFactory;
  std::unique_ptr<TNoticeTimer> FTimer;
  std::unique_ptr<TTextSearcher> FMatcher;
  QString FMatcherPattern;
  bool FInitFind = true;
  int FLastRow = -1;
  bool FShowMouseOverExtText = true;
  bool FShowingExtText = false;
  bool FForwardingKey = false;
  bool FTinted = false;
  QPalette FUntinted;
  bool FOwnMatcher = false;
};

} // namespace orv::ui
