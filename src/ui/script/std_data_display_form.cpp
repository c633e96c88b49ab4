/*
 * Builds the script runner tab, an editor above a list of script messages, and ties it to the run
 * object FRun, which does the loading, saving and running. FRun reports back through the observer
 * methods here, which update the editor, the status line and the list. Message rows pass from FRun
 * into FModel and are flushed to FResultView by a posted event, so bursts of rows are drawn in
 * passes. Dialogs, toasts and the clipboard go through FServices. FormInit supplies the entry,
 * project and preferences that the load methods then apply, and CloseQuery stores the editor
 * settings and puts off closing while work is going on.
 */
#include "ui/script/std_data_display_form.h"
#include "ui/script/std_data_display_form_local.h"

#include "core/diagnostics.h"
#include "core/preferences.h"
#include "core/virtual_line_store.h"
#include "exec/result_rows.h"
#include "exec/result_view.h"
#include "model/schema.h"
#include "project/base_project.h"
#include "project/project_list.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/script/script_services.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/new_splitter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

namespace orv::ui {

namespace {

QToolButton* RunnerButton(QWidget* Parent, const char* Text, const char* Hint) {
  auto* b = new QToolButton(Parent);
  b->setText(Text);
  b->setToolTip(Hint);
  b->setAutoRaise(true);
  return b;
}

} // namespace


// The build order matters: the result panel is parented to the splitter, and BuildMenus connects
// to the search boxes, the Actions button and the result list, so it comes after all of them. The
// address of the services is taken once here, so services installed later do not reach a form that
// already exists, and the ones in use have to outlive it.
TfStdDataDisplay::TfStdDataDisplay(TProjectListItem* Item, TInteractService& Service,
                                   TMainThreadQueue* Queue, QWidget* Parent)
    : QWidget(Parent), FItem(Item), FQueue(Queue), FRun(Item, Service, this),
      FServices(&ScriptViewServices()) {
  setObjectName("TfStdDataDisplay");
  FRun.Queue = Queue;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FActionBar = new QWidget(this);
  FActionBar->setFixedHeight(37);
  BuildActionBar(FActionBar);
  layout->addWidget(FActionBar);

  FSplit = new TNewSplitter(Qt::Vertical, this);
  FSplit->setHandleWidth(4);
  FSplit->setChildrenCollapsible(false);
  FEditor = new TSynEdit(FSplit);
  FEditor->setObjectName("DataSQL");
  FEditor->SetGutterDigits(6);
  FEditor->SetGutterMarkWidth(13);
  FEditor->WantTabs = true;
  FEditor->SetText(TSynEdit::kWaitingText);
  // Key events arrive at the editor itself but mouse events at its viewport, so the filter is
  // needed on both: the first for the commands, the second for the context menu on a right click.
  FEditor->installEventFilter(this);
  FEditor->viewport()->installEventFilter(this);
  FRun.Editor = FEditor;
  FSplit->addWidget(FEditor);
  BuildResultPanel();
  FSplit->addWidget(FResultPanel);
  layout->addWidget(FSplit);
  BuildMenus();

  FNotFoundTimer = new QTimer(this);
  FNotFoundTimer->setSingleShot(true);
  FNotFoundTimer->setInterval(5000);
  connect(FNotFoundTimer, &QTimer::timeout, this, [this] { ShowEditorSearchResult(true); });
  FResultFindTimer = new QTimer(this);
  FResultFindTimer->setSingleShot(true);
  FResultFindTimer->setInterval(5000);
  connect(FResultFindTimer, &QTimer::timeout, this, [this] { SetResultFindNotFound(false); });
  // Has no interval of its own here. Its tick does not flush but posts one event, and
  // FResultFlushPosted keeps a second from being queued while the first is waiting, so the flush
  // runs from the event loop in turn with input and painting.
  FFlushTimer = new QTimer(this);
  FFlushTimer->setSingleShot(true);
  FFlushTimer->setObjectName(QString::number(kFlushTimerId));
  connect(FFlushTimer, &QTimer::timeout, this, [this] {
    if (!FResultFlushPosted) {
      FResultFlushPosted = true;
      QCoreApplication::postEvent(this, new QEvent(kRunnerFlushEvent));
    }
  });
  // A load that ends within 2 seconds shows no loading notice, because PagesLoaded is set by then.
  FLoadTimer = new QTimer(this);
  FLoadTimer->setSingleShot(true);
  FLoadTimer->setInterval(2000);
  connect(FLoadTimer, &QTimer::timeout, this, [this] {
    if (!FRun.PagesLoaded)
      FRun.ShowLoadingPages();
  });
  // The run object keeps its own copy of the modified state; this handler is what carries each
  // change of the editor's flag to it.
  connect(FEditor, &TSynEdit::ModifiedChanged, this, [this](bool Modified) {
    FRun.Modified = Modified;
    UpdateStatusLine();
  });

  // Show Special Chars: white space, control characters and line ends drawn over the text.
  FEditor->OnAfterPaint = [this](QPainter& P, int64_t First, int64_t Last) {
    // The hook stays installed and the flag decides, so switching the option needs only a repaint.
    if (!FShowSpecial)
      return;
    P.save();
    QColor mark = FEditor->palette().color(QPalette::Text);
    mark.setAlpha(110);
    P.setPen(mark);
    for (int64_t line = First; line <= Last; ++line) {
      const QString text = FEditor->LineQText(line);
      for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A space becomes a middle dot, a tab an arrow, and any other character below 0x20 a
        // currency sign; the value 0 means that nothing is drawn over the character.
        const char16_t glyph = c == ' ' ? u'\u00B7' : c == '\t' ? u'\u2192' : c.unicode() < 0x20 ? u'\u00A4' : 0;
        if (glyph)
          P.drawText(FEditor->CharRect({i + 1, int(line + 1)}), Qt::AlignCenter, QString(QChar(glyph)));
      }
      // The last line has no line end and so gets no mark. For the others the mark sits one column
      // past the text, in a box two characters wide to leave the glyph room.
      if (line + 1 < FEditor->LineCount()) {
        const QRect end = FEditor->CharRect({int(text.size()) + 1, int(line + 1)});
        P.drawText(QRect(end.left(), end.top(), end.width() * 2, end.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString(QChar(u'\u00B6')));
      }
    }
    P.restore();
  };
  // From here on the model drives the list: rows it adds or clears appear through these two
  // callbacks, which the destructor unhooks before the list is emptied.
  FModel.OnAdd = [this](int32_t ListIndex, int32_t Source) { AddResultViewRow(ListIndex, Source); };
  FModel.OnClear = [this] { FResultView->ClearRows(); };
  ShowOnlySQL();
  SetAllColors();
  UpdateStatusLine();
}

TfStdDataDisplay::~TfStdDataDisplay() {
  // Set before anything is taken down, so that code reached during the teardown, such as the
  // queued recolouring or ShowReplace, can see it and stand back.
  FDestroying = true;
  FAlive.reset();
  FFlushTimer->stop();
  // The list forgets its rows before the records go; the store lets go of the editor.
  FModel.OnAdd = nullptr;
  FModel.OnClear = nullptr;
  FResultView->OnFreeRowData = nullptr;
  FResultView->ClearRows();
  FModel.SetRows(nullptr);
  FRun.Editor = nullptr;
  if (FRun.Store())
    FRun.Store()->Clear();
}

// Keeps the pointers without owning them, so the caller must keep the entry, project and
// preferences alive while the form uses them. A null entry is allowed: the editor settings are
// then neither read nor stored. Call it before loading, since ApplyEditorSettings reads all three.
void TfStdDataDisplay::FormInit(TProjectListItem* APMItem, TBaseProject* AProject,
                                TPreferences* ASystemSettings) {
  FItem = APMItem;
  FProject = AProject;
  FSystemSettings = ASystemSettings;
  FRun.SetProject(AProject);
}

// The clock also dates the start of a run. With an empty function RunningChanged falls back to the
// steady clock.
void TfStdDataDisplay::SetTickClock(std::function<uint64_t()> Clock) { FModel.TickMs = std::move(Clock); }

// ---- Layout ------------------------------------------------------------------------------

void TfStdDataDisplay::BuildActionBar(QWidget* Bar) {
  auto* row = new QHBoxLayout(Bar);
  row->setContentsMargins(6, 4, 6, 4);
  FStatusLabel = new QLabel(Bar);
  FStatusLabel->setObjectName("lStatus");
  FStatusProgress = new QProgressBar(Bar);
  // Equal minimum and maximum make Qt show a busy bar without a percentage, as the length of the
  // work is not known.
  FStatusProgress->setRange(0, 0);
  FStatusProgress->setFixedSize(60, 8);
  FStatusProgress->setTextVisible(false);
  row->addWidget(FStatusLabel);
  row->addWidget(FStatusProgress);
  row->addStretch(1);
  FNotFound = new QLabel("Not Found", Bar);
  FNotFound->setStyleSheet("color: rgb(255,0,0);");
  FNotFound->hide();
  row->addWidget(FNotFound);
  FSearch = new QLineEdit(Bar);
  FSearch->setObjectName("eSearch");
  FSearch->setPlaceholderText("Search Text");
  // No label stands beside it (the one before it shows only when a search fails).
  FSearch->setAccessibleName("Search script");
  FSearch->setClearButtonEnabled(true);
  FSearch->setFixedWidth(220);
  FSearch->installEventFilter(this);
  RunnerBoxLook(FSearch, false);
  // Editing the text takes back a "Not Found" that belonged to the earlier text.
  connect(FSearch, &QLineEdit::textChanged, this, [this] { ShowEditorSearchResult(true); });
  row->addWidget(FSearch);
  auto* next = RunnerButton(Bar, "Next", "Find Next (F3)");
  auto* prev = RunnerButton(Bar, "Previous", "Find Previous (Shift F3)");
  auto* replace = RunnerButton(Bar, "Replace", "Search and Replace text (Ctrl + R)");
  auto* options = RunnerButton(Bar, "Edit", "Edit Options (Alt+E)");
  connect(next, &QToolButton::clicked, this, [this] { SearchEditor(false); });
  connect(prev, &QToolButton::clicked, this, [this] { SearchEditor(true); });
  connect(replace, &QToolButton::clicked, this, [this] { ShowReplace(); });
  connect(options, &QToolButton::clicked, this, [this, options] {
    // popup returns at once, so the focus moves to the editor while the menu is open and is there
    // when it closes.
    FEditorMenu->popup(options->mapToGlobal(QPoint(-15, options->height())));
    FEditor->setFocus();
  });
  for (QToolButton* b : {next, prev, replace, options})
    row->addWidget(b);
}

void TfStdDataDisplay::BuildResultPanel() {
  FResultPanel = new QWidget(FSplit);
  FResultPanel->setObjectName("pResults");
  auto* column = new QVBoxLayout(FResultPanel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new QWidget(FResultPanel);
  bar->setFixedHeight(44);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(6, 4, 6, 4);
  // Only the button is made here; its menu is attached in BuildMenus, once the list it works on
  // exists.
  FActions = RunnerButton(bar, "Actions", "");
  FOnlyErrors = RunnerButton(bar, "Only Errors", "Filter showing only error messages");
  FOnlyErrors->setCheckable(true);
  FResultSearch = new QLineEdit(bar);
  FResultSearch->setPlaceholderText("Search Text");
  FResultSearch->setAccessibleName("Search messages");
  FResultSearch->setFixedWidth(200);
  FResultSearch->installEventFilter(this);
  RunnerBoxLook(FResultSearch, false);
  auto* next = RunnerButton(bar, "Next", "Find Next (F3)");
  auto* prev = RunnerButton(bar, "Previous", "Find Previous (Shift+F3)");
  FErrorCount = new QLabel("Error Count", bar);
  FErrorCount->hide();
  FRunProgress = new QProgressBar(bar);
  FRunProgress->setRange(0, 0);
  FRunProgress->setFixedHeight(4);
  FRunProgress->setTextVisible(false);
  FRunProgress->hide();
  row->addWidget(FActions);
  row->addWidget(FOnlyErrors);
  row->addWidget(FResultSearch);
  row->addWidget(next);
  row->addWidget(prev);
  row->addStretch(1);
  row->addWidget(FErrorCount);
  column->addWidget(bar);
  column->addWidget(FRunProgress);
  // The clicked signal comes from the user's click and not from setChecked, so ShowSQLAndMore can
  // reset the button for a new run without filtering the list.
  connect(FOnlyErrors, &QToolButton::clicked, this, [this] {
    if (isVisible())
      FilterErrors(FOnlyErrors->isChecked());
  });
  connect(next, &QToolButton::clicked, this, [this] { SearchResults(false); });
  connect(prev, &QToolButton::clicked, this, [this] { SearchResults(true); });
  connect(FResultSearch, &QLineEdit::textChanged, this, [this] { SetResultFindNotFound(false); });

  // The empty-list panel lies over the result list: both fill one stacked area (its margin is the
  // area's own, as a stacked layout gives every page the whole rectangle).
  auto* area = new QWidget(FResultPanel);
  area->setContentsMargins(4, 4, 4, 4);
  auto* stack = new QStackedLayout(area);
  stack->setStackingMode(QStackedLayout::StackAll);
  FResultView = new TRowList(area);
  FResultView->setObjectName("ResultView");
  FResultView->EmptyMessage = "No script messages";
  FResultView->FollowLastRowWhileLocked = true;
  FResultView->FollowLastRowOnUnlock = true;
  FResultView->HideScrollBarWhenLocked = true;
  FResultView->DefaultItemHeight = DefaultRowHeight();
  FResultView->setFocusPolicy(Qt::StrongFocus);
  FResultView->installEventFilter(this);
  // The list holds no text of its own for painting: each row is drawn from the model's record for
  // its index, as the accessible text and cells below are read from it too.
  FResultView->OnPaintItemRow = [this](TRowList&, QPainter& P, int32_t Index, const TVirtualRow&,
                                       const QRect& R, const TVPMPaintRowState& S) {
    PaintResultRow(P, Index, R, S.IsFocused, S.IsSelected, S.IsHot, S.IsOdd);
  };
  // A screen reader reads a message row as its text, an error said as one (the painted cross
  // says it to the eye), and gets the status and the message as the row's two cells.
  FResultView->setAccessibleName("Script messages");
  FResultView->OnRowAccessibleText = [this](const TRowList&, int32_t Index) -> std::string {
    const TRowData* row = FModel.RecordOf(Index);
    if (!row)
      return {};
    return IsErrorRecord(*row) ? "Error: " + RecordRowText(*row) : RecordRowText(*row);
  };
  // An index without a record gives no cells, just as the text callback above gives an empty
  // string.
  FResultView->OnRowAccessibleCells = [this](const TRowList&, int32_t Index) {
    std::vector<TRowAccessibleCell> cells;
    if (const TRowData* row = FModel.RecordOf(Index)) {
      cells.push_back({IsErrorRecord(*row) ? "Error" : "Succeeded", std::nullopt});
      cells.push_back({RecordRowText(*row), std::nullopt});
    }
    return cells;
  };
  // With Auto Locate on, moving through the messages also moves the editor to the line each one
  // belongs to.
  FResultView->OnFocusChanged = [this](TRowList&, int32_t, int32_t Now) {
    if (AutoLocate)
      GotoRecordLine(Now);
  };
  FResultView->OnSelectionChanged = [this](TRowList&) { UpdateResultEmptyText(); };
  // While a run adds rows the list follows the newest one. A click, a double click, a key or a
  // scroll by the user ends that, so the row being read does not run away.
  FResultView->OnRowMouseDown = [this](TRowList&, int32_t, const TVirtualRow&, Qt::MouseButton,
                                       Qt::KeyboardModifiers, int, int) { StopAutoFollow(); };
  FResultView->OnRowDblClick = [this](TRowList&, int32_t Index, const TVirtualRow&,
                                      Qt::KeyboardModifiers, int, int) {
    StopAutoFollow();
    GotoRecordLine(Index);
  };
  FResultView->OnKeyAction = [this](TRowList&, TVPMKeyAction Action, Qt::KeyboardModifiers, bool&) {
    StopAutoFollow();
    if (Action == TVPMKeyAction::vkaEnter)
      GotoRecordLine(-1);
    else if (Action == TVPMKeyAction::vkaDelete)
      FilterErrors(FOnlyErrors->isChecked());
  };
  // The form's own scrolling reports here too. The flag tells it apart; without the test,
  // following the newest row would switch itself off.
  FResultView->OnScrollChanged = [this](TRowList&, int32_t) {
    if (!FResultViewProgrammaticScroll)
      StopAutoFollow();
  };
  stack->addWidget(FResultView);
  FEmptyPanel = new QLabel(area);
  FEmptyPanel->setAlignment(Qt::AlignCenter);
  // Both pages of a StackAll layout can be visible at once, so the label is hidden explicitly
  // until there is a message to show over the list.
  stack->addWidget(FEmptyPanel);
  FEmptyPanel->hide();
  column->addWidget(area, 1);
}

void TfStdDataDisplay::BuildMenus() {
  FEditorMenu = new QMenu(this);
  // Items given Keys are also added to the form itself, so the shortcut works while the focus is
  // anywhere inside the form and not just with the menu open.
  auto add = [this](QMenu* Menu, const char* Text, const QKeySequence& Keys, auto Slot) {
    QAction* a = Menu->addAction(Text);
    if (!Keys.isEmpty()) {
      a->setShortcut(Keys);
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(a);
    }
    // The triggered signal follows the user's choice but not setChecked. Code can therefore set
    // the check mark of Word Wrap or Show Special Chars without running the toggle again.
    connect(a, &QAction::triggered, this, Slot);
    return a;
  };
  // Commands that change the text first ask for deferred editing and do nothing if it is refused.
  // Copying and selecting leave the text alone and skip that step.
  add(FEditorMenu, "Undo", QKeySequence("Ctrl+Z"), [this] { if (FRun.EnableDeferredEditing()) FEditor->Undo(); });
  add(FEditorMenu, "Redo", QKeySequence("Ctrl+Shift+Z"), [this] { if (FRun.EnableDeferredEditing()) FEditor->Redo(); });
  // Editing is asked for before the size check, so a script that cannot be edited gives no message
  // about its size.
  add(FEditorMenu, "Cut", {}, [this] {
    if (FRun.EnableDeferredEditing() && PrepExporter(1))
      FEditor->CutToClipboard();
  });
  add(FEditorMenu, "Copy", {}, [this] {
    if (PrepExporter(1))
      FEditor->CopyToClipboard();
  });
  add(FEditorMenu, "Copy as RTF", {}, [this] { CopyAsRtf(); });
  add(FEditorMenu, "Paste", {}, [this] { if (FRun.EnableDeferredEditing()) FEditor->PasteFromClipboard(); });
  add(FEditorMenu, "Select All", {}, [this] { FEditor->SelectAll(); });
  QMenu* options = FEditorMenu->addMenu("Editor Options");
  FWordWrapAction = add(options, "Word Wrap", {}, [this] { ToggleWordWrap(); });
  FWordWrapAction->setCheckable(true);
  FSpecialAction = add(options, "Show Special Chars", {}, [this] { ToggleSpecialChars(); });
  FSpecialAction->setCheckable(true);
  add(options, "Increase Text Size", {}, [this] { IncreaseTextSize(); });
  add(options, "Decrease Text Size", {}, [this] { DecreaseTextSize(); });
  add(options, "Reset Text Size", {}, [this] { ResetTextSize(); });
  QMenu* marks = FEditorMenu->addMenu("Bookmarks");
  QMenu* toggle = marks->addMenu("Toggle Bookmark");
  QMenu* go = marks->addMenu("Goto Bookmark");
  // The keys of these items are the editor's and the form's own (see the key handling): the
  // menu shows them beside the items without binding them a second time.
  auto shown = [](QAction* Item, const QKeySequence& Keys) {
    Item->setShortcut(Keys);
    return Item;
  };
  // Runs from 1 to 10 and takes the remainder by 10, which lists the bookmarks as the digits lie
  // on the keyboard: 1 to 9, then 0. For k = 10, n is 0 and the key is Key_0.
  for (int k = 1; k <= 10; ++k) {
    const int n = k % 10;
    const auto digit = Qt::Key(Qt::Key_0 + n);
    shown(toggle->addAction(QString("Bookmark %1").arg(n), this, [this, n] { FEditor->ToggleBookmark(n); }),
          QKeySequence(Qt::CTRL | Qt::SHIFT | digit));
    shown(go->addAction(QString("Goto Bookmark %1").arg(n), this, [this, n] { FEditor->GotoBookmark(n); }),
          QKeySequence(Qt::CTRL | digit));
  }
  shown(add(FEditorMenu, "Toggle Comment", {}, [this] { ToggleComment(); }),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Slash)));
  FSwitchAction = shown(add(FEditorMenu, "Switch Window Focus", {}, [this] { SwitchFocus(); }), QKeySequence(Qt::Key_F7));
  shown(add(FEditorMenu, "Save Script", {}, [this] {
          SaveScript(FRun.ScriptFromFile ? FRun.ScriptFilename : std::string());
        }),
        QKeySequence(Qt::CTRL | Qt::Key_S));

