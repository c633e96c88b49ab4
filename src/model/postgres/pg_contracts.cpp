/*
 * Keeps the feature set of a server as bits numbered by enum ordinal, gives each feature a stable
 * text name, and checks and splits the server's version identity. Include and Supports share one
 * range check, and ToCSV walks the enum and takes its words from CapabilityName.
 */
#include "model/postgres/pg_contracts.h"

#include "model/model_text.h"

#include <stdexcept>

namespace orv {

// The set is 16 bits wide, so ordinals 0 to 15 fit. The enum now uses 0 to 14, which leaves one
// free bit; a member beyond that would be dropped by Include without an error.
static constexpr int kHighestCapabilityBit = 15;

static bool FitsCapabilitySet(TPostgreSQLCapability Capability) {
  return Ord(Capability) >= 0 && Ord(Capability) <= kHighestCapabilityBit;
}

void TPostgreSQLCapabilities::Include(TPostgreSQLCapability Capability) {
  if (FitsCapabilitySet(Capability))
    FValues.Include(Capability);
}

bool TPostgreSQLCapabilities::Supports(TPostgreSQLCapability Capability) const {
  return FitsCapabilitySet(Capability) && FValues.Contains(Capability);
}

std::string TPostgreSQLCapabilities::ToCSV() const {
  std::string csv;
  const int count = EnumInfoOf<TPostgreSQLCapability>().Count();
  // The bound comes from the enum's own metadata, so a new member is visited without a change
  // here, but it also needs a case in CapabilityName or this loop throws once the set contains it.
  for (int ordinal = 0; ordinal < count; ++ordinal) {
    const auto capability = static_cast<TPostgreSQLCapability>(ordinal);
    if (!FValues.Contains(capability))
      continue;
    if (!csv.empty())
      csv += ',';
    csv += PostgreSQL::Contracts::CapabilityName(capability);
  }
  return csv;
}

TPostgreSQLServerIdentity TPostgreSQLServerIdentity::Create(int32_t VersionNum,
                                                            const std::string& Version,
                                                            const std::string& DatabaseName,
                                                            const std::string& SearchPath) {
  return {VersionNum, Version, DatabaseName, SearchPath};
}

bool TPostgreSQLServerIdentity::IsValid() const {
  // Trimming serves the test only; the stored texts keep their blanks.
  return FServerVersionNum > 0 && !ModelText::Trimmed(FServerVersion).empty() &&
         !ModelText::Trimmed(FDatabaseName).empty();
}

int32_t TPostgreSQLServerIdentity::MajorVersion() const {
  return FServerVersionNum > 0 ? FServerVersionNum / 10000 : 0;
}

int32_t TPostgreSQLServerIdentity::PatchVersion() const {
  return FServerVersionNum > 0 ? FServerVersionNum % 10000 : 0;
}

namespace PostgreSQL::Contracts {

std::string CapabilityName(TPostgreSQLCapability Capability) {
  switch (Capability) {
  case TPostgreSQLCapability::pgcSchemas: return "schemas";
  case TPostgreSQLCapability::pgcSequences: return "sequences";
  case TPostgreSQLCapability::pgcIdentityColumns: return "identity-columns";
  case TPostgreSQLCapability::pgcGeneratedColumns: return "generated-columns";
  case TPostgreSQLCapability::pgcProcedures: return "procedures";
  case TPostgreSQLCapability::pgcMaterializedViews: return "materialized-views";
  case TPostgreSQLCapability::pgcPartitionedTables: return "partitioned-tables";
  case TPostgreSQLCapability::pgcForeignTables: return "foreign-tables";
  case TPostgreSQLCapability::pgcRowLevelSecurity: return "row-level-security";
  case TPostgreSQLCapability::pgcDeferrableConstraints: return "deferrable-constraints";
  case TPostgreSQLCapability::pgcIndexIncludeColumns: return "index-include-columns";
  case TPostgreSQLCapability::pgcNullsNotDistinct: return "nulls-not-distinct";
  case TPostgreSQLCapability::pgcExtensions: return "extensions";
  case TPostgreSQLCapability::pgcMultiranges: return "multiranges";
  case TPostgreSQLCapability::pgcRestrictivePolicies: return "restrictive-policies";
  }
  // The switch has no default label, which lets a compiler warn about a member without a case.
  // Only a value cast from a number outside the enum gets here.
  throw std::out_of_range("Unknown PostgreSQL capability");
}

} // namespace PostgreSQL::Contracts

} // namespace orv
