#pragma once
// TSnapshotConnection: a side of a comparison read from a snapshot file.

#include "model/connection.h"

#include "core/collection.h"

namespace orv {

class TSnapshotConnection : public TBaseConnection {
  ORV_CLASS(TSnapshotConnection, TBaseConnection)
public:
  TSnapshotConnection();

  std::string ConnectionType;
  /// The snapshot file.
  std::string Filename;
  /// The owning component (not owned).
  TComponent* Owner = nullptr;
  bool RefreshFileSchema = false;
  bool IsFiltered() const { return false; }

  bool GetNeedsPassword() const override { return false; }
  std::string DisplayName() const override;
  std::string ShortDisplayName() const override { return Filename; }
  TConnectType ConnectType() const override { return TConnectType::ctSnapshot; }
  std::string ConnectTypeAsStr() const override { return {}; }
  /// A file name is needed; with Full the file must exist, or its name with "_" for every
  /// space, which then becomes the file name.
  bool Validate(bool Full) override;
  void Assign(const TPersistent* Source) override;
};

} // namespace orv
