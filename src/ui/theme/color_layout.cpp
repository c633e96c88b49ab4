/*
 * Fills one colour entry and turns it into text. The setters return the entry itself, so calls can
 * be chained. AsThemeItem picks its form by ThemeItem and builds the four-colour form from the
 * AsStr methods, which all rest on ColorAsStr.
 */
#include "ui/theme/color_layout.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace orv::ui {

TColorLayout& TColorLayout::SetColors(TColor ALightFore, TColor ALightBack, TColor ADarkFore,
                                      TColor ADarkBack) {
  LightForeground = ALightFore;
  LightBackground = ALightBack;
  DarkForeground = ADarkFore;
  DarkBackground = ADarkBack;
  UseTheme = false;
  return *this;
}

// The four stored colours stay untouched, and the foreground of a theme entry is still read from
// them.
TColorLayout& TColorLayout::SetColors(TStyleColor AColorStyle) {
  UseTheme = true;
  ThemeItem = int32_t(AColorStyle);
  return *this;
}

TColorLayout& TColorLayout::SetAllForegound() {
  IsAllForegound = true;
  return *this;
}

std::string TColorLayout::GetKey() const {
  // Group "Grid" with name "Hot" gives "Grid-Hot".
  return GroupName.empty() ? Name : GroupName + "-" + Name;
}

std::string ColorAsStr(TColor C) {
  static constexpr std::array<std::pair<TColor, const char*>, 19> kNames = {{
      {clBackground, "clBackground"},     {clActiveCaption, "clActiveCaption"},
      {clMenu, "clMenu"},                 {clWindow, "clWindow"},
      {clMenuText, "clMenuText"},         {clWindowText, "clWindowText"},
      {clCaptionText, "clCaptionText"},   {clActiveBorder, "clActiveBorder"},
      {clHighlight, "clHighlight"},       {clHighlightText, "clHighlightText"},
      {clBtnFace, "clBtnFace"},           {clGrayText, "clGrayText"},
      {clBtnText, "clBtnText"},           {clBtnHighlight, "clBtnHighlight"},
      {clInfoText, "clInfoText"},         {clInfoBk, "clInfoBk"},
      {clHotLight, "clHotLight"},         {clMenuHighlight, "clMenuHighlight"},
      {clMenuBar, "clMenuBar"},
  }};
  // The first match wins; a value without a name falls through to hex, so 0xFF becomes "$FF".
  for (const auto& [color, name] : kNames)
    if (color == C)
      return name;
  // Without the unsigned cast a negative value would print with a minus sign.
  return fmt::format("${:X}", static_cast<uint32_t>(C));
}

std::string TColorLayout::FGLightAsStr() const { return ColorAsStr(LightForeground); }
std::string TColorLayout::BGLightAsStr() const { return ColorAsStr(LightBackground); }
std::string TColorLayout::FGDarkAsStr() const { return ColorAsStr(DarkForeground); }
std::string TColorLayout::BGDarkAsStr() const { return ColorAsStr(DarkBackground); }

std::string TColorLayout::AsThemeItem() const {
  switch (ThemeItem) {
  // This is the field's initial value. The order matches the parameters of the four-colour
  // SetColors.
  case -1:
    return fmt::format("{}, {}, {}, {}", FGLightAsStr(), BGLightAsStr(), FGDarkAsStr(), BGDarkAsStr());
  case 10:
    return "TStyleColor.scComboBox";
  case 12:
    return "TStyleColor.scEdit";
  case 14:
    return "TStyleColor.scGrid";
  case 20:
    return "TStyleColor.scListBox";
  case 28:
    return "TStyleColor.scTreeView";
  // An ordinal with no name above is written as a bare number, so 5 gives "5".
  default:
    return std::to_string(ThemeItem);
  }
}

} // namespace orv::ui
