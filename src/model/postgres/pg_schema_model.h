#pragma once
// TPostgreSQLSchemaModel: the schema root of a PostgreSQL database, with schemas, extensions
// and rules besides the neutral lists, all holding the PostgreSQL object classes.

#include "model/base_schema.h"

#include <memory>
#include <string>

namespace orv {

class TPostgreSQLSchemaModel : public TBaseSchema {
  ORV_CLASS(TPostgreSQLSchemaModel, TBaseSchema)
public:
  TPostgreSQLSchemaModel();
  ~TPostgreSQLSchemaModel() override;

  const TBaseList& Schemas() const { return *FSchemas; }

  TBaseList& Schemas() { return *FSchemas; }
  const TBaseList& Extensions() const { return *FExtensions; }
  TBaseList& Extensions() { return *FExtensions; }
  const TBaseList& Rules() const { return *FRules; }
  TBaseList& Rules() { return *FRules; }

  /// Whether the complex dependency list holds the views' dependencies as the catalog gave them
  /// (the loader's, or a snapshot's that kept them); without it an empty list says nothing
  /// about the order of views.
  bool ViewDependenciesLoaded = false;
  /// The dependency rows as a snapshot writes them (the complex dependency list).
  TBaseList* ViewDependencyList() const {
    return &const_cast<TPostgreSQLSchemaModel*>(this)->ComplexDependencyList();
  }

  TLoadType GetSchemaType() const override { return TLoadType::ltPostgres; }
  /// The Rules list for otRule; every other type as the neutral schema finds it.
  TBaseList* GetSearchList(TObjectType ValueType) const override;
  /// The names of the objects in Schemas: case-sensitive, sorted, each once.
  std::unique_ptr<TStringList> GetSchemaList() const override;
  /// The neutral images, then 23 for "Schemas", 30 for "Sequences" and 31 for "Extensions"
  /// (case ignored); -1 for any other name.
  int ListImageIndex(const std::string& ListName) const override;
  /// A snapshot's dependency rows get their objects again; a row whose view or relation the
  /// snapshot (or its object filter) left out is dropped.
  void SnapshotLoad_Cleanup() override;

private:
  std::unique_ptr<TBaseList> FSchemas;
  std::unique_ptr<TBaseList> FExtensions;
  std::unique_ptr<TBaseList> FRules;
};

} // namespace orv
