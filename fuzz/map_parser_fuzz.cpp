// Fuzz target: the translator's name mapping and function-call rewriting in every dialect over
// any text. The first byte picks the dialect and the mapping options; the rest is the script.

#include "core/string_list.h"
#include "mapping/map_parser.h"
#include "model/map_name.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orv;

static bool IsPlainAscii(std::string_view Text) {
  for (unsigned char c : Text)
    if (c < 0x20 || c >= 0x7F)
      return false;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0)
    return 0;
  const uint8_t mode = Data[0];
  const std::string script(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  static const TProcessStyle kStyles[] = {TProcessStyle::psSQLServer, TProcessStyle::psMySQL,
                                          TProcessStyle::psOracle};
  const TProcessStyle from = kStyles[mode % 3];

  TMapName names;
  TMapNameItem* item = names.Add();
  item->SrcName = "dbo";
  item->TgtName = "new ]owner`\"";
  TStringList schemas{"dbo", "sales"};

  TMapParser parser;
  // With nothing to map, a plain one-line text comes back as it was.
  TNameMapArgs plain;
  plain.LangFrom = from;
  parser.ProcessObjectV2(script, plain);
  if (IsPlainAscii(script) && parser.ProcessedScript() != script)
    std::abort();

  TNameMapArgs args;
  args.LangFrom = from;
  args.MapNames = (mode & 0x04) ? &names : nullptr;
  args.IgnoreOwner = (mode & 0x08) != 0;
  args.IgnoreAll = (mode & 0x10) != 0;
  args.SchemaList = (mode & 0x20) ? &schemas : nullptr;
  args.ForceDBO = (mode & 0x40) != 0;
  args.StripElements = (mode & 0x80) ? 1 : 0;
  args.ExpectedOwner = "sa]les";
  parser.ProcessObjectV2(script, args);

  for (TProcessStyle to : kStyles) {
    if (to == from)
      continue;
    parser.LoadFuncsFor(from, to);
    parser.RewriteFunctionCalls(script, from, to);
  }
  return 0;
}
