#pragma once
// The report and help tabs' form for the tab manager: a TfEdgeBrowser in the window's base
// panel behind the tab form interface, and the support the program registers so that the
// window's form factory and browser start reach it. The engine's headers stay in the browser
// tab's own source.

#include "app/tab_model.h"
#include "ui/base/hosted_form.h"

#include <QtCore/QPointer>

class QWidget;

namespace orv::ui {

class TfEdgeBrowser;
struct TBrowserTabSupport;

class TBrowserTabForm : public TTabForm, public THostedForm {
public:
  /// A print tab (its browser starts when the tab is given its project) or the help tab (which
  /// opens the help site once its browser is ready), in Host.
  TBrowserTabForm(TTabManager& Tabs, TTabType Type, QWidget* Host);
  ~TBrowserTabForm() override;

  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  void FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) override;
  void Show() override;
  void Hide() override;
  void Close() override;
  void FocusFirst() override;
  bool IsBrowser() const override { return true; }
  orv::TReadyState ReadyState() const override;
  /// The browser's "&File" menu.
  std::vector<std::string> Menus() const override { return {"&File"}; }
  QList<QMenu*> MainMenus() const override;
  QWidget* RootWidget() const override;

  TfEdgeBrowser* Browser() const;

private:
  TTabManager& FTabs;
  TTabType FType;
  QPointer<TfEdgeBrowser> FBrowser;
};

/// The browser library's support for the window.
TBrowserTabSupport BrowserTabSupport();
/// Registers it as the window's browser tab support.
void RegisterBrowserTabSupport();

} // namespace orv::ui
