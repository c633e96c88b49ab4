/*
 * Keeps a script's statements sorted by phase while they are added and joins them into text. Add
 * finds the place and copies the strings, GetStatement lends one entry by index, and AsSQL walks
 * the list in order.
 */
#include "script/postgres/pg_script_plan.h"

#include "core/text_compare.h"

namespace orv {

void TPostgreSQLScriptPlan::Add(TPostgreSQLScriptPhase APhase, const std::string& ARootObjectName,
                                const std::string& AObjectName, const std::string& ASQL) {
  if (IsBlank(ASQL))
    throw EPostgreSQLScriptPlan("PostgreSQL script statement cannot be empty");
  // Builders mostly add in phase order, so the scan from the end usually stops at once.
  size_t position = FStatements.size();
  // Stopping at an equal phase keeps insertion order within it. With tables, indexes and foreign
  // keys present, a view statement moves back over two entries and lands behind the tables.
  while (position > 0 && FStatements[position - 1]->Phase() > APhase)
    --position;
  FStatements.insert(FStatements.begin() + static_cast<std::ptrdiff_t>(position),
                     std::make_unique<TPostgreSQLScriptStatement>(APhase, ARootObjectName,
                                                                  AObjectName, ASQL));
}

const TPostgreSQLScriptStatement& TPostgreSQLScriptPlan::GetStatement(int32_t AIndex) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= FStatements.size())
    throw std::out_of_range("PostgreSQL script statement index " + std::to_string(AIndex) +
                            " is out of range (count " + std::to_string(FStatements.size()) + ")");
  return *FStatements[static_cast<size_t>(AIndex)];
}

std::string TPostgreSQLScriptPlan::AsSQL() const {
  std::string text;
  for (const auto& statement : FStatements) {
    // Works as a first-entry test because Add refuses blank SQL.
    if (!text.empty())
      text += "\r\n";
    text += statement->SQL();
  }
  return text;
}

} // namespace orv
