#pragma once
// Trace ids: numbered check-points recorded into bounded lists, process-wide or per object.

#include <cstdint>
#include <mutex>
#include <vector>

namespace orv {

/// A caller's own trace list.
using TAI = std::vector<std::int32_t>;

/// Most entries a trace list holds; at the limit the oldest kTraceDrop go in one move.
inline constexpr std::size_t kTraceLimit = 50000;
inline constexpr std::size_t kTraceDrop = 10000;

/// A bounded trace list that any thread may record into.
class TTraceList {
public:
  /// Appends Id (dropping the oldest 10,000 first when 50,000 are held); returns the new count.
  std::size_t Add(std::int32_t Id);
  std::size_t Count() const;
  TAI Snapshot() const;
  void Clear();

private:
  mutable std::mutex FLock;
  TAI FIds;
};

/// Records Id in the process-wide trace list; returns the number of entries after adding.
std::size_t AddTrace(std::int32_t Id);
/// The process-wide trace list.
TTraceList& ProcessTraceList();
/// Records Id in the caller's list under the same bound; never throws.
void AddTraceTo(std::int32_t Id, TAI& Trace) noexcept;

} // namespace orv
