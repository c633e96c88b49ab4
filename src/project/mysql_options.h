#pragma once
// The option classes of the MySQL and MariaDB dialect.

#include "project/data_option_families.h"

namespace orv {

class TMySQLLoadOptions : public TBaseLoadOptions {
  ORV_CLASS(TMySQLLoadOptions, TBaseLoadOptions)
public:
  TMySQLLoadOptions() = default;
};

class TMySQLTableOptions : public TBaseTableOptions {
  ORV_CLASS(TMySQLTableOptions, TBaseTableOptions)
public:
  TMySQLTableOptions() = default;

  void LoadDefaults() override;
  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;

protected:
  void SetFactoryDefaults() override;
};

class TMySQLCompareOptions : public TBaseCompareOptions {
  ORV_CLASS(TMySQLCompareOptions, TBaseCompareOptions)
public:
  TMySQLCompareOptions() = default;

  void LoadDefaults() override;
  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;

protected:
  void SetFactoryDefaults() override;
};

class TMySQLViewOptions : public TBaseViewOptions {
  ORV_CLASS(TMySQLViewOptions, TBaseViewOptions)
public:
  TMySQLViewOptions() = default;

  bool ShowBrackets = false;
  bool AddSemi = false;

protected:
  void SetFactoryDefaults() override;
};

class TMySQLScriptOptions : public TScriptOptions {
  ORV_CLASS(TMySQLScriptOptions, TScriptOptions)
public:
  TMySQLScriptOptions() = default;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

class TMySQLDataMapOptions : public TBaseDataMapOptions {
  ORV_CLASS(TMySQLDataMapOptions, TBaseDataMapOptions)
public:
  TMySQLDataMapOptions() = default;

  void LoadDefaults() override;
  std::string BinaryTypes() const override;
  std::string TimestampTypes() const override;
};

class TMySQLDataCompareOptions : public TBaseDataCompareOptions {
  ORV_CLASS(TMySQLDataCompareOptions, TBaseDataCompareOptions)
public:
  TMySQLDataCompareOptions() = default;

  void LoadDefaults() override;
  bool IsCharType(const std::string& Value) const override;
};

class TMySQLDataScriptOptions : public TBaseDataScriptOptions {
  ORV_CLASS(TMySQLDataScriptOptions, TBaseDataScriptOptions)
public:
  TMySQLDataScriptOptions() = default;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

} // namespace orv
