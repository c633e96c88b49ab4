// Every registered model class is saved with a value in each published property and read back
// by class name, property by property.

#include "model_roundtrip.h"
#include "model_test_support.h"

#include "core/base_list.h"
#include "core/class_registry.h"
#include "core/collection.h"
#include "core/pf_xml.h"
#include "core/string_list.h"
#include "core/text_compare.h"

#include <set>

namespace orv {
namespace {

using test::ExpectSame;
using test::Fill;
using test::TModelTest;

const std::set<std::string>& ModelClassNames() {
  static const std::set<std::string> names = {
      "TConstraintObject", "TPermission", "TDatabaseProperties", "TCatalog", "TFullTextIndex",
      "TFullTextColumn", "TGeneralDefinition", "TComplexDefinition", "TBaseColumnObject",
      "TTrigger", "TBaseTable", "TUDT", "TBaseColumn", "TColumn", "TConstraint",
      "TConstraintCol", "TIndex", "TForeignKey", "TBaseView", "TStoredProcedure",
      "TUserFunction", "TBaseUser", "TRole", "TExtendedProperty", "TSynonym",
      "TBaseXMLSchemaCollection", "TBaseSequence", "TBaseSchema", "TSQLConnection",
      "TOracleConnection", "TMySQLConnection", "TPGConnection", "TSnapshotConnection",
      "TMapList", "TMapItem", "TFilterList", "TFilterItem", "TOnCompletion", "TCompleteItem"};
  return names;
}

class RegistryRoundTripTest : public TModelTest {};

TEST_F(RegistryRoundTripTest, EveryModelClassIsRegisteredAndCanBeMade) {
  for (const std::string& name : ModelClassNames()) {
    SCOPED_TRACE(name);
    const TClass* cls = FindClass(name);
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->CanCreate());
    // Files drop the leading "T"; the reader finds the class again.
    EXPECT_EQ(ResolveClassName(name.substr(1)), cls);
  }
  EXPECT_FALSE(FindClass("TBaseConnection")->CanCreate()) << "only its kinds are made";
}

TEST_F(RegistryRoundTripTest, EveryPublishedPropertySurvivesASaveAndALoad) {
  for (const std::string& name : ModelClassNames()) {
    SCOPED_TRACE(name);
    const TClass& cls = GetClass(name);
    std::unique_ptr<TObject> original = cls.Create();
    Fill(*original, 0);

    TPFXML xml;
    const auto file = File(name + ".xml");
    const std::string core = name.substr(1);
    ASSERT_TRUE(xml.SaveObjectToFile(core, file, original.get())) << xml.LastError();
    const std::string text = ReadText(file);
    for (const TPropInfo* p : cls.PublishedProperties()) {
      if (ContainsText(p->Name(), "password")) {
        EXPECT_EQ(text.find("v_" + p->Name()), std::string::npos)
            << p->Name() << " is in clear in the file";
      }
    }

    std::unique_ptr<TObject> back = cls.Create();
    const bool loaded = dynamic_cast<TCollection*>(back.get())
                            ? xml.LoadListtFromFile(core, file, back.get())
                            : xml.LoadObjectFromFile(core, file, back.get());
    ASSERT_TRUE(loaded) << xml.LastError();
    ExpectSame(*original, *back, name);
  }
}

} // namespace
} // namespace orv
