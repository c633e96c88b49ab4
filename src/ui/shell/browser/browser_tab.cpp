/*
 * Runs a Qt WebEngine view inside a tab that shows either printed reports or the help pages.
 * FReadyState steers it: from not ready through getting ready to ready or failed, and on to
 * closed. Most of the engine's signals are turned into posted messages, which event() hands to the
 * matching method. Work that needs the browser is queued with WhenReady and runs once the state
 * has settled, in the order it was asked for. A stacked layout shows either the status panel or
 * the page, and where the embedded view fails, reports and help fall back to the default browser.
 */
#include "ui/shell/browser/browser_tab.h"

#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/shell/browser/browser_url.h"
#include "ui/shell/browser/embedded_browser.h"
#include "ui/widgets/small_controls.h"

#include "project/base_project.h"
#include "project/project_list.h"

#include <QtCore/QPointer>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWebEngineCore/QWebEngineHistory>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

namespace orv::ui {

namespace {

// ShowStatus also compares against this text to decide whether the status is centred.
constexpr const char* kPreparing = "Preparing browser...";
constexpr int kToastTime = 6000;
// Passed to WhenReady, which allows one second more: 31 seconds in all.
constexpr int kWaitSeconds = 30;
// The engine ignores a zoom factor below this one.
constexpr double kEngineMinZoom = 0.25;

// Flips the page's own dark-scheme rules on (dark) or back to what the page says: a rule for
// the dark scheme applies always while forced and a rule for the light scheme never; the
// media texts the page had are kept on the rule and restored.
constexpr const char* kDarkSchemeScript = R"JS(
(function (dark) {
  function forced(text) {
    if (/prefers-color-scheme\s*:\s*dark/i.test(text)) return 'all';
    if (/prefers-color-scheme\s*:\s*light/i.test(text)) return 'not all';
    return null;
  }
  function flip(holder) {
    if (!holder.media) return;
    if (holder.__orvMedia === undefined) holder.__orvMedia = holder.media.mediaText;
    var target = dark ? forced(holder.__orvMedia) : null;
    var text = target === null ? holder.__orvMedia : target;
    if (holder.media.mediaText !== text) holder.media.mediaText = text;
  }
  function walk(rules) {
    for (var i = 0; i < rules.length; ++i) {
      var rule = rules[i];
      if (rule.type === CSSRule.MEDIA_RULE) { flip(rule); walk(rule.cssRules); }
    }
  }
  for (var s = 0; s < document.styleSheets.length; ++s) {
    var sheet = document.styleSheets[s];
    flip(sheet);
    try { walk(sheet.cssRules); } catch (e) { /* a sheet of another origin keeps its rules */ }
  }
  document.documentElement.style.colorScheme = dark ? 'dark' : '';
  return dark;
})(%1);
)JS";

// Status texts are kept with CR LF line ends; the label gets plain line feeds, while FStatusText
// keeps the original form.
QString ForLabel(const std::string& Text) {
  return QString::fromStdString(Text).replace("\r\n", "\n");
}

// Returns an empty name when the dialog is cancelled. A name typed without an extension gets the
// suffix, so "sales" becomes "sales.pdf", and replacing an existing file is confirmed by the
// dialog.
std::string DefaultPdfDialog(QWidget* Parent, const std::string& StartFolder) {
  QFileDialog dialog(Parent, "Save as PDF", QString::fromStdString(StartFolder), "PDF files (*.pdf)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("pdf");
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().front().toStdString();
}

} // namespace

// Builds the form but not the engine's view, which StartBrowserCreation makes later. BuildForm
// must come first, because the calls after it use its actions and buttons. AskPdfFileName and
// AskPrinter are replaceable functions, so the two dialogs can be swapped without touching Print
// or SavePdf.
TfEdgeBrowser::TfEdgeBrowser(QWidget* Parent) : QWidget(Parent) {
  setObjectName("fEdgeBrowser");
  setWindowTitle("Browser");
  BuildForm();
  FTimerCreate = new QTimer(this);
  FTimerCreate->setInterval(kCreateInterval);
  FTimerCreate->setSingleShot(true);
  connect(FTimerCreate, &QTimer::timeout, this, &TfEdgeBrowser::CheckWebViewCreated);
  aBack->setEnabled(false);
  SetAsReports(false);
  UpdateDarkAction();
  AskPdfFileName = [this](const std::string& StartFolder) { return DefaultPdfDialog(this, StartFolder); };
  AskPrinter = [this](QPrinter& Printer) { return QPrintDialog(&Printer, this).exec() == QDialog::Accepted; };
}

// QPrinter is a complete type here, as freeing a printer still held in FPrinter requires.
TfEdgeBrowser::~TfEdgeBrowser() = default;

void TfEdgeBrowser::BuildForm() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Adding the action to the form as well, not just to the menu, lets its shortcut work while the
  // menu is closed.
  auto action = [&](const char* Name, const char* Caption, const char* Hint) {
    auto* result = new QAction(Caption, this);
    result->setObjectName(Name);
    result->setToolTip(Hint);
    result->setStatusTip(Hint);
    addAction(result);
    return result;
  };
  aRefresh = action("aRefresh", "Refresh", "Reload page");
  aRefresh->setShortcut(QKeySequence(Qt::Key_F5));
  aBack = action("aBack", "Back", "Go back");
  aPrint = action("aPrint", "Print", "Send the report to printer");
  aAutoDeleteReport = action("aAutoDeleteReport", "Auto Delete", "Automatically delete the print html document on close");
  aAutoDeleteReport->setCheckable(true);
  aSavePDF = action("aSavePDF", "Save", "Save as PDF");
  aDarkToggle = action("aDarkToggle", "Dark Mode", "Toggle to light and dark mode");
  aDarkToggle->setCheckable(true);
  aDarkToggle->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));

  // The window shows the menu in its own menu bar while the tab is selected.
  FFileMenu = new QMenu("&File", this);
  FFileMenu->setObjectName("mFile");
  FFileMenu->addAction(aBack);
  FFileMenu->addAction(aRefresh);
  FFileMenu->addAction(aDarkToggle);
  // A report's own commands, on its buttons too; shown only for a report.
  FFileMenu->addSeparator();
  FFileMenu->addAction(aSavePDF);
  FFileMenu->addAction(aPrint);
  FFileMenu->addAction(aAutoDeleteReport);
  FFileMenu->addSeparator();
  QAction* exit = FFileMenu->addAction("Exit");
  exit->setObjectName("aExit");
  // A close request to the window holding the tab, after the menu has closed.
  connect(exit, &QAction::triggered, this, [this] {
    if (QWidget* main = window())
      QMetaObject::invokeMethod(main, "close", Qt::QueuedConnection);
  });

  pHeader = new QWidget(this);
  pHeader->setObjectName("pHeader");
  auto* header = new QHBoxLayout(pHeader);
  header->setContentsMargins(5, 3, 5, 3);
  header->setSpacing(5);
  auto button = [&](QAction* Action) {
    auto* result = new QToolButton(pHeader);
    result->setDefaultAction(Action);
    result->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header->addWidget(result);
    return result;
  };
  button(aBack);
  button(aRefresh);
  btnSavePDF = button(aSavePDF);
  btnPrint = button(aPrint);
  btnAutoDelete = button(aAutoDeleteReport);
  lZoom = new QLabel("Zoom", pHeader);
  header->addSpacing(10);
  header->addWidget(lZoom);
  tbZoom = new QSlider(Qt::Horizontal, pHeader);
  tbZoom->setObjectName("tbZoom");
  // Nine steps of 20 percent each, with position 5 as 100 percent. The range and value are set
  // before valueChanged is connected at the end of this method, so they do not call ApplyZoom.
  tbZoom->setRange(1, 9);
  tbZoom->setValue(5);
  tbZoom->setPageStep(1);
  tbZoom->setFixedWidth(120);
  header->addWidget(tbZoom);
  lFile = new QLabel(pHeader);
  lFile->setObjectName("lFile");
  lFile->setCursor(Qt::PointingHandCursor);
  // A plain label has no click signal; eventFilter turns a left-button release on it into
  // FileLabelClick.
  lFile->installEventFilter(this);
  // NavigationCompleted shows the label once a report has a path to display.
  lFile->hide();
  header->addSpacing(10);
  header->addWidget(lFile, 1);
  pbLoading = new TKivoProgress(pHeader);
  pbLoading->setFixedWidth(100);
  pbLoading->setTextVisible(false);
  pbLoading->hide();
  header->addWidget(pbLoading);
  column->addWidget(pHeader);

  auto* body = new QWidget(this);
  // The first page holds the status text, the second the browser. ShowStatus brings up the first
  // and CreationCompleted the second. ShowStatus needs both the stack and the label, so it is
  // called after they exist.
  FStack = new QStackedLayout(body);
  pWaiting = new QWidget(body);
  pWaiting->setObjectName("pWaiting");
  auto* waiting = new QVBoxLayout(pWaiting);
  lStatus = new QLabel(kPreparing, pWaiting);
  lStatus->setObjectName("lStatus");
  lStatus->setWordWrap(true);
  lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  waiting->addWidget(lStatus, 1);
  pBrowserHost = new QWidget(body);
  auto* host = new QVBoxLayout(pBrowserHost);
  host->setContentsMargins(0, 0, 0, 0);
  FStack->addWidget(pWaiting);
  FStack->addWidget(pBrowserHost);
  column->addWidget(body, 1);
  ShowStatus(kPreparing);

  // The report writer needs no host window of this form: reports are written from the
  // engine's rows, never from a widget, so the same page comes with or without a window. The
  // panel stays as the form's own, and the tab manager hands it to nobody.
  pOffScreen = new QWidget(this);
  pOffScreen->setObjectName("pOffScreen");
  // Placed by hand: a hidden panel of the form's own, off the screen and in no layout; it has
  // the size a page would have, should anything ever paint into it.
  pOffScreen->setGeometry(-2000, -2000, 800, 600);
  pOffScreen->hide();

  connect(aRefresh, &QAction::triggered, this, [this] {
    // The view can exist before its first blank page has loaded; until then a refresh is ignored.
    if (FBrowser && FBrowserCreated)
      FBrowser->reload();
  });
  connect(aBack, &QAction::triggered, this, [this] {
    if (FBrowser && FBrowserCreated && FBrowser->history()->canGoBack())
      FBrowser->back();
  });
  connect(aPrint, &QAction::triggered, this, &TfEdgeBrowser::Print);
  connect(aSavePDF, &QAction::triggered, this, &TfEdgeBrowser::SavePdf);
  connect(aDarkToggle, &QAction::triggered, this, &TfEdgeBrowser::ToggleDarkMode);
  // Writes the user's choice straight into the project item, where AutoDeleteReport reads it at
  // closing.
  connect(aAutoDeleteReport, &QAction::toggled, this, [this](bool Checked) {
    if (FCurPMItem)
      FCurPMItem->AutoDeletePrint = Checked;
  });
  connect(tbZoom, &QSlider::valueChanged, this, &TfEdgeBrowser::ApplyZoom);
}

