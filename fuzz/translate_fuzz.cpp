// Fuzz target: whole-definition translation in each direction, and the header operations on
// SQL Server modules, over any text. The first byte picks the direction; the rest is the script.

#include "mapping/map_parser.h"

#include <cstdint>
#include <string>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0)
    return 0;
  const uint8_t mode = Data[0];
  const std::string script(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  static const TProcessStyle kStyles[] = {TProcessStyle::psSQLServer, TProcessStyle::psMySQL,
                                          TProcessStyle::psOracle};
  const TProcessStyle from = kStyles[mode % 3];
  const TProcessStyle to = kStyles[(mode / 3 + 1 + mode % 3) % 3];
  TMapParser parser;
  parser.CvtSrcToTgtDef(script, from, to == from ? TProcessStyle::psMySQL : to, nullptr,
                        nullptr);
  parser.DefinitionNameFixUp(script, "n]ame", "o]wner");
  parser.HasStar(script, from);
  const TObjStyle style = static_cast<TObjStyle>(mode % 4);
  parser.InsertWithEncryption(script, style);
  parser.RemoveWithEncryption(script, style);
  parser.RemoveFuncProcFeatures(script, style, TSQLServerVersion::sv14, TSQLServerVersion::sv10,
                                (mode & 0x80) != 0);
  return 0;
}