  FSearchMenu = new QMenu(this);
  FCaseAction = FSearchMenu->addAction("Case Sensitve");
  FWholeAction = FSearchMenu->addAction("Whole Words");
  FRegExAction = FSearchMenu->addAction("Use Regular Expression");
  FWrapAction = FSearchMenu->addAction("Wrap Search");
  for (QAction* a : {FCaseAction, FWholeAction, FRegExAction, FWrapAction})
    a->setCheckable(true);
  shown(FCaseAction, QKeySequence(Qt::ALT | Qt::Key_C));
  shown(FWholeAction, QKeySequence(Qt::ALT | Qt::Key_W));
  shown(FRegExAction, QKeySequence(Qt::ALT | Qt::Key_R));
  // The results box offers the same options, without Wrap Search.
  FResultSearchMenu = new QMenu(this);
  // These are the same action objects as in the editor's search menu, so the two boxes share one
  // set of options and the check marks agree in both menus.
  for (QAction* a : {FCaseAction, FWholeAction, FRegExAction})
    FResultSearchMenu->addAction(a);
  // The option fields follow the toggled signal, which also fires when code changes the check. A
  // menu click, an Alt key and the stored settings thus all update them by this one path.
  connect(FCaseAction, &QAction::toggled, this, [this](bool V) { CaseSensitive = V; });
  connect(FWholeAction, &QAction::toggled, this, [this](bool V) { WholeWords = V; });
  // The editor is told at once as well, so its engine matches the option before the next search.
  connect(FRegExAction, &QAction::toggled, this, [this](bool V) {
    RegEx = V;
    FEditor->SetRegExEngine(V);
  });
  connect(FWrapAction, &QAction::toggled, this, [this](bool V) { WrapSearch = V; });
  QAction* options_action = FSearch->addAction(QIcon::fromTheme("edit-find"), QLineEdit::LeadingPosition);
  options_action->setText("Search options");
  connect(options_action, &QAction::triggered, this, [this] {
    FSearchMenu->popup(FSearch->mapToGlobal(QPoint(0, FSearch->height())));
  });
  QAction* result_options = FResultSearch->addAction(QIcon::fromTheme("edit-find"), QLineEdit::LeadingPosition);
  result_options->setText("Search options");
  connect(result_options, &QAction::triggered, this, [this] {
    FResultSearchMenu->popup(FResultSearch->mapToGlobal(QPoint(0, FResultSearch->height())));
  });