void TfEdgeBrowser::Post(int Message, std::intptr_t WParam) {
  // A message still queued when the form goes is dropped with it.
  QCoreApplication::postEvent(this, new TWindowMessageEvent(static_cast<TWindowMessage>(Message), WParam));
}

// ---- Creation ---------------------------------------------------------------------------------

void TfEdgeBrowser::CreateBrowser(TProjectListItem* ACurPMItem) {
  // A null item leaves an earlier one in place. OpenPrintTab passes the item first, and the call
  // from showEvent with nullptr must not lose it. The blocker keeps loading the check from running
  // the handler that writes to the item.
  if (ACurPMItem) {
    FCurPMItem = ACurPMItem;
    const QSignalBlocker quiet(aAutoDeleteReport);
    aAutoDeleteReport->setChecked(FCurPMItem->AutoDeletePrint);
  }
  // A failure is final for this form: no path leads back to rsNotReady. Another call just shows
  // the failure text again.
  if (FReadyState == TReadyState::rsFailed) {
    SetFailed();
    return;
  }
  // The creation is started once. Later calls, while it runs or after it is done, do no more than
  // change the item above.
  if (FReadyState != TReadyState::rsNotReady)
    return;
  // Asked before any view is made. The text is kept in FStartupProblem, because FailureText
  // prefers it to every other reason.
  FStartupProblem = Embedded::Browser::StartupProblem();
  if (!FStartupProblem.empty()) {
    FReadyState = TReadyState::rsFailed;
    SetFailed(FStartupProblem);
    return;
  }
  FAttempts = 0;
  FTimerCreate->stop();
  FReadyState = TReadyState::rsGettingReady;
  if (FBrowserCreated) {
    Post(wmBrowserCreated, 0);
    return;
  }
  std::string error;
  if (!StartBrowserCreation(error)) {
    FReadyState = TReadyState::rsFailed;
    SetFailed(error);
    return;
  }
  // Watches over the creation in case the first page never reports back; CheckWebViewCreated
  // restarts it until the attempts are used up.
  FTimerCreate->start();
}

