#pragma once
// TPostgreSQLModelSequence: a PostgreSQL sequence with its numbers and the column that owns it.

#include "model/sequence.h"

#include <string>

namespace orv {

class TPostgreSQLModelSequence : public TBaseSequence {
  ORV_CLASS(TPostgreSQLModelSequence, TBaseSequence)
public:
  TPostgreSQLModelSequence();

  std::string RoleOwner;
  std::string OwnedTableOwner;
  std::string OwnedTableName;
  std::string OwnedColumnName;
  std::string OwnershipKind;
};

} // namespace orv
