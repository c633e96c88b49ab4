/*
 * Builds the form for a tab type and puts its widget on the host. MakeForm takes the form from
 * MakeTypedForm and passes it to HostTabForm, so placement works the same for each type. Print and
 * help forms come through one process-wide support record, which RegisterBrowserTabs fills and the
 * factory reads at each request.
 */
#include "ui/shell/master_forms.h"

#include "ui/base/hosted_form.h"
#include "ui/data/data_compare.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/project_manager_form.h"
#include "ui/schema/schema_compare.h"
#include "ui/schema/schema_view.h"
#include "ui/script/svr_sync_form.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QStackedWidget>

namespace orv::ui {

// ---- TMasterFormFactory ----

std::unique_ptr<TTabForm> TMasterFormFactory::MakeForm(TTabType Type, TTabItem& Tab) {
  std::unique_ptr<TTabForm> form = MakeTypedForm(Type, Tab);
  // A null form may arrive here: TabFormWidget finds no widget in it, HostTabForm returns early,
  // and the caller receives the null.
  HostTabForm(FHost, form.get());
  return form;
}

std::unique_ptr<TTabForm> TMasterFormFactory::MakeTypedForm(TTabType Type, TTabItem& Tab) {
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
    // Both tests matter, as calling an empty std::function throws std::bad_function_call.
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
  // Built on first use, so a registration that runs before main cannot meet an unconstructed
  // pointer.
  static std::unique_ptr<TBrowserTabSupport> support;
  return support;
}

} // namespace

void RegisterBrowserTabs(TBrowserTabSupport Support) {
  // A second registration destroys the earlier record, and with it whatever pointer BrowserTabs()
  // gave out before.
  BrowserSupport() = std::make_unique<TBrowserTabSupport>(std::move(Support));
}

const TBrowserTabSupport* BrowserTabs() { return BrowserSupport().get(); }

QWidget* TabFormWidget(TTabForm* Form) {
  auto* hosted = dynamic_cast<THostedForm*>(Form);
  return hosted ? hosted->RootWidget() : nullptr;
}

void HostTabForm(QWidget* Host, TTabForm* Form) {
  QWidget* page = TabFormWidget(Form);
  if (!Host || !page)
    return;
  if (auto* stack = qobject_cast<QStackedWidget*>(Host)) {
    if (stack->indexOf(page) < 0)
      stack->addWidget(page);
    return;
  }
  // Qt hides a widget when it is reparented, so a page already under Host is left alone.
  if (page->parentWidget() != Host)
    page->setParent(Host);
  if (Host->layout() && Host->layout()->indexOf(page) < 0)
    Host->layout()->addWidget(page);
}

} // namespace orv::ui
