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
#include <memory>
#include <fstream>
#include <sstream>
#include <string>

namespace orv::test {

// ---- Round trip through a file -------------------------------------------------------------

inline void Fill(TObject& Object, int Depth);

inline void FillList(TBaseList& List, int Depth) {
  if (Depth > 2 || !List.StoreClass().CanCreate())
    return;
  std::unique_ptr<TObject> item = List.StoreClass().Create();
  Fill(*item, Depth + 1);
  List.Add(std::move(item));
}

// A value differing from the constructor's in every published property that can be written.
inline void Fill(TObject& Object, int Depth) {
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

inline void ExpectSame(const TObject& Expected, const TObject& Actual, const std::string& Path);

inline void ExpectSameLists(const TList& Expected, const TList& Actual, const std::string& Path) {
  ASSERT_EQ(Expected.Count(), Actual.Count()) << Path;
  for (int i = 0; i < Expected.Count(); ++i) {
    ASSERT_EQ(Expected[i]->ClassName(), Actual[i]->ClassName()) << Path;
    ExpectSame(*Expected[i], *Actual[i], Path + "[" + std::to_string(i) + "]");
  }
}

inline void ExpectSame(const TObject& Expected, const TObject& Actual, const std::string& Path) {
  for (const TPropInfo* p : Expected.ClassType().PublishedProperties()) {
    const std::string where = Path + "." + p->Name();
    if (p->Kind() == TTypeKind::tkClass) {
      if (!p->IsStored(Expected))
        continue; // published for display, never written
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
