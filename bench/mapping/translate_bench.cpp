// Translation of 10,000 generated SQL Server views and procedures into MySQL.

#include "mapping/map_parser.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Times TMapParser::CvtSrcToTgtDef from SQL Server to MySQL over generated views and procedures,
// all through one parser and with null for the last two arguments. The texts are built first and
// the first one is translated once as a check, so neither costs timed work. Inside the loop each
// translation returns a string of its own, whose size is added to the byte total.
std::vector<std::string> Definitions(int Count) {
  std::vector<std::string> defs;
  defs.reserve(static_cast<size_t>(Count));
  for (int i = 0; i < Count; ++i) {
    if (i % 2 == 0) {
      // The comment --customer has no space after the dashes: SQL Server takes that as a comment,
      // while MySQL wants whitespace there.
      defs.push_back(fmt::format(
          "CREATE VIEW [dbo].[v{0}]\r\nAS\r\nSELECT TOP 100 o.id, ISNULL(o.amount, 0) AS amount,"
          " c.name --customer\r\nFROM [orders{0}] AS o\r\nJOIN customers c ON c.id = "
          "o.customer_id\r\nWHERE o.amount > 10.5 AND c.region = N'a.b'\r\nORDER BY o.id\r\n",
          i));
      continue;
    }
    defs.push_back(fmt::format(
        "CREATE PROCEDURE dbo.p{0} @id int, @name nvarchar(50) = N'x'\r\nAS\r\nBEGIN\r\n"
        "  SET NOCOUNT ON;\r\n  UPDATE [t{0}] SET name = @name, changed = GETDATE() WHERE id = "
        "@id;\r\n  SELECT COUNT(*) FROM orders WHERE id > @id;\r\nEND\r\n",
        i));
  }
  return defs;
}

void BM_TranslateSqlServerToMySQL(benchmark::State& State) {
  const std::vector<std::string> defs = Definitions(10000);
  orv::TMapParser parser;
  // Checked before timing: a view's TOP becomes a LIMIT at the end of its query.
  const std::string first = parser.CvtSrcToTgtDef(defs[0], orv::TProcessStyle::psSQLServer,
                                                  orv::TProcessStyle::psMySQL, nullptr, nullptr);
  // defs[0] is a view with TOP 100 and ISNULL, so both rewrites must show in its translation.
  if (first.find("LIMIT 100") == std::string::npos || first.find("IFNULL") == std::string::npos)
    throw std::runtime_error("unexpected translation: " + first);
  size_t bytes = 0;
  for (auto _ : State) {
    for (const std::string& def : defs) {
      const std::string out = parser.CvtSrcToTgtDef(def, orv::TProcessStyle::psSQLServer,
                                                    orv::TProcessStyle::psMySQL, nullptr,
                                                    nullptr);
      bytes += out.size();
      benchmark::DoNotOptimize(out.data());
    }
  }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(defs.size()));
  // bytes has grown over all iterations and counts translated output, so it is not multiplied
  // again.
  State.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TranslateSqlServerToMySQL)->Unit(benchmark::kMillisecond);

} // namespace
