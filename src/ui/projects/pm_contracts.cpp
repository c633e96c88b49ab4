/*
 * Turns the type and state of a project row into captions, icon slots, colours and column widths.
 * Named colours reach these functions through a TPMColorSource, and WindowPMColors gives the one
 * tied to the window's colour list. Most derived colours rest on two helpers: MoveToward blends
 * two colours, and ContrastTextColor replaces a text colour too close to its background. Nothing
 * here keeps state between calls except the colour source and its fallback list.
 */
#include "ui/projects/pm_contracts.h"

#include "ui/theme/style_colors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orv::ui {

namespace {

// Each colour goes through ColorToRGB, because the blending helpers read the red, green and blue
// bytes directly.
class TWindowPMColors final : public TPMColorSource {
public:
  TColor BG(const std::string& AName, TShadeState AState) const override {
    return ColorToRGB(List().BGColor(AName, AState));
  }
  TColor FG(const std::string& AName) const override { return ColorToRGB(List().FGColor(AName)); }
  bool IsLight() const override { return IsInLightRange(384); }

private:
  // Without the window's list (tests, early paints) the built-in scheme answers.
  const TColorList& List() const {
    // The list is asked for on every call and its pointer is not kept, so a list set later takes
    // effect at once.
    if (const TColorList* list = ColorList())
      return *list;
    // Built on first need and never deleted, so it still answers while other statics are being
    // destroyed.
    static const TColorList* defaults = [] {
      auto* list = new TColorList(std::string());
      list->SetDefaults();
      return list;
    }();
    return *defaults;
  }
};

} // namespace

const TPMColorSource& WindowPMColors() {
  static const TWindowPMColors colors;
  return colors;
}

