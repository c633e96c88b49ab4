#pragma once
// TTableRebuildPlan: the dialect-neutral description of one table rebuild through a
// replacement table: why, which table into which, the dependants dropped and restored around
// the swap, the columns whose data is carried across, and the fixed steps. It holds no SQL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

enum class TTableRebuildReason : uint8_t { trrRequiredStructuralChange, trrForcedByUser };

enum class TTableRebuildTransferKind : uint8_t {
  trtkCopy,
  /// An identity column generated always: copying explicit values needs the override.
  trtkCopyIdentity
};

/// The steps of a rebuild; the declaration order is the execution order.
enum class TTableRebuildPhase : uint8_t {
  trpValidateSelection,
  trpCloseDependencies,
  trpMapColumns,
  trpAcquireLock,
  trpCreateReplacement,
  trpCopyData,
  trpValidateData,
  trpSwapRelations,
  trpRestoreDependants,
  trpValidateConvergence
};

class TTableRebuildColumnTransfer {
public:
  TTableRebuildColumnTransfer(std::string ASourceName, std::string ATargetName,
                              TTableRebuildTransferKind AKind)
      : FSourceName(std::move(ASourceName)), FTargetName(std::move(ATargetName)), FKind(AKind) {}
  /// The column read, in the table being replaced.
  const std::string& SourceName() const { return FSourceName; }
  /// The column written, in the replacement table.
  const std::string& TargetName() const { return FTargetName; }
  TTableRebuildTransferKind Kind() const { return FKind; }

private:
  std::string FSourceName;
  std::string FTargetName;
  TTableRebuildTransferKind FKind;
};

class TTableRebuildStep {
public:
  TTableRebuildStep(TTableRebuildPhase APhase, std::string ADescription)
      : FPhase(APhase), FDescription(std::move(ADescription)) {}
  TTableRebuildPhase Phase() const { return FPhase; }
  const std::string& Description() const { return FDescription; }

private:
  TTableRebuildPhase FPhase;
  std::string FDescription;
};

class TTableRebuildPlan {
public:
  /// Stores the three values as given.
  TTableRebuildPlan(std::string ASourceIdentity, std::string ATargetIdentity, TTableRebuildReason AReason);
  TTableRebuildPlan(const TTableRebuildPlan&) = delete;
  TTableRebuildPlan& operator=(const TTableRebuildPlan&) = delete;

  TTableRebuildReason Reason() const { return FReason; }
  const std::string& SourceIdentity() const { return FSourceIdentity; }
  const std::string& TargetIdentity() const { return FTargetIdentity; }
  /// In the order added; no blank entry, none twice (case-sensitive).
  const std::vector<std::string>& Dependencies() const { return FDependencies; }

  /// A blank or already listed identity is ignored; otherwise appended as given.
  void AddDependency(const std::string& AIdentity);
  /// Throws std::invalid_argument when either trimmed name is empty.
  void AddTransfer(const std::string& ASourceName, const std::string& ATargetName,
                   TTableRebuildTransferKind AKind);
  /// Throws std::invalid_argument for a phase not after the last step's, or a blank description.
  void AddStep(TTableRebuildPhase APhase, const std::string& ADescription);
  /// A column of the table being replaced whose data no transfer carries over.
  void AddUntransferredColumn(const std::string& AColumnName) { FUntransferredColumns.push_back(AColumnName); }

  /// Throw std::out_of_range outside 0..count-1.
  const TTableRebuildColumnTransfer& GetTransfer(int32_t AIndex) const;
  int32_t GetTransferCount() const { return static_cast<int32_t>(FTransfers.size()); }
  const TTableRebuildStep& GetStep(int32_t AIndex) const;
  int32_t GetStepCount() const { return static_cast<int32_t>(FSteps.size()); }
  const std::vector<std::string>& UntransferredColumns() const { return FUntransferredColumns; }

private:
  TTableRebuildReason FReason;
  std::string FSourceIdentity;
  std::string FTargetIdentity;
  std::vector<std::string> FDependencies;
  std::vector<std::unique_ptr<TTableRebuildColumnTransfer>> FTransfers;
  std::vector<std::unique_ptr<TTableRebuildStep>> FSteps;
  std::vector<std::string> FUntransferredColumns;
};

} // namespace orv
