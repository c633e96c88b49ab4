#include "core/diagnostics.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace orv {

namespace {

struct TDiagnosticStore {
  std::mutex Lock;
  std::vector<TDiagnosticLine> Lines;
  std::mutex HandlerLock;
  TDiagnosticHandler Handler;
  /// Lines that could not be recorded; counting them needs no memory.
  std::atomic<std::size_t> Lost = 0;
  /// Lines the handler failed to pass on.
  std::atomic<std::size_t> NotHandled = 0;
};

TDiagnosticStore& Store() {
  static TDiagnosticStore store;
  return store;
}

} // namespace

static void RecordLine(std::string_view Category, std::string_view Text, TDiagnosticTell Tell) noexcept {
  TDiagnosticStore& store = Store();
  try {
    TDiagnosticLine line{std::string(Category), std::string(Text), Tell};
    {
      std::lock_guard guard(store.Lock);
      if (store.Lines.size() >= kDiagnosticLimit)
        store.Lines.erase(store.Lines.begin(),
                          store.Lines.begin() + static_cast<std::ptrdiff_t>(kDiagnosticLimit / 4));
      store.Lines.push_back(line);
    }
    TDiagnosticHandler handler;
    {
      std::lock_guard guard(store.HandlerLock);
      handler = store.Handler;
    }
    try {
      if (handler)
        handler(line);
    } catch (...) {
      // The line is kept; that the handler could not pass it on (a log that failed) is
      // counted, and the list says so.
      store.NotHandled.fetch_add(1, std::memory_order_relaxed);
    }
  } catch (...) {
    // No memory for the line (std::bad_alloc) or a lock that failed (std::system_error): a
    // diagnostic must never turn the failure it describes into another one, so the line is
    // only counted, and the list says how many were lost.
    store.Lost.fetch_add(1, std::memory_order_relaxed);
  }
}

void AddDiagnostic(std::string_view Category, std::string_view Text) noexcept {
  RecordLine(Category, Text, TDiagnosticTell::dtRecordOnly);
}

void SetDiagnosticHandler(TDiagnosticHandler Handler) {
  TDiagnosticStore& store = Store();
  std::lock_guard guard(store.HandlerLock);
  store.Handler = std::move(Handler);
}

std::string DiagnosticReportText(std::size_t MaxLines) {
  const std::vector<TDiagnosticLine> lines = DiagnosticLines();
  std::string text;
  const std::size_t from = lines.size() > MaxLines ? lines.size() - MaxLines : 0;
  for (std::size_t i = from; i < lines.size(); ++i)
    text.append("[").append(lines[i].Category).append("] ").append(lines[i].Text).append("\n");
  return text;
}

std::vector<TDiagnosticLine> DiagnosticLines() {
  TDiagnosticStore& store = Store();
  std::lock_guard guard(store.Lock);
  std::vector<TDiagnosticLine> lines = store.Lines;
  if (const std::size_t lost = store.Lost.load(std::memory_order_relaxed))
    lines.push_back({"diagnostics", std::to_string(lost) + " lines could not be recorded"});
  if (const std::size_t missed = store.NotHandled.load(std::memory_order_relaxed))
    lines.push_back({"diagnostics", std::to_string(missed) + " lines did not reach the log"});
  return lines;
}

void ClearDiagnostics() {
  TDiagnosticStore& store = Store();
  std::lock_guard guard(store.Lock);
  store.Lines.clear();
  store.Lost = 0;
  store.NotHandled = 0;
}

} // namespace orv

namespace orv {

void AddCaughtDiagnostic(std::string_view Category, std::string_view Where, TDiagnosticTell Tell) noexcept {
  try {
    std::string text(Where);
    try {
      throw;
    } catch (const std::exception& e) {
      text.append(": ").append(e.what());
    } catch (...) {
      // Foreign code may throw a type of its own, which has no text to give.
      text.append(": an exception that is not a std::exception");
    }
    RecordLine(Category, text, Tell);
  } catch (...) {
    // No memory for the text: the line is counted as lost.
    Store().Lost.fetch_add(1, std::memory_order_relaxed);
  }
}

void AddCaughtDiagnostic(std::string_view Category, std::string_view Where) noexcept {
  AddCaughtDiagnostic(Category, Where, TDiagnosticTell::dtRecordOnly);
}

std::string ExceptionClassName(const std::exception& Error) {
  const char* mangled = typeid(Error).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (const size_t colon = name.rfind("::"); colon != std::string::npos)
    name = name.substr(colon + 2);
  return name;
}

} // namespace orv
