/*
 * Reads single values from a live target over a physical connection that the reader owns.
 * MakeTargetReader only builds the reader; Open must succeed before Value is called, and the
 * destructor closes what Open opened.
 */
#include "loader/target_reader.h"

#include "db/db_query.h"
#include "loader/physical_connect.h"
#include "loader/server.h"
#include "model/connection.h"
#include "model/snapshot_connection.h"

#include <stdexcept>

namespace orv {

namespace {

class TPhysicalTargetReader final : public TTargetReader {
public:
  TPhysicalTargetReader(TBaseConnection& Connection, std::unique_ptr<TBasePhysicalConnect> Physical)
      : FConnection(Connection), FPhysical(std::move(Physical)) {}
  ~TPhysicalTargetReader() override {
    if (FOpen)
      FPhysical->CloseConnection();
  }

  bool Open(std::string& Why) override {
    if (FOpen)
      return true;
    // Both the connection and its database object are required, since Value creates its queries
    // from DB(). After a failure FOpen stays false, so a later call tries again.
    FOpen = FPhysical->OpenConnection(&FConnection) && FPhysical->DB();
    if (!FOpen)
      Why = FPhysical->ErrorMsg().empty() ? std::string("no connection") : FPhysical->ErrorMsg();
    return FOpen;
  }

  std::optional<std::string> Value(const std::string& Sql) override {
    if (!FOpen)
      throw std::runtime_error("the target is not open for reading");
    // Each call has a query of its own, so no result set is carried from one Value to the next.
    std::unique_ptr<db::TDbQuery> query = FPhysical->DB()->CreateQuery();
    query->SetSQL(Sql);
    query->Open();
    std::optional<std::string> value;
    // Eof is tested first, as without a row there is no field to ask. An empty text is still a
    // value, distinct from nullopt.
    if (!query->Eof() && !query->IsNull(0))
      value = query->AsString(0);
    query->Close();
    return value;
  }

private:
  TBaseConnection& FConnection;
  std::unique_ptr<TBasePhysicalConnect> FPhysical;
  bool FOpen = false;
};

} // namespace

std::unique_ptr<TTargetReader> MakeTargetReader(TBaseConnection& Connection, TManagePreferences* Preferences) {
  // A snapshot's rows are not there to read.
  if (dynamic_cast<TSnapshotConnection*>(&Connection))
    return nullptr;
  std::unique_ptr<TBasePhysicalConnect> physical = CreatePhysicalConnect(Connection.GetLoadType(), Preferences);
  if (!physical)
    return nullptr;
  return std::make_unique<TPhysicalTargetReader>(Connection, std::move(physical));
}

} // namespace orv
