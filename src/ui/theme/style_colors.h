#pragma once
// The active style of the window and the colours it gives: the system style (the desktop's
// own palette) or Fusion in a light or a dark palette. System colours and style colours are
// resolved through the application's palette; without an application no style is active.

#include "ui/theme/color_types.h"

#include <optional>
#include <string>
#include <vector>

namespace orv::ui {

/// The system style keeps the name the stored preferences have always used for it.
inline constexpr const char* kSystemStyleName = "Windows";
inline constexpr const char* kFusionLightStyleName = "Fusion Light";
inline constexpr const char* kFusionDarkStyleName = "Fusion Dark";

/// The hints of the window: shown after the pointer rests this long, hidden after the hide
/// pause, and shown at once for another control within the short pause.
inline constexpr int kHintPauseMs = 1000;
inline constexpr int kHintHidePauseMs = 6000;
inline constexpr int kHintShortPauseMs = 500;

/// The styles a user may choose, the system style first.
std::vector<std::string> StyleNames();
/// Switches the application's style and palette. False (nothing changed) for an unknown name
/// or without an application. The first switch remembers the system style to return to.
bool ApplyStyle(const std::string& Name);
/// Puts the hint delays under the running style when a switch has not yet (the style and its
/// colours stay).
void EnsureHintDelays();
/// The active style's name; empty without an application.
std::string ActiveStyleName();
/// True without an application too: the system style is what a new one starts in.
bool IsSystemStyleActive();

/// True when no style is active (no application), or when the active style's window colour
/// has R + G + B above ALightRange (the sum itself counts as dark).
bool IsInLightRange(int ALightRange);

/// A system colour in RGB for the active palette; any other value as it is, without its top
/// byte (clNone and clDefault as black). Without an application, system colours take the
/// light defaults of the desktop.
TColor ColorToRGB(TColor C);
TColor StyleColor(TStyleColor Color);
TColor StyleFontColor(TStyleFont Font);
/// The fill of a tab-set element; none under the system style, which draws tabs itself.
std::optional<TColor> StyleElementFill(TTabSetElement Element);

} // namespace orv::ui
