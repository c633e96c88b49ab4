#pragma once
// TSchemaViewProject and TSnapProject: the one-sided projects, a schema view and a snapshot.

#include "project/base_project.h"

namespace orv {

class TSchemaViewProject : public TSmallProject {
  ORV_CLASS(TSchemaViewProject, TSmallProject)
public:
  explicit TSchemaViewProject(TComponent* AOwner = nullptr,
                              TPreferences* ASystemSettings = nullptr);

  bool SchemaFilterActive = false;
};

class TSnapProject : public TSmallProject {
  ORV_CLASS(TSnapProject, TSmallProject)
public:
  explicit TSnapProject(TComponent* AOwner = nullptr, TPreferences* ASystemSettings = nullptr);

  std::string DefaultSnapshot;
  bool ForceProjectNameChange = false;
  bool SchemaFilterActive = false;
};

} // namespace orv
