#pragma once
// The MySQL views, triggers, stored procedures and functions, users and permissions, with the
// translation of definitions copied from SQL Server and Oracle.

#include "model/permission.h"
#include "model/routines.h"
#include "model/trigger.h"
#include "model/user.h"
#include "model/view.h"

#include <string>

namespace orv {

/// The WITH CHECK OPTION of a view; files store the ordinal.
ORV_ENUM(TCheckOption, coNone, coCascaded, coLocal)

class TMySQLView : public TBaseView {
  ORV_CLASS(TMySQLView, TBaseView)
public:
  TMySQLView();

  TCheckOption CheckOption = TCheckOption::coNone;
  std::string ColumnList;
  /// The definition as loaded.
  std::string OriginalDefinition;

  std::string ScriptClass() const override { return "TMySQLViewScript"; }

private:
  /// Translated, with its query kept in OriginalDefinition.
  std::string TakeTranslatedDefinition(std::string Translated);

public:
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;

private:
  TBaseList* ColumnsList() const { return &const_cast<TMySQLView*>(this)->Columns(); }
};

class TMySQLTrigger : public TTrigger {
  ORV_CLASS(TMySQLTrigger, TTrigger)
public:
  TMySQLTrigger();

  bool TriggerBefore = true;
  std::string TriggerEvent;
  /// The sql_mode the server keeps for the object, under which its body was parsed and runs;
  /// empty when not known (an object of another dialect, or a file written before it was kept).
  std::string SqlMode;
  /// The account the trigger runs as ("user@host", as the catalog lists it) and its place among
  /// the triggers of its table, event and timing (1 runs first), as the server read them; empty
  /// and 0 when not known. A data script that drops the trigger makes it again so. Neither is
  /// compared nor saved: the account differs between servers that hold the same trigger.
  std::string Definer;
  int32_t ActionOrder = 0;
  /// The collation its literals were read under (collation_connection when it was made); empty
  /// when not known. Kept with the account and the place, and as little compared.
  std::string CollationConnection;
  /// The character set its statement was sent in (character_set_client when it was made), and
  /// the whole CREATE TRIGGER as the server keeps it (SHOW CREATE TRIGGER: its head as it was
  /// typed); empty when not read. A data script that sets the trigger aside makes it again from
  /// them, as SHOW CREATE TRIGGER showed it. Neither is compared nor saved.
  std::string CharacterSetClient;
  std::string Statement;

  std::string ScriptClass() const override { return "TMySQLTriggerScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

/// Triggers translated from SQL Server hold whole MySQL statements, one CREATE TRIGGER per
/// event of the source trigger: each becomes a trigger of its own, with its name, timing,
/// event and body, as a MySQL load gives them, so that the script writes valid statements and
/// a comparison after the script has run finds them equal. A trigger whose text holds no such
/// statement (a body, as loaded) is left as it is; an INSTEAD OF statement, which MySQL lacks,
/// keeps no definition, so that the script leaves it out and says so.
void SplitTranslatedTriggers(TBaseList& Triggers);

class TMySQLStoredProcedure : public TStoredProcedure {
  ORV_CLASS(TMySQLStoredProcedure, TStoredProcedure)
public:
  TMySQLStoredProcedure();

  /// The sql_mode the server keeps for the object, under which its body was parsed and runs;
  /// empty when not known (an object of another dialect, or a file written before it was kept).
  std::string SqlMode;

  std::string ScriptClass() const override { return "TMySQLSPScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TMySQLUserFunction : public TUserFunction {
  ORV_CLASS(TMySQLUserFunction, TUserFunction)
public:
  TMySQLUserFunction();

  /// The sql_mode the server keeps for the object, under which its body was parsed and runs;
  /// empty when not known (an object of another dialect, or a file written before it was kept).
  std::string SqlMode;

  std::string ScriptClass() const override { return "TMySQLFuncScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// Table-valued, CLR and aggregate functions of other dialects are not copied.
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
};

class TMySQLUser : public TBaseUser {
  ORV_CLASS(TMySQLUser, TBaseUser)
public:
  TMySQLUser() = default;

  std::string ScriptClass() const override { return "TMySQLUserScript"; }
};

class TMySQLPermission : public TPermission {
  ORV_CLASS(TMySQLPermission, TPermission)
public:
  TMySQLPermission() = default;

  /// Permissions are never copied from another dialect.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

} // namespace orv
