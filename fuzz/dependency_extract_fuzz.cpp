// Fuzz target: the definition dependency extractor in every dialect over any bytes. It must end
// without a crash or a hang; a text it cannot read raises only its own parse errors.

#include "compare/def_depend_extract.h"

#include "sqltext/parser_assertion.h"

#include <cstdint>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  for (const TLoadType lang : {TLoadType::ltSQLServer, TLoadType::ltOracle, TLoadType::ltMySQL,
                               TLoadType::ltPostgres}) {
    TDependencyExtract3 extract(lang);
    extract.OnTrace = [](const std::string&) {};
    try {
      extract.ProcessObject(TQuoteIdentifier::qiOff, text);
      // A second text on the same reader starts clean.
      extract.ProcessObject(TQuoteIdentifier::qiOff, text.substr(0, text.size() / 2));
    } catch (const EDependParse&) {
    } catch (const EParserAssertion&) {
    }
  }
  return 0;
}
