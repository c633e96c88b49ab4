#pragma once
// TfEdgeBrowser: the tab form that shows HTML in the embedded browser: the print tab with the
// report the print command wrote (Print, Save as PDF, Auto Delete), and the help tab with the
// product's help site. The browser is started only when its helper program can run, its
// creation is watched by a timer with a bounded number of checks, every browser event is
// deferred to the form's own queue, and the desktop's default browser takes over when the
// embedded one cannot be used. The browser engine's headers stay inside the form's source.

#include "ui/dialogs/popup_drop_down.h"

#include "loader/control_types.h"

#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QSlider;
class QStackedLayout;
class QTimer;
class QToolButton;
class QWebEngineView;

namespace orv {
class TBaseProject;
class TProjectListItem;
}

namespace orv::ui {

class TKivoProgress;

enum class TReadyState { rsNotReady, rsGettingReady, rsReady, rsFailed, rsClosing, rsClosed };

class TfEdgeBrowser : public QWidget {
  Q_OBJECT
public:
  static constexpr int kCreateInterval = 300;
  static constexpr int kMaxCreateAttempts = 64;
  static constexpr const char* kNoFileSelected = "No file selected";

  explicit TfEdgeBrowser(QWidget* Parent = nullptr);
  ~TfEdgeBrowser() override;

  /// Starts the browser unless it is started already; a given item becomes the tab's project.
  /// A failed browser shows its failure again.
  void CreateBrowser(TProjectListItem* ACurPMItem);
  /// Creates the browser when not yet asked; false only when it failed.
  bool IsContextReady();
  /// Navigates to NormalizeUrl(aUrl); false (with a toast) unless the browser is ready, or when
  /// the browser refuses the address.
  bool SetUrl(const std::string& aUrl);
  /// Shows AReason (or the general failure text) on the waiting panel; the form may close.
  void SetFailed(const std::string& AReason = "");
  /// The print command's result (called by the tab manager).
  void ThreadDone(int TabID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                  const TBaseProject* Project, TStatusResult Status, bool& DoCancel);
  /// Kept for the tab manager's start-up: the engine needs nothing loaded beforehand.
  static void LoadChromeApplication() {}

  /// Calls Then once the browser has stopped getting ready (and, with CountLoading, no page
  /// loads), with true when it is ready; at once when it is not getting ready now. A wait of
  /// more than Seconds whole seconds fails the browser with Reason and calls Then with false.
  /// Waits end oldest first, from the event loop (the browser's queued report of its creation,
  /// or a later turn than the change that ended them); a form that goes first calls none.
  void WhenReady(int Seconds, bool CountLoading, const std::string& Reason, std::function<void(bool Ready)> Then);
  /// Opens NormalizeUrl(Target) in the desktop's default browser; on success the waiting panel
  /// shows Message with a note and a toast says so.
  bool OpenInDefaultBrowser(const std::string& Target, const std::string& Message);
  /// Opens the help site: waits for the browser, else hands the site to the default browser.
  void OpenHelp();
  /// One check of the creation timer: posts the creation once the browser exists, and fails
  /// after the last allowed check.
  void CheckWebViewCreated();
  /// Flips the forced dark preview, with its toast.
  void ToggleDarkMode();
  void Print();
  /// Asks for a file (AskPdfFileName) and writes the page there as a landscape PDF.
  void SavePdf();
  void FileLabelClick();
  void CloseBrowser();

  TReadyState ReadyState() const { return FReadyState; }
  TProjectListItem* CurPMItem() const { return FCurPMItem; }
  bool AsReports() const { return FAsReports; }
  /// Shows or hides the Auto Delete, Print and Save actions.
  void SetAsReports(bool Value);
  const std::string& ReportsPath() const { return FReportsPath; }
  void SetReportsPath(const std::string& Value) { FReportsPath = Value; }
  const std::string& DefaultSavePath() const { return FDefaultSavePath; }
  void SetDefaultSavePath(const std::string& Value) { FDefaultSavePath = Value; }
  bool IsLoading() const { return FIsLoading; }
  bool ThreadRunning() const { return FThreadRunning; }
  void SetThreadRunning(bool Value) { FThreadRunning = Value; }
  bool ForceDarkMode() const { return FForceDarkMode; }
  int Attempts() const { return FAttempts; }
  bool CanClose() const { return FCanClose; }

  /// The zoom factor of the track bar's position (0.2 to 1.8); the engine itself shows no
  /// less than AppliedZoomFactor's lower bound of 0.25.
  static double ZoomFactorFor(int Position);
  double ZoomFactor() const;
  double AppliedZoomFactor() const;
  /// The waiting panel's text, as set (CR LF line ends).
  const std::string& StatusText() const { return FStatusText; }
  bool StatusVisible() const;
  std::string FileLabelText() const;
  /// The address of the page shown, fully encoded; empty without a browser.
  std::string CurrentUrl() const;
  /// Runs a script in the page; Then gets its result once the page answers (never after the
  /// form has gone). Without a ready browser Then gets an invalid value at once.
  void RunScript(const QString& Script, std::function<void(const QVariant& Result)> Then);
  /// The page as shown.
  QImage GrabPage() const;

