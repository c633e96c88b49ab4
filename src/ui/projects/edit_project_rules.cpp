/*
 * Works out values for the project editor from plain arguments and the const model objects passed
 * in, and leaves applying them to the caller. The name check hands back the name, the edit text
 * and the error line together, so the form can set all three from one result. The settings line,
 * the card's box and the include list are pure calculations with no shared state, so they can be
 * called in any order.
 */
#include "ui/projects/edit_project_rules.h"

#include "model/map_list.h"
#include "project/project_list.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv::ui {

namespace {

// Strips spaces and tabs only. The name check uses it just to spot a blank edit; a typed name is
// stored with its outer blanks.
std::string EprTrim(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t") - first + 1);
}

bool EprNameFree(const TProjectListItem* Entry, const std::string& Name) {
  return !Entry || Entry->AllowProjectName(Name);
}

/// Trunc(Value × Percent / 100) for a non-negative value, exactly.
int EprPercent(int Value, int Percent) { return Value * Percent / 100; }

} // namespace

TNameCheck CheckProjectName(const std::string& EditText, const std::string& ProjectName,
                            const TProjectListItem* Entry) {
  TNameCheck out;
  out.ProjectName = ProjectName;
  out.EditText = EditText;
  if (EprTrim(EditText).empty()) {
    // A blank edit falls back to the name the project had, and to the list entry's name when that
    // is empty too.
    if (out.ProjectName.empty() && Entry)
      out.ProjectName = Entry->ProjectName;
    out.EditText = out.ProjectName;
    out.ErrorLine = kNameNeedsAlphanumeric;
    return out;
  }
  if (EditText == ProjectName) {
    out.Ok = true;
    return out;
  }
  if (EprNameFree(Entry, EditText)) {
    out.ProjectName = EditText;
    out.Ok = true;
    return out;
  }
  // Every variant is checked as the name itself is: by name and by the file name it gives.
  for (int i = 1; i <= 20; ++i) {
    // With "Sales" and "Sales_1" taken, "Sales_2" is used. Ok stays false although the name
    // changes, so the caller can tell an adjusted name from an accepted one.
    const std::string variant = fmt::format("{}_{}", EditText, i);
    if (!EprNameFree(Entry, variant))
      continue;
    out.ProjectName = out.EditText = variant;
    out.ErrorLine = kNameAdjusted;
    return out;
  }
  // All twenty variants are taken: the project keeps its old name while the edit keeps the typed
  // text.
  out.ErrorLine = kNameNotStored;
  return out;
}

TDCInfo DCInfoText(int32_t UpdateMode, bool AutoNewTables, bool AutoNewCols, bool AutoNTSTable) {
  std::string mode;
  TDCInfo out;
  switch (UpdateMode) {
  case 1:
    mode = "Adaptive";
    out.Hint = "Everytime compare all tables that have a primary key\r\nTable selection is not "
               "needed in this mode however\r\nfilters and other settings will have an effect";
    break;
  case 2:
    mode = "Persistent";
    out.Hint = "Compare only your selected tables/views and this won't change unless you change "
               "them.\r\nExcept if an item has been dropped";
    break;
  case 3:
    mode = "Semi-Adaptive";
    if (AutoNewTables)
      mode += std::string(" with") + (AutoNewCols ? " any Table && Columns schema changes auto updated"
                                                  : " any Column schema changes auto updated");
    else if (AutoNTSTable)
      mode += " with never seen Tables/Columns auto added";
    else if (AutoNewCols)
      mode += " with  All available Columns auto added to project";
    out.Hint = "Varies depending on settings and can be the same as Automatic mode or Manual "
               "mode.\r\nWhen add only New Tables/Columns is set then any table that wasn't \r\nin "
               "the first selection will not be added but new tables or columns will.";
    break;
  default:
    return out;
  }
  out.Text = "Data Compare Project is set to " + mode;
  return out;
}

// Integer arithmetic throughout: W = 900 gives 1020 * 780 / 900 = 884 and Left = 8. The first
// formula reaches 950 at W = 999, which meets the 95 percent step at 1000.
TProjectBox ProjectCardBox(int W, int H) {
  TProjectBox box;
  if (W <= 0)
    box.Width = 0;
  else if (W < 1000)
    box.Width = (2 * W - 780) * 780 / W; // Trunc(((W - 780) / W + 1) × 780)
  else if (W < 1600)
    box.Width = EprPercent(W, 95);
  else if (W < 1721)
    box.Width = EprPercent(W, 85);
  else if (W < 1921)
    box.Width = EprPercent(W, 75);
  else
    box.Width = W / 2;
  box.Height = H >= 1000 ? 990 : EprPercent(std::max(H, 0), 95);
  box.Left = (W - box.Width) / 2;
  box.Top = H < 564 ? 2 : 20;
  return box;
}

// The names dbo and it's give 'dbo','it''s'. A map without usable names gives an empty string.
std::string MapIncludeList(const TMapList& Map, bool TargetSide) {
  std::string out;
  for (const std::string& name : Map.SchemaMapNames(TargetSide ? TMapSide::msTarget : TMapSide::msSource)) {
    std::string literal = "'";
    for (char c : name) {
      literal += c;
      if (c == '\'')
        literal += '\'';
    }
    out += (out.empty() ? "" : ",") + literal + "'";
  }
  return out;
}

} // namespace orv::ui
