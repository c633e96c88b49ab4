// Fuzz target: any bytes as the preferences file ("LarchOptions.xml"), read into the
// preferences the way the program reads them at start.

#include "fuzz_input_file.h"
#include "fuzz_set_up.h"

#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/pf_xml.h"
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
      "LarchOptions.xml", std::string_view(reinterpret_cast<const char*>(Data), Size));
  TPreferences preferences;
  TPFXML xml;
  try {
    (void)xml.LoadObjectFromFile(kLarchOptionsCoreName, file, &preferences);
  } catch (const std::exception&) {
  }
  return 0;
}
