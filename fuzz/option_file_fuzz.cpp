// Fuzz target: any bytes as an options file, read as the option pages and the default-options
// look-up read one.

#include "fuzz_input_file.h"
#include "fuzz_set_up.h"

#include "project/option_classes.h"
#include "project/options.h"

#include "core/password_key.h"

#include <cstdint>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::OncePerProcess([] {
    Crypto::SetPasswordKeyText("fuzz key");
    RegisterOptionClasses();
  });
  const std::string file = fuzz::TFuzzFolder::Get().Write(
      "fuzz.xlo", std::string_view(reinterpret_cast<const char*>(Data), Size));
  TOptions options;
  try {
    (void)options.ActualLoadOptions(file);
  } catch (const std::exception&) {
    // A refusal is an answer; only a crash or a sanitizer report is a finding.
  }
  return 0;
}