  FActionsMenu = new QMenu(this);
  FActionsMenu->addAction("Select All", this, [this] { FResultView->SelectAll(true); });
  FActionsMenu->addAction("Copy Selection", this, [this] { CopySelectedResults(); });
  FActionsMenu->addAction("Save As HTML", this, [this] { SaveResultsAs(TSaveStyle::ssHTML); });
  FActionsMenu->addAction("Save as Text", this, [this] { SaveResultsAs(TSaveStyle::ssText); });
  FAutoLocateAction = shown(FActionsMenu->addAction("Auto Locate"), QKeySequence(Qt::ALT | Qt::Key_L));
  FAutoLocateAction->setCheckable(true);
  connect(FAutoLocateAction, &QAction::toggled, this, [this](bool V) { AutoLocate = V; });
  // The same menu is the list's context menu.
  FResultView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FResultView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& At) { FActionsMenu->popup(FResultView->mapToGlobal(At)); });
  connect(FActions, &QToolButton::clicked, this, [this] {
    FActionsMenu->popup(FActions->mapToGlobal(QPoint(-15, FActions->height())));
    FResultView->setFocus();
  });
}

// ---- Panes -------------------------------------------------------------------------------

void TfStdDataDisplay::ShowOnlySQL() {
  FResultPanel->hide();
  UpdateSwitchEnabled();
}

