/*
 * Holds a schema together with the details of where and when it was taken, and writes both out
 * through TPFXML. FSchema is the pointer that readers use, whoever owns the schema; FOwned is
 * filled only when the header must free it. Both setters go through Release first, so a header
 * holds at most one schema at a time.
 */
#include "model/file_schema.h"

#include "model/schema.h"

#include "core/pf_xml.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TFileSchema)
void TFileSchema::DeclareProperties(TClassBuilder<TFileSchema>& B) {
  B.Prop("Schema", &TFileSchema::Schema, &TFileSchema::SetSchema);
  B.Field("ServerName", &TFileSchema::ServerName);
  B.Field("DatabaseName", &TFileSchema::DatabaseName);
  B.Field("LoadType", &TFileSchema::LoadType);
  B.Field("Created", &TFileSchema::Created).AsType(TypeInfoDateTime());
  B.Field("IsFiltered", &TFileSchema::IsFiltered);
  B.Field("ServerVersion", &TFileSchema::ServerVersion);
}

TDateTime NowAsDateTime() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double ms =
      static_cast<double>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // Days from 1899-12-30 to the local calendar date, plus the time of day.
  const days epoch_days =
      sys_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday}.time_since_epoch();
  // 25569 is the number of days from 1899-12-30 to 1970-01-01. Local time 06:00 on 2 January 1970
  // gives 1 + 25569 days and 21600 / 86400 of a day, so 25570.25.
  const double day_number = static_cast<double>(epoch_days.count()) + 25569.0;
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000;
  return day_number + seconds / 86400.0;
}

TFileSchema::TFileSchema() : Created(NowAsDateTime()) {}

TFileSchema::~TFileSchema() { Release(); }

void TFileSchema::Release() {
  // Only an owned schema sits in FOwned; one held by reference is only let go.
  FOwned.reset();
  FSchema = nullptr;
}

void TFileSchema::SetSchema(std::unique_ptr<TSchema> Value) {
  Release();
  // The raw pointer is read before the move, which leaves Value empty.
  FSchema = Value.get();
  FOwned = std::move(Value);
}

void TFileSchema::SetSchemaRef(TSchema* Value) {
  Release();
  // Only the pointer is kept, so the schema must outlive its use through this header.
  FSchema = Value;
}

std::unique_ptr<TSchema> TFileSchema::TakeSchema() {
  // A schema held by reference stays in place and the caller gets null; an owned one leaves the
  // header empty.
  if (!FOwned)
    return nullptr;
  FSchema = nullptr;
  return std::move(FOwned);
}

bool TFileSchema::Save(const std::filesystem::path& Filename) {
  TPFXML xml;
  const bool ok = xml.SaveObjectToFile(TopNodeName, Filename, this);
  // A successful save also clears the message of an earlier failure.
  ErrorMsg = ok ? std::string() : xml.LastError();
  return ok;
}

bool TFileSchema::Load(const std::filesystem::path&) {
  throw std::logic_error("deprecated load file schema");
}

std::string TFileSchema::GetSchemaList() const { return FSchema ? FSchema->SchemasList : ""; }

} // namespace orv
