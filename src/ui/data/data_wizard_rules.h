#pragma once
// The rules of the data compare wizard that need no window: which card comes next or before
// for each project type, the hint of the semi-adaptive card, the controls loaded from and
// saved into the project, the message that ends the wizard, and the backup Cancel restores.

#include "core/property_backup.h"
#include "project/data_compare_project.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace orv::ui {

/// The cards of the wizard, the lent connection card counted.
enum TDataWizardCard : int {
  wcProjectType = 0,
  wcSchemaOptions = 1,
  wcGeneralOptions = 2,
  wcExecuteSettings = 3,
  wcStorage = 4,
  wcConnection = 5,
  wcTables = 6,
  wcComplete = 7,
};

/// The type the wizard starts with from the project's UpdateMode: 2 persistent, 3
/// semi-adaptive, anything else adaptive.
TDataCompareProjectType WizardTypeOfMode(int32_t UpdateMode);
/// The card after Card for Type (Next): adaptive skips from the type card to the execute
/// settings, persistent to the general options.
int NextWizardCard(int Card, TDataCompareProjectType Type);
/// The card before Card for Type (Previous).
int PreviousWizardCard(int Card, TDataCompareProjectType Type);

/// The items of "Auto include newly discovered:".
enum TAutoTableCol : int { atcTablesAndColumns = 0, atcColumnsOnly = 1, atcNone = 2 };
/// The hint of the semi-adaptive card for the chosen item and "Auto add all Columns".
std::string SchemaOptionsHint(int AutoTableCol, bool AddCols);

/// The wizard's controls.
struct TDataWizardControls {
  bool IncludeViews = false;
  bool Reload = false;
  bool AddTables = false;
  int AutoTableCol = atcNone;
  bool AddCols = false;
  bool HideMapping = false;
  bool StopComp = false;
  bool IgnoreMisCol = false;
  bool Design = false;
  bool RemInSrc = false;
  bool RemDiff = false;
  bool RemInTgt = false;
  bool SaveIdentical = false;
  bool SaveInSrc = false;
  bool SaveDiff = false;
  bool SaveInTgt = false;
  bool operator==(const TDataWizardControls&) const = default;
};
/// The controls as the project (and its data map option IncludeViews) sets them.
TDataWizardControls LoadWizardControls(const TDataCompareProject& Project, bool IncludeViews);

/// What saving the controls tells the table selection page.
struct TWizardSaveOutcome {
  /// The page's update mode: the project's after the save.
  int32_t PageUpdateMode = 1;
  /// The page must load the schemas again.
  bool ClearLoaded = false;
};
/// Saves Controls into Project for Type (dcptNone counts as adaptive), unchecking the controls
/// the type does not allow; IncludeViews receives the data map option.
TWizardSaveOutcome SaveWizardControls(TDataWizardControls& Controls, TDataCompareProjectType Type,
                                      TDataCompareProject& Project, bool& IncludeViews);

/// The user message that ends the wizard.
/// Where an option card's box stands in its card (CardWidth x CardHeight): filling the card
/// while the editor's project panel is at most 800 px wide, else a band 800 px wide (never
/// wider than the card), centred, 5 px from the top and the bottom.
struct TWizardBox {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};
TWizardBox WizardOptionBox(int PanelWidth, int CardWidth, int CardHeight);

constexpr int kDataWizardEndedMessage = 15029;
/// Its two parameters: (1, 1) after Finish with the update mode unchanged, (1, 2) after Finish
/// with it changed, (0, 0) after Cancel.
std::pair<int, int> WizardEndParams(bool Finished, int32_t ModeBefore, int32_t ModeAfter);

/// The project's settings when the wizard starts, for Cancel: every Boolean property, the
/// update mode, the option flags and the data map option IncludeViews.
class TDataWizardBackup {
public:
  TDataWizardBackup(TDataCompareProject& Project, bool IncludeViews);
  /// The update mode at the start (the project's current one when it was not backed up).
  int32_t StartUpdateMode() const;
  /// Writes everything back; IncludeViews receives the option's value at the start. A cancelled
  /// wizard leaves none of its choices behind: Include Views lives in the project's options, not
  /// among the project's own properties, so it is kept here beside the property backup (else a
  /// cancel after the table card, which saves the choices, would keep a changed table list).
  void Restore(bool& IncludeViews);

private:
  TDataCompareProject& FProject;
  TPropertyBackup FBackup;
  bool FIncludeViews;
};

} // namespace orv::ui
