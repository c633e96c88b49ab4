#pragma once
// The SQL Server view writers: TSQLSvrViewScript (SQL Server 7 and 2000) writes the stored
// definition as the create, its ALTER VIEW form, the refresh and the requests for the view's
// indexes and triggers; TSQLSvr2005ViewScript adds the embedded triggers, extended
// properties, permissions, owner change and full-text index.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TSQLView;

class TSQLSvrViewScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  /// The change takes the view's schema binding away.
  bool FRemove_SchemaBound = false;
  /// The change is written as ALTER VIEW.
  bool FTrueAlter = false;

  bool Describe() override;
  void DescribeRefreshView(bool DoClear);

protected:
  TSQLView* View() const;
};

class TSQLSvr2005ViewScript : public TSQLSvrViewScript {
public:
  using TSQLSvrViewScript::TSQLSvrViewScript;

  bool Describe() override;
  bool DescribeDropFullTextIndex() override;
  virtual bool DescribeFullTextIndex();
  /// The view's full-text index: requested in scripts, written in the other modes.
  void DescribeFTIWithDepend();
};

void RegisterSqlSvrViewWriters();

} // namespace orv
