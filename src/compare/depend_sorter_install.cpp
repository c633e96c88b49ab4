#include "compare/depend_sorter_install.h"

#include "compare/graph_depend_sorter.h"
#include "model/schema.h"

namespace orv {

void InstallDependSorters(TSchema& Schema) {
  // The old sorters go first: they point into the lists the new ones replace.
  Schema.SetCreateDependSorter(nullptr);
  Schema.SetDropDependSorter(nullptr);
  Schema.SetCreateDependSorter(std::make_unique<TDependSorter3>(
      &Schema.ComplexDependencyList(), nullptr, &Schema.SchemaItemsList(),
      Schema.GetSchemaType()));
  Schema.SetDropDependSorter(std::make_unique<TDependSorter3>(
      nullptr, &Schema.ComplexDependencyList(), &Schema.SchemaItemsList(),
      Schema.GetSchemaType()));
}

} // namespace orv
