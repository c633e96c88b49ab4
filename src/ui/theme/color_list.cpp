/*
 * Answers colour lookups by entry name and hands the results to grids, editors and the tab
 * painter. A combined name is split by GetNames and matched by Find; LightLook then picks the
 * light or dark side at the moment of the call. FColorList owns the entries, while FCachedList
 * holds plain pointers to those of one group and has to be cleared before entries are destroyed.
 * The group index methods count runs of neighbouring entries, so they need a sorted list.
 * SetTabCloseImage has to run before GridColor for grids to get its border colour.
 */
#include "ui/theme/color_list.h"

#include "core/diagnostics.h"
#include "ui/base/ui_log.h"
#include "ui/theme/color_procs.h"
#include "ui/theme/color_targets.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/tab_close_colors.h"
#include "ui/theme/theme_item.h"
#include "ui/theme/theme_mgr.h"

#include <QtCore/QObject>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <set>

namespace orv::ui {

namespace {

/// Every colour choice of the program asks the same question.
bool LightLook() { return IsInLightRange(384); }

// Strips blanks and control characters from both ends; a text of nothing else becomes empty. The
// casts matter where char is signed: bytes of 0x80 and above would be negative there and be cut
// off as blanks.
std::string Trimmed(const std::string& Text) {
  size_t first = 0, last = Text.size();
  while (first < last && static_cast<unsigned char>(Text[first]) <= ' ')
    ++first;
  while (last > first && static_cast<unsigned char>(Text[last - 1]) <= ' ')
    --last;
  return Text.substr(first, last - first);
}

struct TColorName {
  std::string Group;
  std::string Name;
};

/// "Grid.Hot", "grid-hot" and "Grid . Hot" name one entry; any other number of parts than two
/// names none. An empty text is an error.
TColorName GetNames(const std::string& AColorName) {
  if (AColorName.empty())
    throw EColorList("GetNames within ColorMgr failed to extract the name");
  // Starting with one empty part means the part count is the separator count plus one: "Grid"
  // gives 1, "Grid.Hot" 2 and "Grid-Hot.Row" 3. Only the second passes the check below.
  std::vector<std::string> parts(1);
  for (char c : AColorName) {
    if (c == '-' || c == '.')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  if (parts.size() != 2)
    return {};
  return {Trimmed(parts[0]), Trimmed(parts[1])};
}

std::string FGMissing(const TColorName& N) {
  return "Your foreground color name does not exist \"" + N.Group + "." + N.Name + "\"";
}

std::string BGMissing(const TColorName& N) {
  return "Your background color name does not exist " + N.Group + ":" + N.Name;
}

// Display title and sort position of a known group. GroupDisplayName and GroupSortOrder both
// search this table, and a group absent from it is shown under its own name after the listed ones.
struct TGroupInfo {
  const char* Group;
  const char* Display;
  int Order;
};

constexpr TGroupInfo kGroups[] = {
    {"ProjectGrid", "Project Manager", 0}, {"Grid", "General Grids", 10},
    {"DataGrid", "Data Compare Grid", 20}, {"Editor", "Editors", 30},
    {"Tab", "Tabs", 40},
};

} // namespace

TColorList::TColorList(const std::string& APath) { UpdatePath(APath); }

TColorList::~TColorList() = default;

void TColorList::UpdatePath(const std::string& NewPath) {
  FPath = NewPath;
  // "/work" and "/work/" both lead to "/work/LarchColors.json". Only the two strings change; the
  // entries in memory stay as they are.
  if (FPath.empty() || FPath.back() != '/')
    FPath += '/';
  FFileName = FPath + kFileName;
}

// Linear search in which the first match wins, so of two entries with the same names the earlier
// one answers. The list keeps ownership: the pointer outlives sorting and adding, which leave the
// entry itself in place, but not SetDefaults, which destroys it.
const TColorLayout* TColorList::Find(const std::string& AGroupName, const std::string& AColorName) const {
  for (const auto& entry : FColorList)
    if (SameTextIgnoringCase(entry->GroupName, AGroupName) && SameTextIgnoringCase(entry->Name, AColorName))
      return entry.get();
  return nullptr;
}

const TColorLayout* TColorList::FindByName(const std::string& AColorName) const {
  const TColorName name = GetNames(AColorName);
  // Two empty parts mean the text did not split into a group and a name. An empty text does not
  // get this far, because GetNames throws for it.
  return name.Name.empty() && name.Group.empty() ? nullptr : Find(name.Group, name.Name);
}

TColor TColorList::FGColor(const std::string& AColorName) const {
  const TColorName name = GetNames(AColorName);
  return FGColor(name.Group, name.Name);
}

TColor TColorList::FGColor(const std::string& AGroupName, const std::string& AColorName) const {
  const TColorLayout* entry = Find(AGroupName, AColorName);
  if (!entry)
    throw EColorList(FGMissing({AGroupName, AColorName}));
  // UseTheme plays no part here: a theme entry takes only its background from the style.
  return LightLook() ? entry->LightForeground : entry->DarkForeground;
}

TColor TColorList::HintColor(const std::string& AColorName) const {
  // Resolved to plain RGB first, because the entry may hold a system colour, whose value carries
  // no brightness to adjust.
  const TColor foreground = ColorToRGB(FGColor(AColorName));
  return ColorAdjustLuma(foreground, LightLook() ? -80 : -60);
}

TColor TColorList::BGColor(const std::string& AColorName) const {
  const TColorName name = GetNames(AColorName);
  return BGColor(name.Group, name.Name);
}

TColor TColorList::BGColor(const std::string& AGroupName, const std::string& AColorName) const {
  const TColorLayout* entry = Find(AGroupName, AColorName);
  if (!entry)
    throw EColorList(BGMissing({AGroupName, AColorName}));
  // Both conditions are needed. Add with utTheme sets the flag while ThemeItem is still -1, and
  // such an entry answers with its own colours until a style colour is assigned.
  if (entry->UseTheme && entry->ThemeItem >= 0)
    return StyleColor(static_cast<TStyleColor>(entry->ThemeItem));
  return LightLook() ? entry->LightBackground : entry->DarkBackground;
}

// Shades the base away from the look: darker in the light one, highlighted in the dark one. For
// "Grid.Normal", a hot row gets the base shaded by 10 even when it is also focused. A row with
// focus alone gets the background of "Grid.Focus", or the base shaded by 25 if KeepColor is set or
// the group has no Focus entry.
TColor TColorList::BGColor(const std::string& AColorName, TShadeState AState) const {
  const TColor base = BGColor(AColorName);
  const bool light = LightLook();
  auto shade = [&](int Amount) {
    return light ? DarkenColor(base, Amount) : GetHighLightColor(ColorToRGB(base), Amount);
  };
  if (AState.IsHot)
    return shade(10);
  if (!AState.IsFocus)
    return base;
  if (!AState.KeepColor) {
    const TColorName name = GetNames(AColorName);
    if (Find(name.Group, "Focus"))
      return BGColor(name.Group, "Focus");
  }
  return shade(25);
}

namespace {

// A colour asked for while painting: an unknown name is logged once (per side) and the default
// set answers, so that a damaged colour file never stops a paint.
template <typename TGet, typename TKnown>
TColor PaintColorOr(const TColorList& List, const std::string& Path, const std::string& Name,
                    TGet Get, TKnown Known, TColor Fallback) {
  try {
    return Get(List, Name);
  } catch (const EColorList& e) {
    // Each pair of lambda types instantiates its own copy of this template, so the foreground and
    // the background side each have their own set. It grows by one name per failure and has no
    // lock, which relies on painting staying on the main thread.
    static std::set<std::string> logged;
    if (logged.insert(Name).second)
      LogUiMessage(std::string(e.what()) + "; the default colours are used");
    // A temporary list, so the scheme in use is not altered by a failed lookup. It is rebuilt on
    // every miss, which makes a repeatedly painted unknown name costly even though it is logged
    // once.
    TColorList defaults(Path);
    defaults.SetDefaults();
    // Asked before Get, which would throw again from inside this handler for a name the defaults
    // lack as well.
    if (Known(defaults, Name))
      return Get(defaults, Name);
    return Fallback;
  }
}

} // namespace

TColor TColorList::PaintFGColor(const std::string& AColorName) const {
  return PaintColorOr(
      *this, FPath, AColorName,
      [](const TColorList& List, const std::string& Name) { return List.FGColor(Name); },
      [](const TColorList& List, const std::string& Name) { return List.FindByName(Name) != nullptr; },
      clWindowText);
}

TColor TColorList::PaintBGColor(const std::string& AColorName) const {
  return PaintColorOr(
      *this, FPath, AColorName,
      [](const TColorList& List, const std::string& Name) { return List.BGColor(Name); },
      [](const TColorList& List, const std::string& Name) { return List.FindByName(Name) != nullptr; },
      clWindow);
}

TColorLayout& TColorList::Color(const std::string& AColorName) {
  const TColorLayout* entry = FindByName(AColorName);
  if (!entry)
    throw EColorList("Color (get) fails to get color");
  // The cast is sound because the entries are not const and this method is not either. Whoever
  // changes GroupName or Name through the reference has to call SortList afterwards, or the group
  // runs and the cached group no longer fit.
  return const_cast<TColorLayout&>(*entry);
}

TColor TColorList::AsColor(TColor ALight, TColor ADark) { return LightLook() ? ALight : ADark; }

TColor TColorList::AsBlendColor(TColor First, TColor Second, int Level) {
  // Level 40 gives 0.4. Values outside 1 to 100, negative ones included, give 1.0.
  const double factor = Level >= 1 && Level <= 100 ? Level / 100.0 : 1.0;
  return BlendColor(First, Second, factor);
}

TColor TColorList::GetRowBackgroundColor(TRowKind AKind) {
  const bool include = AKind == TRowKind::rkIncluded;
  if (LightLook())
    return include ? 0xD5FFEB : 0xD5FFD5;
  return include ? 0x2E4030 : 0x353535;
}

void TColorList::GridColor(const std::string& AColorGroup, QObject* AGrid) const {
  auto* grid = dynamic_cast<TColorGrid*>(AGrid);
  // A plain list or tree of the toolkit takes the group's colours through its palette.
  auto* view = grid ? nullptr : qobject_cast<QAbstractItemView*>(AGrid);
  // Also reached with a null AGrid, since both casts then yield null.
  if (!grid && !view)
    return;
  TGridColors plain;
  // For a TColorGrid this refers to the grid's own colours, so each assignment below takes effect
  // at once and survives a later throw. For a plain view it fills a local set whose missing values
  // stay empty.
  TGridColors& colors = grid ? grid->GridColors() : plain;
  const bool light = LightLook();
  // The order decides what a partial group gets. Without a "Hot" entry, the text, background,
  // selection text and border colours are set, while the line, focused and unfocused colours below
  // are not reached.
  try {
    colors.ClientAndBorderOnly = true;
    colors.FontColor = FGColor(AColorGroup, "Normal");
    colors.Color = BGColor(AColorGroup, "Normal");
    colors.SelectionTextColor = FGColor(AColorGroup, "Focus");
    colors.BorderColor = BorderColor();
    colors.HotColor = BGColor(AColorGroup, "Hot");
    colors.GridLineColor = light ? clBtnFace : 0x414141;
    colors.TreeLineColor = colors.GridLineColor;
    colors.FocusedSelectionColor = BGColor(AColorGroup, "Focus");
    colors.FocusedSelectionBorderColor = colors.FocusedSelectionColor;
    colors.UnfocusedColor = FGColor(AColorGroup, "Unfocus");
    colors.UnfocusedSelectionColor = BGColor(AColorGroup, "Unfocus");
    colors.UnfocusedSelectionBorderColor = colors.UnfocusedSelectionColor;
  } catch (const EColorList&) {
    // A group without every state keeps what it has.
    AddCaughtDiagnostic("colours", "A colour group lacks a state's colours");
  }
  if (grid) {
    grid->GridColorsChanged();
    return;
  }
  // From the look's own palette, so that nothing of the last look or layout stays behind.
  QPalette shade = QApplication::palette(view);
  // Skips colours that were not reached above, leaving the application palette's value in that
  // role.
  auto put = [&](QPalette::ColorGroup Group, QPalette::ColorRole Role, const std::optional<TColor>& Value) {
    if (Value)
      shade.setColor(Group, Role, ToQColor(*Value));
  };
  // The Disabled group is left out and keeps the application palette's colours.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    put(group, QPalette::Base, colors.Color);
    put(group, QPalette::AlternateBase, colors.Color);
    put(group, QPalette::Text, colors.FontColor);
  }
  put(QPalette::Active, QPalette::Highlight, colors.FocusedSelectionColor);
  put(QPalette::Active, QPalette::HighlightedText, colors.SelectionTextColor);
  // Qt uses the Inactive group for a window without focus; it receives the group's "Unfocus"
  // colours.
  put(QPalette::Inactive, QPalette::Highlight, colors.UnfocusedSelectionColor);
  put(QPalette::Inactive, QPalette::HighlightedText, colors.UnfocusedColor);
  view->setPalette(shade);
  // An item view draws its items on the viewport, so that is the widget to repaint.
  view->viewport()->update();
}

void TColorList::EditorColor(const std::string& AColorGroup, QObject* AnEditor) const {
  auto* editor = dynamic_cast<TColorEditor*>(AnEditor);
  // A plain text box of the toolkit takes the text, background and selection colours.
  QWidget* plain = editor ? nullptr
                          : (qobject_cast<QPlainTextEdit*>(AnEditor) ? static_cast<QWidget*>(qobject_cast<QPlainTextEdit*>(AnEditor))
                                                                      : qobject_cast<QTextEdit*>(AnEditor));
  if (!editor && !plain)
    return;
  TEditorColors own;
  TEditorColors& colors = editor ? editor->EditorColors() : own;
  // There is no catch here, so the group needs all of Normal, ActiveLine, Gutter, GutterBorder and
  // Selection, even for a plain text box that uses only some of them. If one is missing, a
  // TColorEditor keeps the values already assigned but is not notified, and a plain box is left
  // unchanged.
  colors.Color = BGColor(AColorGroup, "Normal");
  colors.FontColor = FGColor(AColorGroup, "Normal");
  colors.ActiveLineColor = BGColor(AColorGroup, "ActiveLine");
  colors.GutterColor = BGColor(AColorGroup, "Gutter");
  colors.GutterBorderColor = BGColor(AColorGroup, "GutterBorder");
  colors.SelectionBackground = BGColor(AColorGroup, "Selection");
  colors.GutterFontColor = FGColor(AColorGroup, "Gutter");
  if (editor) {
    editor->EditorColorsChanged();
    return;
  }
  QPalette shade = plain->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    // The optionals can be dereferenced without a test, because a failed lookup would have thrown
    // before this point.
    shade.setColor(group, QPalette::Base, ToQColor(*colors.Color));
    shade.setColor(group, QPalette::Text, ToQColor(*colors.FontColor));
    shade.setColor(group, QPalette::Highlight, ToQColor(*colors.SelectionBackground));
  }
  plain->setPalette(shade);
}

