/*
 * Creates the one theme manager and fills it with the lists for the editor, the compare panel and
 * the tab bar. Each builder returns a finished list that the manager takes over, keyed by the
 * control's class name. The paths must match the Qt property names of the control and its
 * sub-objects, apart from letter case, because a path that matches nothing is passed over
 * silently. LarchThemeRegister has to run on the main thread after the QApplication exists, since
 * the manager installs its event filter when it is built.
 */
#include "ui/theme/theme_register.h"

#include "ui/theme/theme_mgr.h"

#include <memory>

namespace orv::ui {

namespace {

std::unique_ptr<TThemeMgr>& Manager() {
  // Holds the manager until LarchThemeUnregister resets it, or until static objects are destroyed
  // at exit.
  static std::unique_ptr<TThemeMgr> manager;
  return manager;
}

struct TTwoLooks {
  const char* Path;
  TColor Light;
  TColor Dark;
};

void RegisterLooks(TThemeItem& Item, std::initializer_list<TTwoLooks> Values) {
  for (const TTwoLooks& value : Values) {
    // Both calls meet in one value, as the second finds the path of the first. The colour is
    // chosen each time the list is applied, so one list covers both looks.
    Item.RegisterSysPropertyColor(value.Path, value.Light, TLook::lkLight);
    Item.RegisterSysPropertyColor(value.Path, value.Dark, TLook::lkDark);
  }
}

std::unique_ptr<TThemeItem> EditorTheme() {
  auto item = std::make_unique<TThemeItem>("TSynEdit", "Editor");
  item->RegisterPropertyString("Font.Name", "Consolas");
  item->RegisterPropertyNumber("Font.Size", 10);
  // The order of entries has no effect on the result, since the manager walks the control's
  // properties and looks each path up here.
  RegisterLooks(*item, {
      {"RightEdgeColor", 0xC0C0C0, 0x893D32},
      {"ScrollHintColor", clInfoBk, clInfoBk},
      {"Highlighter.CommentAttri.Foreground", 0x008000, 0x4A9500},
  });
  item->RegisterPropertyString("Highlighter.CommentAttri.Style", "[fsItalic]");
  RegisterLooks(*item, {{"Highlighter.ConditionalCommentAttri.Foreground", 0xFFB3B3, 0xFFB3B3}});
  item->RegisterPropertyString("Highlighter.ConditionalCommentAttri.Style", "[fsItalic]");
  RegisterLooks(*item, {
      {"Highlighter.DataTypeAttri.Foreground", clNone, clNone},
      {"Highlighter.DefaultPackageAttri.Foreground", 0x0080FF, 0x0080FF},
      {"Highlighter.DelimitedIdentifierAttri.Foreground", 0x244848, clNone},
      {"Highlighter.ExceptionAttri.Foreground", 0x8000FF, 0x8000FF},
  });
  // An empty set is not the same as no entry: it clears the style flags, whereas without an entry
  // the property would keep what it had.
  item->RegisterPropertyString("Highlighter.ExceptionAttri.Style", "[]");
  RegisterLooks(*item, {
      {"Highlighter.FunctionAttri.Foreground", 0x8080FF, 0xC888BD},
      {"Highlighter.IdentifierAttri.Foreground", 0x244848, clNone},
      {"Highlighter.KeyAttri.Foreground", 0xFF0000, 0xFFB366},
      {"Highlighter.NumberAttri.Foreground", 0x00402C, 0xC6FFEC},
      {"Highlighter.StringAttri.Foreground", 0x0000FF, 0x0DCCBE},
      {"Highlighter.SymbolAttri.Foreground", 0x244848, 0x408080},
      {"Highlighter.TableNameAttri.Foreground", 0x000000, 0x008080},
      {"Highlighter.VariableAttri.Foreground", 0xFF00FF, 0xC8C8C8},
  });
  return item;
}

std::unique_ptr<TThemeItem> ComparePanelTheme() {
  auto item = std::make_unique<TThemeItem>("TLarchCmpPanel", "Org Compare Display");
  item->RegisterPropertyString("Font.Name", "Consolas");
  item->RegisterPropertyNumber("Font.Size", 10);
  // Registered for the light look only: black in the dark look.
  item->RegisterSysPropertyColor("Font.Color", 0x000000, TLook::lkLight);
  item->RegisterSysPropertyColor("Color", 0xFFFFFF, TLook::lkLight);
  // These paths lead through sub-objects, so they take effect only where the panel exposes
  // SearchHighlight and GraphOptions as QObject properties.
  RegisterLooks(*item, {
      {"SearchHighlight.Foreground", 0x000000, 0xD6D6D6},
      {"SearchHighlight.Background", 0xA8DADB, 0xA8DADB},
      {"GraphOptions.GraphColor", 0xF0FBFF, 0x000000},
      {"GraphOptions.LeftEmpty", 0x008000, 0x228B22},
      {"GraphOptions.RightEmpty", 0xFF0000, 0xFF901E},
      {"GraphOptions.Different", 0x00A5FF, 0x008CFF},
      {"GraphOptions.Scroller", 0xB8E2E1, 0xA4A0A0},
  });
  return item;
}

std::unique_ptr<TThemeItem> TabBarTheme() {
  auto item = std::make_unique<TThemeItem>("TJvTabBar", "Tab List");
  item->RegisterPropertyNumber("Painter.Font.Size", 11);
  item->RegisterPropertyNumber("Painter.SelectedFont.Size", 11);
  item->RegisterPropertyString("Painter.Font.Name", "Calibri");
  item->RegisterPropertyString("Painter.SelectedFont.Name", "Calibri");
  // The kind tells how the number is read: the same ordinal means a text colour with irtFontColor
  // and a control colour with irtStyleColor. Only the ordinal is stored, so the colour is taken
  // from whichever style is active when the list is applied.
  const auto font = TThemeItemRegType::irtFontColor;
  const auto style = TThemeItemRegType::irtStyleColor;
  item->RegisterPropertyColor("Painter.Font.Color", int(TStyleFont::sfTabTextInactiveNormal), font);
  item->RegisterPropertyColor("Painter.SelectedFont.Color", int(TStyleFont::sfSmCaptionTextNormal), font);
  for (const char* path : {"Painter.Color", "Painter.Background.Color", "Painter.LinkedBtnPanel.Color"})
    item->RegisterPropertyColor(path, int(TStyleColor::scPanel), style);
  for (const char* path : {"Painter.Background.Border", "Painter.BorderColor"})
    item->RegisterPropertyColor(path, int(TStyleColor::scBorder), style);
  item->RegisterPropertyColor("Painter.BaseBorder", int(TStyleColor::scComboBox), style);
  item->RegisterPropertyColor("Painter.TabColor.Color", int(TStyleColor::scButtonNormal), style);
  item->RegisterPropertyColor("Painter.TabColor.Border", int(TStyleColor::scButtonPressed), style);
  item->RegisterPropertyColor("Painter.TabSelectColor.Color", int(TStyleColor::scButtonFocused), style);
  item->RegisterPropertyColor("Painter.TabHotColor.Color", int(TStyleColor::scButtonHot), style);
  // Given for the light look only, so both of these borders are black in the dark look.
  item->RegisterSysPropertyColor("Painter.TabSelectColor.Border", clHighlight, TLook::lkLight);
  item->RegisterSysPropertyColor("Painter.TabHotColor.Border", clHotLight, TLook::lkLight);
  return item;
}

} // namespace

void LarchThemeRegister() {
  // A repeated call changes nothing, which keeps the lists and hooks from being registered twice.
  if (Manager())
    return;
  Manager() = std::make_unique<TThemeMgr>();
  TThemeMgr& manager = *Manager();
  // The classes the style re-themes when it styles them. (Buttoned edits need no hook here:
  // the style draws their frame itself.)
  for (const char* name : {"TSynEdit", "TLarchCmpPanel", "TJvTabBar"})
    manager.RegisterStyleHook(name);
  manager.RegisterTheme("TSynEdit", EditorTheme());
  manager.RegisterTheme("TLarchCmpPanel", ComparePanelTheme());
  // Replaces the icon colour for both looks. No icon collection is registered here, so these
  // settings take effect only after RegisterSVGCollection and the next recolouring.
  manager.RegisterSVGColor(clHighlight, TLook::lkDark);
  manager.RegisterSVGColor(clHighlight, TLook::lkLight);
  manager.RegisterTheme("TJvTabBar", TabBarTheme());
}

// Destroying the manager removes its event filter, frees the lists and makes TThemeMgr::Instance
// return nullptr. Controls keep the values already applied, and LarchThemeRegister can build a new
// manager afterwards.
void LarchThemeUnregister() { Manager().reset(); }

} // namespace orv::ui
