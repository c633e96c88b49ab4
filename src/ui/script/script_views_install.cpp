#include "ui/base/hosted_form.h"
#include "ui/script/script_views_install.h"

#include "app/control_unit.h"
#include "app/on_completion_host.h"
#include "app/tab_model.h"
#include "exec/on_completion_controller.h"
#include "project/base_project.h"
#include "ui/script/script_services.h"
#include "ui/script/std_data_display_form.h"
#include "ui/script/svr_sync_form.h"
#include "ui/base/window_events.h"

#include "project/project_list.h"

#include <QtCore/QPointer>
#include <QtWidgets/QStackedWidget>
#include <QtGui/QKeySequence>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>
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

/// The "Script <project>" tab a completion step opens: the runner with the step's script, under
/// the header of the comparison's own script tab: Execute (F6, against the project's target
/// where this program runs scripts on its kind), Print, Save and Copy. The runner outlives the
/// tab (the steps may still name its file as the user closes the tab): it goes back to the
/// hidden base panel as the tab goes.
class TfOncScriptTab : public QWidget, public TTabForm, public THostedForm {
public:
  TfOncScriptTab(TfStdDataDisplay& Runner, std::shared_ptr<TBaseProject> Project, QWidget* Base)
      : QWidget(Base), FRunner(&Runner), FBase(Base), FProject(std::move(Project)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(this);
    header->setObjectName("PM");
    auto* buttons = new QHBoxLayout(header);
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(5);
    const auto button = [&](const char* Name, const char* Caption, const char* Hint) {
      auto* b = new QToolButton(header);
      b->setObjectName(Name);
      b->setText(Caption);
      b->setToolTip(Hint);
      b->setAccessibleName(Caption);
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
      buttons->addWidget(b);
      return b;
    };
    FExecute = button("bSync", "Execute",
                      "Run Script on target server updating the database.\rPlease backup target before running this "
                      "script");
    FExecute->setShortcut(QKeySequence(Qt::Key_F6));
    FPrint = button("bPrint", "Print", "Print the script");
    FSave = button("bSave", "Save", "Save the script to file");
    FCopy = button("bCopy", "Copy", "Save the script to clipboard\rVery large scripts may impact system resources.");
    buttons->addStretch(1);
    layout->addWidget(header);
    layout->addWidget(&Runner, 1);
    Runner.show();
    connect(FExecute, &QToolButton::clicked, this, [this] { Execute(); });
    connect(FPrint, &QToolButton::clicked, this, [this] {
      if (FRunner)
        FRunner->PrintScript(false);
    });
    connect(FSave, &QToolButton::clicked, this, [this] {
      try {
        if (FRunner)
          FRunner->SaveScript("");
      } catch (const std::exception& e) {
        // The script cannot be saved (a button's click, from Qt): the user is told why.
        ScriptViewServices().Toast(e.what(), 6000);
      }
    });
    connect(FCopy, &QToolButton::clicked, this, [this] {
      if (FRunner)
        SendWindowMessage(FRunner, TfStdDataDisplay::kCopyMessage);
    });
    Runner.OnScriptDone = [this] { SetButtons(/*Running=*/false); };
    SetButtons(/*Running=*/false);
  }
  ~TfOncScriptTab() override {
    if (FRunner) {
      FRunner->OnScriptDone = nullptr;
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
  TBaseProject* GetCurrentProject() const override { return FProject.get(); }
  TfStdDataDisplay* Runner() const { return FRunner.data(); }
  // The tab's page is the tab itself; the runner in it merges no main menus of its own.
  QWidget* RootWidget() const override { return const_cast<TfOncScriptTab*>(this); }
  QList<QMenu*> MainMenus() const override { return {}; }

private:
  void Execute() {
    if (!FRunner || !FExecute->isEnabled())
      return;
    SetButtons(/*Running=*/true);
    FRunner->RunQuery(FProject.get(), false);
    if (!FRunner->Running())
      SetButtons(/*Running=*/false);
  }
  void SetButtons(bool Running) {
    for (QToolButton* b : {FPrint, FSave, FCopy})
      b->setEnabled(!Running);
    FExecute->setEnabled(!Running && CanRunScriptOn(FProject.get()));
  }

  QPointer<TfStdDataDisplay> FRunner;
  QPointer<QWidget> FBase;
  std::shared_ptr<TBaseProject> FProject;
  QToolButton* FExecute = nullptr;
  QToolButton* FPrint = nullptr;
  QToolButton* FSave = nullptr;
  QToolButton* FCopy = nullptr;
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
      // The comparison's project lives as long as the tab that may still run its script.
      std::shared_ptr<TBaseProject> project = parent->Project;
      if (!project || project.get() != &Project)
        project = std::shared_ptr<TBaseProject>(std::shared_ptr<TBaseProject>{}, &Project);
      auto form = std::make_unique<TfOncScriptTab>(*runner, std::move(project), stack);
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
