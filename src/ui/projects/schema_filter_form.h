#pragma once
// TfSchemaFilter: the "Schema &Filter" page of a schema view project: the schemas of the
// source database, fetched through the tab manager, with a tick for each schema to load; the
// ticks are the connection's schema include list.

#include "app/control_types.h"
#include "app/tab_model.h"
#include "ui/projects/project_page.h"

#include <QtWidgets/QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace orv {
class TBaseConnection;
class TProjectListItem;
} // namespace orv

namespace orv::ui {

class TfSchemaFilter : public QWidget, public TProjectPage, public TCmdActionOwner {
  Q_OBJECT
public:
  TfSchemaFilter(TTabManager& Tabs, QWidget* Parent = nullptr);
  ~TfSchemaFilter() override;

  void UpdateProject(TBaseProject* Project) override { FProject = Project; }
  TBaseProject* Project() const { return FProject; }
  TProjectListItem* ProjectListItem = nullptr;
  TBaseConnection* SourceConnect = nullptr;

  /// Shows the status panel; makes Connection the page's, or without one empties the list.
  void Load(TBaseConnection* Connection);
  void Load() override { Load(SourceConnect); }
  /// Fetches the list when the filter is on and the list is empty.
  void NowShow() override;
  void GoSetFocus() override;
  /// Sets "Filter Schema" as a click would (the editor gives the project's state).
  void SetFilter(bool Checked);
  void DoLoadSchemaNames(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                         const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// The connection's include list from the ticks.
  void StoreSchemaInclude();
  bool RunningLoad() const { return FRunningLoad; }
  /// The names ticked, in list order.
  std::vector<std::string> Ticked() const;
  bool ActionShown() const;

  bool OwnerVisible() const override { return isVisible(); }

  QCheckBox* cbFilter = nullptr;
  QLabel* lCaption = nullptr;
  QPushButton* bRefresh = nullptr;
  QPushButton* bDeSelectAll = nullptr;
  QListWidget* lbSchemaList = nullptr;
  QWidget* pAction = nullptr;
  QLabel* lAction = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void FilterClicked();
  void ShowAction(bool Show);
  void EnableButtons(bool Enabled);

  TTabManager& FTabs;
  TBaseProject* FProject = nullptr;
  QStackedWidget* FStack = nullptr;
  bool FRunningLoad = false;
  bool FFilling = false;
};

} // namespace orv::ui