// A true result means only that the blank page has been requested; whether the engine works is
// reported later by the first loadFinished. False comes with the exception's text in Error.
bool TfEdgeBrowser::StartBrowserCreation(std::string& Error) {
  try {
    // The view and its connections are made together and once, so a second call could not connect
    // the handlers twice.
    if (!FBrowser) {
      FBrowser = new QWebEngineView(pBrowserHost);
      FBrowser->setObjectName("EdgeBrowser");
      pBrowserHost->layout()->addWidget(FBrowser);
      QWebEnginePage* page = FBrowser->page();
      // Each handler only posts: the work runs from the form's own queue.
      connect(FBrowser, &QWebEngineView::loadStarted, this, [this] {
        // The load of the first blank page is part of the creation and shows no progress bar.
        if (FBrowserCreated)
          Post(wmBrowserNavStarting, 0);
      });
      connect(FBrowser, &QWebEngineView::loadFinished, this, [this](bool Ok) {
        // The first loadFinished means that the creation is over, and each one after a success
        // means that a navigation is. A failed first load posts -1, which CreationCompleted shows
        // as 0xffffffff.
        if (!FBrowserCreated) {
          // The first, empty page has loaded: the browser and its page process are up.
          FBrowserCreated = Ok;
          Post(wmBrowserCreated, Ok ? 0 : -1);
          return;
        }
        // The address travels with the message, since the view may already be elsewhere when the
        // message is handled.
        PostWindowMessage(this, wmBrowserNavCompleted, FBrowser->url().toString(QUrl::FullyEncoded).toStdString(),
                          std::intptr_t{Ok ? 1 : 0});
      });
      connect(FBrowser, &QWebEngineView::urlChanged, this, [this] {
        // A value of 1 enables the Back action when event() handles the message, 0 disables it.
        if (FBrowserCreated)
          Post(wmBrowserHistory, FBrowser->history()->canGoBack() ? 1 : 0);
      });
      connect(page, &QWebEnginePage::windowCloseRequested, this,
              [this] { Post(wmBrowserCloseRequested, 0); });
      connect(page, &QWebEnginePage::pdfPrintingFinished, this,
              [this](const QString&, bool Ok) { Post(wmBrowserPdfDone, Ok ? 1 : 0); });
      connect(page, &QWebEnginePage::renderProcessTerminated, this,
              [this](QWebEnginePage::RenderProcessTerminationStatus Status, int ExitCode) {
                // Just remembers a code for a later FailureText; the state does not change here.
                // With an exit code of 0 the status itself is kept, for example 2 for a crash, so
                // that the code is not mistaken for "no error".
                if (Status != QWebEnginePage::NormalTerminationStatus)
                  FLastErrorCode = ExitCode != 0 ? ExitCode : static_cast<int>(Status);
              });
      // Besides freeing the printer, this clears the mark by which Print refuses a second job.
      connect(FBrowser, &QWebEngineView::printFinished, this, [this](bool) { FPrinter.reset(); });
      // The slider may have been moved before there was a view to take the value.
      ApplyZoom();
    }
    // A blank page needs no network or file, so its loadFinished tells about the engine alone.
    FBrowser->setUrl(QUrl("about:blank"));
    return true;
  } catch (const std::exception& error) {
    Error = error.what();
    return false;
  }
}

