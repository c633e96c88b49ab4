// orv_screenshots: opens each form on fixture data in each look and writes a PNG of it into
// the folder named on the command line (build/screenshots/ by default). Ends with 1, naming
// the pictures, when any comes out blank.

#include "ui/base/larch_application.h"
#include "ui/base/ui_resources.h"
#include "ui/support/screenshot_check.h"
#include "ui/theme/color_list.h"
#include "ui/theme/color_manager_form.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/theme/theme_register.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orv::ui;

struct TShot {
  std::string Name;
  std::function<std::unique_ptr<QWidget>(const std::string& Folder)> Open;
};

// The colour page on the defaults, an entry of the general grids in focus.
std::unique_ptr<QWidget> OpenColorPage(const std::string& Folder) {
  auto page = std::make_unique<TfColorManager>();
  page->Initialize(Folder);
  page->resize(900, 560);
  page->show();
  QTreeWidgetItem* grids = page->Tree()->topLevelItem(1);
  grids->setExpanded(true);
  page->Tree()->setCurrentItem(grids->child(4));
  return page;
}

void Settle() {
  for (int pass = 0; pass < 5; ++pass)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "screenshots";
  TLarchApplication app(argc, argv);
  InitUiResources();
  LarchThemeRegister();
  TThemeMgr::Instance()->RegisterSVGCollection(&MasterIcons(), 384);
  QTemporaryDir projects;
  SetColorList(MakeStartColorList(projects.path().toStdString()));
  QDir().mkpath(QString::fromStdString(folder));
  const std::vector<TShot> shots = {{"color_page", OpenColorPage}};
  const std::pair<const char*, const char*> looks[] = {{kFusionLightStyleName, "light"},
                                                       {kFusionDarkStyleName, "dark"}};
  int blank = 0;
  for (const auto& [style, look] : looks) {
    TThemeMgr::Instance()->SwitchStyle(style);
    TThemeMgr::Instance()->SetSVGDefaultColor();
    for (const TShot& shot : shots) {
      const std::unique_ptr<QWidget> form = shot.Open(projects.path().toStdString());
      Settle();
      const QImage picture = form->grab().toImage();
      const std::string file = folder + "/" + shot.Name + "_" + look + ".png";
      if (!picture.save(QString::fromStdString(file))) {
        std::fprintf(stderr, "orv_screenshots: %s could not be written\n", file.c_str());
        ++blank;
      }
      if (const std::string reason = test::BlankReason(picture); !reason.empty()) {
        std::fprintf(stderr, "orv_screenshots: %s is blank (%s)\n", file.c_str(), reason.c_str());
        ++blank;
      } else {
        std::printf("%s\n", file.c_str());
      }
    }
  }
  SetColorList(nullptr);
  LarchThemeUnregister();
  return blank == 0 ? 0 : 1;
}
