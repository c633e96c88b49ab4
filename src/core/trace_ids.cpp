/*
 * Keeps check-point numbers in lists that shed their oldest entries in bulk once full. TTraceList
 * and AddTraceTo share one helper, but only TTraceList locks, so callers of AddTraceTo must keep
 * other threads off their vector.
 */
#include "core/trace_ids.h"

#include "core/diagnostics.h"

namespace orv {

namespace {

void AddBounded(std::int32_t Id, TAI& Ids) {
  // At 50000 entries 10000 go and 40000 stay, so the costly shift comes once in 10000 adds.
  if (Ids.size() >= kTraceLimit)
    Ids.erase(Ids.begin(), Ids.begin() + static_cast<std::ptrdiff_t>(Ids.size() - (kTraceLimit - kTraceDrop)));
  Ids.push_back(Id);
}

} // namespace

std::size_t TTraceList::Add(std::int32_t Id) {
  std::lock_guard guard(FLock);
  AddBounded(Id, FIds);
  return FIds.size();
}

std::size_t TTraceList::Count() const {
  std::lock_guard guard(FLock);
  return FIds.size();
}

TAI TTraceList::Snapshot() const {
  std::lock_guard guard(FLock);
  return FIds;
}

void TTraceList::Clear() {
  std::lock_guard guard(FLock);
  FIds.clear();
}

TTraceList& ProcessTraceList() {
  static TTraceList list;
  return list;
}

std::size_t AddTrace(std::int32_t Id) { return ProcessTraceList().Add(Id); }

void AddTraceTo(std::int32_t Id, TAI& Trace) noexcept {
  try {
    AddBounded(Id, Trace);
  } catch (...) {
    // Tracing must never disturb the code it observes.
    AddCaughtDiagnostic("trace", "A trace step could not be kept");
  }
}

} // namespace orv