void TColorList::SetTabCloseImage(QObject* APainter, const TSVGIconCollection* AImList) {
  if (!AImList)
    return;
  auto* painter = dynamic_cast<TTabClosePainter*>(APainter);
  if (!painter)
    throw EColorList("Setting the Close icon fails because tab painter is invalid");
  if (!AImList->Has("xmark"))
    throw EColorList("XMark icon is not in the Image Collection provided for SetTabCloseImage");
  TTabCloseColors& colors = painter->CloseColors();
  // Without a theme manager the painter's present colours are kept, and only the picture is drawn
  // from them.
  TColor close = colors.CloseColor;
  if (TThemeMgr::Instance()) {
    const std::optional<TColor> back = StyleElementFill(TTabSetElement::tbsBackground);
    const std::optional<TColor> selected = StyleElementFill(TTabSetElement::tbsTabSelected);
    if (LightLook()) {
      colors.BaseBorder = back ? DarkenColor(*back, 20) : 0xEAEAEA;
      colors.CloseCrossColor = 0x5B5BFF;
      close = selected.value_or(0xFFFFFF);
      colors.CloseCrossColorSelected = 0x808080;
    } else {
      colors.BaseBorder = back ? LightenColor(*back, 125) : 0x4A4A4A;
      colors.CloseCrossColor = 0x1717FF;
      close = selected.value_or(0x000000);
      colors.CloseCrossColorSelected = 0xFFFFFF;
    }
  }
  // Kept for BorderColor, which GridColor reads; grids coloured earlier have to be coloured again
  // to pick it up.
  FBorderColor = colors.BaseBorder;
  colors.CloseColor = close;
  colors.CloseColorSelected = close;
  // The channels can only be split from a plain RGB value, and close may be a system colour.
  const TColor rgb = ColorToRGB(close);
  QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)));
  QPainter draw(&image);
  draw.drawImage(0, 0, AImList->Render("xmark", QSize(12, 12), colors.CloseCrossColor));
  // Painting ends before the image is copied, because QImage shares its data between copies and
  // should not be shared while a painter is active on it.
  draw.end();
  colors.CloseImage = image;
}