// Splits the height in two and keeps both sizes at 1 or more: a height of 601 gives 300 and 301,
// and a form not yet laid out with height 0 gives 1 and 1. Style 1, used when a run starts, also
// shows the list and lifts the errors filter.
void TfStdDataDisplay::ShowSQLAndMore(int Style) {
  FResultPanel->show();
  const int half = std::max(1, height() / 2);
  FSplit->setSizes({half, std::max(1, height() - half)});
  if (Style == 1) {
    FResultView->show();
    FOnlyErrors->setChecked(false);
  }
  UpdateSwitchEnabled();
}

bool TfStdDataDisplay::BothPanesShown() const {
  // isHidden asks whether a pane was itself hidden, so the answer holds even while the whole tab
  // is in the background, where isVisible would be false for all of them.
  return !FEditor->isHidden() && !FResultPanel->isHidden() && !FResultView->isHidden();
}

void TfStdDataDisplay::UpdateSwitchEnabled() {
  if (FSwitchAction)
    FSwitchAction->setEnabled(BothPanesShown());
}

void TfStdDataDisplay::SwitchFocus() {
  if (!BothPanesShown())
    return;
  // The focus within this form's own window: the application's focus is nil while the window
  // is not the active one (a menu just closed, no window manager).
  QWidget* focus = window()->focusWidget();
  // Only a focus in the list leads to the editor. From anywhere else, a search box included, the
  // focus goes to the list.
  const bool in_list = focus && (focus == FResultView || FResultView->isAncestorOf(focus));
  if (in_list)
    FEditor->setFocus();
  else
    FResultView->setFocus();
}

