// TfMainWindow's look: the tab pictures, the tab bar's painter and colours, and the style and
// theme the preferences name.
#include "ui/shell/master_form.h"

#include "ui/projects/pm_icons.h"

#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "ui/base/ui_log.h"
#include "ui/shell/master_tab_bar.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/tab_painter.h"

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace orv::ui {

void TfMainWindow::FillTabImages() {
  // The picture of each tab's kind, at the index the tab manager gives it, drawn in the
  // current look's icon colour (so drawn again when the look changes).
  RegisterProjectIcons();
  static const std::pair<int, const char*> kTabPictures[] = {
      {15, "pen-to-square"},   {34, "schema-compare-24"}, {36, "schema-view-24"}, {39, "list-check"},
      {40, "data-compare-24"}, {41, "display-code"},      {52, "globe"},          {53, "circle-question"},
  };
  std::vector<QImage> images(54);
  for (const auto& [index, name] : kTabPictures)
    images[std::size_t(index)] = MasterIcons().Render(name, QSize(16, 16));
  FTabBar->Images = std::move(images);
}

// The window's painter as its form defines it: fonts, the colour pairs of each tab state, the
// bar's bottom line, the drop marker and the tabs' top margin; the close picture is the light
// look's cross.
void TfMainWindow::SetMainTabPainter(TJvTabBarWinXPainter& Painter) {
  QFont font("Segoe UI");
  font.setPixelSize(13);
  Painter.Font = font;
  Painter.SelectedFont = font;
  QFont disabled = font;
  disabled.setPixelSize(12);
  Painter.DisabledFont = disabled;
  Painter.FontColor = clWindowText;
  Painter.SelectedFontColor = clWindowText;
  Painter.DisabledFontColor = clGrayText;
  Painter.SetTabColor(TComplexColor{0xFBEDDB, 0xDECBBE});
  Painter.SetTabHotColor(TComplexColor{0xFDFFF4, 0xD8FF20});
  Painter.SetTabSelectColor(TComplexColor{0xF8F8F8, 0x14B9F9});
  Painter.SetTabStateColor(TComplexColor{0x7ECF8E, 0x37954A});
  Painter.SetTabState2Color(TComplexColor{0x035176, 0x046B9D});
  Painter.SetBackground(TComplexColor{clBlack, clWindow});
  Painter.SetBaseBorder(0xDBC9BA);
  Painter.MoveDividerColor = 0xC08E25;
  Painter.SetTabTopMargin(7);
  Painter.SetFixedTabSize(0);
  Painter.SetUseThemes(true);
  Painter.SetUseThemeClose(true);
  if (MasterIcons().Has("xmark")) {
    QImage close(12, 12, QImage::Format_ARGB32_Premultiplied);
    close.fill(Qt::white);
    QPainter draw(&close);
    draw.drawImage(0, 0, MasterIcons().Render("xmark", QSize(12, 12), 0x5B5BFF));
    draw.end();
    Painter.SetCloseImage(&close);
  }
}

void TfMainWindow::ApplyTabBarColors() {
  FillTabImages();
  TJvTabBarWinXPainter* painter = FTabBar->Painter();
  if (!painter)
    return;
  // The system style draws the classic look with the window's background and text colours;
  // any other style draws the tabs from its own elements and close button.
  const bool system = IsSystemStyleActive();
  painter->SetUseThemes(!system);
  painter->SetUseThemeClose(!system);
  if (system) {
    TComplexColor background = painter->Background();
    background.Color = clWindow;
    painter->SetBackground(background);
    painter->FontColor = clWindowText;
    painter->SelectedFontColor = clWindowText;
    painter->DisabledFontColor = clGrayText;
  }
  // The strip the bar sits in, with the menu buttons at its right, is one band with the tabs'
  // background: the window colour under the system style (which the panels' own palette does
  // not give: they would show grey beside white tabs), the painter's background (the style's
  // own) under any other; set again at every change of look.
  const QColor strip = ToQColor(system ? clWindow : painter->GetBackroundColor());
  for (QWidget* panel : {FMenuPanel, FTabPanel}) {
    if (!panel)
      continue;
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, strip);
    panel->setPalette(colours);
    panel->setAutoFillBackground(true);
  }
  TColorList* colors = ColorList();
  if (!colors) {
    FTabBar->update();
    return;
  }
  try {
    colors->SetTabCloseImage(painter, &MasterIcons());
  } catch (const std::exception& e) {
    // The close image cannot be drawn (its icon or colours): the tabs keep their old image,
    // a best-effort display that must not stop the colours being applied; it is logged.
    LogUiMessage(std::string("The tab close image could not be made: ") + e.what());
  }
  if (system && !FDesignCloseImage.isNull())
    painter->SetCloseImage(&FDesignCloseImage);
  // Busy tabs: a running comparison, a script in the making.
  const TColor compare = colors->PaintBGColor("Tab.Compare");
  const TColor script = colors->PaintBGColor("Tab.Script");
  painter->SetTabStateColor(TComplexColor{compare, compare});
  painter->SetTabState2Color(TComplexColor{script, script});
  FTabBar->update();
}

std::string TfMainWindow::PreferredStyleName() const {
  if (FServices.Preferences)
    if (const TPreferences* prefs = FServices.Preferences->Preferences())
      if (const TEditorSettings* editor = prefs->EditorSettings()) {
        if (!editor->CurrentStyleName.empty())
          return editor->CurrentStyleName;
        // Settings written by the installer name the look by its place in the list of looks
        // only (a dark desktop gets the dark look that way).
        const std::vector<std::string> names = StyleNames();
        if (editor->CurrentStyle >= 0 && editor->CurrentStyle < int(names.size()))
          return names[size_t(editor->CurrentStyle)];
      }
  return std::string();
}

void TfMainWindow::ApplyTheme() {
  // The look the preferences name (none named: the one running stays), then the icons' and
  // the registered controls' colours for it, and the tab bar laid out and painted again.
  if (TThemeMgr* themes = TThemeMgr::Instance()) {
    const std::string style = PreferredStyleName();
    if (!style.empty() && style != ActiveStyleName() && !themes->SwitchStyle(style))
      LogUiMessage("The look \"" + style + "\" is not known; the current look stays");
    themes->SetSVGDefaultColor();
    themes->ChangeOfThemeForRegisteredControls();
  }
  // The hint delays live in the style; a look that was never switched gets them here.
  EnsureHintDelays();
  ++FThemeApplied;
  ApplyTabBarColors();
  FTabBar->Relayout();
  if (FTabs && FTabs->ProjectMgr())
    FTabs->ProjectMgr()->Repaint();
  update();
}

} // namespace orv::ui
