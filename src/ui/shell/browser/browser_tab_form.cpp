/*
 * Adapts the browser widget to the form interface that the tab manager works with. Calls from the
 * manager are forwarded to the widget, and the widget's alert, close and report callbacks are
 * routed back through the form. The widget can go before the form, so the forwarding methods check
 * for it first. The end of the code bundles engine start-up and form creation into one set of
 * functions for registration.
 */
#include "ui/shell/browser/browser_tab_form.h"

#include "project/project_list.h"
#include "ui/base/window_events.h"
#include "ui/data/data_compare.h"
#include "ui/shell/browser/browser_tab.h"
#include "ui/shell/browser/embedded_browser.h"
#include "ui/shell/master_forms.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

namespace orv::ui {

TBrowserTabForm::TBrowserTabForm(TTabManager& Tabs, TTabType Type, QWidget* Host)
    : FTabs(Tabs), FType(Type) {
  // The help tab starts its browser inside OpenHelpTab; a print tab gets an idle widget here,
  // because its project item only arrives with FormInit.
  FBrowser = Type == TTabType::ttHelp ? OpenHelpTab(Host) : new TfEdgeBrowser(Host);
  // "Print ready" reaches the project manager's entry and brings the print tab to the front.
  FBrowser->OnProjectAlert = [this](TProjectListItem* Item, const std::string& Msg, TStatusResult Status) {
    FTabs.ShowPMAlert(Item, Msg, Status, TTabAction::taSelect, TTabType::ttPrint);
  };
  // A close of the tab that waits for the browser goes on once it has ended.
  FBrowser->OnClosed = [this] { ReportEnded(); };
  // Message 11112: the item's data compare tab deletes the detail pages of its reports.
  FBrowser->OnReportDeleted = [this](TProjectListItem* Item) { DropReportDataOfEntry(FTabs, Item); };
}

// If the host has already destroyed the widget, the pointer reads null and the delete does
// nothing.
TBrowserTabForm::~TBrowserTabForm() { delete FBrowser.data(); }

TfEdgeBrowser* TBrowserTabForm::Browser() const { return FBrowser; }

QWidget* TBrowserTabForm::RootWidget() const { return FBrowser.data(); }

QList<QMenu*> TBrowserTabForm::MainMenus() const {
  if (!FBrowser)
    return {};
  return {FBrowser->FileMenu()};
}

void TBrowserTabForm::ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                                 const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  // Cleared before the widget check, so the tab does not stay marked as running when the widget is
  // gone.
  SetThreadRunning(false);
  if (FBrowser)
    FBrowser->ThreadDone(ATabID, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
}

void TBrowserTabForm::FormInit(TProjectListItem* Entry, TManagePreferences*) {
  if (FBrowser && FType == TTabType::ttPrint) {
    // Without an entry the title is just "Print ", and CreateBrowser receives null.
    FBrowser->setWindowTitle(QString::fromStdString("Print " + (Entry ? Entry->ProjectName : std::string())));
    FBrowser->CreateBrowser(Entry);
  }
}

// The window shows and hides the tab's page, the browser.
void TBrowserTabForm::Show() { TTabForm::Show(); }

void TBrowserTabForm::Hide() { TTabForm::Hide(); }

void TBrowserTabForm::Close() {
  // This only asks the widget to close; the end is reported through OnClosed, which may come
  // later.
  if (FBrowser)
    FBrowser->close();
}

void TBrowserTabForm::FocusFirst() {
  if (FBrowser && FBrowser->isVisible())
    FBrowser->setFocus();
}

orv::TReadyState TBrowserTabForm::ReadyState() const {
  using TModelState = orv::TReadyState;
  // A missing widget counts as closed, so rsClosed is also the answer after the widget's
  // destruction.
  if (!FBrowser)
    return TModelState::rsClosed;
  // The two enums are separate types, so states are matched by name and do not depend on equal
  // numbering.
  switch (FBrowser->ReadyState()) {
  case ui::TReadyState::rsNotReady: return TModelState::rsNotReady;
  case ui::TReadyState::rsGettingReady: return TModelState::rsGettingReady;
  case ui::TReadyState::rsReady: return TModelState::rsReady;
  case ui::TReadyState::rsFailed: return TModelState::rsFailed;
  case ui::TReadyState::rsClosing: return TModelState::rsClosing;
  case ui::TReadyState::rsClosed: return TModelState::rsClosed;
  }
  return TModelState::rsClosed;
}

TBrowserTabSupport BrowserTabSupport() {
  TBrowserTabSupport support;
  support.BeforeApplication = [] { Embedded::Browser::PrepareBeforeApplication(); };
  support.Initialized = [] { return Embedded::Browser::IsBrowserInitialized(); };
  support.Initialize = [] {
    // A failed start is not tried again: later calls skip InitializeBrowser and return false.
    if (!Embedded::Browser::IsBrowserInitialized() && !Embedded::Browser::BrowserInitFailed())
      Embedded::Browser::InitializeBrowser();
    return Embedded::Browser::IsBrowserInitialized();
  };
  support.MakeForm = [](TTabManager& Tabs, TTabType Type, QWidget* Host) -> std::unique_ptr<TTabForm> {
    return std::make_unique<TBrowserTabForm>(Tabs, Type, Host);
  };
  return support;
}

void RegisterBrowserTabSupport() { RegisterBrowserTabs(BrowserTabSupport()); }

} // namespace orv::ui
