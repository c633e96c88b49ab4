#pragma once
// TDiagram: a database diagram as the diagram table or the legacy diagram properties hold it.

#include "model/sqlserver/sql_base_object.h"

#include "core/byte_stream.h"

#include <memory>
#include <string>

namespace orv {

class TDiagram : public TSQLBaseObject {
  ORV_CLASS(TDiagram, TSQLBaseObject)
public:
  TDiagram();
  ~TDiagram() override;

  std::string Version;
  std::string SchemaGUID;
  std::string DSRefBytes;
  std::string DSRefData;
  std::string SchemaBytes;
  std::string SchemaData;
  TMemoryStream& DSRefDataStream() const { return *FDSRefDataStream; }
  TMemoryStream& SchemaDataStream() const { return *FSchemaDataStream; }

  std::string ScriptClass() const override { return "TSQLSvrDiagramScript"; }

private:
  std::unique_ptr<TMemoryStream> FDSRefDataStream;
  std::unique_ptr<TMemoryStream> FSchemaDataStream;
};

} // namespace orv
