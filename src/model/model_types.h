#pragma once
// The enumerations of the dialect-neutral schema objects: constraint, index, routine, type and
// user kinds. Files store them by ordinal; never reorder them or insert values in the middle.

#include "core/enum_info.h"

namespace orv {

ORV_ENUM(TConstraintType, ctUnique, ctCheck, ctPrimary, ctConverted, ctExclusion)

ORV_ENUM(TSortDirection, sdNA, sdAsc, sdDesc)

ORV_ENUM(TReferentialAction, raNone, raCascade, raSetNull, raSetDefault, raRestrict)

ORV_ENUM(TIndexType, itPrimary, itIndex, itPXML, itFunction, itReverse, itSpatial, itBitmap,
         itFunctionReverse, itFunctionBitmap, itCluster, itIOT, itDomain, itColumnStore,
         itClusterColumnStore, itHashIndex, itXML, itJson)

ORV_ENUM(TProcedureType, ptSQL, ptCLR, ptNumbered)

ORV_ENUM(TFunctionType, ftInline, ftScalar, ftTable, ftCLRScalar, ftCLRTable, ftAggregate)

ORV_ENUM(TUserType, utSQL, utWinUser, utWinGroup, utCert, utKey)

ORV_ENUM(TUDTType, utUserDefined, utCLRType, utTableType)

} // namespace orv
