#include "core/diagnostics.h"

#include <atomic>
#include <exception>
#include <mutex>

namespace orv {

namespace {

struct TDiagnosticStore {
  std::mutex Lock;
  std::vector<TDiagnosticLine> Lines;
  /// Lines that could not be recorded; counting them needs no memory.
  std::atomic<std::size_t> Lost = 0;
};

TDiagnosticStore& Store() {
  static TDiagnosticStore store;
  return store;
}

} // namespace

void AddDiagnostic(std::string_view Category, std::string_view Text) noexcept {
  try {
    TDiagnosticStore& store = Store();
    std::lock_guard guard(store.Lock);
    if (store.Lines.size() >= kDiagnosticLimit)
      store.Lines.erase(store.Lines.begin(),
                        store.Lines.begin() + static_cast<std::ptrdiff_t>(kDiagnosticLimit / 4));
    store.Lines.push_back({std::string(Category), std::string(Text)});
  } catch (const std::exception&) {
    // No memory for the line (std::bad_alloc) or a lock that failed (std::system_error): a
    // diagnostic must never turn the failure it describes into another one, so the line is
    // only counted, and the list says how many were lost.
    Store().Lost.fetch_add(1, std::memory_order_relaxed);
  }
}

std::vector<TDiagnosticLine> DiagnosticLines() {
  TDiagnosticStore& store = Store();
  std::lock_guard guard(store.Lock);
  std::vector<TDiagnosticLine> lines = store.Lines;
  if (const std::size_t lost = store.Lost.load(std::memory_order_relaxed))
    lines.push_back({"diagnostics", std::to_string(lost) + " lines could not be recorded"});
  return lines;
}

void ClearDiagnostics() {
  TDiagnosticStore& store = Store();
  std::lock_guard guard(store.Lock);
  store.Lines.clear();
  store.Lost = 0;
}

} // namespace orv

namespace orv {

void AddCaughtDiagnostic(std::string_view Category, std::string_view Where) noexcept {
  std::string text(Where);
  try {
    throw;
  } catch (const std::exception& e) {
    text.append(": ").append(e.what());
  } catch (...) {
    // Foreign code may throw a type of its own, which has no text to give.
    text.append(": an exception that is not a std::exception");
  }
  AddDiagnostic(Category, text);
}

} // namespace orv
