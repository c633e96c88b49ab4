/*
 * Publishes a snapshot connection's settings, builds its display text and checks that its file can
 * be found. The full check may rewrite Filename, so read the path after Validate has returned
 * true, not before. RefreshFileSchema is copied by Assign but not published here.
 */
#include "model/snapshot_connection.h"

#include "core/utility_helper.h"

#include <algorithm>
#include <filesystem>

namespace orv {

ORV_IMPLEMENT_CLASS(TSnapshotConnection)
void TSnapshotConnection::DeclareProperties(TClassBuilder<TSnapshotConnection>& B) {
  B.Field("ConnectionType", &TSnapshotConnection::ConnectionType);
  B.Field("Filename", &TSnapshotConnection::Filename);
  B.Prop("Database", &TSnapshotConnection::Database, &TSnapshotConnection::SetDatabase);
}

TSnapshotConnection::TSnapshotConnection() { SetBrackets("", ""); }

std::string TSnapshotConnection::DisplayName() const {
  if (ServerName().empty())
    return "No Snapshot:Check Project";
  const std::string server = Utility::Helper::CapitalizeFirst(ServerName());
  if (!Database().empty())
    return "Snapshot of " + server + ":" + Database();
  return "Snapshot " + server + ":(None)";
}

bool TSnapshotConnection::Validate(bool Full) {
  if (Filename.empty())
    return false;
  if (!Full)
    return true;
  namespace fs = std::filesystem;
  // Passing an error code makes these queries report failure instead of throwing, so a path that
  // cannot be examined counts as not found.
  std::error_code ec;
  const fs::path file(Filename);
  if (fs::exists(file, ec))
    return true;
  // Older versions saved snapshot names with "_" in place of spaces.
  std::string underscored = file.filename().string();
  // Only the file name changes, not the folder: "my data/shop one.snp" is retried as "my
  // data/shop_one.snp".
  std::replace(underscored.begin(), underscored.end(), ' ', '_');
  const fs::path folder = file.parent_path();
  const fs::path alternative = folder / underscored;
  // A bare file name has an empty parent path, so the current folder is tested in its place.
  if (!fs::is_directory(folder.empty() ? fs::path(".") : folder, ec) ||
      !fs::exists(alternative, ec))
    return false;
  Filename = alternative.string();
  return true;
}

void TSnapshotConnection::Assign(const TPersistent* Source) {
  TBaseConnection::Assign(Source);
  // A null source or one of another class ends here, with only the base part assigned. Owner is
  // not copied below.
  const auto* src = dynamic_cast<const TSnapshotConnection*>(Source);
  if (!src)
    return;
  ConnectionType = src->ConnectionType;
  Filename = src->Filename;
  SetDatabase(src->Database());
  RefreshFileSchema = src->RefreshFileSchema;
}

} // namespace orv
