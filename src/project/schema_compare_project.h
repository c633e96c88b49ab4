#pragma once
// TSchemaCompareProject: the two-sided schema comparison, with its target side and results.

#include "project/base_project.h"

namespace orv {

class TSchemaCompareProject : public TStandardProject {
  ORV_CLASS(TSchemaCompareProject, TStandardProject)
public:
  explicit TSchemaCompareProject(TComponent* AOwner = nullptr,
                                 TPreferences* ASystemSettings = nullptr);
  ~TSchemaCompareProject() override;

  const std::string& TargetType() const { return FTargetType; }
  /// As SetSourceType, for the target side.
  void SetTargetType(const std::string& Value);
  TBaseConnection* TargetConnection() const override { return FTargetConnection.get(); }
  /// Never created here; written as an empty element and ignored when read.
  TOptions* TargetOptions() const { return FTargetOptions.get(); }
  TSchema* TargetSchema() const { return FTargetSchema.get(); }
  void SetTargetSchema(std::unique_ptr<TSchema> NewSchema, bool DoingSwitch);
  std::unique_ptr<TSchema> ReleaseTargetSchema() { return std::move(FTargetSchema); }
  TProjectCompareResults* CompareResults() const { return FCompareResults.get(); }
  void SetCompareResults(std::unique_ptr<TProjectCompareResults> Value) {
    FCompareResults = std::move(Value);
  }
  TObject* TgtScriptManager() const { return FTgtScriptManager.get(); }
  void SetTgtScriptManager(std::unique_ptr<TObject> Value) { FTgtScriptManager = std::move(Value); }

  /// Exchanges the source and target connection objects (and their class names).
  void SwitchConnections();
  void CreateOptions() override;
  bool PartOfSchema(int ID) const override;
  TResultTotals GetCompareTotals() const override;
  virtual void OrvOptions() {}

protected:
  bool GetIsCompareProject() const override { return true; }
  std::string GetTargetDatabase() const override;
  bool BeforeSave() override;
  void AfterSave() override;
  /// The option type for the pair of load types; throws when the pair has none.
  static int CompareOptionsType(TLoadType Source, TLoadType Target);

private:
  std::unique_ptr<TSchema> FTargetSchema;
  std::string FTargetType;
  std::unique_ptr<TBaseConnection> FTargetConnection;
  std::unique_ptr<TProjectCompareResults> FCompareResults;
  std::unique_ptr<TOptions> FTargetOptions;
  std::vector<std::pair<const TPropInfo*, std::string>> FHoldTgtSecrets;
  std::unique_ptr<TObject> FTgtScriptManager;

  friend class TBaseProject;
};

} // namespace orv
