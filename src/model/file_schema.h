#pragma once
// TFileSchema: the snapshot header, written to a snapshot file with the schema it holds.

#include "core/collection.h"
#include "core/core_types.h"
#include "core/rtti.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orv {

class TSchema;

class TFileSchema : public TPersistent {
  ORV_CLASS(TFileSchema, TPersistent)
public:
  /// A header with no schema; one stored by SetSchema is freed with the header, one held by
  /// SetSchemaRef is not.
  TFileSchema();
  ~TFileSchema() override;

  TSchema* Schema() const { return FSchema; }
  /// Holds Value; the header owns it when it owns its schemas (the file reader stores here).
  void SetSchema(std::unique_ptr<TSchema> Value);
  /// Holds a schema owned elsewhere, for saving it.
  void SetSchemaRef(TSchema* Value);
  /// Hands the held schema to the caller (nil when none or not owned).
  std::unique_ptr<TSchema> TakeSchema();

  std::string ServerName;
  std::string DatabaseName;
  TLoadType LoadType = TLoadType::ltSQLServer;
  TDateTime Created;
  bool IsFiltered = false;
  std::string ServerVersion = "Not available";
  std::string ErrorMsg;
  std::string TopNodeName = "Snapshot";
  bool IsLoaded = false;
  TComponent* Owner = nullptr;

  /// Writes the header and its schema as a snapshot with the root element "Snapshot"; false
  /// (with ErrorMsg naming the file) when the file cannot be written.
  bool Save(const std::filesystem::path& Filename);
  /// Retired: snapshots are read by the snapshot loader. Always throws std::logic_error.
  [[noreturn]] bool Load(const std::filesystem::path& Filename);
  /// The SchemasList of the held schema; empty without one.
  std::string GetSchemaList() const;

private:
  void Release();

  TSchema* FSchema = nullptr;
  /// The schema when the header owns it; empty for one held by reference.
  std::unique_ptr<TSchema> FOwned;
};

/// The current local time as days since 30 December 1899.
TDateTime NowAsDateTime();

} // namespace orv
