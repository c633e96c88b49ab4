/*
 * Adds searching and an extended line display to a compare panel with two text panes. The
 * constructor builds a find bar, a strip showing one line from each side, and the menu actions,
 * then installs itself as event filter on the form, the find field, the panes and their viewports.
 * Keys, menu items and buttons end in SearchFromBar, which searches both panes through FindInBoth
 * and tints the find field when neither has a hit. Caret and mouse events keep the other pane's
 * caret and the strip on the same line. Loaded has to be called for a new result, as it resets the
 * search start and the remembered row.
 */
#include "ui/schema/display_search.h"

#include "core/diagnostics.h"
#include "project/layouts.h"
#include "ui/base/window_events.h"
#include "ui/widgets/find_replace_target.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/syn_edit.h"

#include <QtGui/QAction>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace orv::ui {

namespace {

const QColor kFindFailedColor(0xFF, 0xC1, 0xC1);
constexpr int kFindFailedMs = 5000;

QToolButton* SearchSmallButton(QWidget* Parent, const char* Name, const char* Text, const char* Hint) {
  auto* button = new QToolButton(Parent);
  button->setObjectName(Name);
  button->setText(QString::fromUtf8(Text));
  button->setToolTip(QString::fromUtf8(Hint));
  button->setAutoRaise(true);
  return button;
}

QCheckBox* SearchFindBox(QWidget* Parent, const char* Name, const char* Caption, const char* Hint) {
  auto* box = new QCheckBox(QString::fromUtf8(Caption), Parent);
  box->setObjectName(Name);
  box->setToolTip(QString::fromUtf8(Hint));
  // Without focus of its own, a clicked box leaves the caret where it was, so the user can go on
  // typing in the find field.
  box->setFocusPolicy(Qt::NoFocus);
  return box;
}

// An empty, hidden, disabled or unfocusable pane is refused, so that FindEditKey can try the other
// one.
bool SearchPaneCanTakeFocus(const TSynEdit* Pane) {
  return Pane && Pane->Source().LineCount() > 0 && Pane->isVisible() && Pane->isEnabled() &&
         Pane->focusPolicy() != Qt::NoFocus;
}

QAction* SearchMenuAction(QMenu& Menu, const char* Name) { return Menu.findChild<QAction*>(QString::fromUtf8(Name)); }

/// The action standing after Name in the menu, for inserting right after it; nullptr at the end.
QAction* SearchActionAfter(QMenu& Menu, const char* Name) {
  const QList<QAction*> actions = Menu.actions();
  for (qsizetype i = 0; i < actions.size(); ++i)
    if (actions[i]->objectName() == QString::fromUtf8(Name))
      return i + 1 < actions.size() ? actions[i + 1] : nullptr;
  // An unknown name gives nullptr as well, and QMenu's insertAction with a null position appends,
  // so a missing neighbour puts the new item at the end of the menu.
  return nullptr;
}

} // namespace

// These keys are matched by the event filter while a pane has the focus. Here Ctrl+F opens the
// find bar, whereas the form-wide action uses Ctrl+Shift+F.
const std::vector<TDisplayKeyBinding>& DisplayKeyBindings() {
  static const std::vector<TDisplayKeyBinding> bindings = {
      {"Ctrl+F", ducOpenFind},   {"F3", ducFindNext},       {"Shift+F3", ducFindPrevious},
      {"Alt+C", ducToggleCase}, {"Alt+W", ducToggleWhole}, {"Alt+R", ducToggleRegEx}};
  return bindings;
}

