#pragma once
// Stand-in for the graph dependency sorter until it is merged: it keeps what the sorter is
// made from, so that every analysed schema holds its two sorters already.

#include "core/core_types.h"
#include "core/rtti.h"

#include <memory>

namespace orv {

class TBaseList;
class TStringList;

/// Holds the lists a dependency sorter is made from; orders nothing.
class TStandInDependSorter : public TObject {
public:
  TStandInDependSorter(const TBaseList* SourceDependents, const TBaseList* TargetDependents,
                       const TStringList* SchemaList, TLoadType ConvertTo)
      : SourceDependents(SourceDependents), TargetDependents(TargetDependents),
        SchemaList(SchemaList), ConvertTo(ConvertTo) {}

  const TBaseList* SourceDependents;
  const TBaseList* TargetDependents;
  const TStringList* SchemaList;
  TLoadType ConvertTo;
};

/// A new sorter over the lists (none owned).
std::unique_ptr<TObject> NewDependSorter(const TBaseList* SourceDependents,
                                         const TBaseList* TargetDependents,
                                         const TStringList* SchemaList, TLoadType ConvertTo);

} // namespace orv
