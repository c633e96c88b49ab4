/*
 * Registers assemblies and their files as SQL Server classes and declares what each publishes. An
 * assembly owns its files through a list that is itself a published property, so the files travel
 * with it. Raw bytes and the content stream are not published here; the hexadecimal text in
 * Content is.
 */
#include "model/sqlserver/sql_assembly.h"

#include "model/model_text.h"
#include "model/sqlserver/sql_permission.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TAssemblyFile, TOrigin::tdboSQLSvr)
void TAssemblyFile::DeclareProperties(TClassBuilder<TAssemblyFile>& B) {
  B.Field("ID", &TAssemblyFile::FileID);
  // Excluded from comparison along with ParentID, so a file's name or the id of its assembly does
  // not count as a difference.
  B.Field("Name", &TAssemblyFile::FileName).NotCompared();
  B.Field("ParentID", &TAssemblyFile::ParentID).NotCompared();
  B.Field("Content", &TAssemblyFile::Content);
}

TAssemblyFile::TAssemblyFile() : FContentStream(std::make_unique<TMemoryStream>()) {
  SetObjectType(TObjectType::otAssemblyFile);
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

TAssemblyFile::~TAssemblyFile() = default;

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