// Fills Hits with 1-based start columns and lengths in UTF-16 units. Searcher and SearcherPattern
// are a cache of one entry kept by the caller: the same key reuses the compiled pattern from line
// to line, a different one replaces it.
void MatchSearchTerm(const QString& Pattern, const QString& Line, TRegArray& Hits,
                     std::unique_ptr<TTextSearcher>& Searcher, QString& SearcherPattern) {
  Hits.clear();
  // The key carries the case choice, so that one term's compiled pattern serves only itself.
  const bool caseless = Pattern.startsWith(QChar(1));
  const QString pattern = caseless ? Pattern.mid(1) : Pattern;
  if (SearcherPattern != Pattern || !Searcher) {
    if (SearcherPattern == Pattern)
      return; // the pattern failed to compile before
    // The key is stored before compiling, so a pattern that throws leaves the key with no
    // searcher. The next line then returns at the check above instead of compiling and recording
    // the same error again.
    SearcherPattern = Pattern;
    Searcher.reset();
    try {
      Searcher = std::make_unique<TTextSearcher>(pattern.toStdString(), /*RegEx=*/true, /*MatchCase=*/!caseless,
                                                 /*WholeWord=*/false);
    } catch (const ESearchPattern& Error) {
      // A search term that is no valid regular expression: it highlights nothing, silently,
      // as the compare tab's terms do; the reason is recorded.
      AddCaughtDiagnostic("schema compare", Error.what());
      return;
    }
  }
  const std::string text = Line.toStdString();
  size_t from = 0;
  while (from <= text.size()) {
    const std::optional<TTextMatch> match = Searcher->FindForward(text, from);
    if (!match)
      break;
    // The searcher works on UTF-8 bytes, so the text before the match is decoded to count its
    // characters. In "é=" the equals sign is at byte 2; those two bytes decode to one character,
    // which gives start 2 and length 1.
    const int start = int(QString::fromUtf8(text.data(), qsizetype(match->Start)).size()) + 1;
    const int length = int(QString::fromUtf8(text.data() + match->Start, qsizetype(match->Length)).size());
    Hits.push_back({start, length});
    // Moving on by at least one byte ends the loop even when a match has length zero.
    from = match->Start + std::max<size_t>(match->Length, 1);
  }
}

TDisplaySearch::TDisplaySearch(QWidget& Form, TLarchCmpPanel& Panel, QVBoxLayout& Column, int StripRow,
                               QMenu& Options, TDisplaySearchHost Host)
    : QObject(&Form), FForm(Form), FPanel(Panel), FHost(std::move(Host)) {
  // A pane whose widget is not a TSynEdit becomes null here. Searching and caret following need
  // both panes and do nothing without them; the strip shows an empty text for the one that is
  // absent.
  FLeft = qobject_cast<TSynEdit*>(Panel.PaneLeft().Widget());
  FRight = qobject_cast<TSynEdit*>(Panel.PaneRight().Widget());
  BuildStrip(Column, StripRow);
  BuildFindBar(Column);
  BuildActions(Options);
  for (TSynEdit* pane : {FLeft, FRight})
    if (pane) {
      pane->installEventFilter(this);
      pane->viewport()->installEventFilter(this);
      // Without tracking, Qt sends mouse moves only while a button is held, and the strip could
      // not follow the pointer.
      pane->viewport()->setMouseTracking(true);
    }
  // The viewports are remembered so that PaneOf can compare addresses without calling into a pane;
  // they are cleared together with the pane pointers.
  FLeftViewport = FLeft ? FLeft->viewport() : nullptr;
  FRightViewport = FRight ? FRight->viewport() : nullptr;
  // A pane that goes before the search (a pane put in its place) is no longer searched.
  for (TSynEdit** pane : {&FLeft, &FRight})
    if (*pane)
      connect(*pane, &QObject::destroyed, this, [this, pane] {
        *pane = nullptr;
        (pane == &FLeft ? FLeftViewport : FRightViewport) = nullptr;
      });
  FForm.installEventFilter(this);
}

TDisplaySearch::~TDisplaySearch() = default;

