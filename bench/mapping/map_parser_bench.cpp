// Owner-name mapping over 10,000 generated SQL Server definitions (views, procedures and
// triggers naming tables of three owners), with an owner map of two of them.

#include "core/text_compare.h"
#include "mapping/map_parser.h"
#include "model/map_name.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Times TMapParser::ProcessObjectV2 over a batch of generated definitions, with one parser, one
// name map and one argument block reused throughout. The texts, their total size and the map are
// all made ready first, and one definition is mapped as a check before the timed loop starts. The
// arguments hold only a pointer to the map, so the map has to stay alive for as long as calls are
// made. Each result is read through ProcessedScript before the next call on the same parser.
std::vector<std::string> Definitions(int Count) {
  static const char* kOwners[] = {"sales", "hr", "dbo"};
  std::vector<std::string> defs;
  defs.reserve(static_cast<size_t>(Count));
  for (int i = 0; i < Count; ++i) {
    // The same remainder picks owner and kind, so views belong to sales, procedures to hr and
    // triggers to dbo: i = 4 gives procedure hr.p4, which updates [hr].[t4].
    const char* owner = kOwners[i % 3];
    switch (i % 3) {
    case 0:
      defs.push_back(fmt::format(
          "CREATE VIEW [{0}].[v{1}]\r\nAS\r\nSELECT o.id, o.amount, c.name -- customer\r\n"
          "FROM [{0}].[orders{1}] AS o\r\nJOIN {0}.customers c ON c.id = o.customer_id\r\n"
          "WHERE o.amount > 10.5 AND c.region = 'a.b'\r\n",
          owner, i));
      break;
    case 1:
      defs.push_back(fmt::format(
          "CREATE PROCEDURE {0}.p{1} @id int, @name nvarchar(50) = N'x'\r\nAS\r\nBEGIN\r\n"
          "  SET NOCOUNT ON;\r\n  UPDATE [{0}].[t{1}] SET name = @name WHERE id = @id;\r\n"
          "  SELECT COUNT(*) FROM sales.orders WHERE id > @id;\r\n  /* done */\r\nEND\r\n",
          owner, i));
      break;
    default:
      defs.push_back(fmt::format(
          "CREATE TRIGGER [{0}].[tr{1}] ON [{0}].[t{1}] AFTER INSERT, UPDATE\r\nAS\r\nBEGIN\r\n"
          "  INSERT INTO hr.audit (id, at) SELECT id, getdate() FROM inserted;\r\nEND\r\n",
          owner, i));
      break;
    }
  }
  return defs;
}

void BM_ProcessObjectV2WithOwnerMap(benchmark::State& State) {
  const std::vector<std::string> defs = Definitions(10000);
  size_t bytes = 0;
  for (const std::string& def : defs)
    bytes += def.size();
  orv::TMapName names;
  for (auto [src, tgt] : {std::pair{"sales", "east"}, std::pair{"hr", "people"}}) {
    orv::TMapNameItem* item = names.Add();
    item->SrcName = src;
    item->TgtName = tgt;
  }
  orv::TNameMapArgs args;
  args.LangFrom = orv::TProcessStyle::psSQLServer;
  args.MapNames = &names;
  orv::TMapParser parser;
  // defs[0] is the view over [sales].[orders0], so a working map must turn that into
  // [east].[orders0]. Without this check a map that matched nothing would still give a plausible
  // time.
  parser.ProcessObjectV2(defs[0], args);
  if (!orv::ContainsText(parser.ProcessedScript(), "FROM [east].[orders0]"))
    throw std::runtime_error("the owner map was not applied: " + parser.ProcessedScript());
  size_t out = 0;
  for (auto _ : State) {
    for (const std::string& def : defs) {
      parser.ProcessObjectV2(def, args);
      out += parser.ProcessedScript().size();
    }
  }
  benchmark::DoNotOptimize(out);
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(defs.size()));
  // bytes covers one pass over the input, hence the multiplication by the iteration count.
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(bytes));
  State.counters["definitions"] = static_cast<double>(defs.size());
}
BENCHMARK(BM_ProcessObjectV2WithOwnerMap)->Unit(benchmark::kMillisecond);

} // namespace
