#pragma once
// Turning a (filtered) PostgreSQL probe result into the PostgreSQL schema model.

#include "loader/postgres/pg_probe.h"

#include <memory>

namespace orv {

class TPostgreSQLSchemaModel;

namespace PostgreSQL::BaseSchemaAdapter {

/// A new model owned by the caller; entries without a place in the model (a trigger without its
/// table or view, a foreign table) are passed over. Exceptions propagate, the model freed.
std::unique_ptr<TPostgreSQLSchemaModel> BuildSchemaModel(const TPostgreSQLProbeResult& Result);

} // namespace PostgreSQL::BaseSchemaAdapter

} // namespace orv
