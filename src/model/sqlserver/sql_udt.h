#pragma once
// The SQL Server user-defined type classes by generation: alias, CLR and table types, the last
// with the table that holds their columns, indexes and constraints.

#include "model/udt.h"

#include <memory>
#include <string>

namespace orv {

class TUDTTable;

class TSQLUDT : public TUDT {
  ORV_CLASS(TSQLUDT, TUDT)
public:
  TSQLUDT();
  ~TSQLUDT() override;

  /// The table of a table type; always present.
  TUDTTable* Table() const { return FTable.get(); }
  /// The table is owned by the type: a value given to the property is ignored.
  void SetTable(std::unique_ptr<TUDTTable>) {}

  /// Sizes as a column of the type prints them (no base size).
  void SetRawSize(int32_t Value) override;
  std::string ScriptClass() const override { return "TSQLSvrUDTScript"; }
  /// Every value unchanged: SQL Server types keep CLR and table types.
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;

  /// Makes the type a table type whose table has this id, name, owner and memory flag; true.
  /// A value that cannot be set (memory only) throws, and fails the load of the types.
  bool AddTable(int32_t ID, const std::string& Name, const std::string& Owner, bool IsMem);

private:
  std::unique_ptr<TUDTTable> FTable;
};

class TSQL2000UDT : public TSQLUDT {
  ORV_CLASS(TSQL2000UDT, TSQLUDT)
public:
  TSQL2000UDT() = default;
};

class TSQL2005UDT : public TSQLUDT {
  ORV_CLASS(TSQL2005UDT, TSQLUDT)
public:
  TSQL2005UDT();

  std::string ScriptClass() const override { return "TSQLSvr2005UDTScript"; }
};

class TSQL2008UDT : public TSQL2005UDT {
  ORV_CLASS(TSQL2008UDT, TSQL2005UDT)
public:
  TSQL2008UDT();

  std::string ScriptClass() const override { return "TSQLSvr2008UDTScript"; }
};

class TSQLAzureUDT : public TSQL2008UDT {
  ORV_CLASS(TSQLAzureUDT, TSQL2008UDT)
public:
  TSQLAzureUDT() = default;
};

class TSQLAzure12UDT : public TSQLAzureUDT {
  ORV_CLASS(TSQLAzure12UDT, TSQLAzureUDT)
public:
  TSQLAzure12UDT() = default;
};

} // namespace orv