// Runs each time the single-shot timer fires. The total wait is kMaxCreateAttempts times
// kCreateInterval: each firing before the last restarts the timer, and the last one fails the
// form.
void TfEdgeBrowser::CheckWebViewCreated() {
  FTimerCreate->stop();
  if (FReadyState != TReadyState::rsGettingReady)
    return;
  // The page has loaded but its report has not been handled yet. A second report does no harm,
  // because CreationCompleted ignores it once the state has moved on.
  if (FBrowserCreated) {
    Post(wmBrowserCreated, 0);
    return;
  }
  ++FAttempts;
  if (FAttempts < kMaxCreateAttempts) {
    FTimerCreate->start();
    return;
  }
  FReadyState = TReadyState::rsFailed;
  SetFailed("Timed out waiting for the embedded browser to initialize.");
}

void TfEdgeBrowser::CreationCompleted(int ResultCode) {
  // Drops a duplicate report, and one that arrives after the form has timed out or closed.
  if (FReadyState != TReadyState::rsGettingReady)
    return;
  if (ResultCode < 0) {
    FReadyState = TReadyState::rsFailed;
    SetFailed(fmt::format("Embedded browser initialization failed (0x{:x}).", static_cast<unsigned>(ResultCode)));
    SettleReadyWaits();
    return;
  }
  FTimerCreate->stop();
  FStack->setCurrentWidget(pBrowserHost);
  // Must be set before OnReady and the waits run, because SetUrl refuses to load in any other
  // state.
  FReadyState = TReadyState::rsReady;
  ApplyDarkMode();
  aBack->setEnabled(FBrowser && FBrowser->history()->canGoBack());
  if (OnReady)
    OnReady(this);
  // This is the form's own queued report of the creation: the waits for it go on here, so that
  // nothing sees the browser ready before the page they asked for starts loading.
  SettleReadyWaits();
}

// True means "not failed", which includes a browser that is still starting, so callers go on to
// WhenReady. Calling it also starts the creation if nothing has done so yet.
bool TfEdgeBrowser::IsContextReady() {
  if (FReadyState == TReadyState::rsNotReady)
    CreateBrowser(nullptr);
  return FReadyState != TReadyState::rsFailed;
}

// With CountLoading, a navigation still under way counts as not ready even though the browser
// itself is up.
bool TfEdgeBrowser::StillGettingReady(bool CountLoading) const {
  return FReadyState == TReadyState::rsNotReady || FReadyState == TReadyState::rsGettingReady ||
         (CountLoading && FIsLoading);
}

// Calls Then with true if the browser became ready, and with false if it failed or was closed. It
// runs at once when the state is settled and no earlier wait is queued; otherwise it joins the end
// of the queue, so that continuations keep their order.
void TfEdgeBrowser::WhenReady(int Seconds, bool CountLoading, const std::string& Reason,
                              std::function<void(bool Ready)> Then) {
  if (!StillGettingReady(CountLoading) && FReadyWaits.empty()) {
    Then(FReadyState == TReadyState::rsReady);
    return;
  }
  // The timer finds its wait by this number, as positions in the queue shift when earlier waits
  // are removed.
  const int id = ++FLastReadyWait;
  FReadyWaits.push_back({id, CountLoading, std::move(Then)});
  // A wait counts whole seconds: it fails once more than Seconds have passed.
  QTimer::singleShot((Seconds + 1) * 1000, this, [this, id, Reason] {
    const auto wait = std::find_if(FReadyWaits.begin(), FReadyWaits.end(),
                                   [id](const TReadyWait& Wait) { return Wait.Id == id; });
    // The wait was settled in time, or nothing holds it up any more and its turn is coming.
    if (wait == FReadyWaits.end() || !StillGettingReady(wait->CountLoading))
      return;
    // A timeout fails the whole form, not this wait alone. SetFailed ends the loading and posts
    // the settling, which then runs the queued waits with false.
    FReadyState = TReadyState::rsFailed;
    SetFailed(Reason);
  });
  // Needed when nothing blocks this wait except older ones in the queue: no further event may come
  // to move them on.
  SettleReadyWaitsLater();
}

