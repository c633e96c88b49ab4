/*
 * Turns a live PostgreSQL connection into a schema model, and registers the factories that make
 * the loader and its connection for ltPostgres. The open connection supplies the details, the
 * version check and the filter texts; the catalog itself is read by TPostgreSQLDbCatalogReader
 * over a second connection built from the same details. The probe's result is filtered, mapped to
 * a model and handed over with SetSchema. Cancelling and failing both give false, but only a
 * failure raises an esBad alert. OpenConnection has to succeed before LoadSchema, since the
 * version check needs the open connection.
 */
#include "loader/postgres/pg_load.h"

#include "loader/postgres/pg_db_catalog_reader.h"
#include "loader/postgres/pg_object_filter.h"
#include "loader/postgres/pg_physical_connect.h"
#include "loader/postgres/pg_probe.h"
#include "loader/postgres/pg_schema_adapter.h"
#include "core/manage_preferences.h"
#include "loader/server.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_classes.h"
#include "model/postgres/pg_schema_model.h"

#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLLoad)
void TPostgreSQLLoad::DeclareProperties(TClassBuilder<TPostgreSQLLoad>&) {}

// dynamic_cast gives null for a null pointer as well as for another type, so both throw here and a
// constructed loader has its connection.
static TPostgreSQLPhysicalConnect* RequirePostgreSQL(TBasePhysicalConnect* APhysicalConnect) {
  auto* connect = dynamic_cast<TPostgreSQLPhysicalConnect*>(APhysicalConnect);
  if (!connect)
    throw std::invalid_argument("Clean PostgreSQL loader requires TPostgreSQLPhysicalConnect");
  return connect;
}

TPostgreSQLLoad::TPostgreSQLLoad(TBasePhysicalConnect* APhysicalConnect,
                                 TPreferences* ASystemSettings)
    : TLoad(APhysicalConnect, ASystemSettings), FPhysicalConnect(RequirePostgreSQL(APhysicalConnect)) {}

bool TPostgreSQLLoad::IsSupported() const { return FPhysicalConnect && FPhysicalConnect->IsSupported(); }

bool TPostgreSQLLoad::OpenConnection(TBaseConnection* AConnection) {
  if (!TLoad::OpenConnection(AConnection) || !FPhysicalConnect)
    return false;
  // True also for a server of an unsupported version; LoadSchema is what refuses it.
  const bool opened = FPhysicalConnect->OpenConnection(AConnection);
  if (!opened)
    SetErrorMsg(FPhysicalConnect->ErrorMsg());
  return opened;
}

bool TPostgreSQLLoad::CloseConnection() {
  return FPhysicalConnect ? FPhysicalConnect->CloseConnection() : true;
}

TPostgreSQLConnectionSettings TPostgreSQLLoad::BuildConnectionSettings() const {
  const auto* connection =
      FPhysicalConnect ? dynamic_cast<const TPGConnection*>(FPhysicalConnect->ConnectInfo()) : nullptr;
  if (!connection)
    throw std::logic_error("PostgreSQL loader connection is not configured");
  return PostgreSQL::Load::SettingsFromConnection(*connection);
}

// Returns false so that a caller can refuse and leave in one statement. The cancel paths bypass
// it, which spares them the esBad state and the alert.
bool TPostgreSQLLoad::Refuse(const std::string& Message, const std::string& ObjectName) {
  SetErrorMsg(Message);
  ErrorState = TErrorState::esBad;
  AddAlert(Message, TErrorState::esBad, ObjectName);
  return false;
}

void TPostgreSQLLoad::AlertUnsupportedColumns(const TPostgreSQLProbeResult& Result) {
  for (const TPostgreSQLColumnNotice& notice : Result.UnsupportedColumnNotices())
    AddAlert(notice.Text, TErrorState::esWarning, notice.Object);
}

