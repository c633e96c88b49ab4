#pragma once
// The enumerations of the SQL Server model. Files store them by ordinal: never reorder them.

#include "core/enum_info.h"

namespace orv {

ORV_ENUM(TLockEscalation, leNotSet, leTable, leDisable, leAuto)
ORV_ENUM(TDataCompression, dcNone, dcRow, dcPage, dcColStore, dcColStoreAchive)
ORV_ENUM(TSpatialIndexType, siNone, siGeometry, siGeography)
ORV_ENUM(TGridLevel, glNotSet, glLow, glMedium, glHigh)
ORV_ENUM(TTrackChanges, tcManual, tcAuto, tcOff)
ORV_ENUM(TAccessLevel, alSafe, alExternal, alUnsafe)
ORV_ENUM(TAlgorithmType, atRSA512, atRSA1024, atRSA2048, atRC2, atRC4, atDES, atTripleDES,
         atDESX, atAES128, atAES192, atAES256)
ORV_ENUM(TEncryptionType, etNone, etMaster, etPassword, etService)
ORV_ENUM(TValidationType, vtNone, vtXML, vtEmpty)
ORV_ENUM(TSentBy, sbInitiator, sbTarget, sbAny)
ORV_ENUM(TScopeType, stObject, stSQL, stTemplate)

} // namespace orv
