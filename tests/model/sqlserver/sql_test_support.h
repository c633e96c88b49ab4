#pragma once
// Shared set-up of the SQL Server model tests: registration, snapshot round trips, and a
// stand-in for the SQL text layer's data-type maps and translator. The filler and the
// property-by-property comparison are the model tests' own (model_test_support.h).

#include "../model_test_support.h"

#include "model/data_map.h"
#include "model/schema.h"
#include "model/sqlserver/sql_classes.h"
#include "model/translator_services.h"

#include "core/base_list.h"
#include "core/collection.h"
#include "core/pf_xml.h"
#include "core/string_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::test {

class TSQLServerModelTest : public TModelTest {
protected:
  void SetUp() override {
    TModelTest::SetUp();
    RegisterSQLServerClasses();
  }

  /// Object written to a snapshot file and read back into a new object of its class.
  std::unique_ptr<TObject> RoundTrip(const TObject& Object, const std::string& FileName) {
    TPFXML xml;
    const auto file = File(FileName);
    const std::string core = Object.ClassName().substr(1);
    EXPECT_TRUE(xml.SaveObjectToFile(core, file, &Object)) << xml.LastError();
    std::unique_ptr<TObject> back = Object.ClassType().Create();
    EXPECT_TRUE(xml.LoadObjectFromFile(core, file, back.get())) << xml.LastError();
    return back;
  }
};

// ---- Stand-in for the SQL text layer ------------------------------------------------------

/// A data-type map: an owner schema and data-type rows. The model only holds TDataMapList
/// pointers, so the fixture hands out the address of this record in their place.
struct TFakeDataMap {
  TSchema* Owner = nullptr;
  std::vector<TDataItemMap> Rows;
  TDataMapList* AsMap() { return reinterpret_cast<TDataMapList*>(this); }
};

inline TFakeDataMap& FakeOf(const TDataMapList* Map) {
  return *reinterpret_cast<TFakeDataMap*>(const_cast<TDataMapList*>(Map));
}

/// The texts the fake translator was given, in order.
inline std::vector<std::string>& TranslatedTexts() {
  static std::vector<std::string> texts;
  return texts;
}

/// Installs map services that answer the owner schema and look rows up the way the real map
/// does (lower-cased, trimmed, cut before "("), and a translator that tags its output with
/// the direction. Restores the empty services on destruction.
class TFakeTranslator {
public:
  TFakeTranslator() {
    TDataMapServices maps;
    maps.OwnerSchema = [](const TDataMapList* Map) { return FakeOf(Map).Owner; };
    SetDataMapServices(maps);
    TTranslatorServices services;
    services.MapSrc = [](const TDataMapList* Map,
                         const std::string& Src) -> std::optional<TDataItemMap> {
      std::string key = Src.substr(0, Src.find('('));
      for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      while (!key.empty() && key.back() == ' ')
        key.pop_back();
      for (const TDataItemMap& row : FakeOf(Map).Rows)
        if (row.SrcName == key)
          return row;
      return std::nullopt;
    };
    services.CvtSrcToTgtDef = [](const std::string& Script, TProcessStyle From, TProcessStyle,
                                 const TDataMapList*) {
      TranslatedTexts().push_back(Script);
      return std::string(From == TProcessStyle::psOracle ? "/*ora*/" : "/*my*/") + Script;
    };
    services.RemoveFuncProcFeatures = [](const std::string& Script, TObjStyle Style,
                                         TSQLServerVersion From, TSQLServerVersion To, bool) {
      return Script + " /*removed " + std::to_string(Ord(Style)) + " " +
             std::to_string(Ord(From)) + ">" + std::to_string(Ord(To)) + "*/";
    };
    SetTranslatorServices(services);
    TranslatedTexts().clear();
  }
  ~TFakeTranslator() {
    SetTranslatorServices(TTranslatorServices{});
    SetDataMapServices(TDataMapServices{});
  }
  TFakeTranslator(const TFakeTranslator&) = delete;
  TFakeTranslator& operator=(const TFakeTranslator&) = delete;
};

inline TDataItemMap MapRow(const std::string& Src, const std::string& New) {
  TDataItemMap row;
  row.SrcName = Src;
  row.NewName = New;
  return row;
}

} // namespace orv::test