TColorLayout& TColorList::Add(const std::string& AName, const std::string& AGroupName,
                              TUseTheme AUseTheme) {
  // Trimming serves only this test; the name is stored as given.
  if (Trimmed(AName).empty())
    throw EColorList("You must have a name for the Color Layout");
  auto entry = std::make_unique<TColorLayout>();
  entry->Name = AName;
  entry->GroupName = AGroupName;
  entry->UseTheme = AUseTheme == TUseTheme::utTheme;
  // Entries are held by pointer, so the returned reference stays valid when the vector grows. The
  // new entry goes last, without a check for duplicates, and the cached group is not refreshed:
  // call SortList once the additions are done.
  FColorList.push_back(std::move(entry));
  return *FColorList.back();
}

void TColorList::SetDefaults() {
  FColorList.clear();
  // The cache points into the entries just destroyed, so it must not outlive them. References
  // obtained earlier from Color or Add are invalid from here on too.
  FCachedList.clear();
  for (const TColorLayout& layout : DefaultColorLayouts())
    Add(layout.Name, layout.GroupName).Assign(layout);
  SortList();
}

std::string TColorList::GroupDisplayName(const std::string& AGroupName) {
  for (const TGroupInfo& group : kGroups)
    if (SameTextIgnoringCase(group.Group, AGroupName))
      return group.Display;
  return AGroupName;
}

