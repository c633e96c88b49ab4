#pragma once
// The shared vocabulary: dialects, project kinds, alert levels, run states and the like.
//
// Enumerations that published properties hold are stored in files by ordinal; never reorder
// them or insert values in the middle.

#include "core/enum_info.h"

namespace orv {

ORV_ENUM(TLoadType, ltSQLServer, ltOracle, ltMySQL, ltPostgres)

ORV_ENUM(TProjectType, ptSchemaCompare, ptDataCompare, ptSchemaView, ptHelpBuilder, ptSnapshot,
         ptNone)

ORV_ENUM(TProcessStyle, psDefault, psSQLServer, psMySQL, psOracle, psPG, psSQLServer25)

ORV_ENUM(TAllowedConnectType, actSQLServer, actOracle, actMySQL, actSSMySQL, actOraMySQL,
         actMySQLSS, actMySQLOra, actALLSS, actAllOra, actAllMySQL, actPostgres)

ORV_ENUM(TItemStatus, psNone, psMissing, psLoadFailed, psCntFailed, psInternalFail, psLoadDone,
         psMsg, psNeedPass, psDataCompareDone)

ORV_ENUM(TErrorState, esNone, esFatal, esBad, esWarning, esSuggestion, esIgnore, esInternal,
         esInternalIgnore, esPassingAlerts)
using TErrorStateList = TSet<TErrorState>;

ORV_ENUM(TRunStatus, rsOK, rsError, rsNotSupported, rsUnknown, rsConnecting, rsProgress,
         rsConnectDone, rsCancel)

ORV_ENUM(TFindFeature, ffIgnoreName, ffDeepSearch, ffCaseSensitive, ffBackwards, ffExact,
         ffExactOnOwner)

ORV_ENUM(TADODriverType, adtUnknown, adtOLEDB, adtNative10, adtNative11, adtNative12, adtMSOLEDB)

ORV_ENUM(TExtractState, exsNone, exsSymbol, exsFunction, exsElement, exsLiteral, exsVariable,
         exsComment, exsWhiteSpace)

ORV_ENUM(TTabNameStyle, tnsDB, tnsProject)

ORV_ENUM(TListProtectType, ptProject, ptHistory, ptConfig, ptAll)

ORV_ENUM(TLFindOption, frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown,
         frDisableMatchCase, frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll,
         frShowHelp, frMatchCase, frWholeWord, frPrompt, frRegEx, frUp)

ORV_ENUM(TGridDisplayMode, gdmNA, gdmColumn, gdmIndex, gdmForeignKey, gdmConstraint, gdmFullText,
         gdmTriggers, gdmProperty, gdmPermission, gdmCheckCons)

ORV_ENUM(TTriggerType, ttSQL, ttCLR)

ORV_ENUM(TTriggerOwner, toTable, toView, toDB)

ORV_ENUM(TDataStatus, dsError, dsHeader, dsRow, dsDone, dsStopped, dsExecute, dsPrint,
         dsPleaseStop, dsPause, dsBreak, dsBreakList, dsBreakInfo, dsCancelDone, dsSuspendTable,
         dsBatchPrint)

/// The server version class of a SQL Server side. The Azure values stand among the on-premises
/// versions by feature level, and code tests versions as sets over this order.
ORV_ENUM(TSQLServerVersion, svNA, sv7, sv8, sv9, svAZ, sv10, svAZ12, sv11, sv14, sv16, sv17, sv19,
         sv22, sv25)

/// The dialect whose tokenizer and conversions serve a kind of connection; values outside the
/// enumeration fall back to SQL Server.
TProcessStyle LoadTypeToProcessStyle(TLoadType LoadType);

/// True for the styles that use SQL Server's dialect: psDefault, psSQLServer and psSQLServer25.
bool IsSQLServerStyle(TProcessStyle Style);

} // namespace orv
