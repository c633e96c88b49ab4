#pragma once
// CLR assemblies and the files they consist of.

#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_types.h"

#include "core/byte_stream.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

/// One file of an assembly. It keeps its own id and name, apart from those of TBaseObject, so
/// that files are compared by their content alone.
class TAssemblyFile : public TSQLBaseObject {
  ORV_CLASS(TAssemblyFile, TSQLBaseObject)
public:
  TAssemblyFile();
  ~TAssemblyFile() override;

  int32_t FileID = 0;
  std::string FileName;
  /// The ID of the assembly the file belongs to.
  int32_t ParentID = 0;
  /// The file's bytes as hexadecimal text with line continuations.
  std::string Content;
  std::vector<uint8_t> ContentData;
  TMemoryStream& ContentStream() const { return *FContentStream; }

  std::string ScriptClass() const override { return "TSQLSvrAssemblyScript"; }

private:
  std::unique_ptr<TMemoryStream> FContentStream;
};

class TAssembly : public TSQLDefinition {
  ORV_CLASS(TAssembly, TSQLDefinition)
public:
  TAssembly();
  ~TAssembly() override;

  TAccessLevel Access = TAccessLevel::alSafe;
  bool Visible = false;
  const TBaseList& Files() const { return *FFiles; }
  TBaseList& Files() { return *FFiles; }
  std::string Clr_Name;
  bool HasTrustedListing = true;

  int Get_ObjectScriptPosition() const override { return 9; }
  std::string ScriptClass() const override { return "TSQLSvrAssemblyScript"; }

private:
  std::unique_ptr<TBaseList> FFiles;
};

} // namespace orv
