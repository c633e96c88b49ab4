#include "compare/depend_sorter_install.h"

#include "compare/depend_sorter_standin.h"
#include "model/schema.h"

namespace orv {

void InstallDependSorters(TSchema& Schema) {
  Schema.SetCreateDependSorter(nullptr);
  Schema.SetDropDependSorter(nullptr);
  Schema.SetCreateDependSorter(NewDependSorter(&Schema.ComplexDependencyList(), nullptr,
                                               &Schema.SchemaItemsList(), Schema.GetSchemaType()));
  Schema.SetDropDependSorter(NewDependSorter(nullptr, &Schema.ComplexDependencyList(),
                                             &Schema.SchemaItemsList(), Schema.GetSchemaType()));
}

} // namespace orv
