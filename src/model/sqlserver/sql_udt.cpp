#include "model/sqlserver/sql_udt.h"

#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_table.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLUDT, TOrigin::tdboSQLSvr)
void TSQLUDT::DeclareProperties(TClassBuilder<TSQLUDT>& B) {
  B.Field("Properties", &TSQLUDT::FProperties);
  B.Field("Permissions", &TSQLUDT::FPermissions);
}

TSQLUDT::TSQLUDT() : FTable(std::make_unique<TUDTTable>()) {
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

TSQLUDT::~TSQLUDT() = default;

void TSQLUDT::SetRawSize(int32_t Value) {
  TUDT::SetRawSize(Value);
  FSize = SQLServerSizeText(BaseType, Value, Precision, Scale, TSizeRules::srWithTime);
}

int64_t TSQLUDT::TransInt(int64_t Value, const std::string&, const TObject*, TDataMapList*) {
  return Value;
}

bool TSQLUDT::AddTable(int32_t ID, const std::string& Name, const std::string& Owner, bool IsMem) {
  // What fails here (only memory can) fails the load of the type's family, which says so.
  FTable->SetID(ID);
  FTable->SetName(Name);
  FTable->SetOwner(Owner);
  FTable->IsMemoryOpt = IsMem;
  UDTType = TUDTType::utTableType;
  return true;
}

// SQL Server 2000 and 2005 publish the bound default and rule of an alias type.
template <class C> static void DeclareBindings(TClassBuilder<C>& B) {
  B.Field("DefaultID", &C::DefaultID).NotCompared();
  B.Prop("DefaultName", &C::GetDefaultName, &C::SetDefaultName);
  B.Prop("DefaultOwner", &C::GetDefaultOwner, &C::SetDefaultOwner);
  B.Field("RuleID", &C::RuleID).NotCompared();
  B.Field("RuleName", &C::RuleName);
  B.Field("RuleOwner", &C::RuleOwner);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2000UDT, TOrigin::tdboSQLSvr)
void TSQL2000UDT::DeclareProperties(TClassBuilder<TSQL2000UDT>& B) { DeclareBindings(B); }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005UDT, TOrigin::tdboSQLSvr)
void TSQL2005UDT::DeclareProperties(TClassBuilder<TSQL2005UDT>& B) {
  DeclareBindings(B);
  B.Field("Assembly", &TSQL2005UDT::Assembly);
  B.Field("AssemblyClass", &TSQL2005UDT::AssemblyClass);
}

TSQL2005UDT::TSQL2005UDT() { FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass()); }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008UDT, TOrigin::tdboSQLSvr)
void TSQL2008UDT::DeclareProperties(TClassBuilder<TSQL2008UDT>& B) {
  B.Prop("Table", &TSQL2008UDT::Table, &TSQL2008UDT::SetTable).NotCompared();
  B.NotCompared("Permissions");
}

TSQL2008UDT::TSQL2008UDT() { FPermissions->ChangeStoreClass(TSQLPermission::StaticClass()); }

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzureUDT, TOrigin::tdboSQLSvr)
void TSQLAzureUDT::DeclareProperties(TClassBuilder<TSQLAzureUDT>& B) {
  // Azure keeps no bound default or rule on an alias type.
  for (const char* name : {"DefaultName", "DefaultOwner", "RuleName", "RuleOwner"})
    B.NotComparedWhen(
        name, [](const TSQLAzureUDT& Type) { return Type.UDTType == TUDTType::utUserDefined; });
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzure12UDT, TOrigin::tdboSQLSvr)
void TSQLAzure12UDT::DeclareProperties(TClassBuilder<TSQLAzure12UDT>& B) {
  B.Field("Assembly", &TSQLAzure12UDT::Assembly);
  B.Field("AssemblyClass", &TSQLAzure12UDT::AssemblyClass);
  B.Prop("Table", &TSQLAzure12UDT::Table, &TSQLAzure12UDT::SetTable);
}

} // namespace orv
