#pragma once
// TSQLLoadedIDs: the objects a SQL Server load has made so far, by their server ids: the tables,
// the table parts of the table types, the columns by table and column id, and an id index of
// any list of the schema built on its first use. The later families (keys, defaults, rules,
// extended properties, grants) hang what they read on loaded objects through it.

#include <cstdint>
#include <unordered_map>

namespace orv {

class TBaseList;
class TBaseObject;
class TColumn;
class TSQLTable;

class TSQLLoadedIDs {
public:
  /// Forgets everything (a failed load, a schema converted to another level).
  void Clear();

  void AddTable(int32_t ID, TSQLTable* Table) { FTables[ID] = Table; }
  /// The loaded table of that id; nil for none.
  TSQLTable* Table(int32_t ID) const;
  void AddTableType(int32_t ID, TSQLTable* Table) { FTableTypes[ID] = Table; }
  /// The table part of the table type whose table object has that id; nil for none.
  TSQLTable* TableType(int32_t ID) const;
  /// The table types were dropped (their family is not loaded).
  void ClearTableTypes() { FTableTypes.clear(); }

  void AddColumn(int32_t TableID, int32_t ColumnID, TColumn* Column) { FColumns[Key(TableID, ColumnID)] = Column; }
  /// The column of that table and column id; nil for none.
  TColumn* Column(int32_t TableID, int32_t ColumnID) const;
  /// The column leaves the load (it was dropped from its table).
  void ForgetColumn(int32_t TableID, int32_t ColumnID) { FColumns.erase(Key(TableID, ColumnID)); }
  /// Every loaded column, in no particular order.
  const std::unordered_map<int64_t, TColumn*>& Columns() const { return FColumns; }

  /// The object of List with that id, through an id index of the list built on first use and
  /// built again when the list has grown; nil for none.
  TBaseObject* FindByID(const TBaseList& List, int32_t ID);
  /// The list indexes are built again on their next use (the lists were sorted).
  void ForgetIndexes() { FIndexes.clear(); }

private:
  static int64_t Key(int32_t TableID, int32_t ColumnID) {
    return (static_cast<int64_t>(TableID) << 32) | static_cast<uint32_t>(ColumnID);
  }
  struct TIDIndex {
    int Count = -1;
    std::unordered_map<int32_t, TBaseObject*> Items;
  };

  std::unordered_map<int32_t, TSQLTable*> FTables;
  std::unordered_map<int32_t, TSQLTable*> FTableTypes;
  std::unordered_map<int64_t, TColumn*> FColumns;
  std::unordered_map<const TBaseList*, TIDIndex> FIndexes;
};

} // namespace orv
