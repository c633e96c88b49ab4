// Pictures of a new data compare project's wizard in the editor, reached as the user reaches it
// (New Project, Project Type "Data Compare"): its type, semi-adaptive, execute and storage cards;
// and, against the test PostgreSQL server, its connection card typed in and the table selection
// page the tables load into.

#include "shot_registry.h"
#include "shot_window.h"

#include "loader/postgres/pg_test_database.h"
#include "support/test_servers.h"
#include "ui/data/data_selection.h"
#include "ui/data/data_wizard.h"
#include "ui/data/data_wizard_rules.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <optional>
#include <string>
#include <vector>

namespace orv::ui::shots {
namespace {

/// Next until the wizard shows Card; false when it stops before it.
bool NextTo(TfDataWizard& Wizard, int Card) {
  for (int guard = 0; guard < 8 && Wizard.CurrentCard() < Card && Wizard.bNext->isEnabled(); ++guard) {
    Wizard.bNext->click();
    Settle();
  }
  return Wizard.CurrentCard() == Card;
}

/// One side typed into its frame: PostgreSQL on the test server's address.
void TypePostgresSide(TfDataSource* Side, const test::TTestServer& Server, const std::string& Database) {
  if (!Side || !Choose(Side->findChild<QComboBox*>("cbType"), "PostgreSQL"))
    return;
  Settle();
  QWidget* frame = Side->ActiveConnectForm;
  if (!frame)
    return;
  TypeInto(frame->findChild<QLineEdit*>("cbServer"), Server.Host);
  TypeInto(frame->findChild<QLineEdit*>("ePort"), std::to_string(Server.Port));
  TypeInto(frame->findChild<QLineEdit*>("eUser"), Server.User);
  TypeInto(frame->findChild<QLineEdit*>("ePassword"), Server.Password);
  TypeInto(frame->findChild<QLineEdit*>("cbDatabase"), Database);
}

int ShootDataWizard(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  TTabItem* tab = window.NewFromManager();
  auto* editor = tab ? dynamic_cast<TfEditProject*>(tab->Form.get()) : nullptr;
  if (!editor || !Choose(editor->Widget()->findChild<QComboBox*>("cbProjectType"), "Data Compare") ||
      !editor->FDataWizard) {
    std::fprintf(stderr, "orv_screenshots: a new data compare project showed no wizard\n");
    return 1;
  }
  TfDataWizard& wizard = *editor->FDataWizard;
  int blank = window.Shoot("data_wizard_type");
  wizard.bSemiAdaptiveSelect->click();
  Settle();
  const std::pair<int, const char*> cards[] = {
      {wcSchemaOptions, "data_wizard_semi_adaptive"}, {wcExecuteSettings, "data_wizard_execute"}, {wcStorage, "data_wizard_storage"}};
  for (const auto& [card, name] : cards) {
    if (!NextTo(wizard, card)) {
      std::fprintf(stderr, "orv_screenshots: the wizard stopped at card %d before card %d\n", wizard.CurrentCard(), card);
      return blank + 1;
    }
    blank += window.Shoot(name);
  }
  const std::optional<test::TTestServer> pg = test::PostgresTestServer();
  if (!pg) {
    std::fprintf(stderr, "orv_screenshots: no PostgreSQL test server (ORV_PG_*): the table selection pictures are left out\n");
    return blank;
  }
  test::TPgTestDatabase source(*pg, "orv_shots_ws");
  test::TPgTestDatabase target(*pg, "orv_shots_wt");
  for (test::TPgTestDatabase* db : {&source, &target})
    db->Exec("create schema sales; create schema hr; "
             "create table sales.orders (id integer primary key, placed timestamp, customer text, total numeric); "
             "create table sales.customers (id integer primary key, name text, city text); "
             "create table hr.staff (id integer primary key, name text)");
  source.Exec("create table sales.returns (id integer primary key, reason text)");
  target.Exec("create table sales.returns_2023 (id integer primary key, reason text)");
  if (!NextTo(wizard, wcConnection))
    return blank + 1;
  TypePostgresSide(editor->Source, *pg, source.Name());
  TypePostgresSide(editor->Target, *pg, target.Name());
  blank += window.Shoot("data_wizard_connection");
  TfDataSelection* tables = editor->DataSelection;
  wizard.bNext->click();
  if (!tables || !window.PumpUntil([&] { return tables->Loaded && !tables->ThreadRunning(); }, 60)) {
    std::fprintf(stderr, "orv_screenshots: the wizard's tables did not load\n");
    return blank + 1;
  }
  Settle(800);
  blank += window.Shoot("data_table_selection");
  // The page's own tools on the focused table, each clicked as the user clicks it: the table
  // list (or the mapping), the columns, the compare index and the filters.
  const std::pair<const char*, const char*> tools[] = {{"bObjectMapping", "data_table_mapping"},
                                                       {"bColSelection", "data_column_page"},
                                                       {"bSortSelection", "data_key_panel"},
                                                       {"bFilters", "data_filter_panel"}};
  for (const auto& [button_name, picture] : tools) {
    auto* button = tables->findChild<QPushButton*>(button_name);
    if (!button || !button->isEnabled()) {
      std::fprintf(stderr, "orv_screenshots: the table selection's %s cannot be clicked\n", button_name);
      ++blank;
      continue;
    }
    const std::string name = picture;
    // A tool opens as a box over the dimmed editor (worked while it waits) or as a panel of the
    // page: either way the window's picture holds it.
    if (!window.WithModal([&] { button->click(); }, [&](QWidget&) { blank += window.Shoot(name); }, 3)) {
      blank += window.Shoot(name);
      if (Master.IsDimActive())
        Dlg().CancelPop();
    }
    Settle();
  }
  return blank;
}

const bool registered = RegisterShotSet("data_selection", ShootDataWizard);

} // namespace
} // namespace orv::ui::shots
