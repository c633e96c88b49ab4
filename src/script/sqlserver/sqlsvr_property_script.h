#pragma once
// TSQLSvrPropertyScript: extended properties (named values on the database, a table, a column,
// an index, a module ...) as calls of sp_addextendedproperty, sp_updateextendedproperty and
// sp_dropextendedproperty, guarded through fn_listextendedproperty in synchronisation scripts.

#include "script/sqlserver/sqlsvr_script.h"

#include <array>
#include <string>

namespace orv {

class TExtendedProperty;

class TSQLSvrPropertyScript : public TSQLSvrScript {
public:
  TSQLSvrPropertyScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                        TMapList* AMapList, TScriptManager* ScriptMgr);

  /// Each property as an exec statement; off: only the value's text (comment texts).
  bool FWithExecute = true;
  /// Skip the properties of foreign keys (the table is being rebuilt; its keys come later).
  bool FIgnoreFKs = false;

  /// A column's properties (DescribeColumnProperty), otherwise the table's (DescribeTable).
  bool Describe() override;
  /// Every property of the table and of what it holds, each with its own PRINT line.
  virtual bool DescribeTable();
  /// The properties of the table whose owner name is the column's name (exact case).
  virtual bool DescribeColumnProperty();
  bool DescribeProp(TBasicObject* Prop);
  /// The list's properties under one hint and one PRINT line; false for an empty list.
  bool DescribeAny(const TBaseList& PropList);
  bool DescribeAnyDrop(const TBaseList& PropList);
  /// The drop of one property, with its PRINT line unless NoPrint.
  bool DescribeDrop(TExtendedProperty* PItem, bool NoPrint);
  using TSQLSvrScript::DescribeDrop;

  /// The literal of a property's value as the statement writes it.
  static std::string ValueLiteral(const TExtendedProperty& Prop);

private:
  std::string GetPropertySQL(const TExtendedProperty& Prop, bool WithPrint);
  std::string GetExistsGuard(bool IsCreate) const;
  std::string PrintSubject(const TExtendedProperty& Prop) const;
  /// Writes one property (statement or value text); false when it cannot be written.
  bool WriteOne(const TExtendedProperty& Prop, bool WithPrint, TEOC ValueEnd);

  // The guard values 1..7 (index 0 unused), each a complete literal; empty: absent.
  std::array<std::string, 8> FECVals;
};

/// Registers the writer class under its class name.
void RegisterSqlSvrPropertyWriter();

} // namespace orv