void TfEdgeBrowser::SettleReadyWaitsLater() {
  // At most one settling is posted at a time, however many calls come in the same turn of the
  // event loop.
  if (FReadyWaits.empty() || FSettlePosted)
    return;
  FSettlePosted = true;
  QTimer::singleShot(0, this, [this] {
    FSettlePosted = false;
    SettleReadyWaits();
  });
}

void TfEdgeBrowser::SettleReadyWaits() {
  // Oldest first; a wait's continuation may start another wait, or close and free the form.
  const QPointer<TfEdgeBrowser> self(this);
  // The oldest wait holds up those behind it. If its continuation starts a page, a following wait
  // that counts loading stays queued until StopLoading posts the next round.
  while (self && !FReadyWaits.empty() && !StillGettingReady(FReadyWaits.front().CountLoading)) {
    // Taken out of the queue before it is called, so that a continuation that leads back here
    // cannot run itself twice.
    std::function<void(bool)> then = std::move(FReadyWaits.front().Then);
    FReadyWaits.pop_front();
    then(FReadyState == TReadyState::rsReady);
  }
}

// ---- Navigation -------------------------------------------------------------------------------

bool TfEdgeBrowser::SetUrl(const std::string& aUrl) {
  // The result says whether the address was handed to the engine, not whether the page loaded;
  // that comes later through NavigationCompleted.
  if (FReadyState != TReadyState::rsReady) {
    Dlg().Toast(fmt::format("The browser window is not ready ({})", static_cast<int>(FReadyState)), kToastTime);
    return false;
  }
  const std::string target = NormalizeUrl(aUrl, FAsReports, FReportsPath);
  if (target.empty())
    return false;
  // Enabled ahead of the load; the history message and NavigationCompleted then set it from the
  // real history.
  aBack->setEnabled(true);
  // Called directly instead of waiting for the posted start message, so that a wait that counts
  // loading sees the page as busy at once.
  StartLoading();
  if (FAsReports)
    lFile->hide();
  const QUrl url(QString::fromStdString(target));
  if (!url.isValid()) {
    // No load will follow, so no completion message would take the progress bar away.
    StopLoading();
    return false;
  }
  FBrowser->setUrl(url);
  return true;
}

void TfEdgeBrowser::StartLoading() {
  pbLoading->SetShowMarquee(true);
  pbLoading->show();
  FIsLoading = true;
}

void TfEdgeBrowser::StopLoading() {
  pbLoading->SetShowMarquee(false);
  pbLoading->hide();
  FIsLoading = false;
  // The end of a page can release waits that count loading; they run from the event loop, not
  // inside the caller.
  SettleReadyWaitsLater();
}

// The success flag is not used: a failed load also ends the progress display and updates the label
// and the Back button.
void TfEdgeBrowser::NavigationCompleted(bool /*Success*/, const std::string& Url) {
  StopLoading();
  // For a report the label shows the file's path, which FileLabelClick and AutoDeleteReport read
  // back later. The blank page shows the placeholder instead.
  if (FAsReports && !FReportsPath.empty()) {
    lFile->setText(Url == "about:blank" ? kNoFileSelected : QString::fromStdString(FileUrlToPath(Url)));
    lFile->show();
  }
  // A newly loaded page knows nothing of the changes made to the last one, so the scheme is
  // applied after each navigation.
  ApplyDarkMode();
  aBack->setEnabled(FBrowser && FBrowser->history()->canGoBack());
}

std::string TfEdgeBrowser::CurrentUrl() const {
  return FBrowser ? FBrowser->url().toString(QUrl::FullyEncoded).toStdString() : std::string();
}

std::string TfEdgeBrowser::FileLabelText() const { return lFile->text().toStdString(); }

// Then is called at once with an invalid QVariant when there is no ready browser, otherwise later
// with the script's result. It is dropped if the form has gone by then.
void TfEdgeBrowser::RunScript(const QString& Script, std::function<void(const QVariant& Result)> Then) {
  if (!FBrowser || FReadyState != TReadyState::rsReady) {
    Then(QVariant());
    return;
  }
  FBrowser->page()->runJavaScript(Script, [self = QPointer<TfEdgeBrowser>(this), Then](const QVariant& Result) {
    if (self)
      Then(Result);
  });
}

QImage TfEdgeBrowser::GrabPage() const {
  if (FBrowser && FStack->currentWidget() == pBrowserHost)
    return FBrowser->grab().toImage();
  // Without a page on screen the picture shows the whole form with its status text. QWidget::grab
  // is not const, hence the cast.
  return const_cast<TfEdgeBrowser*>(this)->grab().toImage();
}

// ---- Dark preview and zoom ------------------------------------------------------------------

