#pragma once
// TCatalog: a full-text catalog.

#include "core/base_list.h"
#include "core/base_object.h"

#include <memory>
#include <string>

namespace orv {

class TCatalog : public TBaseObject {
  ORV_CLASS(TCatalog, TBaseObject)
public:
  TCatalog();
  ~TCatalog() override;

  bool AccentSensitive = false;
  std::string FileGroup;
  std::string Path;
  bool Default = false;
  std::string DefaultFileGroup;
  const TBaseList& Permissions() const { return *FPermissions; }
  TBaseList& Permissions() { return *FPermissions; }

  int Get_ObjectScriptPosition() const override { return 2; }
  std::string ScriptClass() const override { return "TSQLSvrCatalogScript"; }
  /// The storage name, empty when it is the default one.
  std::string GetFileGroup() const { return FileGroup == DefaultFileGroup ? "" : FileGroup; }

private:
  std::unique_ptr<TBaseList> FPermissions;
};

} // namespace orv
