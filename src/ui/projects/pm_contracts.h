#pragma once
// Captions, appearance records and colour helpers of the project rows: plain functions over
// colours (0x00BBGGRR), without a window. Named colours come from a colour source, so that
// the rules can be checked on fixed colours.

#include "ui/theme/color_list.h"
#include "ui/theme/color_types.h"

#include "core/core_types.h"
#include "model/connection.h"

#include <cstdint>
#include <string>

namespace orv::ui {

/// The named colours the rows use ("ProjectGrid.Normal" …), already in RGB.
class TPMColorSource {
public:
  virtual ~TPMColorSource() = default;
  /// The background of an entry shaded for a row state (hot, focus, keep colour).
  virtual TColor BG(const std::string& AName, TShadeState AState) const = 0;
  TColor BG(const std::string& AName) const { return BG(AName, TShadeState{}); }
  virtual TColor FG(const std::string& AName) const = 0;
  /// The light range of the current theme (window colour R + G + B above 384).
  virtual bool IsLight() const = 0;
};

/// The window's colours: the process-wide colour list, or its built-in scheme when there is
/// none; system colours resolved through the active palette.
const TPMColorSource& WindowPMColors();

struct TPMConnectionAppearance {
  int32_t IconIndex = 9;
  TColor IconColor = 0;
  std::string HintText;
};

struct TPMProjectTypeAppearance {
  int32_t BadgeIndex = 19;
  TColor BadgeColor = 0;
  std::string HintText;
};

struct TPMColumnWidths {
  int32_t Left = 0;
  int32_t Project = 0;
  int32_t Detail = 0;
  int32_t Action = 0;
  friend bool operator==(const TPMColumnWidths&, const TPMColumnWidths&) = default;
};

struct TPMRunProgressColors {
  TColor Track = 0;
  TColor Fill = 0;
  TColor Border = 0;
};

struct TPMErrorRowColors {
  TColor Back = 0;
  TColor Border = 0;
  TColor Text = 0;
};

namespace PMContracts {

std::string ConnectTypeCaption(TConnectType AConnectType);
std::string ProjectTypeCaption(TProjectType AProjectType);
TColor SideIconColor(TConnectType AConnectType, bool AIsTarget, const TPMColorSource& AColors);
TPMConnectionAppearance ConnectionAppearance(TConnectType AConnectType, bool AIsTarget,
                                             const TPMColorSource& AColors);
/// Toward black (light theme) or white (dark theme) by 22, 18 or 10 per cent.
TColor StateTint(TColor AColor, bool AIsHot, bool AIsFocused, bool AIsLight);
TColor ThemedStateTint(TColor ALight, TColor ADark, bool AIsHot, bool AIsFocused, bool AIsLight);
TPMProjectTypeAppearance ProjectTypeAppearance(TProjectType AProjectType, bool AIsHot,
                                               bool AIsFocused, bool AIsLight);
/// (299 R + 587 G + 114 B) div 1000.
int Luminance(TColor AColor);
/// AText when its luminance differs from the background's by 110 or more; otherwise the
/// background moved 82 per cent toward black (bright background) or 88 toward white.
TColor ContrastTextColor(TColor ABackground, TColor AText);
/// Each channel round((1 - p/100) * colour + p/100 * toward); p 0 or above 100 gives toward.
TColor MoveToward(TColor AColor, TColor AToward, int APercent);
constexpr TColor FocusBarColor() { return RGBColor(255, 153, 64); }
TColor FavouriteStarColor(TColor ABackground);
TColor LockIconColor(TColor ABackground);
TColor OnCompletionIconColor(bool AIsHot, bool AIsFocused, bool AIsLight);
TPMRunProgressColors RunProgressColors(TColor ABackground, TColor AForeground, bool AIsScripting,
                                       const TPMColorSource& AColors);
TPMErrorRowColors ErrorRowColors(TColor ABackground, const TPMColorSource& AColors);
/// The columns of an item row of AWidth (callers pass at least 320).
TPMColumnWidths ItemColumnWidths(int32_t AWidth);

} // namespace PMContracts

} // namespace orv::ui
