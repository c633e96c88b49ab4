// Writing and reading a snapshot-sized XML file (about 50 MB) through the object persistence.

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/core_classes.h"
#include "core/pf_xml.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace orv {

namespace {

class TBenchSchema : public TBaseObject {
  ORV_CLASS(TBenchSchema, TBaseObject)
public:
  TBenchSchema() : Tables(std::make_unique<TBaseList>("Tables", TDefinition::StaticClass())) {}
  std::unique_ptr<TBaseList> Tables;
};

} // namespace

ORV_IMPLEMENT_CLASS(TBenchSchema)
void TBenchSchema::DeclareProperties(TClassBuilder<TBenchSchema>& B) {
  B.Field("Tables", &TBenchSchema::Tables);
}

static std::filesystem::path BenchFile() {
  return std::filesystem::temp_directory_path() /
         ("orv-xml-bench-" + std::to_string(::getpid()) + ".xml");
}

// About 120,000 definitions of ~430 bytes each: a 50 MB file.
static std::unique_ptr<TBenchSchema> MakeSchema(int Count) {
  auto schema = std::make_unique<TBenchSchema>();
  schema->SetName("bench");
  for (int i = 0; i < Count; ++i) {
    auto d = std::make_unique<TDefinition>();
    d->SetID(i);
    d->SetName("object_" + std::to_string(i));
    d->SetOwner("dbo");
    d->SetModified(45000.5 + i);
    d->SetDefinition("create view object_" + std::to_string(i) +
                     " as select a, b, c from t where x < 10 & y > 2\r\n");
    schema->Tables->Add(std::move(d));
  }
  return schema;
}

static void BM_WriteSnapshotXml(benchmark::State& State) {
  RegisterCoreClasses();
  auto schema = MakeSchema(static_cast<int>(State.range(0)));
  const auto file = BenchFile();
  int64_t bytes = 0;
  for (auto _ : State) {
    TPFXML xml;
    if (!xml.SaveObjectToFile("Snapshot", file, schema.get()))
      throw std::runtime_error(xml.LastError());
    bytes += static_cast<int64_t>(std::filesystem::file_size(file));
  }
  State.SetBytesProcessed(bytes);
  std::filesystem::remove(file);
}
BENCHMARK(BM_WriteSnapshotXml)->Arg(120000)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_ReadSnapshotXml(benchmark::State& State) {
  RegisterCoreClasses();
  const int count = static_cast<int>(State.range(0));
  const auto file = BenchFile();
  {
    auto schema = MakeSchema(count);
    TPFXML xml;
    if (!xml.SaveObjectToFile("Snapshot", file, schema.get()))
      throw std::runtime_error(xml.LastError());
  }
  int64_t bytes = 0;
  for (auto _ : State) {
    TBenchSchema back;
    TPFXML xml;
    if (!xml.LoadObjectFromFile("Snapshot", file, &back) || back.Tables->Count() != count)
      throw std::runtime_error("read back failed: " + xml.LastError());
    bytes += static_cast<int64_t>(std::filesystem::file_size(file));
  }
  State.SetBytesProcessed(bytes);
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadSnapshotXml)->Arg(120000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace orv
