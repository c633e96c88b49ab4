#pragma once
// TThemeItem: the theme property list of one control class, a map from a property path of the
// control ("Font.Size", "Painter.TabColor.Border") to a value that may follow the active style
// and the light or dark look. TThemeColors is one value of it.

#include "ui/theme/color_types.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::ui {

enum class TThemeItemRegType {
  irtStyleColor,      ///< a control colour of the active style
  irtFontColor,       ///< a text colour of the active style
  irtSystemColor,     ///< literal colours of the light and the dark look
  irtSystemDarkColor, ///< the same, registered through the dark look
  irtNumber,
  irtString,
};

/// Which look a registered colour belongs to.
enum class TLook { lkLight, lkDark };

class TThemeColors {
public:
  std::string PropertyName;
  int32_t StyleColor = 0;
  int32_t FontStyleColor = 0;
  TColor SystemColor = clWindow;
  TThemeItemRegType PropType = TThemeItemRegType::irtStyleColor;
  int32_t PropNumber = 0;
  std::string PropString;
  TColor SystemDarkColor = clBlack;

  /// The style's colour, the look's literal colour (possibly a system colour), the number; −1
  /// for a string.
  int32_t GetThemeAsInt() const;
  /// The string of a string value; empty for every other kind.
  std::string GetThemeAsStr() const;
};

class TThemeItem {
public:
  TThemeItem(std::string AThemeClass, std::string AThemeName);

  const std::string& ThemeClass() const { return FThemeClass; }
  const std::string& ThemeName() const { return FThemeName; }
  const std::vector<std::unique_ptr<TThemeColors>>& RegisteredColors() const {
    return FRegisteredColors;
  }

  /// Appends a value of kind ARegType; AColor is the style-colour ordinal for irtStyleColor
  /// and the style-font ordinal for irtFontColor.
  TThemeColors& RegisterPropertyColor(const std::string& APropertyName, int32_t AColor,
                                      TThemeItemRegType ARegType);
  /// Sets the look's colour of the value under that path (letter case ignored), appending one
  /// when there is none: light then dark under one path gives one value with both.
  TThemeColors& RegisterSysPropertyColor(const std::string& APropertyName, TColor AColor,
                                         TLook ALook);
  TThemeColors& RegisterPropertyNumber(const std::string& APropertyName, int32_t ANumber);
  TThemeColors& RegisterPropertyString(const std::string& APropertyName, std::string AString);
  /// The first value whose path equals APropertyName, letter case ignored; nullptr if none.
  const TThemeColors* FindThemeValue(const std::string& APropertyName) const;

private:
  TThemeColors& Append(const std::string& APropertyName, TThemeItemRegType AType);

  std::string FThemeClass;
  std::string FThemeName;
  std::vector<std::unique_ptr<TThemeColors>> FRegisteredColors;
};

/// Compares two names without regard to ASCII letter case.
bool SameTextIgnoringCase(const std::string& A, const std::string& B);

} // namespace orv::ui
