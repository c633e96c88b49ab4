#pragma once
// The vocabulary of the parsers' nesting stacks: statement modes, construct kinds, word data.

#include "core/enum_info.h"

#include <cstdint>

namespace orv {

ORV_ENUM(TCurrentMode, cmNone, cmSelect, cmTop, cmWith, cmFunction, cmCreateView, cmFrom, cmWhere,
         cmCast, cmDeclare, cmCursor, cmFor, cmUpdate, cmFetch, cmJoin, cmOption, cmIndex,
         cmForceSeek, cmDrop, cmCreateProc, cmCreate, cmCreateFunction, cmCreateTrigger,
         cmOpenQuery, cmInsert, cmTable, cmDelete, cmTruncate, cmTableHints, cmCreateUDT, cmMerge,
         cmExec, cmCreateSec)

// prPredicate is spelled with "pr": parsers and files know it by that name.
ORV_ENUM(TPopItem, piNA, piSelect, piColumn, piFrom, piProcedure, piSequence, piGenerated, piInto,
         piOver, piTable, piReturns, piMerge, piParams, piWith, piFunc, piUnder, piTriggerAction,
         piBegin, piCase, piCast, piCheck, piTrigger, prPredicate, piIndex, piContract, piMasked,
         piValues, piComputed, piPrimary, piDeclare, piOpendataSource, piMakeref, piTop, piWhere,
         piAFunc, piSysFunc, piFetch, piUdt, piConvert, piInsert, piUpdate, piDelete, piMatched,
         piCreate, piView, piConstraint, piForeign, piAs, piPartitions, piFullText, piAlter,
         piPrint, piSynonym, piFor, piOn, piSecurityPolicy, piNext, piColumnEncMode,
         piColumnEncrypt, piDrop, piXML)

/// What the word stack keeps with each word.
struct TPopData {
  TCurrentMode Mode = TCurrentMode::cmNone;
  std::int32_t LineNum = -1;
};

} // namespace orv
