/*
 * Creates the placeholder sorter, which merely records the lists and load type it is given, and
 * hands its ownership to the caller as a TObject.
 */
#include "compare/depend_sorter_standin.h"

namespace orv {

std::unique_ptr<TObject> NewDependSorter(const TBaseList* SourceDependents,
                                         const TBaseList* TargetDependents,
                                         const TStringList* SchemaList, TLoadType ConvertTo) {
  return std::make_unique<TStandInDependSorter>(SourceDependents, TargetDependents, SchemaList,
                                                ConvertTo);
}

} // namespace orv