// ---- Loading and saving --------------------------------------------------------------------

void TfStdDataDisplay::ApplyEditorSettings() {
  // Matching brackets are not highlighted while a script runs; RunningChanged turns this off and
  // on in the same way.
  FEditor->BracketHighlight = !FRun.Running();
  // Any dialect other than Oracle and MySQL is highlighted as SQL Server.
  FEditor->Dialect = FRun.Dialect == TProcessStyle::psOracle  ? TSQLDialect::sqlOracle
                     : FRun.Dialect == TProcessStyle::psMySQL ? TSQLDialect::sqlMySQL
                                                              : TSQLDialect::sqlMSSQL2K;
  // The preferences given to FormInit come first, then the project's own. With neither, tab width
  // and tab handling stay as they are.
  const TPreferences* prefs = FSystemSettings ? FSystemSettings : (FProject ? FProject->Preferences() : nullptr);
  if (prefs && prefs->EditorSettings()) {
    // Keeps a stored width of 0 or less from reaching the editor.
    FEditor->SetTabWidth(std::max(1, prefs->EditorSettings()->TabStops));
    // Leaving tab characters in scripts is the user's choice; else indenting writes spaces.
    FEditor->TabsToSpaces = !prefs->EditorSettings()->SQLDisplayTabs;
  }
  // The entry's editor settings.
  const int size = FItem && FItem->ScriptFontSize() > 0 ? FItem->ScriptFontSize() : kRunnerResetFont;
  FEditor->SetFontSize(size);
  if (FItem) {
    // ToggleSpecialChars flips the state, so it may be called only while the marks are off;
    // otherwise a second load would hide them again.
    if (FItem->Script_ShowSpecial() && !FShowSpecial)
      ToggleSpecialChars();
    // Setting these checks is enough, because their toggled handlers fill the fields. Word wrap
    // has no such handler and needs its field set by hand below.
    FCaseAction->setChecked(FItem->Script_CaseSens());
    FWholeAction->setChecked(FItem->Script_Whole());
    FWrapAction->setChecked(FItem->Script_WrapS());
    FRegExAction->setChecked(FItem->Script_RegEx());
    FWordWrapAction->setChecked(FItem->Script_WW());
    FWordWrap = FItem->Script_WW();
  }
  FEditor->SetWordWrap(FWordWrap);
  // Auto Locate is not kept with the entry, so it starts switched off after each load.
  AutoLocate = false;
  FAutoLocateAction->setChecked(false);
}

void TfStdDataDisplay::Load(TSchema* ASchema, const std::string& Script) {
  // Without a schema the call does nothing, and what the editor shows stays.
  if (!ASchema)
    return;
  FRun.SetSchema(ASchema);
  FRun.Load(Script);
  FEditor->SetText(Script);
  FEditor->SetReadOnly(false);
  // The gutter is as wide as the largest line number but at least 4 digits: 80 lines give 4, and
  // 12345 lines give 5.
  const int digits = int(std::to_string(FEditor->LineCount()).size());
  FEditor->SetGutterDigits(std::max(4, digits));
  // A loading notice still pending from an earlier file must not come up over this script.
  FLoadTimer->stop();
  ApplyEditorSettings();
  // Comes after the text has been set, so that the freshly loaded script does not count as the
  // user's change.
  FEditor->SetModified(false);
  FEditor->ClearChangeMarks();
  UpdateStatusLine();
  ShowOnlySQL();
}

void TfStdDataDisplay::LoadFromFile(TSchema* ASchema, const std::string& Filename) {
  if (!ASchema)
    return;
  FRun.SetSchema(ASchema);
  ApplyEditorSettings();
  // The line count is not known yet, so the gutter starts wide; StateChanged narrows it once the
  // pages are loaded.
  FEditor->SetGutterDigits(9);
  // The entry's settings, applied just above, may have switched wrapping on. A file script starts
  // without it, so the field, the check mark and the editor are all reset before the load begins.
  FWordWrap = false;
  FWordWrapAction->setChecked(false);
  FEditor->SetWordWrap(false);
  ShowOnlySQL();
  FRun.LoadFromFile(Filename);
}