int TColorList::GroupSortOrder(const std::string& AGroupName) {
  for (const TGroupInfo& group : kGroups)
    if (SameTextIgnoringCase(group.Group, AGroupName))
      return group.Order;
  return 1000;
}

// Sorts by group position, then display name, then entry name: "Editor" (30) comes before "Tab"
// (40), and unlisted groups share 1000 and are ordered alphabetically. Exact duplicates keep their
// order, so Find goes on returning the same one. The group index methods compare GroupName with
// case, so a group's entries need one spelling to form a single run.
void TColorList::SortList() {
  FCachedList.clear();
  std::stable_sort(FColorList.begin(), FColorList.end(), [](const auto& A, const auto& B) {
    const int order_a = GroupSortOrder(A->GroupName), order_b = GroupSortOrder(B->GroupName);
    if (order_a != order_b)
      return order_a < order_b;
    const std::string display_a = GroupDisplayName(A->GroupName), display_b = GroupDisplayName(B->GroupName);
    if (display_a != display_b)
      return display_a < display_b;
    return A->Name < B->Name;
  });
}

// Counts the places where the group name changes: Grid, Grid, Tab gives 2, and an empty list 0.
int TColorList::GetGroupCount() const {
  int count = 0;
  for (size_t i = 0; i < FColorList.size(); ++i)
    if (i == 0 || FColorList[i]->GroupName != FColorList[i - 1]->GroupName)
      ++count;
  return count;
}