void TfEdgeBrowser::ApplyDarkMode() {
  if (!FBrowser || !FBrowserCreated)
    return;
  // The script runs for "false" too, since that is what puts the page's own media texts back. It
  // must hold no place marker besides %1, as arg() fills the lowest-numbered one it finds.
  FBrowser->page()->runJavaScript(QString(kDarkSchemeScript).arg(FForceDarkMode ? "true" : "false"));
}

// FForceDarkMode is the value that counts and the action's check follows it, so ToggleDarkMode
// gives the same result from a click or from code.
void TfEdgeBrowser::UpdateDarkAction() {
  const QSignalBlocker quiet(aDarkToggle);
  aDarkToggle->setChecked(FForceDarkMode);
  aDarkToggle->setToolTip(FForceDarkMode ? "Return the browser preview to the system color scheme"
                                         : "Force dark mode for the current browser preview");
}

void TfEdgeBrowser::ToggleDarkMode() {
  FForceDarkMode = !FForceDarkMode;
  UpdateDarkAction();
  ApplyDarkMode();
  Dlg().Toast(FForceDarkMode ? "Forced dark mode preview enabled." : "Forced dark mode preview disabled.", kToastTime);
}

// Position 1 gives 0.2, position 5 gives 1.0 and position 9 gives 1.8.
double TfEdgeBrowser::ZoomFactorFor(int Position) { return Position * 20 / 100.0; }

double TfEdgeBrowser::ZoomFactor() const { return ZoomFactorFor(tbZoom->value()); }

double TfEdgeBrowser::AppliedZoomFactor() const { return FBrowser ? FBrowser->zoomFactor() : 0.0; }

void TfEdgeBrowser::ApplyZoom() {
  // The track bar's first position (0.2) lies below what the engine shows; it would drop the
  // value and stay at the previous zoom, so the smallest zoom it has is taken instead.
  if (FBrowser)
    FBrowser->setZoomFactor(std::max(ZoomFactor(), kEngineMinZoom));
}

// ---- Failure and status --------------------------------------------------------------------

std::string TfEdgeBrowser::FailureText(const std::string& Reason) const {
  // A startup problem explains more than the later reason and replaces it. Otherwise the code of a
  // page process that ended abnormally is added on a second line, for example "WebEngine error:
  // 0x2".
  if (!FStartupProblem.empty())
    return FStartupProblem;
  if (FLastErrorCode != 0)
    return Reason + fmt::format("\r\nWebEngine error: 0x{:x}", static_cast<unsigned>(FLastErrorCode));
  return Reason;
}

// Shows the failure but leaves FReadyState alone; a caller that gives up on the browser sets
// rsFailed first, so that the waits settled through StopLoading see it. ThreadDone uses it for a
// missing report file without changing the state.
void TfEdgeBrowser::SetFailed(const std::string& AReason) {
  const std::string reason = AReason.empty() ? "Embedded browser failed to load\r\nCannot display files" : AReason;
  FTimerCreate->stop();
  StopLoading();
  ShowStatus(FailureText(reason));
  FCanClose = true;
}

