// Every registered model class is saved with a value in each published property and read back
// by class name, property by property.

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

void Fill(TObject& Object, int Depth);

void FillList(TBaseList& List, int Depth) {
  if (Depth > 2 || !List.StoreClass().CanCreate())
    return;
  std::unique_ptr<TObject> item = List.StoreClass().Create();
  Fill(*item, Depth + 1);
  List.Add(std::move(item));
}

// A value differing from the constructor's in every published property that can be written.
void Fill(TObject& Object, int Depth) {
  int n = 0;
  for (const TPropInfo* p : Object.ClassType().PublishedProperties()) {
    ++n;
    if (p->Kind() == TTypeKind::tkClass) {
      TObject* held = p->GetObject(Object);
      if (auto* list = dynamic_cast<TBaseList*>(held))
        FillList(*list, Depth);
      else if (auto* strings = dynamic_cast<TStringList*>(held))
        strings->SetCommaText("beta,alpha");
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
    case TTypeKind::tkEnumeration: {
      const int count = p->Type().Enum()->Count();
      p->SetOrd(Object, (p->GetOrd(Object) + 1) % count);
      break;
    }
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
  if (auto* coll = dynamic_cast<TCollection*>(&Object); coll && Depth < 2)
    Fill(*coll->Add(), Depth + 1);
}

void ExpectSame(const TObject& Expected, const TObject& Actual, const std::string& Path);

void ExpectSameLists(const TList& Expected, const TList& Actual, const std::string& Path) {
  ASSERT_EQ(Expected.Count(), Actual.Count()) << Path;
  for (int i = 0; i < Expected.Count(); ++i) {
    ASSERT_EQ(Expected[i]->ClassName(), Actual[i]->ClassName()) << Path;
    ExpectSame(*Expected[i], *Actual[i], Path + "[" + std::to_string(i) + "]");
  }
}

void ExpectSame(const TObject& Expected, const TObject& Actual, const std::string& Path) {
  for (const TPropInfo* p : Expected.ClassType().PublishedProperties()) {
    const std::string where = Path + "." + p->Name();
    if (p->Kind() == TTypeKind::tkClass) {
      const TObject* e = p->GetObject(Expected);
      const TObject* a = p->GetObject(Actual);
      ASSERT_EQ(e == nullptr, a == nullptr) << where;
      if (const auto* list = dynamic_cast<const TList*>(e)) {
        ExpectSameLists(*list, *dynamic_cast<const TList*>(a), where);
      } else if (const auto* strings = dynamic_cast<const TStringList*>(e)) {
        EXPECT_EQ(strings->CommaText(), dynamic_cast<const TStringList*>(a)->CommaText()) << where;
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
  const auto* e = dynamic_cast<const TCollection*>(&Expected);
  const auto* a = dynamic_cast<const TCollection*>(&Actual);
  if (!e)
    return;
  ASSERT_EQ(e->Count(), a->Count()) << Path;
  for (int i = 0; i < e->Count(); ++i)
    ExpectSame(*e->Items(i), *a->Items(i), Path + "#" + std::to_string(i));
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
