#pragma once
// The MySQL keys: indexes (with the MySQL 8 functional form), key constraints, foreign keys
// and key columns with their prefix lengths.

#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/index.h"

#include <string>

namespace orv {

class TBaseObject;

class TMySQLConstraintCol : public TConstraintCol {
  ORV_CLASS(TMySQLConstraintCol, TConstraintCol)
public:
  TMySQLConstraintCol() = default;

  /// The prefix length of the key part; empty for the whole column.
  std::string Size;

  /// MySQL 8 and other dialects' descending key parts become ascending.
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
};

class TMySQL8ConstraintCol : public TMySQLConstraintCol {
  ORV_CLASS(TMySQL8ConstraintCol, TMySQLConstraintCol)
public:
  TMySQL8ConstraintCol() = default;
};

class TMySQLIndex : public TIndex {
  ORV_CLASS(TMySQLIndex, TIndex)
public:
  TMySQLIndex();

  std::string IndexStyle = "btree";
  std::string Comment;
  /// Where the server lists the key among its table's keys, from 1; 0 when not known. A
  /// table written anew lists its keys in this order, as the server kept them.
  int32_t KeyPosition = 0;

  /// Key parts joined by ", ": names (in back quotes with UseBrackets) with their prefix
  /// length, MySQL 8 expressions, " DESC" unless IgnoreSort.
  std::string DisplayColumns(const TBaseList* AList, bool UseBrackets,
                             bool IgnoreSort) const override;
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;

  /// By type, unique before non-unique, then name; clustering plays no part.
  static int SortIndex(const TObject* Item1, const TObject* Item2);
  /// What SortIndex compares: the kind, unique ones first, then the name.
  static std::string SortKey(const TIndex& Index);
  /// Sorts a table's indexes in SortIndex's order.
  static void SortIndexes(TBaseList& Indexes);
};

class TMySQL8Index : public TMySQLIndex {
  ORV_CLASS(TMySQL8Index, TMySQLIndex)
public:
  TMySQL8Index();

  /// Whether a key part is an expression (a functional index).
  bool HasExpr() const;
};

class TMySQLConstraint : public TConstraint {
  ORV_CLASS(TMySQLConstraint, TConstraint)
public:
  TMySQLConstraint();

  /// A MariaDB check written with its column: the server names it after the column, keeps it
  /// in the column's definition and drops it only with the column. Read from a live server
  /// (CHECK_CONSTRAINTS.LEVEL); kept in snapshots only when set. Compared: a table's check
  /// of the same name and clause is another constraint, which the column's MODIFY keeps.
  bool ColumnLevel = false;

  /// Attaches the constraint and adds the index that stands for it in MySQL.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// Check constraints of other dialects are not copied.
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
};

/// The check written with the column Column of Table (a MariaDB column check, named after its
/// column); nullptr when the column has none.
const TMySQLConstraint* MySQLColumnCheck(const TBaseObject* Table, const std::string& Column);

class TMySQLForeignKey : public TForeignKey {
  ORV_CLASS(TMySQLForeignKey, TForeignKey)
public:
  TMySQLForeignKey();

  /// Attaches the key and adds a supporting index when no index leads with its columns.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

} // namespace orv
