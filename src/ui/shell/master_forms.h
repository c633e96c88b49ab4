#pragma once
// The forms of the main window's tabs while their own views are stand-ins: each is the model
// stand-in drawn as a panel of the base panel (a list of lines and, for runs, Script and
// Print). The factory makes them by tab type.

#include "app/tab_standins.h"
#include "project/base_project.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>

class QListWidget;
class QWidget;

namespace orv::ui {

/// A list panel in the base panel that shows and hides with its form.
class TFormPanel {
public:
  explicit TFormPanel(QWidget* Host, const char* Name);
  ~TFormPanel();
  void SetLines(const std::vector<std::string>& Lines);
  void SetVisible(bool Value);
  QWidget* Widget() const { return FPanel; }
  QListWidget* List() const { return FList; }
  /// Adds a button under the list.
  void AddButton(const char* Caption, std::function<void()> OnClick);

private:
  QPointer<QWidget> FPanel;
  QListWidget* FList = nullptr;
  QWidget* FButtons = nullptr;
};

class TQtProjectManagerForm : public TProjectManagerStandIn {
public:
  TQtProjectManagerForm(TProjectList* List, QWidget* Host);
  void LoadList() override;
  void ProcessingError(const std::string& Msg, TProjectListItem* Entry) override;
  void Processing(const std::string& Msg, TProjectListItem* Entry) override;
  void Show() override;
  void Hide() override;
  QWidget* Panel() const { return FPanel.Widget(); }

private:
  TFormPanel FPanel;
};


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

/// The widget that shows a tab's form: the form itself when it is a widget, else its panel;
/// nil for none.
QWidget* TabFormWidget(TTabForm* Form);

/// The forms of every tab type, hosted in the base panel.
class TMasterFormFactory : public TTabFormFactory {
public:
  TMasterFormFactory(TTabManager& Tabs, QWidget* Host) : FTabs(Tabs), FHost(Host) {}
  std::unique_ptr<TTabForm> MakeForm(TTabType Type, TTabItem& Tab) override;

private:
  TTabManager& FTabs;
  QWidget* FHost;
};

} // namespace orv::ui