namespace PMContracts {

std::string ConnectTypeCaption(TConnectType AConnectType) {
  switch (AConnectType) {
  case TConnectType::ctSQLServer: return "SQL Server";
  case TConnectType::ctOracle: return "Oracle";
  case TConnectType::ctMySQL: return "MySQL";
  case TConnectType::ctSnapshot: return "Snapshot";
  case TConnectType::ctPostgres: return "Postgres";
  case TConnectType::ctBackup: return "Backup";
  case TConnectType::ctFolder: return "Folder";
  }
  return "Database";
}

// ptNone and values outside the enumeration share the neutral caption after the switch.
std::string ProjectTypeCaption(TProjectType AProjectType) {
  switch (AProjectType) {
  case TProjectType::ptSchemaCompare: return "Schema Compare";
  case TProjectType::ptDataCompare: return "Data Compare";
  case TProjectType::ptSchemaView: return "Schema View";
  case TProjectType::ptHelpBuilder: return "Help Builder";
  case TProjectType::ptSnapshot: return "Snapshot";
  case TProjectType::ptNone: break;
  }
  return "Project";
}

// Databases and snapshots are blue as target and green as source; backups and folders are orange
// on either side.
TColor SideIconColor(TConnectType AConnectType, bool AIsTarget, const TPMColorSource& AColors) {
  switch (AConnectType) {
  case TConnectType::ctSQLServer:
  case TConnectType::ctOracle:
  case TConnectType::ctMySQL:
  case TConnectType::ctSnapshot:
  case TConnectType::ctPostgres:
    return AIsTarget ? RGBColor(94, 158, 255) : RGBColor(72, 194, 92);
  case TConnectType::ctBackup:
  case TConnectType::ctFolder:
    return RGBColor(255, 170, 72);
  }
  return AColors.FG("ProjectGrid.Normal");
}

TPMConnectionAppearance ConnectionAppearance(TConnectType AConnectType, bool AIsTarget,
                                             const TPMColorSource& AColors) {
  TPMConnectionAppearance result;
  // The numbers are slots of the row icon cache: FillRowIcons puts "box-archive" in 11 and
  // "database" in 9, so change them together.
  result.IconIndex = AConnectType == TConnectType::ctSnapshot ? 11 : 9;
  result.IconColor = SideIconColor(AConnectType, AIsTarget, AColors);
  result.HintText = ConnectTypeCaption(AConnectType) + (AIsTarget ? " Target" : " Source");
  return result;
}

TColor MoveToward(TColor AColor, TColor AToward, int APercent) {
  // A percentage of 0 or less gives the full target colour, not the unchanged one; a caller that
  // wants no change must skip the call, as StateTint does.
  if (APercent <= 0 || APercent > 100)
    return AToward;
  const double level = APercent / 100.0;
  auto channel = [level](int a, int b) {
    return static_cast<int>(std::lround((1.0 - level) * a + level * b));
  };
  return RGBColor(channel(RedOf(AColor), RedOf(AToward)), channel(GreenOf(AColor), GreenOf(AToward)),
                  channel(BlueOf(AColor), BlueOf(AToward)));
}

TColor StateTint(TColor AColor, bool AIsHot, bool AIsFocused, bool AIsLight) {
  if (!AIsHot && !AIsFocused)
    return AColor;
  // Hot and focused gives 22, focused alone 18, hot alone 10. A focused channel of 200 in the
  // light theme becomes 0.82 * 200 = 164.
  const int percent = AIsHot && AIsFocused ? 22 : AIsFocused ? 18 : 10;
  return MoveToward(AColor, AIsLight ? clBlack : clWhite, percent);
}

TColor ThemedStateTint(TColor ALight, TColor ADark, bool AIsHot, bool AIsFocused, bool AIsLight) {
  return StateTint(AIsLight ? ALight : ADark, AIsHot, AIsFocused, AIsLight);
}

TPMProjectTypeAppearance ProjectTypeAppearance(TProjectType AProjectType, bool AIsHot,
                                               bool AIsFocused, bool AIsLight) {
  TPMProjectTypeAppearance result;
  // The brown and gold pair with badge 19 stays for every type not tested below, ptNone included.
  TColor light = RGBColor(156, 100, 28), dark = RGBColor(244, 194, 98);
  result.BadgeIndex = 19;
  if (AProjectType == TProjectType::ptSchemaCompare) {
    result.BadgeIndex = 17;
    light = RGBColor(52, 106, 187);
    dark = RGBColor(126, 174, 255);
  } else if (AProjectType == TProjectType::ptDataCompare) {
    result.BadgeIndex = 18;
    light = RGBColor(0, 120, 150);
    dark = RGBColor(104, 214, 231);
  }
  result.BadgeColor = ThemedStateTint(light, dark, AIsHot, AIsFocused, AIsLight);
  result.HintText = ProjectTypeCaption(AProjectType);
  return result;
}

// The weights add up to 1000, so the result stays within 0 to 255; the division truncates, and
// pure red gives 76.
int Luminance(TColor AColor) {
  const TColor rgb = ColorToRGB(AColor);
  return (299 * RedOf(rgb) + 587 * GreenOf(rgb) + 114 * BlueOf(rgb)) / 1000;
}

TColor ContrastTextColor(TColor ABackground, TColor AText) {
  const TColor back = ColorToRGB(ABackground), text = ColorToRGB(AText);
  const int back_l = Luminance(back);
  if (std::abs(back_l - Luminance(text)) >= 110)
    return text;
  // The replacement is made from the background alone and keeps a trace of its hue. A grey of 128
  // gives text of 0.18 * 128, rounded to 23.
  return back_l >= 128 ? MoveToward(back, clBlack, 82) : MoveToward(back, clWhite, 88);
}

// The gold has luminance 129, so it survives only on backgrounds of at most 19 or at least 239.
TColor FavouriteStarColor(TColor ABackground) {
  return ContrastTextColor(ABackground, RGBColor(172, 124, 44));
}

TColor LockIconColor(TColor ABackground) {
  return ContrastTextColor(ABackground, RGBColor(224, 188, 92));
}

TColor OnCompletionIconColor(bool AIsHot, bool AIsFocused, bool AIsLight) {
  return ThemedStateTint(RGBColor(190, 114, 24), RGBColor(255, 206, 120), AIsHot, AIsFocused, AIsLight);
}

TPMRunProgressColors RunProgressColors(TColor ABackground, TColor AForeground, bool AIsScripting,
                                       const TPMColorSource& AColors) {
  const TColor back = ColorToRGB(ABackground);
  TPMRunProgressColors result;
  result.Track = MoveToward(back, ColorToRGB(AForeground), 18);
  // Darkness is judged by the plain channel average here, not by Luminance. On a dark row
  // AIsScripting has no effect, as both kinds of run share the green.
  if ((RedOf(back) + GreenOf(back) + BlueOf(back)) / 3 < 96)
    result.Fill = ContrastTextColor(back, RGBColor(154, 232, 84));
  else
    result.Fill = AColors.BG(AIsScripting ? "ProjectGrid.RunScript" : "ProjectGrid.RunData");
  result.Border = MoveToward(result.Track, result.Fill, 45);
  return result;
}

TPMErrorRowColors ErrorRowColors(TColor ABackground, const TPMColorSource& AColors) {
  TPMErrorRowColors result;
  // The order matters: the text is checked against the blended background, and the border lies
  // between the two.
  result.Back = MoveToward(ColorToRGB(ABackground), AColors.BG("ProjectGrid.Error"), 75);
  result.Text = ContrastTextColor(result.Back, AColors.FG("ProjectGrid.Error"));
  result.Border = MoveToward(result.Back, result.Text, 45);
  return result;
}

// 76 is the left area and 96 is held back on the right. A width of 1000 leaves 828, split into
// Project 250, Action 237 and Detail 341.
TPMColumnWidths ItemColumnWidths(int32_t AWidth) {
  TPMColumnWidths w;
  w.Left = 76;
  const int32_t avail = std::max(AWidth - 76 - 96, 0);
  w.Project = 250;
  // Action grows from 165 to at most 237, and only once the available width passes 735.
  w.Action = 165 + std::clamp(avail - 250 - 165 - 320, 0, 72);
  w.Detail = avail - w.Project - w.Action;
  if (w.Detail < 240) {
    // Action gives way first, down to 80, then Project down to 220. At width 800 Detail starts at
    // 213, Action gives 27 and Detail reaches 240. At 640 both reach their floors with 72 still
    // short, so Detail goes from 168 to 96.
    int32_t shortfall = 240 - w.Detail;
    const int32_t r1 = std::min(std::max(w.Action - 80, 0), shortfall);
    w.Action -= r1;
    shortfall -= r1;
    const int32_t r2 = std::min(std::max(w.Project - 220, 0), shortfall);
    w.Project -= r2;
    shortfall -= r2;
    w.Detail = avail - w.Project - w.Action;
    // What the columns could not give is taken once more, and the width left over goes to
    // the button area.
    if (shortfall > 0)
      w.Detail = std::max(w.Detail - shortfall, 0);
  } else if (w.Detail > 380) {
    // Project takes at most 30 of the excess and Detail keeps the rest: at width 1100 Detail goes
    // from 441 to 411.
    w.Project += std::min(w.Detail - 380, 30);
    w.Detail = avail - w.Project - w.Action;
  }
  w.Project = std::max(w.Project, 0);
  w.Action = std::max(w.Action, 0);
  w.Detail = std::max(w.Detail, 0);
  return w;
}

} // namespace PMContracts

} // namespace orv::ui
