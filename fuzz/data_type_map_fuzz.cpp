// Fuzz target: any bytes as a CSV data-type map, read for each map direction, then used to map
// a few source types and defaults.

#include "mapping/data_map_list.h"

#include <cstdint>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  for (TDataMapType type : {TDataMapType::fmtMYSS, TDataMapType::fmtSSMY, TDataMapType::fmtSSOR,
                            TDataMapType::fmtORSS, TDataMapType::fmtORMY, TDataMapType::fmtMYOR}) {
    TDataMapList list(TProcessStyle::psSQLServer);
    try {
      list.MapFromList(text, type);
    } catch (const EDataMapError&) {
      // A refused row keeps the rows before it; they are still used below.
    }
    for (std::string_view source : {"INT", "NVARCHAR(100)", "DECIMAL(18,4)", "VARCHAR(MAX)", ""}) {
      (void)list.MapSrc(source);
      (void)list.MapTypeText(source);
    }
    (void)list.CvtDefault("getdate()");
  }
  return 0;
}