void TfEdgeBrowser::ShowStatus(const std::string& Text) {
  FStatusText = Text;
  FStack->setCurrentWidget(pWaiting);
  lStatus->setText(ForLabel(Text));
  // The short preparing text sits in the middle; longer messages read from the top left.
  lStatus->setAlignment(Text == kPreparing ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

bool TfEdgeBrowser::StatusVisible() const { return FStack->currentWidget() == pWaiting; }

// False means that there was no usable address or no browser took it. Nothing is shown then, so
// the caller reports the failure itself.
bool TfEdgeBrowser::OpenInDefaultBrowser(const std::string& Target, const std::string& Message) {
  const std::string url = NormalizeUrl(Target, FAsReports, FReportsPath);
  if (url.empty() || !Embedded::Browser::OpenUrlInDefaultBrowser(url))
    return false;
  ShowStatus(Message + "\r\n\r\nOpened in your default browser.");
  Dlg().Toast("Opened in your default browser.", kToastTime);
  return true;
}

// ---- Report and help ---------------------------------------------------------------------------

void TfEdgeBrowser::SetAsReports(bool Value) {
  // The flag does more than show the report buttons: it also changes how NormalizeUrl resolves an
  // address, and whether the file label is used.
  FAsReports = Value;
  for (QAction* action : {aAutoDeleteReport, aPrint, aSavePDF})
    action->setVisible(Value);
  // A tool button takes its default action's text, checks and enabling, not its visibility.
  for (QToolButton* button : {btnAutoDelete, btnPrint, btnSavePDF})
    button->setVisible(Value);
}

void TfEdgeBrowser::ThreadDone(int /*TabID*/, TCUAction /*Action*/, TConnectSide /*Side*/, TCommandData& Data,
                               const TBaseProject* Project, TStatusResult Status, bool& /*DoCancel*/) {
  FThreadRunning = false;
  if (Status != TStatusResult::srProjectDone) {
    // The trimmed copy serves to recognise a blank message; the text shown is the original one.
    const std::string text = QString::fromStdString(CommandText(Data)).trimmed().toStdString();
    Dlg().Toast(text.empty() ? "Failed to create the report" : CommandText(Data), kToastTime);
    return;
  }
  if (Project && !Project->PrintFilename.empty()) {
    const std::string path = ExpandLocalPath(Project->PrintFilename);
    // Checked before the browser is involved, so that a missing file is named in the status panel
    // instead of ending in a page that cannot load.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
      SetFailed("The generated report HTML could not be found.\r\nExpected file: " + path);
      Dlg().Toast("Failed to locate the generated report HTML", kToastTime);
      return;
    }
    const std::filesystem::path file(path);
    // The report is split into folder and name: "/tmp/rep/a.html" sets the path "/tmp/rep" and
    // loads "a.html". Both calls must come before the page is asked for, as SetUrl resolves the
    // name with them.
    SetReportsPath(file.parent_path().string());
    SetAsReports(true);
    // The report shows once the browser is ready; the alert comes after it, as it did when
    // the browser was waited for here.
    const auto show = [this, path, name = file.filename().string(), Status](bool Ready) {
      // The fallback texts name this system's browser engine where the Windows ones named
      // WebView2 and the Windows version.
      if (!(Ready && SetUrl(name)) &&
          !OpenInDefaultBrowser(path, "Embedded report preview is not available on this system or "
                                      "because the Qt WebEngine browser could not start."))
        Dlg().Toast("Failed to create the browser", kToastTime);
      AlertPrintReady(Status);
    };
    // Also starts the browser for a tab that has not been shown yet. After an earlier failure
    // there is nothing to wait for, and the fallback runs at once.
    if (!IsContextReady()) {
      show(false);
      return;
    }
    WhenReady(kWaitSeconds, /*CountLoading=*/true, "Timed out waiting for the print browser to become ready.", show);
    return;
  }
  AlertPrintReady(Status);
}

void TfEdgeBrowser::AlertPrintReady(TStatusResult Status) {
  if (FCurPMItem && OnProjectAlert)
    OnProjectAlert(FCurPMItem, "Print ready", Status);
}

void TfEdgeBrowser::OpenHelp() {
  const std::string host = Embedded::Browser::HelpHost();
  // A help tab not shown yet has not asked for its browser: waiting alone would only time out.
  IsContextReady();
  WhenReady(kWaitSeconds, /*CountLoading=*/true, "Timed out waiting for the help browser to become ready.",
            [this, host](bool Ready) {
              if (Ready)
                SetUrl(host);
              // Closing the tab while it waits also ends with Ready false, but its state is not
              // rsFailed, so no outside browser opens for a tab the user has closed.
              if (FReadyState != TReadyState::rsFailed)
                return;
              if (!OpenInDefaultBrowser(host, "Embedded help is not available on this system or because the "
                                              "Qt WebEngine browser could not start."))
                Dlg().Toast("Could not open help in your default browser.", kToastTime);
            });
}

// ---- Print, PDF, file label ---------------------------------------------------------------------

void TfEdgeBrowser::Print() {
  // A printer still held means that the last job has not finished; it must not be replaced while
  // the engine uses it.
  if (FReadyState != TReadyState::rsReady || !FBrowser || FPrinter) {
    Dlg().Toast("Could not open the print dialog.", kToastTime);
    return;
  }
  FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!AskPrinter || !AskPrinter(*FPrinter)) {
    FPrinter.reset();
    return;
  }
  // The printer must outlive the print; printFinished lets it go.
  FBrowser->print(FPrinter.get());
}

void TfEdgeBrowser::SavePdf() {
  if (FReadyState != TReadyState::rsReady || !FBrowser) {
    Dlg().Toast("The browser window is not ready.", kToastTime);
    return;
  }
  // A missing dialog function counts as a cancelled dialog.
  const std::string file = AskPdfFileName ? AskPdfFileName(FDefaultSavePath) : std::string();
  if (file.empty())
    return;
  try {
    // The PDF is written after this method has returned; the name is kept for the message PdfDone
    // shows.
    FPendingPdfFileName = file;
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    FBrowser->page()->printToPdf(QString::fromStdString(file), layout);
  } catch (const std::exception&) {
    FPendingPdfFileName.clear();
    Dlg().Toast(fmt::format("Could not save your PDF to {}", file), kToastTime);
  }
}

void TfEdgeBrowser::PdfDone(bool Success) {
  // Takes the name and clears it in one step, so a later failure without a pending name stays
  // silent.
  const std::string file = std::exchange(FPendingPdfFileName, std::string());
  if (Success)
    Dlg().Toast(fmt::format("Saved your PDF to {}", file), kToastTime);
  else if (!file.empty())
    Dlg().Toast(fmt::format("Could not save your PDF to {}", file), kToastTime);
}

void TfEdgeBrowser::FileLabelClick() {
  const std::string file = FileLabelText();
  // The placeholder is text in the same label, not a path that could be opened.
  if (file == kNoFileSelected)
    return;
  if (!QFileInfo(QString::fromStdString(file)).isFile()) {
    Dlg().Toast("Could not locate the file.", kToastTime);
    return;
  }
  // Without a file manager on the bus, its folder opens instead.
  if (!Embedded::Browser::RevealInFileManager(file))
    Embedded::Browser::OpenUrlInDefaultBrowser(ToFileUrl(std::filesystem::path(file).parent_path().string()));
}

