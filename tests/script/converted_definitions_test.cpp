// The definitions of a source schema converted for its target: each object's own create text,
// as the comparison must see it, without what a script would add after it.

#include "script/script_services.h"

#include "compare/compare_engine.h"
#include "core/class_registry.h"
#include "model/base_schema.h"
#include "model/extended_property.h"
#include "model/model_classes.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"
#include "mapping/mapping_services.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Puts one procedure with an extended property into a 2008 schema, compares it with an empty 2005
// schema, then reads the definition back from the project's source side, which by then holds the
// converted schema.
TEST(ConvertedDefinitions, HoldTheObjectsCreateTextWithoutExtendedProperties) {
  RegisterModelClasses();
  RegisterSQLServerClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
  InstallMappingServices();
  InstallScriptServices();
  InstallSqlServerScriptServices();
  TSchemaCompareProject project(nullptr, nullptr);
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  // Options() is dereferenced here, so CreateOptions has to run first.
  project.Options()->GetCompareOptions()->No_Owner_Change = false;
  // A SQL Server 2008 source converts for a 2005 target.
  auto source = std::make_unique<TSQL2008Schema>();
  auto procedure = std::make_unique<TSQL2005StoredProcedure>();
  procedure->SetOwner("dbo");
  procedure->SetName("p");
  procedure->SetDefinition("CREATE PROCEDURE [dbo].[p] AS SELECT 1");
  procedure->SetHasExtDef(true);
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "MS_Description";
  property->PropValue = TVariant(std::string("the procedure's text"));
  // These owner fields repeat the "dbo" and "p" given to the procedure above; change them
  // together.
  property->ParentOwner = "dbo";
  property->OwnerType = "PROCEDURE";
  property->OwnerName = "p";
  procedure->Properties().Add(std::move(property));
  source->Procedures().Add(std::move(procedure));
  // The move leaves the local pointer null, so from here on the schema is reached only through the
  // project.
  project.SetSourceSchema(std::move(source), false);
  project.SetTargetSchema(std::make_unique<TSQL2005Schema>(), false);
  TCompareEngine engine(&project);
  ASSERT_TRUE(engine.CompareSchemas()) << engine.ErrorMsg();
  // The source went in as TSQL2008Schema, so this name proves the conversion ran; without it the
  // text checks below could pass on an unconverted procedure.
  ASSERT_EQ(project.SourceSchema()->ClassName(), "TSQL2005Schema");
  const auto* schema = dynamic_cast<const TBaseSchema*>(project.SourceSchema());
  ASSERT_NE(schema, nullptr);
  // Guards First() below, and shows that the conversion neither dropped nor doubled the procedure.
  ASSERT_EQ(schema->Procedures().Count(), 1);
  const auto* converted = dynamic_cast<const TBaseDefinition*>(schema->Procedures().First());
  ASSERT_NE(converted, nullptr);
  const std::string& text = converted->Definition();
  // An empty definition would also satisfy the next check, so the create text has to be found
  // first.
  EXPECT_NE(text.find("CREATE PROCEDURE"), std::string::npos) << text;
  EXPECT_EQ(text.find("sp_addextendedproperty"), std::string::npos) << text;
}

} // namespace
} // namespace orv
