// The comparison reads both schemas as const TSchema&: this compiles the read path it uses (the
// object lists of a schema and of its tables and views, and the published properties) against
// const objects, and checks that a const schema hands out only const lists.

#include "model/base_schema.h"
#include "model/column.h"
#include "model/model_classes.h"
#include "model/table.h"
#include "model/view.h"

#include "core/base_list.h"
#include "core/rtti.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace orv {
namespace {

template <class T> using TListOf = decltype(std::declval<const T&>().Tables());
static_assert(std::is_const_v<std::remove_reference_t<TListOf<TSchema>>>,
              "a const schema hands out its tables as a const list");
static_assert(std::is_const_v<std::remove_reference_t<
                  decltype(std::declval<const TBaseSchema&>().Views())>>);
static_assert(std::is_const_v<std::remove_reference_t<
                  decltype(std::declval<const TBaseTable&>().Columns())>>);
static_assert(std::is_const_v<std::remove_reference_t<
                  decltype(std::declval<const TBaseTable&>().ForeignKeys())>>);
// Loaders and builders keep their non-const overloads.
static_assert(!std::is_const_v<std::remove_reference_t<decltype(std::declval<TSchema&>().Tables())>>);

/// What a comparison reads of one side: every object of the schema's and its tables' lists, and
/// each published property value, all through const references.
size_t ReadEverything(const TSchema& Schema, std::string& Texts) {
  size_t objects = 0;
  auto read_properties = [&](const TObject& Object) {
    for (const TPropInfo* prop : Object.ClassType().PublishedProperties()) {
      if (!prop->HasGetter())
        continue;
      const TTypeKind kind = prop->Kind();
      if (prop->Type().IsString())
        Texts += prop->Name() + "=" + prop->GetStr(Object) + ";";
      else if (kind == TTypeKind::tkInteger || kind == TTypeKind::tkInt64 ||
               kind == TTypeKind::tkEnumeration)
        Texts += prop->Name() + "=" + std::to_string(prop->GetOrd(Object)) + ";";
    }
  };
  for (const TObject* item : Schema.Tables()) {
    const auto& table = dynamic_cast<const TBaseTable&>(*item);
    read_properties(table);
    ++objects;
    for (const TBaseList* list : {&table.Columns(), &table.Indexes(), &table.ForeignKeys(),
                                  &table.Triggers()})
      for (const TObject* child : *list) {
        read_properties(*child);
        ++objects;
      }
  }
  if (const auto* base = dynamic_cast<const TBaseSchema*>(&Schema))
    for (const TObject* item : base->Views()) {
      read_properties(*item);
      objects += 1 + dynamic_cast<const TBaseView&>(*item).Columns().Count();
    }
  return objects;
}

TEST(ConstReadPath, TheComparisonReadsASchemaThroughConstReferences) {
  RegisterModelClasses();
  TBaseSchema schema;
  auto table = std::make_unique<TBaseTable>();
  table->SetName("orders");
  auto column = std::make_unique<TColumn>();
  column->ColName = "id";
  table->Columns().Add(std::move(column));
  schema.Tables().Add(std::move(table));
  schema.Views().Add(std::make_unique<TBaseView>());

  const TSchema& side = schema;
  std::string texts;
  EXPECT_EQ(ReadEverything(side, texts), 3u);
  EXPECT_NE(texts.find("ColName=id;"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Name=orders;"), std::string::npos) << texts;
}

} // namespace
} // namespace orv
