#pragma once
// TColorLayout: one entry of the colour scheme, Group.Name, with a text and a background
// colour for the light and for the dark look.

#include "ui/theme/color_types.h"

#include <string>

namespace orv::ui {

class TColorLayout {
public:
  std::string Name;
  std::string GroupName;
  TColor DarkForeground = clWindowText;
  TColor LightForeground = clWindowText;
  TColor DarkBackground = clBackground;
  TColor LightBackground = clBackground;
  /// The background comes from the active style (ThemeItem, a TStyleColor ordinal).
  bool UseTheme = false;
  int32_t ThemeItem = -1;
  /// Text only: both pairs are text colours (source and target); only the colour page reads it.
  bool IsAllForegound = false;

  /// Stores the four colours and clears the theme flag.
  TColorLayout& SetColors(TColor ALightFore, TColor ALightBack, TColor ADarkFore, TColor ADarkBack);
  /// Takes the background from the style colour.
  TColorLayout& SetColors(TStyleColor AColorStyle);
  TColorLayout& SetAllForegound();

  TColor AsLight() const { return LightBackground; }
  TColor AsDark() const { return DarkBackground; }
  /// "Group-Name", or the name alone without a group.
  std::string GetKey() const;
  void Assign(const TColorLayout& Other) { *this = Other; }

  std::string FGLightAsStr() const;
  std::string BGLightAsStr() const;
  std::string FGDarkAsStr() const;
  std::string BGDarkAsStr() const;
  /// The colours as the default-set dump writes them: the four colours, or the style colour.
  std::string AsThemeItem() const;
};

/// A system colour by its name ("clWindowText"), any other value as "$" and upper-case hex
/// digits without leading zeros (a negative value shows its eight digits).
std::string ColorAsStr(TColor C);

} // namespace orv::ui
