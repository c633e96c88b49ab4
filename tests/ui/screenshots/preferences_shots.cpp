// Pictures of the preferences dialog, opened from the window's Preferences command: each of its
// seven cards over the dimmed window, and the colour page with an entry of the general grids in
// focus.

#include "shot_registry.h"
#include "shot_window.h"

#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/web_settings.h"
#include "ui/dialogs/color_manager_form.h"
#include "ui/projects/preferences_form.h"
#include "ui/shell/master_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

namespace orv::ui::shots {
namespace {

int ShootPreferences(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  // The mail settings a user has saved before.
  TLarchSmtpSettings& mail = *window.Preferences().Preferences()->Email();
  mail.Server = "smtp.example.com";
  mail.Port = 587;
  mail.User = "reports";
  mail.Email_Sender = "larch@example.com";
  mail.SetTLSMode(3);
  static const char* const kNames[] = {"locations", "project", "display", "colors", "db_options", "email", "proxy"};
  int blank = 0;
  const bool opened = window.WithModal([&] { Master.Action("aPreferences")->trigger(); }, [&](QWidget& Box) {
    // The dialog sits over the dimmed window, or in a window of its own when it is larger.
    auto* dialog = dynamic_cast<TfPreferences*>(&Box);
    if (!dialog)
      dialog = Box.findChild<TfPreferences*>();
    if (!dialog) {
      std::fprintf(stderr, "orv_screenshots: Preferences opened a %s\n", Box.metaObject()->className());
      ++blank;
      return;
    }
    // Over the dimmed window it is photographed with the window; in a window of its own, alone.
    auto shoot = [&](const std::string& Name) {
      return dialog->isWindow() ? window.ShootOwn(Name, *dialog) : window.Shoot(Name);
    };
    TypeInto(dialog->eSendTo, "me@example.com");
    for (int card = 0; card < 7; ++card) {
      dialog->ShowCard(card);
      blank += shoot(std::string("preferences_") + kNames[card]);
    }
    // The colour page, an entry of the general grids in focus.
    dialog->ShowCard(3);
    if (auto* colors = dialog->findChild<TfColorManager*>(); colors && colors->Tree()->topLevelItemCount() > 1) {
      QTreeWidgetItem* grids = colors->Tree()->topLevelItem(1);
      grids->setExpanded(true);
      if (grids->childCount() > 4)
        colors->Tree()->setCurrentItem(grids->child(4));
      blank += shoot("color_page");
    } else {
      std::fprintf(stderr, "orv_screenshots: the preferences have no colour page\n");
      ++blank;
    }
    dialog->reject();
  });
  if (!opened) {
    std::fprintf(stderr, "orv_screenshots: Preferences did not open\n");
    ++blank;
  }
  return blank;
}

const bool registered = RegisterShotSet("preferences", ShootPreferences);

} // namespace
} // namespace orv::ui::shots
