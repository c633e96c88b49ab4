#include "ui/base/hosted_form.h"
#include "ui/script/script_views_install.h"

#include "app/control_unit.h"
#include "app/on_completion_host.h"
#include "app/tab_model.h"
#include "exec/on_completion_controller.h"
#include "project/base_project.h"
#include "ui/script/script_services.h"
#include "ui/script/std_data_display_form.h"

#include "project/project_list.h"

#include <QtCore/QPointer>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <vector>

namespace orv::ui {

namespace {

struct TInstalled {
  TDesktopRunPlatform Platform;
  std::vector<QPointer<TfStdDataDisplay>> Runners;
};

std::unique_ptr<TInstalled>& Installed() {
  static std::unique_ptr<TInstalled> installed;
  return installed;
}

/// The "Script <project>" tab a completion step opens: the runner with the step's script. The
/// runner outlives the tab (the steps may still name its file as the user closes the tab): it
/// goes back to the hidden base panel as the tab goes.
class TfOncScriptTab : public QWidget, public TTabForm, public THostedForm {
public:
  TfOncScriptTab(TfStdDataDisplay& Runner, QWidget* Base) : QWidget(Base), FRunner(&Runner), FBase(Base) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&Runner);
    Runner.show();
  }
  ~TfOncScriptTab() override {
    if (FRunner) {
      FRunner->hide();
      FRunner->setParent(FBase.data());
    }
  }
  bool ThreadRunning() const override { return FRunner && FRunner->ThreadRunning(); }
  /// The runner's own answer: it stores its editor settings with the entry, and while a run or
  /// a background save goes on it refuses and closes the tab once that has ended.
  bool CloseQuery() override { return !FRunner || FRunner->CloseQuery(); }
  void SetCancelCmd(bool Value) override {
    FCancelCmd = Value;
    if (FRunner)
      FRunner->SetCancelCmd(Value);
  }
  bool IsVisible() const override { return FVisible; }
  // The window shows and hides the tab's page, this widget.
  void Show() override { FVisible = true; }
  void Hide() override { FVisible = false; }
  void FocusFirst() override {
    if (FRunner)
      FRunner->PMSelected();
  }
  TfStdDataDisplay* Runner() const { return FRunner.data(); }
  // The tab's page is the tab itself; the runner in it merges no main menus of its own.
  QWidget* RootWidget() const override { return const_cast<TfOncScriptTab*>(this); }
  QList<QMenu*> MainMenus() const override { return {}; }

private:
  QPointer<TfStdDataDisplay> FRunner;
  QPointer<QWidget> FBase;
};

} // namespace

void InstallScriptViews(TTabManager& Tabs, QWidget* BasePanel) {
  UninstallScriptViews();
  Installed() = std::make_unique<TInstalled>();
  SetRunPlatform(&Installed()->Platform);
  QPointer<QWidget> base = BasePanel;
  SetOnCompletionScriptTabs([&Tabs, base](TOncTab& Parent, TBaseProject& Project) -> TStdDataDisplay& {
    auto* runner = new TfStdDataDisplay(Parent.PMItem, Tabs.Control(), &Tabs.Queue(), base.data());
    runner->IsSyncStyle = true;
    runner->FormInit(Parent.PMItem, &Project, Project.Preferences());
    runner->hide();
    Installed()->Runners.emplace_back(runner);
    // The step's script gets a tab of its own right after its comparison's, captioned with the
    // project; the selection stays where the user has it.
    TTabItem* parent = Tabs.FindTab(Parent.TabID);
    auto* stack = qobject_cast<QStackedWidget*>(base.data());
    if (parent && Tabs.TabBar() && stack) {
      const std::string caption =
          "Script " + (Parent.PMItem ? Parent.PMItem->ProjectName : Project.ProjectName());
      TTabItem* tab = Tabs.MakeTabItem(TTabType::ttScript, caption, caption);
      tab->PMItem = Parent.PMItem;
      tab->ParentTab = parent;
      auto form = std::make_unique<TfOncScriptTab>(*runner, stack);
      stack->addWidget(form.get());
      form->hide();
      tab->Form = std::move(form);
      // A close the runner put off until its run or save ended closes the tab then.
      runner->OnCloseNow = [&Tabs, id = tab->TabID] {
        if (TTabItem* pending = Tabs.FindTab(id))
          Tabs.CloseTabItem(pending, /*DoWait=*/false);
      };
      TTabBarItem* at = Tabs.FindTab(parent);
      Tabs.MakeTab(*tab, at ? Tabs.TabBar()->IndexOf(at) + 1 : -1);
      Tabs.TabBar()->Repaint();
    }
    return runner->Runner();
  });
}

void UninstallScriptViews() {
  SetOnCompletionScriptTabs(nullptr);
  if (!Installed())
    return;
  for (QPointer<TfStdDataDisplay>& runner : Installed()->Runners)
    delete runner.data();
  SetRunPlatform(nullptr);
  Installed().reset();
}

} // namespace orv::ui