void TfStdDataDisplay::SaveScript(const std::string& FName) { FRun.SaveScript(FName); }

void TfStdDataDisplay::RunQuery(TBaseProject* AProject, bool UseTempCon) {
  FRun.RunQuery(AProject, UseTempCon);
}

// ---- Observer ------------------------------------------------------------------------------

void TfStdDataDisplay::ShowToast(const std::string& Text) { FServices->Toast(Text, 6000); }

void TfStdDataDisplay::MessageBox(const std::string& Title, const std::string& Text) {
  FServices->MessageBox(this, Title, Text);
}

TRunViewObserver::TAnswer TfStdDataDisplay::AskYesNoCancel(const std::string& Title, const std::string& Text) {
  // Any answer other than Yes or No counts as Cancel, so an unexpected result does not pass for
  // consent.
  switch (FServices->AskYesNoCancel(this, Title, Text)) {
  case mrYes: return TAnswer::aYes;
  case mrNo: return TAnswer::aNo;
  default: return TAnswer::aCancel;
  }
}

std::string TfStdDataDisplay::AskSaveFileName(const std::string& InitialFolder,
                                              const std::string& SuggestedName) {
  return FServices->SaveFileName(this, "Save Script", "SQL Script|*.sql|Rich Text|*.rtf", InitialFolder,
                                 SuggestedName, ".sql");
}

bool TfStdDataDisplay::EditorText(std::string& Text) {
  Text = FEditor->Text();
  return true;
}

bool TfStdDataDisplay::SelectedText(std::string& Text) {
  // On false, Text is left untouched.
  if (!FEditor->SelAvail())
    return false;
  Text = FEditor->SelectedText();
  return true;
}

void TfStdDataDisplay::StateChanged() {
  if (FRun.ScriptFromFile && FRun.PagesLoaded) {
    // The store's count is preferred for a file script, with the editor's as the fallback when
    // there is no store.
    const int64_t lines = FRun.Store() ? FRun.Store()->Count() : FEditor->LineCount();
    FEditor->SetGutterDigits(std::max<int>(4, int(std::to_string(lines).size())));
  }
  UpdateStatusLine();
}

void TfStdDataDisplay::ScriptLoaded() {
  // A script loaded straight into the runner (a completion step's) is shown as the form's own
  // Load shows one; the form's Load has already put it in the editor.
  if (FEditor->Text() == FRun.ScriptText)
    return;
  FEditor->SetText(FRun.ScriptText);
  const int digits = int(std::to_string(FEditor->LineCount()).size());
  FEditor->SetGutterDigits(std::max(4, digits));
  FEditor->SetModified(false);
  FEditor->ClearChangeMarks();
}

void TfStdDataDisplay::SetEditorReadOnly(bool ReadOnly) { FEditor->SetReadOnly(ReadOnly); }

void TfStdDataDisplay::MarkSaved() {
  // The editor's ModifiedChanged handler passes the cleared flag on to FRun and the status line.
  FEditor->SetModified(false);
  FEditor->ClearChangeMarks();
}

void TfStdDataDisplay::ErrorLabelChanged(const std::string& Text) {
  FErrorCount->setText(RunnerText(Text));
  FErrorCount->show();
}

void TfStdDataDisplay::RunningChanged(bool Running) {
  FRunProgress->setVisible(Running);
  FEditor->BracketHighlight = !Running;
  FModel.Running = Running;
  if (Running) {
    // A new run: the list starts empty and follows the newest row.
    FModel.SetRows(FRun.Runner());
    FModel.Clear();
    FModel.ResetFlushState();
    FModel.RunStartMs = FModel.TickMs ? int64_t(FModel.TickMs())
                                      : int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now().time_since_epoch())
                                                    .count());
    // A flush event posted for the previous run no longer counts as pending, so the new run can
    // post its own.
    FResultFlushPosted = false;
    ShowSQLAndMore(1);
    RunPlatform().KeepSystemAwake();
  } else {
    // Whatever is left comes in passes; when nothing is, the last row is focused.
    FlushResultRows();
    // Three conditions guard the jump to the last row: nothing is left to draw, the user has not
    // stopped the following, and the list has a row, as an empty one would give index -1.
    if (FModel.Backlog() == 0 && FModel.Following && FResultView->RowCount() > 0)
      FResultView->SetFocusedIndex(FResultView->RowCount() - 1);
  }
  UpdateResultEmptyText();
  UpdateStatusLine();
}

void TfStdDataDisplay::RowsChanged() {
  // The request is repeated as rows arrive, because the desktop platform lets its inhibitor go
  // when no run has asked for a while.
  if (FRun.Running())
    RunPlatform().KeepSystemAwake();
  // The rows are not drawn here. The call only schedules a flush, so a fast script does not
  // repaint the list for each row.
  ScheduleResultFlush(false);
}

void TfStdDataDisplay::TabBusy(TProjectListItem* Item, TTabType Type, bool Busy) {
  if (OnTabBusy)
    OnTabBusy(Item, Type, Busy);
}

void TfStdDataDisplay::ProjectManagerAlert(TProjectListItem* Item, const std::string& Text) {
  if (OnProjectManagerAlert)
    OnProjectManagerAlert(Item, Text);
}

void TfStdDataDisplay::ScriptDone() {
  if (OnScriptDone)
    OnScriptDone();
}

void TfStdDataDisplay::CloseNow() {
  // Cleared before the handler runs, since the handler may close the tab that hosts this form.
  FClosePending = false;
  if (OnCloseNow)
    OnCloseNow();
}

// ---- Status line ---------------------------------------------------------------------------

