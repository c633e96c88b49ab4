#pragma once
// Registers the Oracle physical connection and loader with the comparison sides.

namespace orv {

/// Idempotent.
void RegisterOracleLoader();

} // namespace orv
