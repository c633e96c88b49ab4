/*
 * Declares the closed value sets used as field types by the Oracle model, such as TIOTType in
 * TOracleTable and TLogGroupType in TOracleLogGroup.
 */
#pragma once
// The enumerations of the Oracle model. Files store them by ordinal: never reorder them or
// insert values in the middle.

#include "core/enum_info.h"

namespace orv {

// A new value goes at the end of its list: one placed ahead of itOverflow would take over its
// ordinal, and a file saved with itOverflow would load as the new value. Some LOB enumerations
// have both a None and a No value, such as leNone and leNo; these are different ordinals and must
// not be treated as one.
ORV_ENUM(TBuildMode, bmImmediate, bmDeferred, bmPrebuilt)
ORV_ENUM(TCatalogType, ctPermanent, ctTemporary, ctUndo)
ORV_ENUM(TCompressFor, cfOff, cfBasic, cfOLTP, cfQueryLow, cfQueryHigh, cfArchiveLow,
         cfArchiveHigh, cfDirectLoadOnly, cfForAllOperations)
ORV_ENUM(TIndexOwner, ioTable, ioCluster, ioView)
ORV_ENUM(TIOTType, itOff, itBase, itOverflow, itMapping)
ORV_ENUM(TLobCacheMode, lcmYes, lcmNo, lcmCacheReads)
ORV_ENUM(TLobCompression, lcNone, lcLow, lcMedium, lcHigh, lcNo, lcEnabled, lcDisabled)
ORV_ENUM(TLobDeduplication, ldNone, ldLob, ldNo)
ORV_ENUM(TLobEncrypt, leNone, leYes, leNo)
ORV_ENUM(TLobFormat, lfNA, lfSpecific, lfNeutral)
ORV_ENUM(TLogGroupType, lgPrimaryKey, lgUniqueKey, lgForeignKey, lgAllColumns, lgUser)
ORV_ENUM(TMVIndexType, miPrimaryKey, miRowID, miOther)
ORV_ENUM(TMVState, mvValid, mvNeedsCompile, mvError)
ORV_ENUM(TNestType, ntNone, ntLocator, ntValue)
ORV_ENUM(TPartitionType, ptNone, ptRange, ptHash, ptSystem, ptList, ptReference)
ORV_ENUM(TRefreshMethod, rmComplete, rmForce, rmFast, rmOff)
ORV_ENUM(TRefreshMode, rmDemand, rmCommit, rmNever)
ORV_ENUM(TRetention, reNone, reAuto, reMin, reMax, reDefault, reInvalid, reYes, reNo)
ORV_ENUM(TTableDuration, tdOff, tdSession, tdTransaction)
ORV_ENUM(TUserStatus, usOpen, usExpired, usLocked, usExpiredLocked)
ORV_ENUM(TPartitionItemType, piLob, piIndex, piTable)

} // namespace orv
