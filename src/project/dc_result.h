#pragma once
// TDC_Result: the summary of one compared table (names, counts per outcome, the user's
// selection state per outcome, script options, the path of its result files), and the row views
// by which the row grid chooses stored rows.

#include "core/rtti.h"
#include "core/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orv {

ORV_ENUM(TDC_ScriptOption, dcsoNoFK, dcsoNoTrigger, dcsoNoIndexCon)
using TDC_ScriptOptions = TSet<TDC_ScriptOption>;
ORV_ENUM(TCalcStyle, csAll, csSource, csDiff, csMissing, csAdded, csEqual, csSourceOnly, csSourceDiff,
         csTargetDiff, csAllNoEqual)

class TDC_Result : public TPersistent {
  ORV_CLASS(TDC_Result, TPersistent)
public:
  TDC_Result();
  ~TDC_Result() override;

  int32_t ObjectType = 0;
  std::string SrcName;
  std::string SrcOwner;
  std::string TgtName;
  std::string TgtOwner;
  int64_t Identical = 0;
  int64_t InSource = 0;
  bool InSourceSel() const { return FInSourceSel; }
  void SetInSourceSel(bool Value);
  int64_t InSrcTotal = 0;
  int32_t InSrcSelState = 0;
  int64_t Different = 0;
  bool DiffSel() const { return FDiffSel; }
  void SetDiffSel(bool Value);
  int64_t DiffSelTotal = 0;
  int32_t DiffSelState = 0;
  int64_t InTarget = 0;
  bool InTargetSel() const { return FInTargetSel; }
  void SetInTargetSel(bool Value);
  int64_t InTgtTotal = 0;
  int32_t InTgtSelState = 0;
  TDC_ScriptOptions Options;
  int64_t Errors = 0;
  bool Completed = false;
  std::string Filename;
  int32_t MappedTableIndex = 0;

  // Not persisted.
  TStringList& ConvertError() const { return *FConvertError; }
  std::string LastErrMsg;
  /// 1: further read failures of this table are not reported.
  int32_t ErrProceedState = 0;
  bool HadManual = false;

  /// TgtOwner.TgtName, or TgtName alone without an owner.
  std::string DisplayTarget() const;

private:
  bool FInSourceSel = false;
  bool FDiffSel = false;
  bool FInTargetSel = false;
  std::unique_ptr<TStringList> FConvertError;
};

/// 1-based byte number of bit N of a bitmap.
inline int BitByteIndex(int N) { return N / 8 + 1; }
/// The mask of bit N inside its byte.
inline uint8_t BitMaskInByte(int N) { return static_cast<uint8_t>(1u << (((N % 8) + 8) % 8)); }

} // namespace orv
