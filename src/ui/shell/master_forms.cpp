#include "ui/shell/master_forms.h"

#include "ui/data/data_compare.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/project_manager_form.h"
#include "ui/schema/schema_compare.h"
#include "ui/schema/schema_view.h"
#include "ui/script/svr_sync_form.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

// ---- TFormPanel ----

TFormPanel::TFormPanel(QWidget* Host, const char* Name) {
  FPanel = new QWidget(Host);
  FPanel->setObjectName(Name);
  auto* column = new QVBoxLayout(FPanel);
  column->setContentsMargins(8, 8, 8, 8);
  FList = new QListWidget(FPanel);
  FList->setObjectName("lbLines");
  column->addWidget(FList, 1);
  FButtons = new QWidget(FPanel);
  auto* row = new QHBoxLayout(FButtons);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch();
  FButtons->hide();
  column->addWidget(FButtons);
  if (Host && Host->layout())
    Host->layout()->addWidget(FPanel);
  FPanel->hide();
}

TFormPanel::~TFormPanel() { delete FPanel.data(); }

void TFormPanel::SetLines(const std::vector<std::string>& Lines) {
  if (!FPanel)
    return;
  FList->clear();
  for (const std::string& line : Lines)
    FList->addItem(QString::fromStdString(line));
}

void TFormPanel::SetVisible(bool Value) {
  if (FPanel)
    FPanel->setVisible(Value);
}

void TFormPanel::AddButton(const char* Caption, std::function<void()> OnClick) {
  auto* button = new QPushButton(QString::fromUtf8(Caption), FButtons);
  button->setObjectName(QString("b") + Caption);
  QObject::connect(button, &QPushButton::clicked, button, [OnClick = std::move(OnClick)] { OnClick(); });
  static_cast<QHBoxLayout*>(FButtons->layout())->addWidget(button);
  FButtons->show();
}

// ---- TQtProjectManagerForm ----

TQtProjectManagerForm::TQtProjectManagerForm(TProjectList* List, QWidget* Host)
    : TProjectManagerStandIn(List), FPanel(Host, "fProjectManager") {}

void TQtProjectManagerForm::LoadList() {
  TProjectManagerStandIn::LoadList();
  FPanel.SetLines(Lines());
}

void TQtProjectManagerForm::ProcessingError(const std::string& Msg, TProjectListItem* Entry) {
  TProjectManagerStandIn::ProcessingError(Msg, Entry);
  FPanel.SetLines(Lines());
}

void TQtProjectManagerForm::Processing(const std::string& Msg, TProjectListItem* Entry) {
  TProjectManagerStandIn::Processing(Msg, Entry);
  FPanel.SetLines(Lines());
}

void TQtProjectManagerForm::Show() {
  TTabForm::Show();
  FPanel.SetVisible(true);
}

void TQtProjectManagerForm::Hide() {
  TTabForm::Hide();
  FPanel.SetVisible(false);
}

// ---- TMasterFormFactory ----

std::unique_ptr<TTabForm> TMasterFormFactory::MakeForm(TTabType Type, TTabItem& Tab) {
  switch (Type) {
  case TTabType::ttProjectMgr:
    return std::make_unique<TfProjectManager>(FTabs, FHost);
  case TTabType::ttProjectEdit:
  case TTabType::ttProjectDup:
  case TTabType::ttProjectImport:
    return std::make_unique<TfEditProject>(FTabs, Tab, FHost);
  case TTabType::ttSchemaCompare:
    return std::make_unique<TfSchemaCompare>(FTabs, Tab, FHost);
  case TTabType::ttSchemaView:
    return std::make_unique<TfSchemaView>(FTabs, Tab, FHost);
  case TTabType::ttDataCompare:
    return std::make_unique<TfDataCompare>(FTabs, Tab, FHost);
  case TTabType::ttPrint:
  case TTabType::ttHelp:
    if (const TBrowserTabSupport* browser = BrowserTabs(); browser && browser->MakeForm)
      return browser->MakeForm(FTabs, Type, FHost);
    return nullptr;
  case TTabType::ttScript:
  case TTabType::ttDataScript:
    return std::make_unique<TfSvrSync>(FTabs, Tab, FHost);
  default:
    return nullptr;
  }
}

namespace {

std::unique_ptr<TBrowserTabSupport>& BrowserSupport() {
  static std::unique_ptr<TBrowserTabSupport> support;
  return support;
}

} // namespace

void RegisterBrowserTabs(TBrowserTabSupport Support) {
  BrowserSupport() = std::make_unique<TBrowserTabSupport>(std::move(Support));
}

const TBrowserTabSupport* BrowserTabs() { return BrowserSupport().get(); }

QWidget* TabFormWidget(TTabForm* Form) {
  if (!Form)
    return nullptr;
  if (auto* widget = dynamic_cast<QWidget*>(Form))
    return widget;
  if (auto* manager = dynamic_cast<TfProjectManager*>(Form))
    return manager->Widget();
  if (auto* compare = dynamic_cast<TfSchemaCompare*>(Form))
    return compare->Widget();
  if (auto* data = dynamic_cast<TfDataCompare*>(Form))
    return data->Widget();
  if (auto* editor = dynamic_cast<TfEditProject*>(Form))
    return editor->Widget();
  if (auto* view = dynamic_cast<TfSchemaView*>(Form))
    return view->Widget();
  if (auto* manager = dynamic_cast<TQtProjectManagerForm*>(Form))
    return manager->Panel();
  return nullptr;
}

} // namespace orv::ui
