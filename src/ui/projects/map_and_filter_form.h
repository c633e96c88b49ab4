#pragma once
// TfMapAndFilter: the host of the "&Map && Filter" tab of the project editor: the schema
// mapping page above the load filter page, with a splitter between them.

#include "ui/projects/project_page.h"

#include <QtWidgets/QWidget>

#include <functional>

class QKeyEvent;

namespace orv {
class TBaseConnection;
class TControlUnit;
class TPreferences;
} // namespace orv

namespace orv::ui {

class TNewSplitter;
class TfLoadFilter;
class TfMapping;

class TfMapAndFilter : public QWidget, public TProjectPage {
  Q_OBJECT
public:
  /// Control runs the mapping page's schema-name commands.
  explicit TfMapAndFilter(TControlUnit* Control, QWidget* Parent = nullptr);

  /// Posted by the project editor when the tab is selected.
  static constexpr int kNowShowMessage = 11074;

  void UpdateProject(TBaseProject* Project) override;
  TBaseProject* CurrentProject() const { return FProject; }
  /// Makes the pages when missing, hands them the project and connections, and loads both.
  void Load(TBaseConnection* Source, TBaseConnection* Target, TPreferences* Preferences);
  void Load() override { Load(FSourceConnect, FTargetConnect, FPreferences); }
  void NowShow() override;
  void Reset() override;
  void SetAllColors() override;
  void GoSetFocus() override {}
  void SetSourceConnect(TBaseConnection* Connection);
  void SetTargetConnect(TBaseConnection* Connection);
  void UpdateMapping();

  TfMapping* Mapping = nullptr;
  TfLoadFilter* LoadFilter = nullptr;
  /// The project editor's key handler; every key pressed on the host goes to it.
  std::function<void(QKeyEvent*)> PPFormKeyDown;

protected:
  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  // Placed by hand: the splitter's pane sizes follow the height.
  void resizeEvent(QResizeEvent* Event) override;

private:
  TControlUnit* FControl;
  TBaseProject* FProject = nullptr;
  TBaseConnection* FSourceConnect = nullptr;
  TBaseConnection* FTargetConnect = nullptr;
  TPreferences* FPreferences = nullptr;
  QWidget* pMapping = nullptr;
  QWidget* pLoadFilter = nullptr;
  TNewSplitter* NewSplitter1 = nullptr;
};

} // namespace orv::ui
