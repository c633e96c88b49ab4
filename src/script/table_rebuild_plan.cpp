/*
 * Fills and reads a rebuild plan whose lists can only grow. The Add methods here check their input
 * before they append, so a refused call leaves the plan as it was. A blank or repeated dependency
 * is dropped silently, while a bad transfer or step throws.
 */
#include "script/table_rebuild_plan.h"

#include "core/text_compare.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

TTableRebuildPlan::TTableRebuildPlan(std::string ASourceIdentity, std::string ATargetIdentity,
                                     TTableRebuildReason AReason)
    : FReason(AReason), FSourceIdentity(std::move(ASourceIdentity)),
      FTargetIdentity(std::move(ATargetIdentity)) {}

void TTableRebuildPlan::AddDependency(const std::string& AIdentity) {
  if (IsBlank(AIdentity))
    return;
  if (std::find(FDependencies.begin(), FDependencies.end(), AIdentity) != FDependencies.end())
    return;
  FDependencies.push_back(AIdentity);
}

void TTableRebuildPlan::AddTransfer(const std::string& ASourceName, const std::string& ATargetName,
                                    TTableRebuildTransferKind AKind) {
  if (IsBlank(ASourceName) || IsBlank(ATargetName))
    throw std::invalid_argument("Table rebuild column transfers require both column names");
  // Held by pointer, so a reference from GetTransfer stays valid while later transfers make the
  // vector grow.
  FTransfers.push_back(std::make_unique<TTableRebuildColumnTransfer>(ASourceName, ATargetName, AKind));
}

void TTableRebuildPlan::AddStep(TTableRebuildPhase APhase, const std::string& ADescription) {
  // Phases may be skipped but not repeated or taken back: after trpCopyData, trpSwapRelations is
  // accepted, while trpCopyData or trpMapColumns throws. The comparison relies on the declaration
  // order of the enum.
  if (!FSteps.empty() && static_cast<uint8_t>(FSteps.back()->Phase()) >= static_cast<uint8_t>(APhase))
    throw std::invalid_argument("Table rebuild phases must be added once in execution order");
  if (IsBlank(ADescription))
    throw std::invalid_argument("Table rebuild phase descriptions cannot be empty");
  FSteps.push_back(std::make_unique<TTableRebuildStep>(APhase, ADescription));
}

const TTableRebuildColumnTransfer& TTableRebuildPlan::GetTransfer(int32_t AIndex) const {
  // The negative test must come before the cast to size_t, which would turn -1 into a huge index.
  if (AIndex < 0 || AIndex >= GetTransferCount())
    throw std::out_of_range("Table rebuild transfer index out of range: " + std::to_string(AIndex));
  return *FTransfers[static_cast<size_t>(AIndex)];
}

const TTableRebuildStep& TTableRebuildPlan::GetStep(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetStepCount())
    throw std::out_of_range("Table rebuild step index out of range: " + std::to_string(AIndex));
  return *FSteps[static_cast<size_t>(AIndex)];
}

} // namespace orv
