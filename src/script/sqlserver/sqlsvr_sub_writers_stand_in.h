#pragma once
// STAND-IN: recording fakes of the SQL Server writers that other object kinds delegate to (the
// extended-property, permission, full-text and trigger writers). They carry the names and
// operations the real writers will have, write one comment line per call into their current
// section, so that a merge into the calling writer shows where the text lands, and record
// each call with the settings they were handed. The object writers replace this file.

#include "script/sqlserver/sqlsvr_script.h"

#include <string>
#include <vector>

namespace orv {

class TExtendedProperty;
class TCustomList;

/// The calls the stand-ins received on this thread, oldest first.
std::vector<std::string>& SubWriterStandInCalls();

class TSQLSvrPropertyScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  bool FWithExecute = false;
  bool FIgnoreFKs = false;
  bool DescribeAny(const TBaseList& PropList);
  bool DescribeAnyDrop(const TBaseList& PropList);
  bool DescribeProp(TBasicObject* Prop);
  bool DescribeDrop(TExtendedProperty* PItem, bool NoPrint);
  bool DescribeTable();
};

class TSQLSvrPermissionScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  /// The permissions to write (not owned).
  const TCustomList* FPermissionList = nullptr;
  bool FHasColumns = false;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* Perm) override;
};

class TSQLSvrFullTextScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* Obj) override;
  bool DescribeAlter(TBasicObject* Obj, int Mode) override;
  virtual bool DescribeFTColAdd(TBasicObject* FTC, TBasicObject* Table);
  virtual bool DescribeFTColDrop(TBasicObject* FTC, TBasicObject* Table);
};

/// The SQL Server 2005 and later full-text writer (CREATE/ALTER/DROP FULLTEXT INDEX).
class TSQLSvr2005FullTextScript : public TSQLSvrFullTextScript {
public:
  using TSQLSvrFullTextScript::TSQLSvrFullTextScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* Obj) override;
  /// Mode 1 enables or disables the index; it must run outside a transaction.
  bool DescribeAlter(TBasicObject* Obj, int Mode) override;
  bool DescribeFTColAdd(TBasicObject* FTC, TBasicObject* Table) override;
  bool DescribeFTColDrop(TBasicObject* FTC, TBasicObject* Table) override;
  bool DescribeStopSearchList();
};

class TSQLSvrTriggerScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  bool Describe() override;
  bool DescribeEnable();
  bool DescribeDisable(bool WithClear);
  bool DescribeDrop(TBasicObject* Obj) override;
  int EncryptionStyle() const override { return 2; }
};

} // namespace orv
