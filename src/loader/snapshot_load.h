#pragma once
// TSnapshotLoad reads a snapshot file back into a schema, applies the project's object filter
// to it and completes it per dialect, so that it compares like a freshly loaded schema; and the
// writer side that saves a loaded schema as a snapshot.

#include "loader/load.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TFileSchema;
class TSnapshotConnection;

class TSnapshotLoad : public TLoad {
  ORV_CLASS(TSnapshotLoad, TLoad)
public:
  explicit TSnapshotLoad(TPreferences* ASystemSettings);
  ~TSnapshotLoad() override;

  /// False unless AConnection is a snapshot connection whose file exists.
  bool OpenConnection(TBaseConnection* AConnection) override;
  bool CloseConnection() override { return true; }
  /// Reads the file; true when a schema resulted. Failures leave ErrorMsg.
  bool LoadSchema() override;
  /// Only the top two object levels: the schema and its lists without their deeper parts.
  bool LoadSchemaPreview();
  bool LoadDataSchema() override { return LoadSchema(); }

  void SetObjFilter(const std::string& Value);
  void SetColFilter(const std::string& Value);
  const std::string& ObjFilter() const { return FObjFilter; }
  const std::string& ColFilter() const { return FColFilter; }

private:
  void ApplyObjectFilter();
  void Complete();

  std::unique_ptr<TFileSchema> FFileSchema;
  TSnapshotConnection* FSnapConnect = nullptr;
  std::string FObjFilter;
  std::string FColFilter;
  std::unique_ptr<TStringList> FObjFilterList;
  std::unique_ptr<TStringList> FColFilterList;
  bool FIsPreview = false;
};

/// Removes from Schema what an object filter text names: "{family}" tokens empty a family's
/// list, LIKE patterns (optionally "<family>pattern") remove matching objects, with the same
/// matcher as a live load. Failures leave
/// the schema as far as it was filtered.
void ApplySnapshotObjectFilter(TSchema& Schema, const std::string& FilterText);

/// The file a snapshot name stands for: a relative name (bare or with folders) is taken as
/// relative to ProjectFolder, and a name without an extension gets ".xml".
std::string SnapshotFileName(const std::string& Name, const std::string& ProjectFolder);

/// Saves Schema as a snapshot of the connection it was loaded from. The result is the message
/// to report: "Snapshot <file> saved" on success; on failure the error text, with Ok false.
/// The connection's SnapshotName receives the full file name.
std::string SaveSnapshotFile(TSchema* Schema, TBaseConnection& Connection,
                             const std::string& ProjectFolder, bool& Ok);

} // namespace orv