void TDisplaySearch::BuildFindBar(QVBoxLayout& Column) {
  FFindBar = new QWidget(Column.parentWidget());
  FFindBar->setObjectName("pFind");
  auto* row = new QHBoxLayout(FFindBar);
  row->setContentsMargins(4, 2, 4, 2);
  FFindEdit = new QLineEdit(FFindBar);
  FFindEdit->setObjectName("eFind");
  FFindEdit->setPlaceholderText("Search");
  FFindEdit->setAccessibleName("Search text");
  FFindEdit->installEventFilter(this);
  row->addWidget(FFindEdit, 1);
  FDown = SearchSmallButton(FFindBar, "bDown", "Down", "Find next (F3)");
  FUp = SearchSmallButton(FFindBar, "bUp", "Up", "Find Previous (Shift+F3)");
  row->addWidget(FDown);
  row->addWidget(FUp);
  FCase = SearchFindBox(FFindBar, "cbCasesensitive", "Case sensitive", "Search case sensitively (Alt+C)");
  FWhole = SearchFindBox(FFindBar, "cbWhole", "Whole words", "Search Whole Words only (Alt+W)");
  FRegEx = SearchFindBox(FFindBar, "cbUseRegEx", "Use RegEx", "Search using regular expressions (Alt+R)");
  for (QCheckBox* box : {FCase, FWhole, FRegEx})
    row->addWidget(box);
  FCloseFind = SearchSmallButton(FFindBar, "bCloseFind", "Close", "Close search");
  row->addWidget(FCloseFind);
  Column.addWidget(FFindBar);
  FFindBar->hide();
  connect(FDown, &QToolButton::clicked, this, [this] { SearchFromBar(true); });
  connect(FUp, &QToolButton::clicked, this, [this] { SearchFromBar(false); });
  connect(FCloseFind, &QToolButton::clicked, this, [this] { CloseFind(); });
  // This connection is how a click, Alt+R in the find field and the pane's key all reach the
  // panel. The other two boxes need none, since FindInBoth reads them when it searches.
  connect(FRegEx, &QCheckBox::toggled, this, [this](bool On) { FPanel.SetUseRegEx(On); });
}

void TDisplaySearch::BuildStrip(QVBoxLayout& Column, int Row) {
  FExtend = new QWidget(Column.parentWidget());
  FExtend->setObjectName("pExtendInfo");
  auto* row = new QHBoxLayout(FExtend);
  row->setContentsMargins(2, 1, 2, 1);
  // A fixed-width font on both sides keeps equal columns of the two lines under comparison at
  // equal offsets.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (auto [edit, name, spoken] : {std::tuple{&FExtSource, "eExtSource", "Source line"},
                                    std::tuple{&FExtTarget, "eExtTarget", "Target line"}}) {
    *edit = new QLineEdit(FExtend);
    (*edit)->setObjectName(name);
    (*edit)->setAccessibleName(QString::fromUtf8(spoken));
    (*edit)->setReadOnly(true);
    (*edit)->setFont(fixed);
    row->addWidget(*edit, 1);
  }
  QToolButton* close = SearchSmallButton(FExtend, "bCloseExtend", "Close", "Close extended display");
  row->addWidget(close);
  Column.insertWidget(Row, FExtend);
  FExtend->hide();
  connect(close, &QToolButton::clicked, this, [this] {
    SetExtendedTextVisible(false);
    if (FHost.WriteLayout)
      FHost.WriteLayout([](TCompareLayout& L) { L.ShowExtDetail = false; });
  });
}

