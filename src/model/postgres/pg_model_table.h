#pragma once
// TPostgreSQLModelTable, a PostgreSQL table with its partitioning and row security, and
// TPostgreSQLModelPolicy, one of its row-level security policies.

#include "model/definitions.h"
#include "model/table.h"

#include <memory>
#include <string>

namespace orv {

class TPostgreSQLModelPolicy : public TGeneralDefinition {
  ORV_CLASS(TPostgreSQLModelPolicy, TGeneralDefinition)
public:
  TPostgreSQLModelPolicy();

  std::string RelationSchema;
  std::string RelationName;
  std::string CommandName;
  bool Permissive = false;
  std::string Roles;
  std::string UsingExpression;
  std::string CheckExpression;

  std::string Get_SortValue() const override { return GetName(); }
};

class TPostgreSQLModelTable : public TBaseTable {
  ORV_CLASS(TPostgreSQLModelTable, TBaseTable)
public:
  TPostgreSQLModelTable();
  ~TPostgreSQLModelTable() override;

  const TBaseList& Policies() const { return *FPolicies; }

  TBaseList& Policies() { return *FPolicies; }

  std::string RoleOwner;
  std::string Persistence;
  std::string RelationKind;
  bool IsPartition = false;
  bool RowSecurity = false;
  bool ForceRowSecurity = false;
  std::string PartitionStrategy;
  std::string PartitionKeyDefinition;
  std::string PartitionParentSchema;
  std::string PartitionParentName;
  std::string PartitionBound;
  /// The columns the load left out because the server gives them a type, identity or
  /// generated kind this program does not know, quoted and separated by ", " (empty: none).
  /// The model lacks them, so a rebuild of the table, which copies only the columns the model
  /// has, would lose their values: such a table is not rebuilt.
  std::string LeftOutColumns;

  /// A schema given as TableViewObject becomes the table's parent schema.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

private:
  std::unique_ptr<TBaseList> FPolicies;
};

} // namespace orv
