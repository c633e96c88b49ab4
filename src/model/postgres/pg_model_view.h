#pragma once
// TPostgreSQLModelView: a PostgreSQL view or materialized view with its columns, indexes and
// triggers.

#include "model/view.h"

#include <string>

namespace orv {

class TPostgreSQLModelView : public TBaseView {
  ORV_CLASS(TPostgreSQLModelView, TBaseView)
public:
  TPostgreSQLModelView();

  std::string RoleOwner;
  std::string RelationKind;
  bool Materialized = false;
  bool Populated = false;
  std::string Options;

private:
  TBaseList* ColumnList() const { return &const_cast<TPostgreSQLModelView*>(this)->Columns(); }
  TBaseList* IndexList() const { return &const_cast<TPostgreSQLModelView*>(this)->Indexes(); }
  TBaseList* TriggerList() const { return &const_cast<TPostgreSQLModelView*>(this)->Triggers(); }
};

} // namespace orv
