#pragma once
// Turning a (filtered) PostgreSQL probe result into the PostgreSQL schema model.

#include "loader/postgres/pg_probe.h"

#include <memory>

namespace orv {

class TPostgreSQLSchemaModel;

namespace PostgreSQL::BaseSchemaAdapter {

/// A new model owned by the caller, every object numbered in creation order. Entries without a
/// place in the model (a foreign table and what hangs on it, a grant whose object is missing, a
/// constraint inherited from a partitioned parent) are passed over. Exceptions (an event trigger
/// that cannot be written as a statement) propagate, the model freed.
std::unique_ptr<TPostgreSQLSchemaModel> BuildSchemaModel(const TPostgreSQLProbeResult& Result);

} // namespace PostgreSQL::BaseSchemaAdapter

} // namespace orv
