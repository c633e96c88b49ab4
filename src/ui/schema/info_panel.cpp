/*
 * Supplies the information panel's icon hints, filter note and height as pure functions of their
 * arguments.
 */
#include "ui/schema/info_panel.h"

#include <fmt/format.h>

namespace orv {

std::string SideIconHint(TConnectType Kind, bool Target) {
  // The initial value also covers a Kind that matches no case.
  const char* kind = "SQL Server";
  switch (Kind) {
  case TConnectType::ctSQLServer: kind = "SQL Server"; break;
  case TConnectType::ctOracle: kind = "Oracle"; break;
  case TConnectType::ctMySQL: kind = "MySQL"; break;
  case TConnectType::ctSnapshot: kind = "Snapshot"; break;
  case TConnectType::ctPostgres: kind = "PostgreSQL"; break;
  case TConnectType::ctBackup: kind = "Backup"; break;
  case TConnectType::ctFolder: kind = "Folder"; break;
  }
  return fmt::format("{} {}", kind, Target ? "Target" : "Source");
}

std::string FilterNoteText(bool FilterHasRows, int TotalFiltered, int Total, TFilterAction Action) {
  // Changing the selection hides nothing, so faSelection gets its note even when TotalFiltered is
  // 0.
  if (!FilterHasRows || (TotalFiltered <= 0 && Action != TFilterAction::faSelection))
    return {};
  if (Action == TFilterAction::faSelection)
    return "Filters set to change selection";
  // Comes before the singular wording: 1 filtered of 1 reads as everything, 1 of 5 as "1 object".
  if (TotalFiltered == Total)
    return "Everything has been filtered out";
  return TotalFiltered == 1 ? "1 object filtered from results" : fmt::format("{} objects filtered from results", TotalFiltered);
}

int InfoPanelHeight(bool Switched, bool OnCompletion) { return Switched ? 55 : OnCompletion ? 40 : 28; }

} // namespace orv
