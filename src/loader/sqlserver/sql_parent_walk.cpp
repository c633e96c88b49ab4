/*
 * Advances through a parent list in step with rows sorted by parent id, reporting progress and
 * passing on a cancel.
 */
#include "loader/sqlserver/sql_parent_walk.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "loader/load.h"

namespace orv {

TParentWalkProgress::TParentWalkProgress(TLoad& Loader, std::string Text, const TBaseList& Parents,
                                         TParentIDOf IDOf)
    : FLoader(Loader), FText(std::move(Text)), FParents(Parents), FIDOf(IDOf) {}

// A parent that is no TBaseObject gets the highest id, which stops the walk there.
static int64_t OwnID(const TObject& Parent) {
  const auto* object = dynamic_cast<const TBaseObject*>(&Parent);
  return object ? object->ID() : INT64_MAX;
}

bool TParentWalkProgress::Reach(int64_t ParentID) {
  if (FCancelled)
    return false;
  if (FParents.Count() == 0)
    return true;
  while (true) {
    if (FPosition > FReported) {
      FReported = FPosition;
      const auto position = static_cast<uint32_t>(FPositionOne ? 1 : FPosition);
      if (FPosition % 2 == 0 && FLoader.CancelProcess(FText, position, 1)) {
        FCancelled = true;
        return false;
      }
    }
    const TObject* parent = FParents.Get(FPosition);
    // With ids 10, 20 and 30, a row of 25 passes 10 and 20 and stops at 30.
    if (FPosition + 1 >= FParents.Count() || !parent || (FIDOf ? FIDOf : OwnID)(*parent) >= ParentID)
      return true;
    ++FPosition;
  }
}

} // namespace orv
