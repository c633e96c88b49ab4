// The translation seams as the model and the loaders reach them: remarks become warnings of
// the owning schema, naming the object, and the loaders' name fix-up quotes the name.

#include "core/alert_list.h"
#include "loader/load.h"
#include "mapping/mapping_services.h"
#include "model/data_map.h"
#include "model/mysql/mysql_schema.h"
#include "model/translator_services.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(TranslateServicesTest, RemarksBecomeWarningsOfTheOwningSchema) {
  InstallMappingServices();
  TMySQLSchema schema;
  TDataMapListPtr map = NewDataMapList(TProcessStyle::psMySQL, &schema);
  const std::string out = CvtSrcToTgtDef("CREATE VIEW v_all AS SELECT TOP 5 PERCENT a FROM t",
                                         TProcessStyle::psSQLServer, TProcessStyle::psMySQL,
                                         map.get());
  EXPECT_EQ(out, "CREATE VIEW v_all AS SELECT a FROM t");
  ASSERT_EQ(schema.SchemaAlerts().Count(), 1);
  const TAlertListItem* alert = schema.SchemaAlerts().Items(0);
  EXPECT_EQ(alert->AlertType, TErrorState::esWarning);
  EXPECT_NE(alert->Header.find("v_all"), std::string::npos) << alert->Header;
  EXPECT_NE(alert->Msg.find("PERCENT"), std::string::npos) << alert->Msg;

  // A trigger that cannot be translated gives no definition, and its text as a warning.
  EXPECT_EQ(CvtSrcToTgtDef("CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW SET @a = 1",
                           TProcessStyle::psMySQL, TProcessStyle::psOracle, map.get()),
            "");
  ASSERT_EQ(schema.SchemaAlerts().Count(), 2);
  EXPECT_NE(schema.SchemaAlerts().Items(1)->Msg.find("-- CREATE TRIGGER tr AFTER INSERT"),
            std::string::npos);
}

TEST(TranslateServicesTest, HeaderFeaturesAreRemovedThroughTheSeam) {
  InstallMappingServices();
  EXPECT_EQ(RemoveFuncProcFeatures("CREATE PROCEDURE p WITH NATIVE_COMPILATION AS SELECT 1",
                                   TObjStyle::osProc, TSQLServerVersion::sv14,
                                   TSQLServerVersion::sv10, false),
            "CREATE PROCEDURE p AS SELECT 1");
}

TEST(TranslateServicesTest, LoaderFixesTheDefinitionName) {
  InstallMappingServices();
  TLoad load(nullptr, nullptr);
  EXPECT_EQ(load.FixDefName("CREATE VIEW [dbo].[old] AS SELECT 1", "dbo", "new]x"),
            "CREATE VIEW [dbo].[new]]x] AS SELECT 1");
}

} // namespace
} // namespace orv
