// Fuzz target: any bytes as a reply of the web service (its body read as the client reads it,
// then the version check's fields) and as a list of mail addresses.

#include "app/web/email.h"
#include "app/web/update_client.h"

#include "core/main_thread_queue.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TMainThreadQueue queue;
  const std::string body(reinterpret_cast<const char*>(Data), Size);
  (void)SplitQuotedList(body);
  (void)NormalizeDownloadUrl(body);
  (void)ParseInt64(body);
  (void)TrimAtLink(body);
  auto reply = nlohmann::ordered_json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (reply.is_discarded() || !reply.is_object())
    return 0;
  // No endpoint: nothing is ever sent.
  TUpdateClient client(queue, "1.0.0", TWebConfig{});
  try {
    client.ReadVersionState(reply);
  } catch (const std::exception&) {
  }
  return 0;
}
