#include "core/diagnostics.h"

#include <exception>
#include <mutex>

namespace orv {

namespace {

struct TDiagnosticStore {
  std::mutex Lock;
  std::vector<TDiagnosticLine> Lines;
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
  } catch (...) {
    // A diagnostic must never turn the failure it describes into another one.
  }
}

std::vector<TDiagnosticLine> DiagnosticLines() {
  TDiagnosticStore& store = Store();
  std::lock_guard guard(store.Lock);
  return store.Lines;
}

void ClearDiagnostics() {
  TDiagnosticStore& store = Store();
  std::lock_guard guard(store.Lock);
  store.Lines.clear();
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
    text.append(": an exception that is not a std::exception");
  }
  AddDiagnostic(Category, text);
}

} // namespace orv
