#pragma once
// The server features that select PostgreSQL catalog query variants, and the server identity.

#include "core/enum_info.h"

#include <cstdint>
#include <string>

namespace orv {

/// Server features that change catalog queries; the ordinals are bit numbers of the set.
ORV_ENUM(TPostgreSQLCapability, pgcSchemas, pgcSequences, pgcIdentityColumns,
         pgcGeneratedColumns, pgcProcedures, pgcMaterializedViews, pgcPartitionedTables,
         pgcForeignTables, pgcRowLevelSecurity, pgcDeferrableConstraints, pgcIndexIncludeColumns,
         pgcNullsNotDistinct, pgcExtensions, pgcMultiranges, pgcRestrictivePolicies)

using TPostgreSQLCapabilitySet = TSet<TPostgreSQLCapability>;

/// The features of one server, as a value.
struct TPostgreSQLCapabilities {
  TPostgreSQLCapabilitySet FValues;

  static TPostgreSQLCapabilities Empty() { return {}; }
  static TPostgreSQLCapabilities FromValues(TPostgreSQLCapabilitySet Set) { return {Set}; }
  /// Adds Capability; an ordinal above 15 (outside the 16-bit set) is ignored.
  void Include(TPostgreSQLCapability Capability);
  /// False for an ordinal above 15.
  bool Supports(TPostgreSQLCapability Capability) const;
  /// The names present in ordinal order joined by "," without blanks; empty for none.
  std::string ToCSV() const;
};

/// Which server and database a catalog read came from.
struct TPostgreSQLServerIdentity {
  int32_t FServerVersionNum = 0;
  std::string FServerVersion;
  std::string FDatabaseName;
  std::string FSearchPath;

  static TPostgreSQLServerIdentity Create(int32_t VersionNum, const std::string& Version,
                                          const std::string& DatabaseName,
                                          const std::string& SearchPath);
  /// A positive version number and non-blank version and database; the search path may be empty.
  bool IsValid() const;
  /// 16 for 160004; 0 when the version number is not positive.
  int32_t MajorVersion() const;
  /// 4 for 160004; 0 when the version number is not positive.
  int32_t PatchVersion() const;
};

namespace PostgreSQL::Contracts {

/// "schemas", "identity-columns", ...; throws std::out_of_range for an ordinal outside the enum.
std::string CapabilityName(TPostgreSQLCapability Capability);

} // namespace PostgreSQL::Contracts

} // namespace orv
