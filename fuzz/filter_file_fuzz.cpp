// Fuzz target: any bytes as a filter file ("FilterList"), imported as the filter pages import
// one, then evaluated against a few names.

#include "fuzz_input_file.h"
#include "fuzz_set_up.h"

#include "model/filter_list.h"
#include "model/model_classes.h"

#include <cstdint>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::OncePerProcess([] {
    RegisterModelClasses();
  });
  const std::string file = fuzz::TFuzzFolder::Get().Write(
      "fuzz.dcf", std::string_view(reinterpret_cast<const char*>(Data), Size));
  TFilterList filters;
  try {
    if (!filters.ImportList(file))
      return 0;
  } catch (const std::exception&) {
    return 0;
  }
  TFilterCompareValues values;
  TFilterList::EmptySearchValues(values);
  try {
    (void)filters.Eval(values);
  } catch (const std::exception&) {
  }
  return 0;
}