  /// Raised when the browser becomes ready.
  TNotifyEvent OnReady;
  /// The project manager's alert for the tab's item (the print is ready).
  std::function<void(TProjectListItem* Item, const std::string& Msg, TStatusResult Status)> OnProjectAlert;
  /// The report page of Item was deleted on close: the item's data compare tab drops the report
  /// data it kept for printing.
  std::function<void(TProjectListItem* Item)> OnReportDeleted;
  /// The browser has closed (its ready state is closed from here on).
  std::function<void()> OnClosed;
  /// The print dialog over Printer: true when the user chose to print.
  std::function<bool(QPrinter& Printer)> AskPrinter;
  /// A print is being made (the printer is kept until the engine has finished with it).
  bool Printing() const { return static_cast<bool>(FPrinter); }
  /// The Save as PDF dialog: the chosen file, or empty when cancelled.
  std::function<std::string(const std::string& StartFolder)> AskPdfFileName;

  /// The tab's "&File" menu (Back, Refresh, Dark Mode, a report's Save, Print and Auto Delete,
  /// Exit), merged into the window's menus.
  QMenu* FileMenu() const { return FFileMenu; }

  QAction* aRefresh = nullptr;
  QAction* aBack = nullptr;
  QAction* aPrint = nullptr;
  QAction* aAutoDeleteReport = nullptr;
  QAction* aSavePDF = nullptr;
  QAction* aDarkToggle = nullptr;
  QSlider* tbZoom = nullptr;
  QLabel* lFile = nullptr;
  QLabel* lStatus = nullptr;
  QWidget* pOffScreen = nullptr;
  QToolButton* btnAutoDelete = nullptr;
  /// The report's Save and Print buttons (shown, as Auto Delete's, only for a report).
  QToolButton* btnSavePDF = nullptr;
  QToolButton* btnPrint = nullptr;

protected:
  /// Asks the engine for the browser; false with Error when it cannot be asked. The browser
  /// exists once its first, empty page has loaded.
  virtual bool StartBrowserCreation(std::string& Error);
  bool BrowserExists() const { return FBrowserCreated; }

  bool event(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildForm();
  void Post(int Message, std::intptr_t WParam);
  void ShowStatus(const std::string& Text);
  std::string FailureText(const std::string& Reason) const;
  void StartLoading();
  void StopLoading();
  void ApplyDarkMode();
  void ApplyZoom();
  void CreationCompleted(int ResultCode);
  void NavigationCompleted(bool Success, const std::string& Url);
  void PdfDone(bool Success);
  void AlertPrintReady(TStatusResult Status);
  void AutoDeleteReport();
  void UpdateDarkAction();
  bool StillGettingReady(bool CountLoading) const;
  /// Ends the waits of WhenReady that no longer wait, from a later turn of the event loop.
  void SettleReadyWaitsLater();
  void SettleReadyWaits();

  TProjectListItem* FCurPMItem = nullptr;
  TReadyState FReadyState = TReadyState::rsNotReady;
  bool FAsReports = false;
  std::string FReportsPath;
  std::string FDefaultSavePath;
  bool FIsLoading = false;
  bool FThreadRunning = false;
  bool FForceDarkMode = false;
  QTimer* FTimerCreate = nullptr;
  int FAttempts = 0;
  std::string FPendingPdfFileName;
  bool FCanClose = false;
  bool FClosing = false;
  bool FShown = false;
  bool FBrowserCreated = false;
  /// Why the engine cannot start here (the helper check); empty when it can.
  std::string FStartupProblem;
  /// The exit code of a page process that ended abnormally; 0 while none did.
  int FLastErrorCode = 0;
  std::string FStatusText;
  QWebEngineView* FBrowser = nullptr;
  std::unique_ptr<QPrinter> FPrinter;
  QMenu* FFileMenu = nullptr;
  QWidget* pHeader = nullptr;
  QWidget* pWaiting = nullptr;
  QWidget* pBrowserHost = nullptr;
  QStackedLayout* FStack = nullptr;
  TKivoProgress* pbLoading = nullptr;
  QLabel* lZoom = nullptr;
  struct TReadyWait {
    int Id = 0;
    bool CountLoading = false;
    std::function<void(bool Ready)> Then;
  };
  /// The callers of WhenReady still waiting, oldest first.
  std::deque<TReadyWait> FReadyWaits;
  int FLastReadyWait = 0;
  bool FSettlePosted = false;
};

/// The entry points of the tab manager: a print tab for a project item ("Print " + the
/// project's name), whose browser starts at once, and the help tab ("Help"), which opens the
/// help site once its browser is ready. Parent owns the form.
TfEdgeBrowser* OpenPrintTab(QWidget* Parent, TProjectListItem* Item);
TfEdgeBrowser* OpenHelpTab(QWidget* Parent);

} // namespace orv::ui
