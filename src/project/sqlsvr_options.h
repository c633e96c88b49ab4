#pragma once
// The option classes of the SQL Server dialect: load, table, compare, display, script, data
// map, data compare and data script options.

#include "project/data_option_families.h"

namespace orv {

class TSQLSvrLoadOptions : public TBaseLoadOptions {
  ORV_CLASS(TSQLSvrLoadOptions, TBaseLoadOptions)
public:
  TSQLSvrLoadOptions() = default;

  bool LoadSystemObjects = false;

  void LoadDefaults() override;
};

/// The factory values, help rows and comparison rules of SQL Server tables; stores nothing
/// itself. The comparison, view and cross-dialect table classes derive from it.
class TCustomSQLSvrTableOptions : public TBaseTableOptions {
  ORV_CLASS(TCustomSQLSvrTableOptions, TBaseTableOptions)
public:
  TCustomSQLSvrTableOptions() = default;

  void LoadDefaults() override;
  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;

protected:
  void SetFactoryDefaults() override;
};

/// The table options of SQL Server comparisons.
class TSQLSvrTableOptions : public TCustomSQLSvrTableOptions {
  ORV_CLASS(TSQLSvrTableOptions, TCustomSQLSvrTableOptions)
public:
  TSQLSvrTableOptions() = default;
};

/// The table options of SQL Server schema views.
class TSQLSvrTableViewOptions : public TCustomSQLSvrTableOptions {
  ORV_CLASS(TSQLSvrTableViewOptions, TCustomSQLSvrTableOptions)
public:
  TSQLSvrTableViewOptions() = default;
};

class TSQLSvrCompareOptions : public TBaseCompareOptions {
  ORV_CLASS(TSQLSvrCompareOptions, TBaseCompareOptions)
public:
  TSQLSvrCompareOptions() = default;

  void LoadDefaults() override;
  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;
  /// Refuses, for a SQL Server 2000 source, the lists that version does not have.
  bool AllowListCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                        const std::string& ListName) const override;
};

class TSQLSvrViewOptions : public TBaseViewOptions {
  ORV_CLASS(TSQLSvrViewOptions, TBaseViewOptions)
public:
  TSQLSvrViewOptions() = default;

  /// The script writer's bracket and batch-separator switches for a schema view.
  bool ShowBrackets = false;
  bool AddGO = false;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

class TSQLSvrScriptOptions : public TScriptOptions {
  ORV_CLASS(TSQLSvrScriptOptions, TScriptOptions)
public:
  TSQLSvrScriptOptions() = default;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

class TSQLSvrDataMapOptions : public TBaseDataMapOptions {
  ORV_CLASS(TSQLSvrDataMapOptions, TBaseDataMapOptions)
public:
  TSQLSvrDataMapOptions() = default;

  bool IgnoreGUID_Columns = false;
  bool IgnoreIdentityColumns = false;

  void LoadDefaults() override;
  std::string BinaryTypes() const override;
  std::string TimestampTypes() const override;
  std::string GUIDTypes() const override;
};

class TSQLDataCompareOptions : public TBaseDataCompareOptions {
  ORV_CLASS(TSQLDataCompareOptions, TBaseDataCompareOptions)
public:
  TSQLDataCompareOptions() = default;

  void LoadDefaults() override;
  bool IsCharType(const std::string& Value) const override;
};

class TSQLSvrDataScriptOptions : public TBaseDataScriptOptions {
  ORV_CLASS(TSQLSvrDataScriptOptions, TBaseDataScriptOptions)
public:
  TSQLSvrDataScriptOptions() = default;

  bool AddUseDatabase_toScript = false;
  bool DisableDataDDLTriggers = false;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

} // namespace orv
