// A form's menu table names its actions: a name the form does not have fails with the form and
// the name, never an item that is quietly left out.

#include "ui/base/form_actions.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace orv::ui {
namespace {

TEST(FormActionsTest, AMenuNamingAMissingActionFailsWithTheFormAndTheName) {
  QWidget owner;
  TFormActions actions;
  actions.SetOwner(&owner);
  QAction* refresh = actions.Add("aRefresh", "Refresh", "", {}, [] {});
  EXPECT_EQ(refresh, RequiredMenuAction(actions.Action("aRefresh"), "TfExample", "aRefresh"));
  try {
    RequiredMenuAction(actions.Action("aRefrsh"), "TfExample", "aRefrsh");
    ADD_FAILURE() << "a missing action was taken";
  } catch (const std::logic_error& error) {
    EXPECT_EQ(std::string("TfExample: a menu names the action \"aRefrsh\", which the form does not have"),
              error.what());
  }
}

} // namespace
} // namespace orv::ui
