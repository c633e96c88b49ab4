#pragma once
// Shared set-up of the SQL Server model tests: registration, a filler that gives every
// published property a value, a property-by-property comparison, snapshot round trips, and a
// stand-in for the SQL text layer's data-type maps and translator.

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

/// Gives every writable published property a value that differs from the constructor's, and
/// each owned list one item of its store class, down to a few levels. Names in Skip are left
/// as they are (values that a fix-up after reading normalises on purpose).
inline void FillPublished(TObject& Object, int Depth, const std::set<std::string>& Skip) {
  int n = 0;
  for (const TPropInfo* p : Object.ClassType().PublishedProperties()) {
    ++n;
    if (Skip.count(p->Name()))
      continue;
    if (p->Kind() == TTypeKind::tkClass) {
      TObject* held = p->GetObject(Object);
      if (!held && p->HasSetter() && p->Type().Class() && p->Type().Class()->CanCreate() &&
          Depth < 2) {
        p->SetObject(Object, p->Type().Class()->Create());
        held = p->GetObject(Object);
      }
      if (auto* list = dynamic_cast<TBaseList*>(held)) {
        if (Depth <= 2 && list->StoreClass().CanCreate()) {
          std::unique_ptr<TObject> item = list->StoreClass().Create();
          FillPublished(*item, Depth + 1, Skip);
          list->Add(std::move(item));
        }
      } else if (auto* strings = dynamic_cast<TStringList*>(held)) {
        strings->SetCommaText("beta,alpha");
      } else if (held && !dynamic_cast<TList*>(held) && Depth < 3) {
        FillPublished(*held, Depth + 1, Skip);
      }
      continue;
    }
    if (!p->HasSetter() || !p->IsStored(Object))
      continue;
    switch (p->Kind()) {
    case TTypeKind::tkInteger:
      p->SetOrd(Object, 1000 + n);
      break;
    case TTypeKind::tkInt64:
      p->SetOrd(Object, (int64_t{1} << 40) + n);
      break;
    case TTypeKind::tkEnumeration:
      p->SetOrd(Object, (p->GetOrd(Object) + 1) % p->Type().Enum()->Count());
      break;
    case TTypeKind::tkFloat:
      p->SetFloat(Object, 45000.25 + n);
      break;
    case TTypeKind::tkVariant:
      p->SetValue(Object, TVariant("v_" + p->Name()));
      break;
    default:
      if (p->Type().IsString())
        p->SetStr(Object, "v_" + p->Name() + " <&> \"x\"");
      break;
    }
  }
}

/// Every stored published value of Expected equals Actual's, nested objects and list items
/// included; Path names the property in a failure.
inline void ExpectSamePublished(const TObject& Expected, const TObject& Actual,
                                const std::string& Path) {
  ASSERT_EQ(Expected.ClassName(), Actual.ClassName()) << Path;
  for (const TPropInfo* p : Expected.ClassType().PublishedProperties()) {
    const std::string where = Path + "." + p->Name();
    if (p->Kind() == TTypeKind::tkClass) {
      const TObject* e = p->GetObject(Expected);
      const TObject* a = p->GetObject(Actual);
      if (!p->IsStored(Expected))
        continue;
      ASSERT_EQ(e == nullptr, a == nullptr) << where;
      if (const auto* list = dynamic_cast<const TList*>(e)) {
        const auto* other = dynamic_cast<const TList*>(a);
        ASSERT_NE(other, nullptr) << where;
        ASSERT_EQ(list->Count(), other->Count()) << where;
        for (int k = 0; k < list->Count(); ++k)
          ExpectSamePublished(*(*list)[k], *(*other)[k], where + "[" + std::to_string(k) + "]");
      } else if (const auto* strings = dynamic_cast<const TStringList*>(e)) {
        EXPECT_EQ(strings->CommaText(), dynamic_cast<const TStringList*>(a)->CommaText())
            << where;
      } else if (e) {
        ExpectSamePublished(*e, *a, where);
      }
      continue;
    }
    if (!p->IsStored(Expected))
      continue;
    switch (p->Kind()) {
    case TTypeKind::tkFloat:
      EXPECT_DOUBLE_EQ(p->GetFloat(Expected), p->GetFloat(Actual)) << where;
      break;
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkEnumeration:
      EXPECT_EQ(p->GetOrd(Expected), p->GetOrd(Actual)) << where;
      break;
    default:
      EXPECT_EQ(p->GetStr(Expected), p->GetStr(Actual)) << where;
      break;
    }
  }
}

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