void TDisplaySearch::BuildActions(QMenu& Options) {
  // The old first item is taken before anything is inserted, so the new items stand above it in
  // the order they are made. In an empty menu it is null and they are appended.
  QAction* first = Options.actions().isEmpty() ? nullptr : Options.actions().front();
  auto make = [&](const char* Name, const char* Caption, const char* Keys) {
    auto* action = new QAction(QString::fromUtf8(Caption), &Options);
    action->setObjectName(Name);
    action->setShortcut(QKeySequence(QString::fromUtf8(Keys)));
    // The keys belong to the panes and the form; the menu only names them.
    action->setShortcutContext(Qt::WidgetShortcut);
    Options.insertAction(first, action);
    return action;
  };
  FFind = make("mFind", "&Find", "Ctrl+Shift+F");
  FFindNext = make("mFindNext", "Find Next", "F3");
  FFindPrevious = make("mFindPrevious", "Find Previous", "Shift+F3");
  QAction* separator = Options.insertSeparator(first);
  separator->setObjectName("mFindSeparator");
  SetFindItems(false);
  connect(FFind, &QAction::triggered, this, [this] { OpenFind(); });
  connect(FFindNext, &QAction::triggered, this, [this] { SearchFromBar(true); });
  connect(FFindPrevious, &QAction::triggered, this, [this] { SearchFromBar(false); });

  // The strip's two items, unless the display's menu already has them.
  FShowExtended = SearchMenuAction(Options, "mShowExtendedText");
  if (!FShowExtended) {
    FShowExtended = new QAction("Show &Extended Text", &Options);
    FShowExtended->setObjectName("mShowExtendedText");
    FShowExtended->setCheckable(true);
    Options.insertAction(SearchActionAfter(Options, "mShowGraphicOverview"), FShowExtended);
    // The triggered signal comes from the user's click and not from setChecked, so
    // SetExtendedTextVisible can update the tick without writing the layout again.
    connect(FShowExtended, &QAction::triggered, this, [this](bool On) {
      SetExtendedTextVisible(On);
      if (FHost.WriteLayout)
        FHost.WriteLayout([On](TCompareLayout& L) { L.ShowExtDetail = On; });
    });
  }
  FAllowMouse = SearchMenuAction(Options, "mAllowMouseExtended");
  if (!FAllowMouse) {
    FAllowMouse = new QAction("Allow &Mouse Extended", &Options);
    FAllowMouse->setObjectName("mAllowMouseExtended");
    FAllowMouse->setCheckable(true);
    FAllowMouse->setChecked(true);
    Options.insertAction(SearchActionAfter(Options, "mShowTitle"), FAllowMouse);
    connect(FAllowMouse, &QAction::triggered, this, [this](bool On) {
      FShowMouseOverExtText = On;
      if (FHost.WriteLayout)
        FHost.WriteLayout([On](TCompareLayout& L) { L.ShowWithMouseOver = On; });
    });
  }

  FFormFind = new QAction(&FForm);
  FFormFind->setObjectName("aFind");
  FFormFind->setShortcut(QKeySequence("Ctrl+Shift+F"));
  // The shortcut works while the form or a widget inside it has the focus. The menu item with the
  // same keys is limited to the menu itself, so the two do not compete.
  FFormFind->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  FForm.addAction(FFormFind);
  connect(FFormFind, &QAction::triggered, this, [this] { OpenFind(); });
}

// The mouse option is not among them. The separator is looked up by name in the menu that owns the
// find actions and is left out when it is not found.
std::vector<QAction*> TDisplaySearch::TextOnlyActions() const {
  std::vector<QAction*> actions = {FFind, FFindNext, FFindPrevious, FShowExtended};
  if (QAction* separator = FFind->parent()->findChild<QAction*>("mFindSeparator"))
    actions.push_back(separator);
  return actions;
}

// Only the two menu items are switched; F3 and Shift+F3 in a pane go through DoProcessUserCommand
// and do not look at this state.
void TDisplaySearch::SetFindItems(bool Enabled) {
  FFindNext->setEnabled(Enabled);
  FFindPrevious->setEnabled(Enabled);
}

void TDisplaySearch::Loaded(const TCompareLayout* Layout) {
  // No caret line is -1, so the first key in a pane always brings the other pane and the strip
  // into step.
  FLastRow = -1;
  FInitFind = true;
  FFindBar->hide();
  SetFindItems(false);
  if (!Layout)
    return;
  SetExtendedTextVisible(Layout->ShowExtDetail);
  FShowMouseOverExtText = Layout->ShowWithMouseOver;
  // setChecked does not emit triggered, which is why the flag is set separately above and why
  // loading does not write the layout back.
  FAllowMouse->setChecked(Layout->ShowWithMouseOver);
}

// Keeps the strip and its menu tick together. Saving the choice is left to the callers, so that
// Loaded can use this without causing a write.
void TDisplaySearch::SetExtendedTextVisible(bool On) {
  FExtend->setVisible(On);
  FShowExtended->setChecked(On);
}