// ---- Closing --------------------------------------------------------------------------------------

void TfEdgeBrowser::CloseBrowser() {
  // A repeated call in the closed state does nothing.
  if (FReadyState == TReadyState::rsClosed)
    return;
  FTimerCreate->stop();
  StopLoading();
  // The settling that StopLoading posted runs after this, so the open waits see rsClosed and get
  // false.
  FReadyState = TReadyState::rsClosed;
  FCanClose = true;
  if (FBrowser) {
    FBrowser->stop();
    // The view is freed on a later turn of the event loop, but the pointer is cleared now, so the
    // checks of FBrowser elsewhere take it as gone at once.
    FBrowser->deleteLater();
    FBrowser = nullptr;
  }
  AutoDeleteReport();
  if (OnClosed)
    OnClosed();
}

void TfEdgeBrowser::AutoDeleteReport() {
  if (!FCurPMItem || !FCurPMItem->AutoDeletePrint)
    return;
  std::string file = FCurPMItem->FileToPrint;
  // Without a file named in the item, the path in the label is used, provided that the tab shows
  // reports and a file was loaded.
  if (file.empty() && FAsReports && lFile->text() != kNoFileSelected)
    file = lFile->text().toStdString();
  file = ExpandLocalPath(file);
  if (file.empty())
    return;
  // A file that is already gone or cannot be removed raises no error, and OnReportDeleted is
  // called in either case.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (OnReportDeleted)
    OnReportDeleted(FCurPMItem);
}

void TfEdgeBrowser::closeEvent(QCloseEvent* Event) {
  // Before the creation or after a failure the form goes straight to rsClosed; the waits are
  // settled from the event loop, with false.
  if (FReadyState == TReadyState::rsNotReady || FReadyState == TReadyState::rsFailed) {
    FReadyState = TReadyState::rsClosed;
    FCanClose = true;
    SettleReadyWaitsLater();
  } else if (!FClosing) {
    // Keeps a second close event, such as one sent while OnClosed runs, from starting the teardown
    // again. CloseBrowser sets FCanClose, so the event is accepted below.
    FClosing = true;
    hide();
    FReadyState = TReadyState::rsClosing;
    CloseBrowser();
  }
  if (FCanClose)
    Event->accept();
  else
    Event->ignore();
}

// ---- Events ---------------------------------------------------------------------------------------

void TfEdgeBrowser::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // A tab is shown again each time it is selected; without this check the preparing text would
  // cover the page.
  if (FShown)
    return;
  FShown = true;
  ShowStatus(kPreparing);
  // Starts the browser unless OpenPrintTab already has. After an earlier failure it puts the
  // failure text back over the preparing text.
  CreateBrowser(nullptr);
}

bool TfEdgeBrowser::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == lFile && Event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
    FileLabelClick();
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

bool TfEdgeBrowser::event(QEvent* Event) {
  const int type = Event->type();
  // Events in the user range are cast below before their type is looked at, so whatever is posted
  // to this form in that range must be a TWindowMessageEvent.
  if (type < QEvent::User || type > QEvent::MaxUser)
    return QWidget::event(Event);
  auto* message = static_cast<TWindowMessageEvent*>(Event);
  switch (type) {
  case wmBrowserCreated:
    CreationCompleted(static_cast<int>(message->WParam));
    return true;
  case wmBrowserNavStarting:
    StartLoading();
    return true;
  case wmBrowserNavCompleted:
    // The cast relies on the sender: this message has to be posted with a string payload, as the
    // loadFinished handler does, and not through Post.
    NavigationCompleted(message->WParam != 0, static_cast<TPayloadEvent<std::string>*>(Event)->Payload);
    return true;
  case wmBrowserHistory:
    aBack->setEnabled(message->WParam != 0);
    return true;
  case wmBrowserCloseRequested:
    CloseBrowser();
    close();
    return true;
  case wmBrowserPdfDone:
    PdfDone(message->WParam != 0);
    return true;
  case wmBrowserHelp:
    OpenHelp();
    return true;
  case wmPMSelected:
    // Lays the form out at once instead of waiting for the next layout request.
    if (layout())
      layout()->activate();
    return true;
  default:
    return QWidget::event(Event);
  }
}

// ---- Entry points ---------------------------------------------------------------------------------

TfEdgeBrowser* OpenPrintTab(QWidget* Parent, TProjectListItem* Item) {
  // The creation begins before the tab is first shown, and the item is handed over here. Without
  // an item the title is just "Print ".
  auto* form = new TfEdgeBrowser(Parent);
  form->setWindowTitle(QString::fromStdString("Print " + (Item ? Item->ProjectName : std::string())));
  form->CreateBrowser(Item);
  return form;
}

TfEdgeBrowser* OpenHelpTab(QWidget* Parent) {
  auto* form = new TfEdgeBrowser(Parent);
  form->setWindowTitle("Help");
  // Posted rather than called, so the caller has the form back before OpenHelp starts the browser
  // from the event loop.
  PostWindowMessage(form, wmBrowserHelp);
  return form;
}

} // namespace orv::ui