void TfStdDataDisplay::UpdateStatusLine() {
  // Collects the state of the run, the editor and the model and leaves the choice of text to
  // RunnerStatusLine. Backlog and throttle level are asked for only when the model has rows bound;
  // before the first run both count as 0.
  TRunnerStatusInput in;
  in.SavingInBackground = FRun.AsyncSaveInProgress();
  in.CalculatingPages = FRun.LoadingPages();
  in.Modified = FEditor && FEditor->Modified();
  in.RunOrSaveActive = FRun.Running() || FRun.ThreadRunning() || FRun.AsyncSaveInProgress();
  in.ThrottleActive = FModel.ThrottleActive();
  in.Backlog = FModel.Rows() ? FModel.Backlog() : 0;
  in.ThrottleLevel = FModel.Rows() ? FModel.CurrentThrottle().Level : 0;
  const TRunnerStatus s = RunnerStatusLine(in);
  SetStatusText(s.Text, s.Hint, s.Progress);
}

void TfStdDataDisplay::SetStatusText(const std::string& Text, const std::string& Hint, bool ShowProgress) {
  FStatusLabel->setVisible(!Text.empty());
  FStatusLabel->setText(RunnerText(Text));
  FStatusLabel->setToolTip(RunnerText(Hint));
  FStatusProgress->setVisible(ShowProgress);
  FStatusProgress->setEnabled(ShowProgress);
  if (TColorList* list = ColorList()) {
    try {
      FStatusLabel->setStyleSheet(QString("color: %1; background: transparent;")
                                      .arg(ToQColor(list->PaintFGColor("Editor.Find")).name()));
    } catch (const std::exception&) {
      // A colour list without the find colour: the status, a best-effort display, keeps its
      // colour, and the missing entry is recorded.
      AddCaughtDiagnostic("script", "The status colour could not be read");
    }
  }
  if (!FDestroying)
    FActionBar->update();
}

// ---- Keys ----------------------------------------------------------------------------------

bool TfStdDataDisplay::HandleFormKey(QKeyEvent* K) {
  // Only Ctrl, Shift and Alt are compared. Other flags, such as the one that marks a key of the
  // numeric keypad, would otherwise make the equality tests fail.
  const auto mods = K->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = K->key();
  if (key == Qt::Key_F7 && mods == Qt::NoModifier) {
    SwitchFocus();
    return true;
  }
  if (mods == Qt::AltModifier) {
    switch (key) {
    case Qt::Key_C:
      // Toggling the action, not the field, keeps the check mark and the option together.
      FCaseAction->toggle();
      return true;
    case Qt::Key_R:
      FRegExAction->toggle();
      return true;
    case Qt::Key_W:
      FWholeAction->toggle();
      return true;
    case Qt::Key_L:
      FAutoLocateAction->toggle();
      return true;
    default:
      break;
    }
  }
  // The keys from here on belong to the message list. With the focus elsewhere they are left to
  // the widget that has it, so that Ctrl+C in the editor copies script text.
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == FResultView || FResultView->isAncestorOf(focus))) {
    if (mods == Qt::ControlModifier && key == Qt::Key_C) {
      CopySelectedResults();
      return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_A) {
      FResultView->SelectAll(true);
      return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_F) {
      FResultSearch->setFocus();
      return true;
    }
    if (key == Qt::Key_F3) {
      SearchResults(mods == Qt::ShiftModifier);
      return true;
    }
    if (key == Qt::Key_F4) {
      FilterErrors(FOnlyErrors->isChecked());
      return true;
    }
  }
  return false;
}

bool TfStdDataDisplay::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::ShortcutOverride) {
    // The tab's merged "&Edit" menu takes Alt+E as its mnemonic, and a window shortcut comes
    // before the key: the form's own Alt keys are claimed here so that they reach the form (the
    // editor menu, the search options, Auto Locate), as the editor's menu and hints promise.
    auto* k = static_cast<QKeyEvent*>(Event);
    const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = k->key();
    const bool form_key = mods == Qt::AltModifier && (key == Qt::Key_C || key == Qt::Key_R ||
                                                      key == Qt::Key_W || key == Qt::Key_L);
    // Alt+E is claimed for the editor alone; in the other watched widgets it still reaches the
    // menu bar.
    if (form_key || (Watched == FEditor && mods == Qt::AltModifier && key == Qt::Key_E)) {
      k->accept();
      return true;
    }
  }
  if (Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    // The form-wide keys are tried first. Returning true from the filter consumes the event, so
    // the widget itself does not see a key handled here.
    if (HandleFormKey(k))
      return true;
    const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (Watched == FEditor) {
      // The first editing key switches deferred editing on and then goes on to the editor as
      // usual. It is swallowed only when the switch is refused; keys that do not edit, such as the
      // arrows, never ask.
      if (FRun.DeferredEditing() && IsEditingCommand(k->key(), mods, k->text()) &&
          !FRun.EnableDeferredEditing())
        return true;
      if (mods == Qt::ControlModifier && k->key() == Qt::Key_F) {
        // The search box is filled with the selection, or with the word at the caret when nothing
        // is selected.
        const std::string word = FEditor->SelAvail() ? FEditor->SelectedText() : FEditor->WordAtCaret();
        FSearch->setText(RunnerText(word));
        FSearch->setFocus();
        return true;
      }
      if (k->key() == Qt::Key_F3) {
        // Plain F3 repeats whichever came last, replace or search. Shift+F3 is always a backwards
        // search, and that search clears the flag, so the next plain F3 searches too.
        if (mods == Qt::NoModifier && FIsReplaceLast && fSearchReplace)
          fSearchReplace->DoReplaceRepeat();
        else
          SearchEditor(mods == Qt::ShiftModifier);
        return true;
      }
      if (mods == Qt::ControlModifier && (k->key() == Qt::Key_R || k->key() == Qt::Key_H)) {
        ShowReplace();
        return true;
      }
      if (mods == Qt::ControlModifier && k->key() == Qt::Key_Slash) {
        ToggleComment();
        return true;
      }
      if (mods == Qt::ControlModifier && k->key() == Qt::Key_S) {
        SaveScript(FRun.ScriptFromFile ? FRun.ScriptFilename : std::string());
        return true;
      }
      if (mods == Qt::AltModifier && k->key() == Qt::Key_E) {
        FEditorMenu->popup(mapToGlobal(QPoint(width() - 15, FActionBar->height())));
        return true;
      }
    } else if (Watched == FSearch || Watched == FResultSearch) {
      auto* box = static_cast<QLineEdit*>(Watched);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (box == FSearch)
          SearchEditor(false);
        else
          SearchResults(false);
        return true;
      }
      if (k->key() == Qt::Key_Escape) {
        box->clear();
        // Escape in the script search box returns to the editor; in the message search box the
        // focus stays where it is.
        if (box == FSearch)
          FEditor->setFocus();
        return true;
      }
    } else if (Watched == FResultView) {
      // The key is only noted here and still reaches the list, which moves its focus as usual.
      StopAutoFollow();
    }
  } else if (Event->type() == QEvent::MouseButtonRelease && Watched == FEditor->viewport()) {
    auto* m = static_cast<QMouseEvent*>(Event);
    if (m->button() == Qt::RightButton) {
      FEditorMenu->popup(m->globalPosition().toPoint());
      return true;
    }
  } else if (Event->type() == QEvent::MouseButtonPress && (Watched == FSearch)) {
    ShowEditorSearchResult(true);
  }
  return QWidget::eventFilter(Watched, Event);
}

