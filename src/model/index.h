#pragma once
// TIndex: an index of a table or view.

#include "model/constraint_object.h"
#include "model/model_types.h"

#include <string>

namespace orv {

class TIndex : public TConstraintObject {
  ORV_CLASS(TIndex, TConstraintObject)
public:
  TIndex() = default;

  const std::string& IndexName() const { return FIndexName; }
  virtual void SetIndexName(const std::string& Value) { FIndexName = Value; }

  TIndexType IndexType = TIndexType::itPrimary;
  bool IsUnique = false;
  bool IsClustered = false;
  int32_t FillFactor = 0;
  bool PadIndex = false;
  bool NoRecompute = false;
  bool IgnoreDupKey = false;
  bool Statistic = false;
  std::string IndexGroup;
  bool Disabled = false;
  int32_t IndexID = 0;
  int32_t ID = 0;
  /// The index was loaded with the placeholder name "PK_%%%%", to become "PK_" + table name.
  bool NeedsNameFixup = false;
  std::string DefaultFileGroup;
  /// The table or view the index belongs to (not owned).
  TBaseObject* InTableView = nullptr;

  std::string DisplayName() const override { return FIndexName; }
  std::string GetCompareName() const override { return FIndexName; }
  bool IsPK() const override { return IndexType == TIndexType::itPrimary; }
  bool IsIdxUnique() const override { return IsUnique; }
  bool IsActive() const override { return !Disabled; }
  int Get_ObjectScriptPosition() const override { return 36; }
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  /// A MySQL primary key is the clustered index: copying one marks this index clustered.
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;

  /// The storage name, empty when it is the default one.
  std::string GetIndexGroup() const;
  /// The names of the key columns joined by ",".
  std::string ColsAsText() const;

  /// By type, clustered first, unique first, then name.
  static int SortIndex(const TObject* Item1, const TObject* Item2);
  static int SortIndexName(const TObject* Item1, const TObject* Item2);

private:
  std::string FIndexName;
};

} // namespace orv
