#pragma once
// What the connection frames' tests share: a frame of a kind on its own connection, with the
// preferences, a remembered-server list and a compare project, its commands recorded.

#include "core/preferences.h"
#include "project/project_groups.h"
#include "project/schema_compare_project.h"
#include "ui/projects/connect_form.h"

#include "project_views_fixture.h"

#include <memory>

namespace orv::ui::test {

class ConnectFramesTest : public ProjectViewsTest {
protected:
  void SetUp() override { StartViews(/*RealCommands=*/false); }
  void TearDown() override {
    FFrames.clear();
    ProjectViewsTest::TearDown();
  }
  /// A frame of type T on Connection, linked as the panel links it.
  template <typename T>
  T* Frame(TBaseConnection& Connection, TBaseProject* Project = nullptr) {
    auto frame = std::make_unique<T>(FTabs.get(), FHost.get());
    T* raw = frame.get();
    raw->SetCurrentProject(Project ? Project : &FProject);
    raw->SetServerList(&FServers);
    raw->SetSystemSettings(FManager->Preferences());
    raw->SetDSConnect(&Connection);
    raw->LinkDropDownPanels();
    raw->SetMapping(/*HasTarget=*/true, /*InitMap=*/false);
    raw->resize(420, 330);
    raw->show();
    FFrames.push_back(std::move(frame));
    return raw;
  }
  /// Delivers the newest recorded command's result.
  void Answer(TStatusResult Status, TCommandData Data = TCommandData()) {
    ASSERT_FALSE(FFake->Calls.empty());
    FFake->Deliver(FFake->Calls.size() - 1, Status, nullptr, std::move(Data));
  }
  TSchemaCompareProject FProject;
  TServerList FServers;
  std::vector<std::unique_ptr<QWidget>> FFrames;
};

} // namespace orv::ui::test
