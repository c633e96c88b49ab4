// The seams the translator layer fills: translators and data-type maps made through the lower
// layers' services, and the loaders' definition mapping reaching the translator.

#include "core/map_services.h"
#include "loader/load.h"
#include "mapping/convert_for_map.h"
#include "mapping/data_map_list.h"
#include "mapping/mapping_services.h"
#include "model/data_map.h"
#include "model/map_list.h"
#include "model/map_name.h"
#include "model/translator_services.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(MappingServicesTest, InstalledSeamsMakeRealMapsAndTranslators) {
  InstallMappingServices();
  InstallMappingServices(); // a second call changes nothing
  EXPECT_NE(NewMapParser(), nullptr);
  TDataMapListPtr map = NewDataMapList(TProcessStyle::psMySQL, nullptr);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(DataMapOwnerSchema(map.get()), nullptr);
  // The type rows have to be loaded before the lookups below, since MapSrc finds a type by them.
  MapfromResource(map.get(), "SQLSVRResource", TDataMapType::fmtSSMY);
  // The lookup takes the whole type text and splits it. The name finds its row whatever its case,
  // and the length comes back apart in InternalSz with its parentheses, so NVARCHAR(20) gives
  // varchar and (20).
  std::optional<TDataItemMap> row = MapSrc(map.get(), "NVARCHAR(20)");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->NewName, "varchar");
  EXPECT_EQ(row->InternalSz, "(20)");
  EXPECT_FALSE(MapSrc(map.get(), "nosuchtype"));
  // The type rows loaded above do not count here: a map is filled by names or schema names alone.
  EXPECT_FALSE(DataMapIsFilled(map.get())) << "a new map holds no names";
  EXPECT_TRUE(DataMapSchemaNames(map.get()).empty());

  TMapName names;
  TMapNameItem* item = names.Add();
  item->SrcName = "a";
  item->TgtName = "b";
  // Each call replaces the copied names but adds to the schema list, and a schema already there is
  // not added twice. After two calls with "shop" the list holds 1 entry, and "other" makes it 2.
  HandNamesToDataMap(map.get(), &names, "shop");
  HandNamesToDataMap(map.get(), nullptr, "shop");
  EXPECT_EQ(map->MapNames().Count(), 0) << "a nil map of names clears the copy";
  EXPECT_EQ(map->SchemaList().Count(), 1);
  HandNamesToDataMap(map.get(), &names, "other");
  EXPECT_EQ(map->MapNames().Count(), 1);
  EXPECT_EQ(map->SchemaList().Count(), 2);
  EXPECT_TRUE(DataMapIsFilled(map.get()));
  EXPECT_EQ(DataMapSchemaNames(map.get()), (std::vector<std::string>{"shop", "other"}));
  TDataMapListPtr schemas_only = NewDataMapList(TProcessStyle::psMySQL, nullptr);
  HandNamesToDataMap(schemas_only.get(), nullptr, "shop");
  EXPECT_TRUE(DataMapIsFilled(schemas_only.get())) << "a schema name alone fills a map";
  // Defaults reach the translator, which copies them as written.
  EXPECT_NE(TranslatorServices().CvtForDefault, nullptr);
  EXPECT_EQ(CvtForDefault("(getdate())", TProcessStyle::psSQLServer, TProcessStyle::psMySQL),
            "(getdate())");
  // A plain view needs no change into MySQL.
  EXPECT_EQ(CvtSrcToTgtDef("create view v as select 1", TProcessStyle::psSQLServer,
                           TProcessStyle::psMySQL, map.get()),
            "create view v as select 1");
}

TEST(MappingServicesTest, LoaderMapDefMapsByDialect) {
  InstallMappingServices();
  TMapList list;
  list.SetActive(true);
  TMapItem* pair = list.Add();
  pair->SetSourceName("shop");
  pair->SetTargetName("store");
  // MapDef needs only the text and the map list here, so both constructor arguments can be null.
  // The list is lent by address and is declared first, so it outlives the loader.
  TLoad load(nullptr, nullptr);
  load.SetMapList(&list);
  // The load type picks the dialect and with it the quotes: backquotes for this text, brackets for
  // the SQL Server ones below.
  EXPECT_EQ(load.MapDef("select `shop`.`t`.`a` from `shop`.`t`", TLoadType::ltMySQL, false, false,
                        false, "", ""),
            "select `store`.`t`.`a` from `store`.`t`");
  EXPECT_EQ(load.MapDef("CREATE VIEW shop.v AS SELECT * FROM shop.t", TLoadType::ltSQLServer,
                        true, false, false, "", ""),
            "CREATE VIEW [store].v AS SELECT * FROM [store].t");
  // The owner argument is a source name. It goes through the map first, so the bare table after ON
  // gets [store] and not shop.
  EXPECT_EQ(load.MapDef("CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 1", TLoadType::ltSQLServer,
                        true, false, false, "shop", ""),
            "CREATE TRIGGER tr ON [store].t AFTER INSERT AS SELECT 1");
  EXPECT_EQ(load.MapDef("CREATE VIEW shop.v AS SELECT 1", TLoadType::ltSQLServer, true,
                        /*IgnoreOwner=*/true, false, "", ""),
            "CREATE VIEW v AS SELECT 1");

  TMapList inactive;
  TLoad other(nullptr, nullptr);
  other.SetMapList(&inactive);
  // With a list that was not set active and holds no pair, the result is an empty string and not
  // the definition as it came in. A caller must not take that for mapped text.
  EXPECT_EQ(other.MapDef("create view v as select 1", TLoadType::ltSQLServer, false, false, false,
                         "dbo", "v"),
            "");
}

TEST(MappingServicesTest, FreeConvertForMap) {
  TMapName names;
  TMapNameItem* item = names.Add();
  item->SrcName = "x";
  item->TgtName = "y";
  EXPECT_EQ(ConvertForMap("select * from x.t", TProcessStyle::psSQLServer, false, &names, nullptr),
            "select * from [y].t");
  EXPECT_EQ(ConvertForMap("", TProcessStyle::psSQLServer, false, &names, nullptr), "");
}

} // namespace
} // namespace orv
