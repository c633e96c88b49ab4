// Fuzz target: any bytes as a snapshot file, read by the snapshot loader in full and as a
// preview, with and without an object filter, as either side of a project would read it.

#include "fuzz_input_file.h"
#include "fuzz_set_up.h"

#include "loader/snapshot_load.h"

#include "model/mysql/mysql_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/postgres/pg_classes.h"
#include "model/schema.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_classes.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

using namespace orv;

namespace {

[[noreturn]] void Fail(const char* Why) {
  std::fprintf(stderr, "snapshot_load: %s\n", Why);
  std::abort();
}

struct TLoadCase {
  bool Preview;
  const char* ObjectFilter;
  TOptionsType Options;
  TLoadType ConnectionType;
};

// Every family token, a family-bound pattern and a bare pattern, so that each filter branch
// runs over whatever lists the file fills.
constexpr const char* kFilter =
    "{view},{stored procedure},{users},dbo%,<table>o%,<function>%_x,<sequence>[a-c]%";

constexpr TLoadCase kCases[] = {
    {false, "", TOptionsType::otSSComp, TLoadType::ltSQLServer},
    {false, kFilter, TOptionsType::otNone, TLoadType::ltPostgres},
    {true, "", TOptionsType::otNone, TLoadType::ltOracle},
    {true, kFilter, TOptionsType::otSSComp, TLoadType::ltMySQL},
};

void Load(const std::string& File, const TLoadCase& Case) {
  TSnapshotConnection connection;
  connection.Filename = File;
  connection.SetLoadType(Case.ConnectionType);
  TOptions options;
  options.SetOptionsType(Case.Options);
  TSnapshotLoad load(nullptr);
  load.LoadOptions = &options;
  if (!load.OpenConnection(&connection))
    Fail("the snapshot file was not opened");
  load.SetObjFilter(Case.ObjectFilter);
  const bool loaded = Case.Preview ? load.LoadSchemaPreview() : load.LoadSchema();
  if (!loaded) {
    if (load.ErrorMsg().empty())
      Fail("a failed load left no reason");
    return;
  }
  std::unique_ptr<TSchema> schema = load.TakeSchema();
  if (!schema)
    Fail("a load reported success without a schema");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::OncePerProcess([] {
    RegisterSQLServerClasses();
    RegisterOracleClasses();
    RegisterMySQLClasses();
    RegisterPostgreSQLClasses();
    RegisterOptionClasses();
  });
  const std::string file = fuzz::TFuzzFolder::Get().Write(
      "fuzz_snapshot.xml", std::string_view(reinterpret_cast<const char*>(Data), Size));
  for (const TLoadCase& c : kCases)
    Load(file, c);
  return 0;
}
