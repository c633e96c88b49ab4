#pragma once
// TBaseColumnObject: a database object that owns columns and indexes (tables, dialect views).

#include "core/base_list.h"
#include "core/base_object.h"

#include <memory>
#include <string>

namespace orv {

class TBaseColumnObject : public TBaseObject {
  ORV_CLASS(TBaseColumnObject, TBaseObject)
public:
  TBaseColumnObject();
  ~TBaseColumnObject() override;

  const TBaseList& Columns() const { return *FColumns; }

  TBaseList& Columns() { return *FColumns; }
  const TBaseList& Indexes() const { return *FIndexes; }
  TBaseList& Indexes() { return *FIndexes; }

  std::string FileGroup;
  std::string DefaultFileGroup;
  bool MustRecreate = false;
  bool DefaultsOnly = false;
  bool HasColDiff = false;

  /// The storage name, empty when it is the default one.
  std::string GetFileGroup() const { return FileGroup == DefaultFileGroup ? "" : FileGroup; }

protected:
  std::unique_ptr<TBaseList> FColumns;
  std::unique_ptr<TBaseList> FIndexes;
};

} // namespace orv
