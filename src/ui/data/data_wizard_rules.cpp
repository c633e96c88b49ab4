/*
 * Decides card order, hint text, box geometry and project writes for the wizard through free
 * functions that keep nothing between calls. LoadWizardControls copies the project's flags into a
 * plain struct, and SaveWizardControls writes that struct back once ApplyTypeRules has cleared
 * what the update mode does not permit. TDataWizardBackup is the one part with state: it captures
 * the values found at construction, so it has to be built before the first save. Its
 * StartUpdateMode can then give WizardEndParams the earlier mode to compare.
 */
#include "ui/data/data_wizard_rules.h"

#include <algorithm>

namespace orv::ui {

TDataCompareProjectType WizardTypeOfMode(int32_t UpdateMode) {
  if (UpdateMode == 2)
    return TDataCompareProjectType::dcptPeristent;
  if (UpdateMode == 3)
    return TDataCompareProjectType::dcptSemiAdaptive;
  return TDataCompareProjectType::dcptAdaptive;
}

static bool IsAdaptiveType(TDataCompareProjectType Type) {
  return Type == TDataCompareProjectType::dcptAdaptive || Type == TDataCompareProjectType::dcptNone;
}

// Semi-adaptive steps through the cards one by one, while adaptive goes 0, 3, 4 and on, and
// persistent 0, 2, 3 and on. The result has no upper limit: wcComplete gives 8, so the caller has
// to stop there.
int NextWizardCard(int Card, TDataCompareProjectType Type) {
  if (Card == wcProjectType) {
    if (IsAdaptiveType(Type))
      return wcExecuteSettings;
    if (Type == TDataCompareProjectType::dcptPeristent)
      return wcGeneralOptions;
  }
  return Card + 1;
}

// Mirrors the jumps of NextWizardCard, so a jump changed there needs the matching change here:
// persistent returns from 2 to 0, adaptive from 3 to 0. The first card is its own predecessor.
int PreviousWizardCard(int Card, TDataCompareProjectType Type) {
  if (Card == wcGeneralOptions && Type == TDataCompareProjectType::dcptPeristent)
    return wcProjectType;
  if (Card == wcExecuteSettings && IsAdaptiveType(Type))
    return wcProjectType;
  return Card > wcProjectType ? Card - 1 : wcProjectType;
}

std::string SchemaOptionsHint(int AutoTableCol, bool AddCols) {
  if (AutoTableCol == atcNone && !AddCols)
    return "Like a persistent project only your selected tables and columns will be compared.";
  std::string hint;
  switch (AutoTableCol) {
  case atcTablesAndColumns:
    hint = "Automatically add any new mappable tables with matching Primary Key to the compare. Without this only "
           "your selected tables are compared. This also automatically adds any new columns to the compare. ";
    break;
  case atcColumnsOnly:
    hint = "Automatically add any new mappable columns to the compare. ";
    break;
  // Reached for atcNone with AddCols set, since atcNone without it has returned above, and for a
  // value outside the enum.
  default:
    hint = "New tables are ignored. ";
    break;
  }
  if (AddCols)
    hint += "Automatically add all mappable columns to the compare even if they were not originally selected. When "
            "you initially select the table and optionally columns they are stored. This option dynamically updates "
            "the columns every time. Otherwise only the original columns are selected.";
  return hint;
}

TDataWizardControls LoadWizardControls(const TDataCompareProject& Project, bool IncludeViews) {
  TDataWizardControls c;
  c.IncludeViews = IncludeViews;
  c.Reload = Project.AutoReload();
  c.AddTables = Project.AutoNewTables();
  // Two flags give three choices, and the table flag counts only together with the column flag:
  // alone it loads as atcNone.
  if (Project.AutoNTSTable() && Project.AutoNSWCol())
    c.AutoTableCol = atcTablesAndColumns;
  else
    c.AutoTableCol = Project.AutoNSWCol() ? atcColumnsOnly : atcNone;
  c.AddCols = Project.AutoNewCols();
  c.HideMapping = Project.HideMapTables();
  c.StopComp = Project.StoponErr();
  c.IgnoreMisCol = Project.IgnoreMissCol();
  c.Design = Project.Designtime();
  c.RemInSrc = Project.Selection_RCSource();
  c.RemDiff = Project.Selection_RCDiff();
  c.RemInTgt = Project.Selection_RCTarget();
  c.SaveIdentical = Project.StoreIdenticalData;
  c.SaveInSrc = Project.StoreInSourceData;
  c.SaveDiff = Project.StoreDiffData;
  c.SaveInTgt = Project.StoreInTargetData;
  return c;
}

// What each type allows, before the flags are written.
static void ApplyTypeRules(TDataWizardControls& C, TDataCompareProject& Project, TWizardSaveOutcome& Outcome) {
  // Switches on the project's own mode, so SetUpdateMode must have run first. Clearing the fields
  // of C as well makes the caller's later writes store the cleared values.
  switch (Project.UpdateModeType()) {
  case TDataCompareProjectType::dcptAdaptive:
    Project.SetSelectionSetting(14, false);
    Project.SetSelectionSetting(13, false);
    C.Design = C.AddTables = C.AddCols = false;
    Outcome.ClearLoaded = true;
    return;
  case TDataCompareProjectType::dcptPeristent:
    Project.SetSelectionSetting(14, false);
    Project.SetSelectionSetting(13, false);
    C.AddCols = false;
    return;
  case TDataCompareProjectType::dcptSemiAdaptive:
    // atcTablesAndColumns turns on both 13 and 14, atcColumnsOnly just 14, and atcNone neither.
    Project.SetSelectionSetting(13, C.AutoTableCol == atcTablesAndColumns);
    Project.SetSelectionSetting(14, C.AutoTableCol == atcTablesAndColumns || C.AutoTableCol == atcColumnsOnly);
    C.Design = C.AddTables = false;
    return;
  case TDataCompareProjectType::dcptNone:
    return;
  }
}

TWizardSaveOutcome SaveWizardControls(TDataWizardControls& Controls, TDataCompareProjectType Type,
                                      TDataCompareProject& Project, bool& IncludeViews) {
  TWizardSaveOutcome outcome;
  if (Type == TDataCompareProjectType::dcptNone)
    Type = TDataCompareProjectType::dcptAdaptive;
  Project.SetUpdateMode(static_cast<int32_t>(Type));
  outcome.PageUpdateMode = Project.UpdateMode();
  ApplyTypeRules(Controls, Project, outcome);
  Project.SetSelectionSetting(6, Controls.Reload);
  Project.SetSelectionSetting(10, Controls.HideMapping);
  IncludeViews = Controls.IncludeViews;
  // The two are stored as exclusive and AddTables wins: with both checked, 7 is on, 15 is off, and
  // the caller's Controls come back with Design cleared.
  if (Controls.AddTables && Controls.Design)
    Controls.Design = false;
  Project.SetSelectionSetting(7, Controls.AddTables);
  Project.SetSelectionSetting(15, Controls.Design);
  // Adaptive has already set ClearLoaded in ApplyTypeRules; persistent needs it only if one of
  // these two boxes is still checked.
  if ((Controls.AddTables || Controls.Design) && Project.UpdateModeType() == TDataCompareProjectType::dcptPeristent)
    outcome.ClearLoaded = true;
  Project.SetSelectionSetting(8, Controls.AddCols);
  // No control feeds this setting; each save turns it on.
  Project.SetSelectionSetting(9, true);
  Project.SetSelectionSetting(11, Controls.StopComp);
  Project.SetSelectionSetting(12, Controls.IgnoreMisCol);
  Project.SetSelectionSetting(3, Controls.RemInSrc);
  Project.SetSelectionSetting(5, Controls.RemDiff);
  Project.SetSelectionSetting(4, Controls.RemInTgt);
  // Settings 1 and 2 are derived from the three boxes as "none" and "all". With RemInSrc and
  // RemDiff checked but not RemInTgt, 3 and 5 are on while 1, 2 and 4 are off.
  Project.SetSelectionSetting(1, !Controls.RemInSrc && !Controls.RemDiff && !Controls.RemInTgt);
  Project.SetSelectionSetting(2, Controls.RemInSrc && Controls.RemDiff && Controls.RemInTgt);
  Project.StoreIdenticalData = Controls.SaveIdentical;
  Project.StoreInSourceData = Controls.SaveInSrc;
  Project.StoreDiffData = Controls.SaveDiff;
  Project.StoreInTargetData = Controls.SaveInTgt;
  Project.ShownSettings = true;
  return outcome;
}

std::pair<int, int> WizardEndParams(bool Finished, int32_t ModeBefore, int32_t ModeAfter) {
  if (!Finished)
    return {0, 0};
  return {1, ModeBefore == ModeAfter ? 1 : 2};
}

// The project is held by reference, so it must outlive the backup.
TDataWizardBackup::TDataWizardBackup(TDataCompareProject& Project, bool IncludeViews)
    : FProject(Project), FBackup(&Project), FIncludeViews(IncludeViews) {
  FBackup.BackupAll(TPropertyBackup::TBackupTypes::btBoolean);
  FBackup.Backup("UpdateMode");
  // The option flags are characters of one text property, which a backup of the Boolean
  // properties alone would not bring back.
  FBackup.Backup("InitialSelection");
}

int32_t TDataWizardBackup::StartUpdateMode() const {
  return FBackup.GetBackupValue<int32_t>("UpdateMode", FProject.UpdateMode());
}

void TDataWizardBackup::Restore(bool& IncludeViews) {
  FBackup.RestoreAll(TPropertyBackup::TBackupTypes::btBoolean);
  FBackup.Restore("UpdateMode");
  FBackup.Restore("InitialSelection");
  // "Include Views" lives in the options, not in a project property, and the table card saves
  // it on the way: Cancel puts it back too, or a cancelled wizard would still change the list.
  IncludeViews = FIncludeViews;
}

TWizardBox WizardOptionBox(int PanelWidth, int CardWidth, int CardHeight) {
  constexpr int kBand = 800;
  // The panel's width makes the choice, the card's width sizes the band. A panel of 1000 with a
  // 980 x 600 card gives left 90, top 5, width 800, height 590; with a card 700 wide, left is 0
  // and width 700.
  if (PanelWidth <= kBand)
    return {0, 0, CardWidth, CardHeight};
  const int width = std::min(kBand, CardWidth);
  // The lower limit of 0 keeps a card under 10 px high from getting a negative height.
  return {(CardWidth - width) / 2, 5, width, std::max(CardHeight - 10, 0)};
}

} // namespace orv::ui
