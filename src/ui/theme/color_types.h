#pragma once
// Colour values as the stored colour files and the theme lists hold them: a signed 32-bit
// number, 0x00BBGGRR for an RGB colour (red in the low byte), 0xFF0000nn for the system colour
// of index nn, which the active style resolves. Free of Qt, so that any file may use them.

#include <cstdint>

namespace orv::ui {

using TColor = int32_t;

/// Builds 0x00BBGGRR from its channels.
constexpr TColor RGBColor(int R, int G, int B) { return TColor(R | (G << 8) | (B << 16)); }
constexpr int RedOf(TColor C) { return C & 0xFF; }
constexpr int GreenOf(TColor C) { return (C >> 8) & 0xFF; }
constexpr int BlueOf(TColor C) { return (C >> 16) & 0xFF; }

/// A system colour: top byte 0xFF, index in the low byte.
constexpr TColor SystemColor(int Index) { return TColor(0xFF000000u | uint32_t(Index)); }
constexpr bool IsSystemColor(TColor C) { return (uint32_t(C) & 0xFF000000u) == 0xFF000000u; }
constexpr int SystemColorIndex(TColor C) { return C & 0xFF; }

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);
inline constexpr TColor clMenuHighlight = SystemColor(29);
inline constexpr TColor clMenuBar = SystemColor(30);

/// No colour of its own; the control's default.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

/// The colours a style gives its controls, by the ordinals the stored theme items use.
enum class TStyleColor : int32_t {
  scBorder, scButtonDisabled, scButtonFocused, scButtonHot, scButtonNormal, scButtonPressed,
  scCategoryButtons, scCategoryButtonsGradientBase, scCategoryButtonsGradientEnd,
  scCategoryPanelGroup, scComboBox, scComboBoxDisabled, scEdit, scEditDisabled, scGrid,
  scGenericBackground, scGenericGradientBase, scGenericGradientEnd, scHintGradientBase,
  scHintGradientEnd, scListBox, scListBoxDisabled, scListView, scPanel, scPanelDisabled,
  scSplitter, scToolBarGradientBase, scToolBarGradientEnd, scTreeView, scWindow,
};
inline constexpr int kStyleColorCount = int(TStyleColor::scWindow) + 1;

/// The text colours a style gives its controls.
enum class TStyleFont : int32_t {
  sfButtonTextDisabled, sfButtonTextFocused, sfButtonTextHot, sfButtonTextNormal,
  sfButtonTextPressed, sfCaptionTextInactive, sfCaptionTextNormal, sfEditBoxTextDisabled,
  sfEditBoxTextFocused, sfEditBoxTextHot, sfEditBoxTextNormal, sfEditBoxTextSelected,
  sfListItemTextDisabled, sfListItemTextFocused, sfListItemTextHot, sfListItemTextNormal,
  sfListItemTextSelected, sfMenuItemTextDisabled, sfMenuItemTextHot, sfMenuItemTextNormal,
  sfMenuItemTextSelected, sfPanelTextDisabled, sfPanelTextNormal, sfSmCaptionTextInactive,
  sfSmCaptionTextNormal, sfTabTextActiveDisabled, sfTabTextActiveHot, sfTabTextActiveNormal,
  sfTabTextInactiveDisabled, sfTabTextInactiveHot, sfTabTextInactiveNormal, sfTextLabelNormal,
  sfTreeItemTextNormal, sfWindowTextNormal, sfWindowTextDisabled,
};
inline constexpr int kStyleFontCount = int(TStyleFont::sfWindowTextDisabled) + 1;

/// The parts of a tab set whose fill a style gives (the tab painter's close button).
enum class TTabSetElement { tbsBackground, tbsTabSelected };

} // namespace orv::ui