// A matcher installed by someone else is left in place. Once the matcher is this object's own,
// FOwnMatcher lets each further term replace it, because the lambda has to capture that term's
// case choice.
void TDisplaySearch::AddSearchTerm(const std::string& Value, THighlightOperator Oper, bool IgnoreCase) {
  if (!FPanel.OnHighlightRegEx || FOwnMatcher) {
    FOwnMatcher = true;
    // The panel gives the matcher to the term added next: this one keeps its own case choice.
    FPanel.OnHighlightRegEx = [this, IgnoreCase](const QString& Line, const QString& Pattern, TRegArray& Hits) {
      MatchSearchTerm(IgnoreCase ? QChar(1) + Pattern : Pattern, Line, Hits, FMatcher, FMatcherPattern);
    };
  }
  FPanel.AddSearchTerm(Value, Oper, IgnoreCase);
}

void TDisplaySearch::SetRegExState(bool On) {
  FRegEx->setChecked(On);
  // Setting the box reaches the panel only when its state changes; the direct call also covers the
  // case where the box already stood that way.
  FPanel.SetUseRegEx(On);
}

void TDisplaySearch::OpenFind() {
  FFindBar->show();
  if (FFindEdit->isVisible() && FFindEdit->isEnabled())
    FFindEdit->setFocus();
}

void TDisplaySearch::CloseFind() {
  FFindBar->hide();
  SetFindItems(false);
  // With the text cleared and this flag set, the next search after reopening starts from the top
  // instead of from the old caret.
  FInitFind = true;
  FFindEdit->clear();
}

void TDisplaySearch::SearchFromBar(bool Forwards) {
  FindInBoth(FFindEdit->text(), Forwards, FInitFind);
  FInitFind = false;
}

void TDisplaySearch::FindInBoth(const QString& FindText, bool Forwards, bool Init) {
  SetFindItems(false);
  if (FindText.isEmpty() || !FLeft || !FRight || !FHost.TextPageShowing || !FHost.TextPageShowing())
    return;
  SetFindItems(true);
  TSearchOptions options;
  options.MatchCase = FCase->isChecked();
  options.WholeWord = FWhole->isChecked();
  options.Backwards = !Forwards;
  bool found_any = false;
  for (TSynEdit* pane : {FLeft, FRight}) {
    TBufferCoord before{1, 1};
    if (Init) {
      pane->SetCaretXY(before);
    } else {
      // The caret leaves the current word before the search goes on from it. The old position is
      // kept, and a pane without a hit gets its caret back there.
      before = pane->CaretXY();
      if (Forwards)
        pane->CaretToNextWordStart();
      else
        pane->CaretToPrevWordStart();
    }
    // The engine is set before each search, since the box may have changed since the last one.
    pane->SetRegExEngine(FRegEx->isChecked());
    bool found = false;
    try {
      found = pane->SearchReplace(FindText.toStdString(), "", options) > 0;
    } catch (const ESearchPattern& Error) {
      // A find text that is no valid regular expression finds nothing in this pane; the box
      // turns red below when the other finds nothing either.
      AddCaughtDiagnostic("schema compare", Error.what());
    }
    if (!found)
      pane->SetCaretXY(before);
    found_any = found_any || found;
  }
  // One hit in either pane is enough; the field turns red only when both came back with nothing.
  if (!found_any)
    Tint(true);
}

