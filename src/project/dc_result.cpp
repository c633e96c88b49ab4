/*
 * Keeps the counts of one compared table in step with the user's selection of its rows. Each of
 * the three outcomes has a count, a switch, a selected total and a state, and setting the switch
 * rewrites the total and the state from the count. The counts therefore have to be in place before
 * a switch is set.
 */
#include "project/dc_result.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TDC_Result)
void TDC_Result::DeclareProperties(TClassBuilder<TDC_Result>& B) {
  B.Field("ObjectType", &TDC_Result::ObjectType);
  B.Field("SrcName", &TDC_Result::SrcName);
  B.Field("SrcOwner", &TDC_Result::SrcOwner);
  B.Field("TgtName", &TDC_Result::TgtName);
  B.Field("TgtOwner", &TDC_Result::TgtOwner);
  B.Field("Identical", &TDC_Result::Identical);
  B.Field("InSource", &TDC_Result::InSource);
  // SetInSourceSel recomputes InSrcTotal and InSrcSelState from InSource. With the count declared
  // before the switch and the other two after it, values set in this order end with the stored
  // total and state, even for a partial selection. The other two outcomes follow the same order.
  B.Prop("InSourceSel", &TDC_Result::InSourceSel, &TDC_Result::SetInSourceSel);
  B.Field("InSrcTotal", &TDC_Result::InSrcTotal);
  B.Field("InSrcSelState", &TDC_Result::InSrcSelState);
  B.Field("Different", &TDC_Result::Different);
  B.Prop("DiffSel", &TDC_Result::DiffSel, &TDC_Result::SetDiffSel);
  B.Field("DiffSelTotal", &TDC_Result::DiffSelTotal);
  B.Field("DiffSelState", &TDC_Result::DiffSelState);
  B.Field("InTarget", &TDC_Result::InTarget);
  B.Prop("InTargetSel", &TDC_Result::InTargetSel, &TDC_Result::SetInTargetSel);
  B.Field("InTgtTotal", &TDC_Result::InTgtTotal);
  B.Field("InTgtSelState", &TDC_Result::InTgtSelState);
  B.Field("Options", &TDC_Result::Options);
  B.Field("Errors", &TDC_Result::Errors);
  B.Field("Completed", &TDC_Result::Completed);
  B.Field("Filename", &TDC_Result::Filename);
  B.Field("MappedTableIndex", &TDC_Result::MappedTableIndex);
}

TDC_Result::TDC_Result() : FConvertError(std::make_unique<TStringList>()) {}
TDC_Result::~TDC_Result() = default;

std::string TDC_Result::DisplayTarget() const {
  return TgtOwner.empty() ? TgtName : TgtOwner + "." + TgtName;
}

/// The rule shared by the three whole-outcome switches: a manual choice being replaced is
/// remembered, and the switch sets the state and the selected total.
static void SetWholeOutcome(bool Value, bool& Switch, int64_t Count, int64_t& Total, int32_t& State,
                            bool& HadManual) {
  Switch = Value;
  // State 2 marks a manual choice and must be tested before State is overwritten below. With 40
  // rows, 7 of them chosen by hand, true gives total 40 and state 1, false gives 0 and 0; both set
  // HadManual.
  if (State == 2)
    HadManual = true;
  Total = Value ? Count : 0;
  State = Value ? 1 : 0;
}

void TDC_Result::SetDiffSel(bool Value) {
  SetWholeOutcome(Value, FDiffSel, Different, DiffSelTotal, DiffSelState, HadManual);
}
void TDC_Result::SetInSourceSel(bool Value) {
  SetWholeOutcome(Value, FInSourceSel, InSource, InSrcTotal, InSrcSelState, HadManual);
}
void TDC_Result::SetInTargetSel(bool Value) {
  SetWholeOutcome(Value, FInTargetSel, InTarget, InTgtTotal, InTgtSelState, HadManual);
}

} // namespace orv
