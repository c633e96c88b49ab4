// The reversed direction's hold on a project-list entry: a reload while reversed enters the
// session again, and must not take the "off" values it set as the entry's own.

#include "ui/schema/switch_session.h"

#include "project/project_list.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(SwitchSessionTest, RepeatedReversalsGiveTheEntrysOwnSettingsBackOnce) {
  TProjectListItem entry;
  entry.AutoRefresh = true;
  entry.PreventOnComp = false;
  entry.SOC = TSyncOnComp::socRun;
  TSwitchSession session;
  session.Enter(entry, nullptr);
  session.Enter(entry, nullptr); // the reload of the reversed comparison
  EXPECT_TRUE(session.Captured());
  EXPECT_FALSE(entry.AutoRefresh);
  EXPECT_TRUE(entry.PreventOnComp);
  EXPECT_TRUE(entry.DidSwitch);
  EXPECT_EQ(TSyncOnComp::socNone, entry.SOC);

  session.Leave(entry, nullptr);
  EXPECT_FALSE(session.Captured());
  EXPECT_TRUE(entry.AutoRefresh);
  EXPECT_FALSE(entry.PreventOnComp);
  EXPECT_FALSE(entry.DidSwitch);

  // Leaving again (the tab closes in the normal direction) changes nothing the user set since.
  entry.AutoRefresh = false;
  entry.PreventOnComp = true;
  session.Leave(entry, nullptr);
  EXPECT_FALSE(entry.AutoRefresh);
  EXPECT_TRUE(entry.PreventOnComp);
}

} // namespace
} // namespace orv::ui
