/*
 * Checks how classes are registered and found by name: lookups ignore letter case, ancestors come
 * along with a class, and short names resolve to full ones. The fixture registers the core classes
 * and one test class before each test, and every lookup goes through that shared registry. Name
 * conflicts, unknown names and parallel use are covered as well.
 */
#include "core/alert_list.h"
#include "core/class_registry.h"
#include "core/core_classes.h"

#include <gtest/gtest.h>

namespace orv {

class TTestThing : public TPersistent {
  ORV_CLASS(TTestThing, TPersistent)
public:
  TTestThing() = default;
};
ORV_IMPLEMENT_CLASS(TTestThing)
void TTestThing::DeclareProperties(TClassBuilder<TTestThing>&) {}

class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Runs before every test, so in one process the same classes are registered repeatedly; that
    // works because registering the same class object again is accepted.
    RegisterCoreClasses();
    RegisterClass(TTestThing::StaticClass());
  }
};

TEST_F(RegistryTest, LooksUpClassesIgnoringCaseAndRegistersAncestors) {
  EXPECT_EQ(FindClass("talertlist"), &TAlertList::StaticClass());
  EXPECT_EQ(FindClass("TBASICOBJECT"), &TBasicObject::StaticClass());
  EXPECT_EQ(FindClass("TCollection"), &TCollection::StaticClass()) << "ancestor of TAlertList";
  EXPECT_EQ(FindClass("TPersistent"), &TPersistent::StaticClass());
  EXPECT_EQ(FindClass("TObject"), nullptr) << "registration stops at TPersistent";
  EXPECT_EQ(FindClass("TDependency"), nullptr) << "not registered by the core";
}

TEST_F(RegistryTest, ResolvesTheNamesFilesHold) {
  struct Case {
    const char* written;
    const TClass* expected;
  };
  const Case cases[] = {
      {"AlertList", &TAlertList::StaticClass()},      // one "T" put back
      {"TAlertList", &TAlertList::StaticClass()},     // full name
      {"TestThing", &TTestThing::StaticClass()},      // starts with T: a second "T" is tried
      {"alertlistitem", &TAlertListItem::StaticClass()},
      {"", nullptr},
      {"   ", nullptr},
      {"NoSuchClass", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(ResolveClassName(c.written), c.expected);
  }
}

TEST_F(RegistryTest, RefusesASecondClassUnderATakenName) {
  RegisterClass(TAlertList::StaticClass()); // the same class again is fine
  // A different TClass object whose name differs from the registered one in letter case alone,
  // which is enough to collide.
  static const TClass impostor("TALERTLIST", &TPersistent::StaticClass(), nullptr, nullptr);
  try {
    RegisterClass(impostor);
    FAIL() << "no error";
  } catch (const EClassRegistration& e) {
    EXPECT_NE(std::string(e.what()).find("TALERTLIST"), std::string::npos) << e.what();
  }
  // The refused registration must leave the first class in place.
  EXPECT_EQ(FindClass("TAlertList"), &TAlertList::StaticClass());
}

TEST_F(RegistryTest, UnknownClassNamesGiveAClearError) {
  try {
    GetClass("TWidgetThatIsNot");
    FAIL() << "no error";
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class \"TWidgetThatIsNot\" not found");
  }
}

TEST_F(RegistryTest, RegistryIsSafeAcrossThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> found{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        RegisterCoreClasses();
        // FindClass needs the full name and gives null here, while ResolveClassName puts the "T"
        // back. A round counts when both hold, so 8 threads of 1000 rounds give 8000.
        if (FindClass("AlertList") == nullptr && ResolveClassName("AlertList"))
          found.fetch_add(1);
      }
    });
  // Joining first makes the final count complete and keeps the locals captured by reference alive
  // while threads use them.
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(found.load(), 8000);
}

} // namespace orv
