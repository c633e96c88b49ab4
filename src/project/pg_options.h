#pragma once
// The option classes of the PostgreSQL dialect.

#include "project/data_option_families.h"

namespace orv {

class TPGLoadOptions : public TBaseLoadOptions {
  ORV_CLASS(TPGLoadOptions, TBaseLoadOptions)
public:
  TPGLoadOptions() = default;
};

class TPGTableOptions : public TBaseTableOptions {
  ORV_CLASS(TPGTableOptions, TBaseTableOptions)
public:
  TPGTableOptions() = default;

  void LoadDefaults() override;
  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;

protected:
  void SetFactoryDefaults() override;
};

class TPGCompareOptions : public TBaseCompareOptions {
  ORV_CLASS(TPGCompareOptions, TBaseCompareOptions)
public:
  TPGCompareOptions() = default;

  /// Installed extensions are left out of the comparison.
  bool IgnoreExtensions = false;
  /// Cluster-wide roles are left out of the comparison; this class's own switch, in place of
  /// the family's option of that name.
  bool IgnoreRoles = false;

  void LoadDefaults() override;
  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;

protected:
  void SetFactoryDefaults() override;
};

class TPGViewOptions : public TBaseViewOptions {
  ORV_CLASS(TPGViewOptions, TBaseViewOptions)
public:
  TPGViewOptions() = default;

  bool ShowBrackets = false;
  bool AddSemi = false;

protected:
  void SetFactoryDefaults() override;
};

class TPGScriptOptions : public TScriptOptions {
  ORV_CLASS(TPGScriptOptions, TScriptOptions)
public:
  TPGScriptOptions() = default;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

class TPGDataMapOptions : public TBaseDataMapOptions {
  ORV_CLASS(TPGDataMapOptions, TBaseDataMapOptions)
public:
  TPGDataMapOptions() = default;

  void LoadDefaults() override;
  std::string BinaryTypes() const override;
  std::string TimestampTypes() const override;
};

class TPGDataCompareOptions : public TBaseDataCompareOptions {
  ORV_CLASS(TPGDataCompareOptions, TBaseDataCompareOptions)
public:
  TPGDataCompareOptions() = default;

  void LoadDefaults() override;
  bool IsCharType(const std::string& Value) const override;
};

class TPGDataScriptOptions : public TBaseDataScriptOptions {
  ORV_CLASS(TPGDataScriptOptions, TBaseDataScriptOptions)
public:
  TPGDataScriptOptions() = default;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

/// The data script options of a PostgreSQL target whose project has none (a comparison of two
/// kinds of server): the factory values, so that its script is one transaction that holds the
/// target's keys, triggers and indexes as a PostgreSQL project's does. Never changed.
const TPGDataScriptOptions& PostgreSQLDataScriptDefaults();

} // namespace orv
