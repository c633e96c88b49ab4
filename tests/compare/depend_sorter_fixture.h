/*
 * Builds the small object graphs that the sorter tests feed to a sorter, and turns the sorter's
 * output into strings that can be compared in one expectation. A test makes named objects, links
 * them by name through dependency rows, wraps them in create or drop steps and passes rows and
 * steps to a sorter. The objects stay owned by the fixture, while steps point to them without
 * owning them. Rows are matched by name only, so their spelling has to agree with the display
 * names of the objects.
 */
#pragma once
// Schema objects, dependency rows and script steps for the dependency sorter tests.

#include "compare/graph_depend_sorter.h"
#include "core/base_list.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace orv::test {

using D = TDescription;

class TSorterFixture : public ::testing::Test {
protected:
  /// A schema object "owner.name" of class T, owned by the fixture.
  template <class T> T& Make(const std::string& Owner, const std::string& Name) {
    auto object = std::make_unique<T>();
    // An index receives only its name, so the Owner argument has no effect for it. Its table is
    // given later, as the parent of a step.
    if constexpr (std::is_base_of_v<TIndex, T>) {
      object->SetIndexName(Name);
    } else {
      object->SetOwner(Owner);
      object->SetName(Name);
    }
    // The reference is taken before the pointer is moved. It stays valid when FObjects grows,
    // because the vector moves the pointers and not the objects.
    T& result = *object;
    FObjects.push_back(std::move(object));
    return result;
  }
  template <class T> T& Make(const std::string& Name) { return Make<T>("dbo", Name); }

  /// A dependency row: Referencing depends on Referenced.
  void Row(TBaseList& Rows, const std::string& Referencing, const std::string& Referenced,
           TDepType Type = TDepType::dtStd) {
    auto row = std::make_unique<TDependency>();
    row->ReferencingName = Referencing;
    row->ReferencedName = Referenced;
    row->DependType = Type;
    Rows.AddItem(std::move(row));
  }
  static std::unique_ptr<TBaseList> Rows() {
    return std::make_unique<TBaseList>("Dependencies", TDependency::StaticClass());
  }

  /// A create step of Object (and its parent Table, when given).
  static TDependItem& Create(TDependItemList& Steps, TBasicObject* Object, D Action,
                             TBaseObject* Table = nullptr) {
    // Only the source half of the step is filled. The returned reference lets a test set further
    // fields, such as Marker, and remains valid while the step exists, even if the list grows.
    auto step = std::make_unique<TDependItem>();
    step->SrcDepend = Object;
    step->SrcTable = Table;
    step->CreateAction = Action;
    Steps.push_back(std::move(step));
    return *Steps.back();
  }
  static TDependItem& Drop(TDependItemList& Steps, TBasicObject* Object, D Action,
                           TBaseObject* Table = nullptr) {
    // The counterpart for the drop side fills the target half and leaves the source fields alone.
    auto step = std::make_unique<TDependItem>();
    step->TgtDepend = Object;
    step->TgtTable = Table;
    step->DropAction = Action;
    Steps.push_back(std::move(step));
    return *Steps.back();
  }

  /// The keys of FinalList, blank-separated.
  static std::string FinalKeys(const TDependSorter2& Sorter) {
    std::string out;
    // The keys appear in the order the sorter decided, so comparing this string checks the order
    // as well as the content.
    for (const auto& result : Sorter.FinalList())
      out += (out.empty() ? "" : " ") + result->Key;
    return out;
  }
  static std::string Lines(const std::vector<std::string>& Diagnostics) {
    std::string out;
    for (const std::string& line : Diagnostics)
      out += line + "\n";
    return out;
  }
  /// The display names of the steps, blank-separated.
  static std::string StepNames(const TDependItemList& Steps, bool IsDrop) {
    std::string out;
    for (const auto& step : Steps)
      out += (out.empty() ? "" : " ") + step->DisplayName(IsDrop);
    return out;
  }

  std::vector<std::unique_ptr<TObject>> FObjects;
};

} // namespace orv::test
