/*
 * Registers the named properties of the schema view and snapshot projects and gives each new
 * project its type. Both constructors hand the owner and the settings to TSmallProject and add
 * nothing else.
 */
#include "project/view_projects.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TSchemaViewProject)
void TSchemaViewProject::DeclareProperties(TClassBuilder<TSchemaViewProject>& B) {
  B.Prop("GroupID", &TBaseProject::GroupID, &TBaseProject::SetGroupID);
  B.ReadOnly("MapList", &TBaseProject::MapList);
  B.Field("SchemaFilterActive", &TSchemaViewProject::SchemaFilterActive);
  B.Prop("PersistCustomTabs", &TBaseProject::PersistCustomTabs,
         &TBaseProject::SetPersistCustomTabs);
}

TSchemaViewProject::TSchemaViewProject(TComponent* AOwner, TPreferences* ASystemSettings)
    : TSmallProject(AOwner, ASystemSettings) {
  // Assigned in the body, after the TSmallProject constructor has run, so it replaces a type set
  // there.
  FProjectType = TProjectType::ptSchemaView;
}

ORV_IMPLEMENT_CLASS(TSnapProject)
void TSnapProject::DeclareProperties(TClassBuilder<TSnapProject>& B) {
  B.Field("DefaultSnapshot", &TSnapProject::DefaultSnapshot);
  B.Field("SchemaFilterActive", &TSnapProject::SchemaFilterActive);
}

TSnapProject::TSnapProject(TComponent* AOwner, TPreferences* ASystemSettings)
    : TSmallProject(AOwner, ASystemSettings) {
  FProjectType = TProjectType::ptSnapshot;
}

} // namespace orv
