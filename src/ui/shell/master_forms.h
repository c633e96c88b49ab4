#pragma once
// The forms of the main window's tabs, made by tab type, and the browser tab's forms when the
// program links the browser library.

#include "app/tab_model.h"
#include "project/base_project.h"

#include <functional>
#include <memory>

class QWidget;

namespace orv::ui {

/// The browser tab of report and help tabs, when the program links the browser library: its
/// forms, and the engine's process-wide start. Without it those tabs have no form and the tab
/// manager says the browser is not available.
struct TBrowserTabSupport {
  /// Before the application object exists (the engine shares its contexts with the window's).
  std::function<void()> BeforeApplication;
  std::function<bool()> Initialized;
  /// Starts the engine for the process; false when it cannot start here.
  std::function<bool()> Initialize;
  /// A form for ttPrint or ttHelp in Host.
  std::function<std::unique_ptr<TTabForm>(TTabManager& Tabs, TTabType Type, QWidget* Host)> MakeForm;
};
/// Registered once, before main runs, by the program's entry; nil when not linked.
void RegisterBrowserTabs(TBrowserTabSupport Support);
const TBrowserTabSupport* BrowserTabs();

/// The widget that shows a tab's form: its root, when it is a hosted form (ui/base/hosted_form.h);
/// nil for none or for a form without widgets (the tests' stand-ins).
QWidget* TabFormWidget(TTabForm* Form);

/// Makes Form's widget a page of Host: of the main window's page stack, or of another host's
/// layout (a test's). The window hosts every form; a form never joins its host itself.
void HostTabForm(QWidget* Host, TTabForm* Form);

/// The forms of every tab type, each a page of the base panel's stack.
class TMasterFormFactory : public TTabFormFactory {
public:
  TMasterFormFactory(TTabManager& Tabs, QWidget* Host) : FTabs(Tabs), FHost(Host) {}
  std::unique_ptr<TTabForm> MakeForm(TTabType Type, TTabItem& Tab) override;

private:
  std::unique_ptr<TTabForm> MakeTypedForm(TTabType Type, TTabItem& Tab);

  TTabManager& FTabs;
  QWidget* FHost;
};

} // namespace orv::ui
