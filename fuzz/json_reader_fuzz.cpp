// Fuzz target: any bytes as a JSON file of the program's own (web settings, stored state), read
// into the preferences object through the JSON reflection reader.

#include "fuzz_input_file.h"
#include "fuzz_set_up.h"

#include "core/json_local.h"
#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/preferences.h"

#include <cstdint>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::OncePerProcess([] {
    Crypto::SetPasswordKeyText("fuzz key");
    RegisterSettingsClasses();
  });
  const std::string file = fuzz::TFuzzFolder::Get().Write(
      "fuzz.json", std::string_view(reinterpret_cast<const char*>(Data), Size));
  for (bool allow_public : {false, true}) {
    TPreferences preferences;
    TJsonLocal json;
    try {
      (void)json.LoadJsonFileToObject(file, &preferences, allow_public);
    } catch (const std::exception&) {
    }
  }
  return 0;
}