bool TfStdDataDisplay::event(QEvent* Event) {
  if (Event->type() == QEvent::StyleChange || Event->type() == QEvent::ApplicationPaletteChange) {
    // A new look: the editor's and the list's named colours again, wherever the runner is
    // hosted (a script tab, or a completion step's own Script tab). Queued: the look's style,
    // palette and light or dark choice are all in place only once the switch has ended.
    const bool handled = QWidget::event(Event);
    // One switch of the look can bring several of these events. The flag folds them into a single
    // recolouring, and it is cleared as that runs so that the next switch queues again.
    if (!FDestroying && FResultView && !FRecolourQueued) {
      FRecolourQueued = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            FRecolourQueued = false;
            if (!FDestroying)
              SetAllColors();
          },
          Qt::QueuedConnection);
    }
    return handled;
  }
  if (Event->type() == EventType(kSelectedMessage)) {
    PMSelected();
    return true;
  }
  if (Event->type() == EventType(kCopyMessage)) {
    ScriptCopy();
    return true;
  }
  if (Event->type() == kRunnerFlushEvent) {
    // Cleared before the flush, so that a flush which leaves rows behind can have the next event
    // posted.
    FResultFlushPosted = false;
    FlushResultRows();
    // A repaint asked for in the meantime is done once, after the rows have been added.
    if (FResultInvalidatePending) {
      FResultInvalidatePending = false;
      FResultView->InvalidateAll();
    }
    return true;
  }
  return QWidget::event(Event);
}

// Placed by hand: no geometry; the result list is rebuilt for its new width.
void TfStdDataDisplay::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The rows are rebuilt only when the list's width has changed; dragging the window taller or
  // filling an empty list's space costs nothing.
  if (FResultView && FLastResultViewWidth != FResultView->width() && FModel.RowCount() > 0)
    FilterErrors(FOnlyErrors->isChecked());
}

// ---- Colours, focus, closing ---------------------------------------------------------------

void TfStdDataDisplay::SetAllColors() {
  if (TColorList* list = ColorList()) {
    try {
      list->EditorColor("Editor", FEditor);
      QPalette p = FResultView->palette();
      p.setColor(QPalette::Base, ToQColor(list->PaintBGColor("ProjectGrid.Normal")));
      FResultView->setPalette(p);
    } catch (const std::exception&) {
      // A colour list without the editor's or the grid's entries: the tab, a best-effort
      // display, keeps its colours, and the failure is recorded.
      AddCaughtDiagnostic("script", "The script tab's colours could not be applied");
    }
  }
  // The steps from here on do not depend on the colour list and are carried out even when there is
  // none or it lacks an entry.
  FResultView->FocusBarColor = palette().color(QPalette::Highlight);
  FRunProgress->setStyleSheet("QProgressBar::chunk { background: rgb(124,252,0); }");
  const int height = DefaultRowHeight();
  // A new look may bring another font and so another row height. Rows already in the list were
  // laid out for the old height and have to be rebuilt; with an unchanged height repainting is
  // enough.
  if (height != FDefaultRowHeight || FResultView->DefaultItemHeight != height) {
    FDefaultRowHeight = height;
    FResultView->DefaultItemHeight = height;
    if (FModel.RowCount() > 0)
      RebuildResultView();
  }
  FResultView->InvalidateAll();
}

void TfStdDataDisplay::PMSelected() {
  try {
    // While a file's pages are still loading the editor is not given the focus, and neither is one
    // that is disabled or out of sight.
    if (isVisible() && FRun.PagesLoaded && FEditor->isEnabled())
      FEditor->setFocus();
  } catch (const std::exception&) {
    // Focusing the editor as the tab comes forward, from a window message: the focus stays
    // where it was, and the failure is recorded.
    AddCaughtDiagnostic("script", "The script editor could not be focused");
  }
}

void TfStdDataDisplay::StoreEditorSettings() {
  if (!FItem)
    return;
  // Writes back the settings that ApplyEditorSettings reads from the entry at the next load. A
  // setting added to one of the two methods needs its counterpart in the other.
  FItem->SetScriptFontSize(FEditor->FontSize());
  FItem->SetScriptFlag(3, FShowSpecial);
  FItem->SetScriptFlag(4, CaseSensitive);
  FItem->SetScriptFlag(5, WholeWords);
  FItem->SetScriptFlag(6, WrapSearch);
  FItem->SetScriptFlag(7, RegEx);
  FItem->SetScriptFlag(8, FWordWrap);
}

bool TfStdDataDisplay::CloseQuery() {
  // The settings are stored before the check, so they are kept even when closing is refused for
  // now.
  StoreEditorSettings();
  if (FRun.AsyncSaveInProgress() || FRun.ThreadRunning()) {
    // Carried out when the save or the run has finished; a run that was to follow a save
    // does not start.
    FClosePending = true;
    // False keeps the tab open for the moment. The request is left with FRun, and the close
    // follows later through CloseNow, which clears the pending flag and calls the host's handler.
    FRun.RequestClose();
    return false;
  }
  return true;
}

} // namespace orv::ui