void TDisplaySearch::Tint(bool Failed) {
  // The box goes back to the colours it had, white in the light look; while tinted its text is
  // black, so that the dark look's light text stays readable on the light red.
  if (Failed && !FTinted) {
    // The palette is saved only on the change from normal to tinted. A second failure within the
    // five seconds would otherwise save the red one, and the field would never get its own colours
    // back.
    FUntinted = FFindEdit->palette();
    FTinted = true;
  }
  if (Failed) {
    QPalette colours = FUntinted;
    colours.setColor(QPalette::Base, kFindFailedColor);
    colours.setColor(QPalette::Text, Qt::black);
    FFindEdit->setPalette(colours);
  } else if (FTinted) {
    FFindEdit->setPalette(FUntinted);
    FTinted = false;
  }
  if (!Failed)
    return;
  if (!FTimer) {
    FTimer = FTimerFactory ? FTimerFactory() : MakeQtNoticeTimer();
    // The timeout stops the timer itself, so it fires once for each start, and then calls back
    // with false, which restores the palette and returns before reaching the timer again.
    FTimer->OnTimeout = [this] {
      FTimer->Stop();
      Tint(false);
    };
  }
  FTimer->Start(kFindFailedMs);
}

void TDisplaySearch::ShowExtText(int Line) {
  auto line_of = [Line](const TSynEdit* Pane) {
    if (!Pane || Line < 1 || Line > Pane->Source().LineCount())
      return QString();
    return Pane->LineQText(Line - 1);
  };
  FExtSource->setText(line_of(FLeft));
  FExtTarget->setText(line_of(FRight));
  // setText leaves the cursor at the end, which would scroll a long line to its tail; position 0
  // shows its beginning.
  FExtSource->setCursorPosition(0);
  FExtTarget->setCursorPosition(0);
}

// Both panes must exist, since the result is dereferenced unchecked; UpdateCursorPos tests them
// first.
TSynEdit& TDisplaySearch::Other(const TSynEdit& Pane) const { return &Pane == FLeft ? *FRight : *FLeft; }

void TDisplaySearch::UpdateCursorPos(TSynEdit& Sender) {
  if (!FLeft || !FRight)
    return;
  TSynEdit& other = Other(Sender);
  const int line = std::clamp(Sender.CaretXY().Line, 1, int(std::max<int64_t>(other.LineCount(), 1)));
  other.SetCaretXY({std::min(other.CaretXY().Char, int(other.LineQText(line - 1).size()) + 1), line});
  other.CollapseSelectionAtCaret();
}

void TDisplaySearch::DoProcessUserCommand(int Command) {
  switch (Command) {
  case ducOpenFind: OpenFind(); break;
  case ducFindNext: SearchFromBar(true); break;
  case ducFindPrevious: SearchFromBar(false); break;
  case ducToggleCase: FCase->setChecked(!FCase->isChecked()); break;
  case ducToggleWhole: FWhole->setChecked(!FWhole->isChecked()); break;
  case ducToggleRegEx: FRegEx->setChecked(!FRegEx->isChecked()); break;
  default: break;
  }
}

// A key that stays on the same line changes nothing outside the pane. FLastRow is one value for
// both panes, not one for each.
void TDisplaySearch::AfterPaneKey(TSynEdit& Pane) {
  const int line = Pane.CaretXY().Line;
  if (line == FLastRow)
    return;
  FLastRow = line;
  UpdateCursorPos(Pane);
  ShowExtText(line);
}

void TDisplaySearch::ShowBothCarets() {
  // The flag stops a second entry while the strip is being filled.
  if (FShowingExtText || !FLeft || !FRight)
    return;
  FShowingExtText = true;
  ShowExtText(FLeft->CaretXY().Line);
  ShowExtText(FRight->CaretXY().Line);
  FShowingExtText = false;
}

// The null tests matter because the stored pointers may be null themselves: a null Object would
// otherwise match a pane that is gone.
TSynEdit* TDisplaySearch::PaneOf(const QObject* Object, bool& IsViewport) const {
  IsViewport = Object && (Object == FLeftViewport || Object == FRightViewport);
  if (Object && (Object == FLeft || Object == FLeftViewport))
    return FLeft;
  if (Object && (Object == FRight || Object == FRightViewport))
    return FRight;
  return nullptr;
}

// The whole combination has to match, so Shift+F3 is not taken for F3. Zero stands for no binding,
// which PaneKey and the filter test as false.
static int SearchBoundCommand(const QKeyEvent& Key) {
  const QKeySequence pressed(Key.keyCombination());
  for (const TDisplayKeyBinding& binding : DisplayKeyBindings())
    if (pressed == QKeySequence(QString::fromUtf8(binding.Keys)))
      return binding.Command;
  return 0;
}

