// The built-in colour scheme, in the order it is added.

#include "ui/theme/color_list.h"

namespace orv::ui {

namespace {

// One entry of the scheme. Group and Name identify it together, since a name such as "Focus"
// occurs in several groups. The four colours are a text and background pair for the light theme,
// then one for the dark theme; DefaultColorLayouts hands them to SetColors in this same order.
struct TDefaultRow {
  const char* Group;
  const char* Name;
  TColor LightFore;
  TColor LightBack;
  TColor DarkFore;
  TColor DarkBack;
};

// In the first row, 0xE3F2FF has red FF, green F2 and blue E3, a pale orange behind the light
// theme's text, and 0x002240 is a dark brown for the dark one. Rows stand in byte order of group
// and then name, which is why "InTarget" comes before "Index". A colour changed here does not
// reach a user whose file already holds that entry, because TColorList::Merge lays the file over
// the defaults. For the same reason a row renamed or removed here lives on under its old name for
// those users, as Merge adds file entries that the defaults lack.
constexpr TDefaultRow kDefaults[] = {
    {"DataGrid", "Different", clWindowText, 0xE3F2FF, 0xFFD8B0, 0x002240},
    {"DataGrid", "Find", 0xC7C2B4, 0xECECEC, 0xC7C2B4, 0x3F3F3F},
    {"DataGrid", "Focus", clWindowText, 0xFFE6CC, 0xE6E6E6, 0xC48000},
    {"DataGrid", "Header", 0x595959, 0xEFEFEF, 0xFFFFFF, 0x515151},
    {"DataGrid", "HeaderHot", 0x808080, 0xFFF2D9, 0xC0C0C0, 0x515151},
    {"DataGrid", "Hot", clWindowText, 0xFFF0E1, 0xFCD1A7, 0x6F5300},
    {"DataGrid", "InSource", clWindowText, 0xE6F7E8, 0xD1D1D1, 0x203920},
    {"DataGrid", "InTarget", clWindowText, 0xFFF5E8, 0xE6E6E6, 0x5B3C00},
    {"DataGrid", "Index", clWindowText, 0xF0FFFF, 0xE6E6E6, 0x553700},
    {"DataGrid", "NewObject", clWindowText, 0xF8FFEA, 0xE6E6E6, 0x825400},
    {"DataGrid", "Normal", clWindowText, 0xFFFFFF, 0xD1D1D1, clBackground},
    {"DataGrid", "NotCompared", clWindowText, 0xF8FFEA, 0xE6E6E6, 0x825400},
    {"DataGrid", "Odd", 0xC7C2B4, 0xECECEC, 0xC7C2B4, 0x3F3F3F},
    {"DataGrid", "Unfocus", clWindowText, 0xFFE6CC, 0xE6E6E6, 0x825400},
    {"Editor", "ActiveLine", clWindowText, 0xCBFAF7, 0xD1D1D1, 0x6C4600},
    {"Editor", "BracketHighlight", clHighlightText, 0xFFFFAA, 0xD1D1D1, 0x008400},
    {"Editor", "DifferentRow", clWindowText, 0xC0DCC0, 0xD1D1D1, 0x203920},
    {"Editor", "EmptyRow", clWindowText, 0xC0C0C0, clWindowText, 0x422100},
    {"Editor", "Find", clWindowText, 0xFFDA95, 0xFFFFFF, 0x7D5200},
    {"Editor", "Gutter", 0xB2B2B2, 0xFCF9F8, 0x6F6F6F, 0x102522},
    {"Editor", "GutterBorder", clHighlightText, 0xEFEFEF, 0x6F6F6F, 0x102522},
    {"Editor", "Normal", clWindowText, clWindow, 0xD1D1D1, clBackground},
    {"Editor", "Selection", clWindowText, clHighlight, 0xD1D1D1, 0xC48000},
    {"Grid", "Focus", clWindowText, 0xFFE6CC, 0xE6E6E6, 0xC48000},
    {"Grid", "Group", clWindowText, 0xFFE09F, clWindowText, 0x485B5B},
    {"Grid", "Header", 0x595959, 0xEFEFEF, 0xFFFFFF, 0x515151},
    {"Grid", "HeaderHot", 0x808080, 0xFFF2D9, 0xC0C0C0, 0x515151},
    {"Grid", "Hot", clWindowText, 0xFFF0E1, 0xFCD1A7, 0x6F5300},
    {"Grid", "Normal", clWindowText, clWindow, 0xD1D1D1, clBackground},
    {"Grid", "Odd", 0xC7C2B4, 0xECECEC, 0xC7C2B4, 0x313131},
    {"Grid", "Unfocus", clWindowText, 0xFFE6CC, 0xE6E6E6, 0x825400},
    {"ProjectGrid", "Error", clWindowText, 0xAEF3FB, clWindowText, 0x0202A6},
    {"ProjectGrid", "Favourite", clWindowText, 0xF4FDF4, clWindowText, 0x245214},
    {"ProjectGrid", "Focus", clWindowText, 0xF8F1E9, 0xD1D1D1, 0xC48000},
    {"ProjectGrid", "Group", clWindowText, 0xFFE09F, clWindowText, 0x485B5B},
    {"ProjectGrid", "Hot", clWindowText, 0xFAF6F1, 0xE9BADF, 0x554000},
    {"ProjectGrid", "MySQL", 0x006A00, 0x00CC00, 0xFF8000, 0xFFAD5B},
    {"ProjectGrid", "Normal", clWindowText, 0xFBFBFB, 0xD1D1D1, clBackground},
    {"ProjectGrid", "Odd", clWindowText, 0xF3F3F3, 0xD1D1D1, 0x141414},
    {"ProjectGrid", "OnCompletion", clWindowText, 0xEEF4E9, clWindowText, 0x176250},
    {"ProjectGrid", "Oracle", 0x006A00, 0x00CC00, 0xFF8000, 0xFFAD5B},
    {"ProjectGrid", "Postgres", 0x006A00, 0x00CC00, 0xFF8000, 0xFFAD5B},
    {"ProjectGrid", "Run", clWindowText, 0x008C00, clWindowText, 0x005900},
    {"ProjectGrid", "RunData", clWindowText, 0xF9F0E3, clWindowText, 0x005900},
    {"ProjectGrid", "RunScript", clWindowText, 0xFAF1F6, clWindowText, 0x00357D},
    {"ProjectGrid", "SQLSvr", 0x006A00, 0x00CC00, 0xFF8000, 0xFFAD5B},
    {"ProjectGrid", "Unfocus", clWindowText, 0xFFE6CC, 0xD1D1D1, 0xC48000},
    {"Tab", "Compare", 0x37954A, 0x7ECF8E, 0x37954A, 0x003C00},
    {"Tab", "Script", 0x046B9D, 0x7BD1FB, 0x046B9D, 0x035176},
};

} // namespace

// Builds a fresh vector on each call, so a caller may change its copy without touching the table.
std::vector<TColorLayout> DefaultColorLayouts() {
  std::vector<TColorLayout> layouts;
  for (const TDefaultRow& row : kDefaults) {
    TColorLayout layout;
    layout.Name = row.Name;
    layout.GroupName = row.Group;
    // System colours such as clWindowText are passed on as their constants, not as the RGB value
    // they have at this moment. Fields that the table has no column for are not set from it.
    layout.SetColors(row.LightFore, row.LightBack, row.DarkFore, row.DarkBack);
    layouts.push_back(layout);
  }
  return layouts;
}

} // namespace orv::ui