// Returns the entry that opens the run, not a number. With Grid, Grid, Tab, index 1 yields the
// third entry. The first entry already raises run to 0, so a negative index matches nothing and
// gives nullptr.
TColorLayout* TColorList::GetFirstGroupIndex(int AIndex) const {
  int run = -1;
  for (size_t i = 0; i < FColorList.size(); ++i) {
    if (i == 0 || FColorList[i]->GroupName != FColorList[i - 1]->GroupName)
      ++run;
    if (run == AIndex)
      return FColorList[i].get();
  }
  return nullptr;
}

std::vector<TColorLayout*> TColorList::GetGroupFromIndex(int AGroupIndex) {
  // Cleared first, so an index out of range leaves an empty cache and returns an empty list.
  FCachedList.clear();
  const TColorLayout* first = GetFirstGroupIndex(AGroupIndex);
  if (first) {
    const std::string group = first->GroupName;
    for (const auto& entry : FColorList)
      if (entry->GroupName == group)
        FCachedList.push_back(entry.get());
  }
  return FCachedList;
}

// Also refills the cache, so a following GetValueFromIndex for the same group can use it directly.
int TColorList::GroupItemsCount(int AIndex) { return static_cast<int>(GetGroupFromIndex(AIndex).size()); }

TColorLayout* TColorList::GetValueFromIndex(int AGroupIndex, int AIndex) {
  const TColorLayout* first = GetFirstGroupIndex(AGroupIndex);
  if (!first)
    return nullptr;
  // Walking through one group fills the cache only once; asking for another group replaces it.
  if (FCachedList.empty() || FCachedList.front()->GroupName != first->GroupName)
    GetGroupFromIndex(AGroupIndex);
  if (AIndex < 0 || AIndex >= static_cast<int>(FCachedList.size()))
    return nullptr;
  return FCachedList[AIndex];
}

} // namespace orv::ui
