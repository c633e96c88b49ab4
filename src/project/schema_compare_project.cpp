/*
 * Gives a comparison project its target side and chooses the option set that fits both sides.
 * Setting the target's class name creates the matching connection, and CreateOptions then reads
 * the load types of both connections to look up the option type. SwitchConnections moves
 * connections and class names together, so each name keeps describing the object beside it. Saving
 * sets the target's secrets aside in BeforeSave and puts them back in AfterSave, so the two must
 * run as a pair.
 */
#include "project/schema_compare_project.h"

#include "project/options.h"

#include "model/connection.h"
#include "model/mysql_connection.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/schema.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

namespace orv {

ORV_IMPLEMENT_CLASS(TSchemaCompareProject)
void TSchemaCompareProject::DeclareProperties(TClassBuilder<TSchemaCompareProject>& B) {
  // TargetType stands before TargetConnection because its setter makes the object that
  // TargetConnection returns. A walk in this order finds a connection to fill; in the reverse
  // order the setter would replace one already filled.
  B.Prop("TargetType", &TSchemaCompareProject::TargetType, &TSchemaCompareProject::SetTargetType);
  B.ReadOnly("TargetConnection", &TSchemaCompareProject::TargetConnection);
  B.ReadOnly("TargetOptions", &TSchemaCompareProject::TargetOptions);
  B.Prop("IgnoreDependents", &TBaseProject::IgnoreDependents, &TBaseProject::SetIgnoreDependents);
}

TSchemaCompareProject::TSchemaCompareProject(TComponent* AOwner, TPreferences* ASystemSettings)
    : TStandardProject(AOwner, ASystemSettings) {
  FProjectType = TProjectType::ptSchemaCompare;
}

// Fixes the teardown order, connection first. Left to the members, destruction would run against
// their declaration order: script manager first, schema last.
TSchemaCompareProject::~TSchemaCompareProject() {
  FTargetConnection.reset();
  FTgtScriptManager.reset();
  FTargetSchema.reset();
  FCompareResults.reset();
  FTargetOptions.reset();
}

void TSchemaCompareProject::SetTargetType(const std::string& Value) {
  // Setting the same class name again keeps the present connection and its settings.
  if (Value == FTargetType)
    return;
  // As the source side: the old connection stays until the new one exists.
  std::unique_ptr<TBaseConnection> made = Value.empty() ? nullptr : CreateConnection(Value);
  FTargetConnection = std::move(made);
  FTargetType = Value;
}

void TSchemaCompareProject::SetTargetSchema(std::unique_ptr<TSchema> NewSchema, bool DoingSwitch) {
  // Null leaves the current schema in place; ReleaseTargetSchema is the way to empty this side.
  if (!NewSchema)
    return;
  (void)DoingSwitch;
  FTargetSchema = std::move(NewSchema);
}

void TSchemaCompareProject::SwitchConnections() {
  // The connection objects change sides; so do the class names that describe them, or the next
  // save would name the wrong class for each side.
  std::unique_ptr<TBaseConnection> source = ReleaseSourceConnectionForSwitch();
  // Read before the next call, which gives the source side its new class name.
  std::string source_type = SourceType();
  SetSourceConnectionForSwitch(std::move(FTargetConnection), FTargetType);
  FTargetConnection = std::move(source);
  FTargetType = std::move(source_type);
}

std::string TSchemaCompareProject::GetTargetDatabase() const {
  const TBaseConnection* target = FTargetConnection.get();
  if (!target)
    return {};
  if (const auto* oracle = dynamic_cast<const TOracleConnection*>(target))
    return oracle->ServiceName;
  // A PostgreSQL target names its database like the others: reports and data scripts print it,
  // and an empty name would describe a script for no database.
  if (target->Is<TSQLConnection>() || target->Is<TMySQLConnection>() || target->Is<TPGConnection>())
    return target->Database();
  return {};
}

int TSchemaCompareProject::CompareOptionsType(TLoadType Source, TLoadType Target) {
  using O = TOptionsType;
  // Rows are the source and columns the target, both in the order SQL Server, Oracle, MySQL,
  // PostgreSQL. Source 1 with target 2 gives otOraMySQLComp; source 3 with target 0 gives otNone
  // and is refused.
  static const O kTable[4][4] = {
      {O::otSSComp, O::otSSOraComp, O::otSSMySQLComp, O::otNone},
      {O::otOraSSComp, O::otOraComp, O::otOraMySQLComp, O::otNone},
      {O::otMySQLSSComp, O::otMySQLOraComp, O::otMySQLComp, O::otNone},
      {O::otNone, O::otNone, O::otNone, O::otPGComp},
  };
  const int s = static_cast<int>(Source), t = static_cast<int>(Target);
  if (s < 0 || s > 3)
    throw std::runtime_error(
        "The Source Connection Load Type is not a value that can be used to define options");
  // The range tests come first, so the table is not indexed outside 0 to 3.
  if (t < 0 || t > 3 || kTable[s][t] == O::otNone)
    throw std::runtime_error("Cross-platform PostgreSQL compare options are not yet implemented");
  return static_cast<int>(kTable[s][t]);
}

static const char* DialectName(TLoadType Type) {
  switch (Type) {
  case TLoadType::ltSQLServer: return "SQL Server";
  case TLoadType::ltOracle: return "Oracle";
  case TLoadType::ltMySQL: return "MySQL/MariaDB";
  case TLoadType::ltPostgres: return "PostgreSQL";
  }
  return "no dialect";
}

/// A side as a refused pair names it: its dialect, and for a snapshot its file and LoadType.
static std::string SideText(const TBaseConnection& Side) {
  const TLoadType type = Side.GetLoadType();
  if (const auto* snapshot = dynamic_cast<const TSnapshotConnection*>(&Side))
    return fmt::format("a {} snapshot (\"{}\", LoadType {})", DialectName(type), snapshot->Filename,
                       static_cast<int>(type));
  return fmt::format("a live {} database ({})", DialectName(type), Side.ClassName());
}

void TSchemaCompareProject::CreateOptions() {
  if (FProjectType != TProjectType::ptSchemaCompare || !SourceConnection() || !FTargetConnection)
    return CreateViewOptions();
  int type = 0;
  try {
    type = CompareOptionsType(SourceConnection()->GetLoadType(), FTargetConnection->GetLoadType());
  } catch (const std::runtime_error& e) {
    // Matches the opening words of the message thrown by CompareOptionsType, so the two texts must
    // change together. An error about the source's load type goes on unchanged.
    if (std::string_view(e.what()).find("Cross-platform") != 0)
      throw;
    // The fixed text, then what the user can act on: the two sides and what to change.
    throw std::runtime_error(fmt::format(
        "{}: the source is {} and the target {}; a PostgreSQL side is compared only with another PostgreSQL "
        "side: give both sides PostgreSQL connections, or neither (a snapshot's LoadType names the dialect of "
        "the schema it holds: 0 SQL Server, 1 Oracle, 2 MySQL/MariaDB, 3 PostgreSQL)",
        e.what(), SideText(*SourceConnection()), SideText(*FTargetConnection)));
  }
  ReplaceOptions(type);
}

bool TSchemaCompareProject::PartOfSchema(int ID) const {
  if (FTargetSchema)
    return FTargetSchema->ObjectIDPartofSchema(ID);
  return TBaseProject::PartOfSchema(ID);
}

TResultTotals TSchemaCompareProject::GetCompareTotals() const {
  TResultTotals totals;
  if (ProjectType() == TProjectType::ptDataCompare || !FCompareResults)
    return totals;
  for (const TResultGroupCounts& group : FCompareResults->CalcGroupTotals()) {
    if (group.ResultCount == 0)
      continue;
    // Such a group adds one to FNotSupported however many results it holds, and nothing to the
    // other totals.
    if (group.NotSupportedGroup) {
      ++totals.FNotSupported;
      continue;
    }
    totals.FTotalTotal += group.TotalSame + group.TotalDifferent;
    totals.FDifferent += group.TotalModified;
    totals.FInTarget += group.TotalNotInTarget;
    totals.FInSource += group.TotalNotInSource;
    totals.FSame += group.TotalSame;
  }
  return totals;
}

bool TSchemaCompareProject::BeforeSave() {
  if (!TBaseProject::BeforeSave())
    return false;
  // Reached only when the base agrees to the save, so a refused save leaves the target's secrets
  // where they are.
  HoldSecrets(FTargetConnection.get(), FHoldTgtSecrets);
  return true;
}

void TSchemaCompareProject::AfterSave() {
  TBaseProject::AfterSave();
  RestoreSecrets(FTargetConnection.get(), FHoldTgtSecrets);
}

} // namespace orv
