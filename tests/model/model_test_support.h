#pragma once
// Shared set-up of the model tests: registration, a temporary folder, file reading, and the
// save-and-load round trip of a class through its published properties.

#include "model/model_classes.h"

#include "core/base_list.h"
#include "core/collection.h"
#include "core/pf_xml.h"
#include "core/string_list.h"
#include "core/text_compare.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace orv::test {

// ---- Round trip through a file -------------------------------------------------------------

/// Names of published properties that Fill leaves as they are: values that a fix-up after
/// reading normalises on purpose.
using TSkipNames = std::set<std::string>;

inline void Fill(TObject& Object, int Depth, const TSkipNames& Skip = {});

inline void FillList(TBaseList& List, int Depth, const TSkipNames& Skip) {
  if (Depth > 2 || !List.StoreClass().CanCreate())
    return;
  std::unique_ptr<TObject> item = List.StoreClass().Create();
  Fill(*item, Depth + 1, Skip);
  List.Add(std::move(item));
}

inline void FillValue(TObject& Object, const TPropInfo& P, int N) {
  switch (P.Kind()) {
  case TTypeKind::tkInteger:
    P.SetOrd(Object, 1000 + N);
    break;
  case TTypeKind::tkInt64:
    P.SetOrd(Object, (int64_t{1} << 40) + N);
    break;
  case TTypeKind::tkEnumeration:
    P.SetOrd(Object, (P.GetOrd(Object) + 1) % P.Type().Enum()->Count());
    break;
  case TTypeKind::tkFloat:
    P.SetFloat(Object, 45000.25 + N);
    break;
  case TTypeKind::tkVariant:
    P.SetValue(Object, TVariant("v_" + P.Name()));
    break;
  default:
    if (P.Type().IsString())
      P.SetStr(Object, "v_" + P.Name() + " <&> \"x\"");
    break;
  }
}

/// Gives every writable published property a value that differs from the constructor's, each
/// owned list one item of its store class and each collection one item, creating and filling
/// held objects down to a few levels. Names in Skip are left as they are.
inline void Fill(TObject& Object, int Depth, const TSkipNames& Skip) {
  int n = 0;
  for (const TPropInfo* p : Object.ClassType().PublishedProperties()) {
    ++n;
    if (Skip.contains(p->Name()))
      continue;
    if (p->Kind() == TTypeKind::tkClass) {
      TObject* held = p->GetObject(Object);
      if (!held && p->HasSetter() && p->Type().Class() && p->Type().Class()->CanCreate() &&
          Depth < 2) {
        p->SetObject(Object, p->Type().Class()->Create());
        held = p->GetObject(Object);
      }
      if (auto* list = dynamic_cast<TBaseList*>(held))
        FillList(*list, Depth, Skip);
      else if (auto* strings = dynamic_cast<TStringList*>(held))
        strings->SetCommaText("beta,alpha");
      else if (held && !dynamic_cast<TList*>(held) && Depth < 3)
        Fill(*held, Depth + 1, Skip);
      continue;
    }
    if (p->HasSetter() && p->IsStored(Object))
      FillValue(Object, *p, n);
  }
  if (auto* coll = dynamic_cast<TCollection*>(&Object); coll && Depth < 2)
    Fill(*coll->Add(), Depth + 1, Skip);
}

inline void ExpectSame(const TObject& Expected, const TObject& Actual, const std::string& Path);

inline void ExpectSameLists(const TList& Expected, const TList& Actual, const std::string& Path) {
  ASSERT_EQ(Expected.Count(), Actual.Count()) << Path;
  for (int i = 0; i < Expected.Count(); ++i)
    ExpectSame(*Expected[i], *Actual[i], Path + "[" + std::to_string(i) + "]");
}

inline void ExpectSameValue(const TObject& Expected, const TObject& Actual, const TPropInfo& P,
                            const std::string& Where) {
  switch (P.Kind()) {
  case TTypeKind::tkFloat:
    EXPECT_DOUBLE_EQ(P.GetFloat(Expected), P.GetFloat(Actual)) << Where;
    break;
  case TTypeKind::tkInteger:
  case TTypeKind::tkInt64:
  case TTypeKind::tkEnumeration:
    EXPECT_EQ(P.GetOrd(Expected), P.GetOrd(Actual)) << Where;
    break;
  default:
    EXPECT_EQ(P.GetStr(Expected), P.GetStr(Actual)) << Where;
    break;
  }
}

/// Every stored published value of Expected equals Actual's, held objects, list items and
/// collection items included; Path names the property in a failure.
inline void ExpectSame(const TObject& Expected, const TObject& Actual, const std::string& Path) {
  ASSERT_EQ(Expected.ClassName(), Actual.ClassName()) << Path;
  for (const TPropInfo* p : Expected.ClassType().PublishedProperties()) {
    if (!p->IsStored(Expected))
      continue; // published for display, never written
    const std::string where = Path + "." + p->Name();
    if (p->Kind() != TTypeKind::tkClass) {
      ExpectSameValue(Expected, Actual, *p, where);
      continue;
    }
    const TObject* e = p->GetObject(Expected);
    const TObject* a = p->GetObject(Actual);
    ASSERT_EQ(e == nullptr, a == nullptr) << where;
    if (const auto* list = dynamic_cast<const TList*>(e)) {
      const auto* other = dynamic_cast<const TList*>(a);
      ASSERT_NE(other, nullptr) << where;
      ExpectSameLists(*list, *other, where);
    } else if (const auto* strings = dynamic_cast<const TStringList*>(e)) {
      EXPECT_EQ(strings->CommaText(), dynamic_cast<const TStringList*>(a)->CommaText()) << where;
    } else if (e) {
      ExpectSame(*e, *a, where);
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

/// Fills a new object of Class, saves it to File, checks that no password is in clear there,
/// reads it back into another new object and expects every published property to match.
inline void ExpectRoundTrip(const TClass& Class, const std::filesystem::path& File) {
  const std::string& name = Class.Name();
  std::unique_ptr<TObject> original = Class.Create();
  Fill(*original, 0);

  TPFXML xml;
  const std::string core = name.substr(1);
  ASSERT_TRUE(xml.SaveObjectToFile(core, File, original.get())) << xml.LastError();
  std::ifstream in(File, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  for (const TPropInfo* p : Class.PublishedProperties()) {
    if (ContainsText(p->Name(), "password")) {
      EXPECT_EQ(text.find("v_" + p->Name()), std::string::npos)
          << p->Name() << " is in clear in the file";
    }
  }

  std::unique_ptr<TObject> back = Class.Create();
  const bool loaded = dynamic_cast<TCollection*>(back.get())
                          ? xml.LoadListtFromFile(core, File, back.get())
                          : xml.LoadObjectFromFile(core, File, back.get());
  ASSERT_TRUE(loaded) << xml.LastError();
  ExpectSame(*original, *back, name);
}

class TModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    static std::atomic<int> counter{0};
    FDir = std::filesystem::temp_directory_path() /
           ("orv-model-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(FDir, ignored);
  }
  std::filesystem::path File(const std::string& Name) const { return FDir / Name; }

  static std::string ReadText(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

private:
  std::filesystem::path FDir;
};

} // namespace orv::test