bool TDisplaySearch::PaneKey(TSynEdit& Pane, QKeyEvent& Key) {
  // A bound key is consumed here and does not reach the pane's own key handling.
  if (const int command = SearchBoundCommand(Key)) {
    DoProcessUserCommand(command);
    return true;
  }
  // The pane runs the key itself first; then its caret row decides whether the other pane
  // and the strip follow.
  FForwardingKey = true;
  // Sending the event to the pane runs this filter again. FForwardingKey makes that inner pass
  // return false, so the pane handles the key; without it the call would recurse without end.
  QCoreApplication::sendEvent(&Pane, &Key);
  FForwardingKey = false;
  // The inner delivery went up the parents already when the pane left the key alone.
  Key.accept();
  AfterPaneKey(Pane);
  return true;
}

bool TDisplaySearch::FindEditKey(QKeyEvent& Key) {
  if (Key.key() == Qt::Key_Return || Key.key() == Qt::Key_Enter) {
    SearchFromBar(true);
    // After Enter the focus moves to a pane, the left one first, so that F3 and the other pane
    // keys can be used straight away.
    if (SearchPaneCanTakeFocus(FLeft))
      FLeft->setFocus();
    else if (SearchPaneCanTakeFocus(FRight))
      FRight->setFocus();
    return true;
  }
  // The modifiers must be Alt alone; Alt+Shift+C, for example, is left to the line edit.
  if (Key.modifiers() != Qt::AltModifier)
    return false;
  QCheckBox* box = Key.key() == Qt::Key_C ? FCase : Key.key() == Qt::Key_R ? FRegEx : Key.key() == Qt::Key_W ? FWhole : nullptr;
  if (!box)
    return false;
  box->setChecked(!box->isChecked());
  return true;
}

// Returning true stops an event and returning false lets its receiver have it. Only the caret
// message, handled find-field keys and pane key presses are stopped; mouse events are merely
// watched, so selecting and scrolling work as usual.
bool TDisplaySearch::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == &FForm) {
    if (Event->type() == QEvent::Type(wmCaretMoved)) {
      ShowBothCarets();
      return true;
    }
    return false;
  }
  if (Watched == FFindEdit) {
    if (Event->type() == QEvent::KeyPress)
      return FindEditKey(static_cast<QKeyEvent&>(*Event));
    if (Event->type() == QEvent::ShortcutOverride) {
      auto& key = static_cast<QKeyEvent&>(*Event);
      // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press instead
      // of firing a shortcut, and that press then arrives at FindEditKey.
      if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.modifiers() == Qt::AltModifier)
        key.accept();
    }
    return false;
  }
  bool viewport = false;
  TSynEdit* pane = PaneOf(Watched, viewport);
  if (!pane)
    return false;
  switch (Event->type()) {
  case QEvent::ShortcutOverride:
    // The pane keys win over the window's shortcuts while a pane has the focus.
    if (SearchBoundCommand(static_cast<QKeyEvent&>(*Event)))
      Event->accept();
    return false;
  case QEvent::KeyPress:
    // Keys are handled on the pane itself, so one delivered to the viewport passes through, as
    // does the one PaneKey is forwarding.
    if (FForwardingKey || viewport)
      return false;
    return PaneKey(*pane, static_cast<QKeyEvent&>(*Event));
  case QEvent::MouseMove:
    if (FShowMouseOverExtText && viewport)
      ShowExtText(pane->PixelToBuffer(static_cast<QMouseEvent&>(*Event).position().toPoint()).Line);
    return false;
  case QEvent::MouseButtonRelease:
    if (viewport) {
      // A click brings the other caret along at once. The strip is updated here only when it does
      // not already follow the pointer.
      UpdateCursorPos(*pane);
      if (!FShowMouseOverExtText)
        ShowExtText(pane->CaretXY().Line);
    }
    return false;
  default: return false;
  }
}

} // namespace orv::ui
