#pragma once
// The snapshot round trip of every class of a dialect family: each is made by its registered
// name, filled, saved, read back and compared.

#include "model_test_support.h"

#include "core/class_registry.h"
#include "core/pf_xml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orv::test {

inline void ExpectFamilyRoundTrips(const std::vector<std::string>& Names,
                                   const std::filesystem::path& Dir) {
  for (const std::string& name : Names) {
    SCOPED_TRACE(name);
    const TClass* cls = FindClass(name);
    ASSERT_NE(cls, nullptr) << "not registered";
    ASSERT_TRUE(cls->CanCreate());
    EXPECT_EQ(ResolveClassName(name.substr(1)), cls);
    std::unique_ptr<TObject> original = cls->Create();
    Fill(*original, 0);

    TPFXML xml;
    const auto file = Dir / (name + ".xml");
    ASSERT_TRUE(xml.SaveObjectToFile(name.substr(1), file, original.get())) << xml.LastError();
    std::unique_ptr<TObject> back = cls->Create();
    ASSERT_TRUE(xml.LoadObjectFromFile(name.substr(1), file, back.get())) << xml.LastError();
    ExpectSame(*original, *back, name);
  }
}

} // namespace orv::test
