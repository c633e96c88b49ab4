#pragma once
// The definition fill of loaded SQL Server schemas: after a load (live or from a snapshot) the
// SQL Server script manager writes each object's compare text, which the comparison reads.

namespace orv {

class TMapList;
class TOptions;
class TSchema;

/// Writes the compare text of every object of Schema into its mapped definition; the loaded
/// definition texts are kept as they are, since scripts create the objects from them. False
/// without load options. Raises when a writer fails.
bool FillSqlServerDefinitions(TSchema& Schema, TOptions* LoadOptions, TMapList* MapList);

/// Hands the fill to the SQL Server loaders (live and snapshot).
void InstallSqlServerDefinitionFill();

} // namespace orv
