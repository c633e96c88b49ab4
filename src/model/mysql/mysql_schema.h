#pragma once
// TMySQLSchema, the root of a MySQL or MariaDB schema with its server facts, the MariaDB and
// MySQL 8 version classes, and TMySQLEngines, one storage engine the server offers.

#include "model/base_schema.h"

#include <memory>
#include <string>

namespace orv {

/// The server family; files store the ordinal.
ORV_ENUM(TMySQLVersion, svMyNA, svMy50, svMy51, svMy55, svMy56, svMy57, svMy8, svMaria)

class TMySQLEngines : public TBasicObject {
  ORV_CLASS(TMySQLEngines, TBasicObject)
public:
  TMySQLEngines() = default;

  std::string EngineName;
  bool HasTransactions = false;
  bool IsDefault = false;
};

class TMySQLSchema : public TBaseSchema {
  ORV_CLASS(TMySQLSchema, TBaseSchema)
public:
  TMySQLSchema();
  ~TMySQLSchema() override;

  const TBaseList& Properties() const { return *FProperties; }

  TBaseList& Properties() { return *FProperties; }
  const TBaseList& Engines() const { return *FEngines; }
  TBaseList& Engines() { return *FEngines; }
  bool IgnoreExtendedProperties = false;
  TMySQLVersion SchemaVersion = TMySQLVersion::svMyNA;
  std::string DefaultCharSet;
  std::string DefaultEngine;
  int32_t LowercaseNames = 0;

  TLoadType GetSchemaType() const override { return TLoadType::ltMySQL; }
  int SchemaLevel() const override { return 5; }
  /// True for tables, views, procedures, functions, types and users.
  bool ObjectIDPartofSchema(int ID) const override;
  /// Orders each table's indexes, full-text indexes and triggers, then the neutral lists.
  void SortTables() override;
  /// The neutral clearing and the database properties; false when either failed.
  bool ClearLists() override;
  /// The names of SchemasList split at commas; empty for an empty SchemasList.
  std::unique_ptr<TStringList> GetSchemaList() const override;

private:
  std::unique_ptr<TBaseList> FProperties;
  std::unique_ptr<TBaseList> FEngines;
};

class TMySQLMariaSchema : public TMySQLSchema {
  ORV_CLASS(TMySQLMariaSchema, TMySQLSchema)
public:
  TMySQLMariaSchema();
};

class TMySQL8Schema : public TMySQLMariaSchema {
  ORV_CLASS(TMySQL8Schema, TMySQLMariaSchema)
public:
  TMySQL8Schema();
};

} // namespace orv
