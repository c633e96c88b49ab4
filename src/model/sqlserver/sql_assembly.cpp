#include "model/sqlserver/sql_assembly.h"

#include "model/model_text.h"
#include "model/sqlserver/sql_permission.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TAssemblyFile, TOrigin::tdboSQLSvr)
void TAssemblyFile::DeclareProperties(TClassBuilder<TAssemblyFile>& B) {
  B.Field("ID", &TAssemblyFile::FileID);
  B.Field("Name", &TAssemblyFile::FileName);
  B.Field("ParentID", &TAssemblyFile::ParentID);
  B.Field("Content", &TAssemblyFile::Content);
}

TAssemblyFile::TAssemblyFile() : FContentStream(std::make_unique<TMemoryStream>()) {
  SetObjectType(TObjectType::otAssemblyFile);
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

TAssemblyFile::~TAssemblyFile() = default;

std::string TAssemblyFile::NoCompareList() const {
  std::string list = TSQLBaseObject::NoCompareList();
  if (!list.empty())
    list += ", ";
  return list + " ID, Name, ParentID, ";
}

ORV_IMPLEMENT_DIALECT_CLASS(TAssembly, TOrigin::tdboSQLSvr)
void TAssembly::DeclareProperties(TClassBuilder<TAssembly>& B) {
  B.Field("Access", &TAssembly::Access);
  B.Field("Visible", &TAssembly::Visible);
  B.Field("Files", &TAssembly::FFiles);
}

TAssembly::TAssembly() : FFiles(MakeOwningList("Assembly Files", TAssemblyFile::StaticClass())) {
  SetObjectType(TObjectType::otAssembly);
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

TAssembly::~TAssembly() = default;

} // namespace orv
