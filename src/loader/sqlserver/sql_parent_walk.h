#pragma once
// TParentWalkProgress: the progress of a catalog pass whose rows belong to parents (tables,
// views, table types) that the loader walks in object-id order: every second parent reached
// is reported with its position, whatever number of rows it has.

#include <cstdint>
#include <string>

namespace orv {

class TBaseList;
class TLoad;
class TObject;

/// The object id a parent's rows carry; by default the parent's own ID.
using TParentIDOf = int64_t (*)(const TObject& Parent);

class TParentWalkProgress {
public:
  /// Parents must outlive the walk; Text is the progress text of the pass.
  TParentWalkProgress(TLoad& Loader, std::string Text, const TBaseList& Parents,
                      TParentIDOf IDOf = nullptr);
  /// Reports every second parent with the position 1 instead of its own (the view and table
  /// type passes of the index load).
  void ReportPositionOne() { FPositionOne = true; }
  /// Whether a report of this walk was answered with a cancel (the walk then reports no more).
  bool Cancelled() const { return FCancelled; }

  /// Walks on to the parent that a row of ParentID belongs to (or the last parent before it),
  /// reporting each even position newly reached; false when the report was answered with a
  /// cancel, now or before. The first call always reports the first parent.
  bool Reach(int64_t ParentID);

private:
  TLoad& FLoader;
  std::string FText;
  const TBaseList& FParents;
  TParentIDOf FIDOf;
  int FPosition = 0;
  int FReported = -1;
  bool FPositionOne = false;
  bool FCancelled = false;
};

} // namespace orv