bool TPostgreSQLLoad::LoadSchema() {
  static const char* const cancelled = "PostgreSQL schema load cancelled";
  SetErrorMsg("");
  if (CancelProcess("Starting PostgreSQL catalog load", 0, 4)) {
    SetErrorMsg(cancelled);
    return false;
  }
  const auto* connection =
      FPhysicalConnect ? dynamic_cast<const TPGConnection*>(FPhysicalConnect->ConnectInfo()) : nullptr;
  if (!connection)
    return Refuse("PostgreSQL connection details are not available.", "PostgreSQL connection");
  const TPostgreSQLConnectionSettings probe_settings = BuildConnectionSettings();
  // Opening accepts an empty name by connecting to "postgres", so the check for a chosen database
  // falls to the load.
  if (probe_settings.FDatabaseName.empty())
    return Refuse("Select a PostgreSQL database before loading its schema.", "PostgreSQL database");
  if (!FPhysicalConnect->IsSupported()) {
    // GetDatabaseList and SchemaList clear the connection's message, so the reason found on
    // opening may be gone by now; the fixed sentence then stands in.
    const std::string& why = FPhysicalConnect->ErrorMsg();
    return Refuse(why.empty() ? "This PostgreSQL server version is not supported." : why,
                  "PostgreSQL server version");
  }
  try {
    const TPostgreSQLObjectFilter filter = TPostgreSQLObjectFilter::Create(
        FPhysicalConnect->SchemaToInclude, connection->SystemSchemaFilter,
        FPhysicalConnect->ObjFilter(), FPhysicalConnect->ColFilter());
    const TPostgreSQLProbeCancelCheck cancel_check = [this] {
      return CancelProcess("Reading PostgreSQL catalog", 1, 4);
    };
    TPostgreSQLDbCatalogReader reader(probe_settings, cancel_check);
    TPostgreSQLProbe probe(reader, cancel_check);
    TPostgreSQLProbeResult result = probe.Execute();
    result.ApplyFilter(filter);
    // Comes after ApplyFilter, or columns of relations left out of the load would raise warnings
    // too.
    AlertUnsupportedColumns(result);
    if (CancelProcess("Mapping PostgreSQL catalog", 3, 4)) {
      SetErrorMsg(cancelled);
      return false;
    }
    // The model stays local until SetSchema, so a late cancel or an exception hands the loader
    // nothing half-built.
    std::unique_ptr<TPostgreSQLSchemaModel> schema = PostgreSQL::BaseSchemaAdapter::BuildSchemaModel(result);
    schema->ServerName = connection->ServerName();
    schema->IsFiltered = filter.IsActive();
    if (CancelProcess("Completing PostgreSQL schema load", 4, 4)) {
      SetErrorMsg(cancelled);
      return false;
    }
    SetSchema(std::move(schema));
    return true;
  } catch (const EPostgreSQLProbeCancelled& error) {
    // A cancel noticed inside the reader or the probe arrives as an exception and ends like the
    // checks above: a message, no alert.
    SetErrorMsg(error.what());
    return false;
  } catch (const std::exception& error) {
    return Refuse(error.what(), "PostgreSQL catalog load");
  }
}

static std::unique_ptr<TBasePhysicalConnect> MakePhysicalConnect(TManagePreferences*) {
  return std::make_unique<TPostgreSQLPhysicalConnect>();
}

static std::unique_ptr<TLoad> MakeLoader(TBasePhysicalConnect& Connect,
                                         TManagePreferences* Preferences) {
  return std::make_unique<TPostgreSQLLoad>(&Connect,
                                           Preferences ? Preferences->Preferences() : nullptr);
}

void RegisterPostgreSQLLoader() {
  RegisterPostgreSQLClasses();
  RegisterPhysicalConnectFactory(TLoadType::ltPostgres, &MakePhysicalConnect);
  RegisterLoaderFactory(TLoadType::ltPostgres, &MakeLoader);
}

} // namespace orv
