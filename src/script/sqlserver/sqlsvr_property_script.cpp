/*
 * Writes extended properties as exec calls of SQL Server's add, update and drop procedures, or as
 * bare value text when FWithExecute is off. Describe chooses between a column and a table; the
 * list and single-property methods end in WriteOne for writing and in DescribeDrop for dropping.
 * The statement builders fill FECVals with the literals that identify the property, and
 * GetExistsGuard reads them, so a guard may be asked for only after its statement has been built.
 * When extended properties are not wanted, the describing methods write nothing and report
 * success.
 */
#include "script/sqlserver/sqlsvr_property_script.h"

#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/column.h"
#include "model/extended_property.h"
#include "model/sqlserver/sql_column.h"
#include "model/table.h"

#include <fmt/format.h>

#include <cctype>
#include <stdexcept>

namespace orv {

TSQLSvrPropertyScript::TSQLSvrPropertyScript(TSchema* ASchema, TSchema* ATargetSchema,
                                             TBasicObject* AScriptObject, TMapList* AMapList,
                                             TScriptManager* ScriptMgr)
    : TSQLSvrScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {}

namespace {

// The whole text must be a number: an optional sign, digits with an optional point, an optional
// exponent. "-1.5e3", ".5" and "5." pass; ".", "1e" and "1 " fail, as does an empty text.
bool IsNumericText(const std::string& Text) {
  std::size_t i = 0;
  const std::size_t n = Text.size();
  if (i < n && (Text[i] == '-' || Text[i] == '+'))
    ++i;
  bool digits = false;
  // The cast matters because isdigit is undefined for negative char values, which bytes above 127
  // can be.
  while (i < n && std::isdigit(static_cast<unsigned char>(Text[i]))) {
    ++i;
    digits = true;
  }
  if (i < n && Text[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(Text[i]))) {
      ++i;
      digits = true;
    }
  }
  if (!digits)
    return false;
  if (i < n && (Text[i] == 'e' || Text[i] == 'E')) {
    ++i;
    if (i < n && (Text[i] == '-' || Text[i] == '+'))
      ++i;
    bool exponent = false;
    while (i < n && std::isdigit(static_cast<unsigned char>(Text[i]))) {
      ++i;
      exponent = true;
    }
    if (!exponent)
      return false;
  }
  return i == n;
}

// A bare "0x" passes too, since it is T-SQL's literal for an empty binary value.
bool IsHexLiteral(const std::string& Text) {
  if (Text.size() < 2 || Text[0] != '0' || (Text[1] != 'x' && Text[1] != 'X'))
    return false;
  for (std::size_t i = 2; i < Text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(Text[i])))
      return false;
  return true;
}

// Writes two digits per byte: "AB" becomes 0x4142 and an empty text becomes 0x. The loop variable
// is unsigned so that the shifted value stays a valid index from 0 to 15.
std::string HexOf(const std::string& Bytes) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string out = "0x";
  for (unsigned char c : Bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// The comparison is case-sensitive, so a type spelled "VARCHAR" does not match "varchar" and falls
// through to the later rules of ValueLiteral.
bool OneOf(const std::string& Value, std::initializer_list<const char*> List) {
  for (const char* item : List)
    if (Value == item)
      return true;
  return false;
}

// A level argument: the literal, or NULL for an empty value.
std::string QuotedOrNull(const std::string& Value, bool N) {
  if (Value.empty())
    return "NULL";
  return N ? TSqlNLiteral(Value) : TSqlLiteral(Value);
}

} // namespace

// The order of the tests decides the form. Text types come first, so 123 stays quoted as varchar
// and gets the N prefix as nvarchar, while an int 123 goes out bare. Text of an unlisted type that
// is no number ends as an N literal.
std::string TSQLSvrPropertyScript::ValueLiteral(const TExtendedProperty& Prop) {
  if (Prop.PropValue.IsNull())
    return "NULL";
  const std::string text = Prop.PropValue.ToString();
  const std::string& type = Prop.PropValueDT;
  if (OneOf(type, {"varchar", "datetime", "datetime2", "date", "time", "smalldatetime", "char"}))
    return TSqlLiteral(text);
  if (OneOf(type, {"nvarchar", "nchar"}))
    return TSqlNLiteral(text);
  // Anything written bare must be a number: a value is never let out of its literal.
  if (IsNumericText(text))
    return text;
  // Binary text that is already a hex literal is kept, such as 0x0AFF; anything else is encoded
  // byte by byte.
  if (OneOf(type, {"binary", "varbinary", "image", "timestamp", "rowversion"}))
    return IsHexLiteral(text) ? text : HexOf(text);
  return TSqlNLiteral(text);
}

// The innermost named level is printed: the owner name if there is one, otherwise the parent,
// otherwise nothing, as for a property of the database itself.
std::string TSQLSvrPropertyScript::PrintSubject(const TExtendedProperty& Prop) const {
  // DoShowPrint writes the text as a literal itself; the names go in as they are.
  if (!Prop.OwnerName.empty())
    return " for " + MapName(Prop.OwnerName, true);
  if (!Prop.Parent.empty())
    return " for " + Prop.Parent;
  return {};
}

// Builds the statement and the guard values side by side: 1 is the property name, 2 and 3 the
// schema level, 4 and 5 the parent, 6 and 7 the owner. A level missing from the property is left
// out of both. A description of column Id in dbo.Orders thus names Schema and dbo, then the table
// type and Orders, then the column type and Id.
std::string TSQLSvrPropertyScript::GetPropertySQL(const TExtendedProperty& Prop, bool WithPrint) {
  // Values left from the property before would otherwise slip into this one's guard.
  FECVals.fill({});
  if (WithPrint)
    DoShowPrint("Extended Property" + PrintSubject(Prop), false);
  const std::string procedure =
      std::string("exec ") + (AsAlter ? "sp_updateextendedproperty" : "sp_addextendedproperty");
  std::string text =
      fmt::format("{} {}, {}", procedure, TSqlNLiteral(Prop.PropName), ValueLiteral(Prop));
  FECVals[1] = TSqlNLiteral(Prop.PropName);
  // SQL Server 2000 knows no 'Schema' level-0 type: there the statement and its guard both
  // name 'User', or the guard would never find the property the statement works on.
  const bool asUser = GenScriptAs == 2000 && GenScriptMode != TGenScriptMode::gsmCompare;
  if (!Prop.ParentOwner.empty()) {
    // The owner is mapped first and quoted afterwards: a mapped name with a quote in it is
    // still one literal.
    text += fmt::format(", N'{}', {}", asUser ? "User" : "Schema",
                        TSqlNLiteral(MapName(Prop.ParentOwner, false)));
    FECVals[2] = asUser ? "'User'" : "'Schema'";
    FECVals[3] = TSqlNLiteral(MapName(Prop.ParentOwner, true));
  }
  if (!Prop.Parent.empty()) {
    text += fmt::format(", {}, {}", QuotedOrNull(Prop.ParentType, false),
                        QuotedOrNull(Prop.Parent, true));
    FECVals[4] = QuotedOrNull(Prop.ParentType, false);
    FECVals[5] = QuotedOrNull(Prop.Parent, true);
  }
  if (!Prop.OwnerName.empty()) {
    const std::string owner = MapName(Prop.OwnerName, false);
    text += fmt::format(", {}, {}", QuotedOrNull(Prop.OwnerType, false), QuotedOrNull(owner, true));
    FECVals[6] = QuotedOrNull(Prop.OwnerType, false);
    // The guard tests the object the statement names: the mapped one.
    FECVals[7] = QuotedOrNull(owner, true);
  }
  // Adding fails on a property that exists and updating fails on one that doesn't, so the guard is
  // IF NOT EXISTS for an add and IF EXISTS for an update. Guard and call form one text, which
  // keeps them in the same batch.
  if (GenScriptMode == TGenScriptMode::gsmScripter)
    return GetExistsGuard(!AsAlter) + "\r\n" + text;
  return text;
}

// Both branches produce the seven arguments fn_listextendedproperty takes: the name and three
// pairs of type and name. Without a parent the order becomes 1, 2, 3, 6, 7, 4, 5, so the owner
// moves up into the level the parent would have held.
std::string TSQLSvrPropertyScript::GetExistsGuard(bool IsCreate) const {
  const bool hasParent = !FECVals[4].empty() || !FECVals[5].empty();
  const int order[7] = {1, 2, 3, hasParent ? 4 : 6, hasParent ? 5 : 7, hasParent ? 6 : 4,
                        hasParent ? 7 : 5};
  std::string args;
  if (IsCreate) {
    // Absent values become NULL in their own position: a property of schema dbo gives name,
    // 'Schema', N'dbo' and four NULLs.
    for (int i = 0; i < 7; ++i) {
      if (i)
        args += ",";
      args += FECVals[order[i]].empty() ? "NULL" : FECVals[order[i]];
    }
  } else {
    // Here the present values are written first and the absent ones are counted, then added as
    // NULLs at the end to reach seven.
    int absent = 0;
    for (int i = 0; i < 7; ++i) {
      if (FECVals[order[i]].empty()) {
        ++absent;
        continue;
      }
      if (!args.empty())
        args += ",";
      args += FECVals[order[i]];
    }
    for (int i = 0; i < absent; ++i)
      args += args.empty() ? "NULL" : ",NULL";
  }
  // SQL Server 2000 needs the leading :: to call a built-in table function.
  return std::string(IsCreate ? "IF NOT EXISTS" : "IF EXISTS") +
         " (SELECT 1 FROM ::fn_listextendedproperty(" + args + "))";
}

// ValueEnd applies to the bare value text alone; an exec statement is ended with teGO whatever the
// caller passed.
bool TSQLSvrPropertyScript::WriteOne(const TExtendedProperty& Prop, bool WithPrint,
                                     TEOC ValueEnd) {
  if (!RequireName(*this, &Prop, "extended property name", Prop.PropName))
    return false;
  return RunWriterStep(*this, &Prop, "Extended property", [&] {
    if (!FWithExecute) {
      AddStr(Prop.PropValue.ToString(), ValueEnd);
      return true;
    }
    AddStr(GetPropertySQL(Prop, WithPrint), TEOC::teGO);
    return true;
  });
}

bool TSQLSvrPropertyScript::Describe() {
  if (!Want_ExtProperties())
    return true;
  // DescribeColumnProperty asks for the narrower TSQLColumn, so a column of another class ends
  // there with false.
  if (dynamic_cast<TColumn*>(FScriptObject))
    return DescribeColumnProperty();
  return DescribeTable();
}

bool TSQLSvrPropertyScript::DescribeTable() {
  if (!Want_ExtProperties())
    return true;
  auto* table = dynamic_cast<TBaseTable*>(FScriptObject);
  if (!table)
    return false;
  const TBaseList& list = table->Properties();
  for (int i = 0; i < list.Count(); ++i) {
    const auto* prop = list.As<TExtendedProperty>(i);
    if (!prop || (FIgnoreFKs && prop->ForeignKey))
      continue;
    // The result is dropped on purpose of the loop: one property that can't be written neither
    // stops the others nor changes the return value.
    WriteOne(*prop, true, TEOC::teNo);
  }
  return true;
}

// Properties are read from the table's list, not from the column, and picked by owner name. That
// is why a column without a table can't be scripted and gets an alert.
bool TSQLSvrPropertyScript::DescribeColumnProperty() {
  if (!Want_ExtProperties())
    return true;
  auto* column = dynamic_cast<TSQLColumn*>(FScriptObject);
  if (!column)
    return false;
  if (!column->InTable) {
    AddWriterAlert(*this, column, "Expected an InTable in DescribeColumnProperty",
                   "The column " + column->ColName + " has no table; its properties were not "
                   "scripted.");
    return false;
  }
  const TBaseList& list = column->InTable->Properties();
  for (int i = 0; i < list.Count(); ++i) {
    const auto* prop = list.As<TExtendedProperty>(i);
    if (prop && prop->OwnerName == column->ColName)
      WriteOne(*prop, true, TEOC::teNo);
  }
  return true;
}

// Writes a full statement whatever FWithExecute says, and puts the setting back afterwards. Null
// or an object of another class is ignored and still reported as success.
bool TSQLSvrPropertyScript::DescribeProp(TBasicObject* Prop) {
  if (!Want_ExtProperties())
    return true;
  if (const auto* prop = dynamic_cast<const TExtendedProperty*>(Prop)) {
    const bool execute = FWithExecute;
    FWithExecute = true;
    WriteOne(*prop, true, TEOC::teNo);
    FWithExecute = execute;
  }
  return true;
}

bool TSQLSvrPropertyScript::DescribeAny(const TBaseList& PropList) {
  if (!Want_ExtProperties())
    return true;
  if (PropList.Count() == 0)
    return false;
  if (ShowHints)
    AddStr("-- Extended Properties", TEOC::teNo);
  DoShowPrint("Extended Property", false);
  for (int i = 0; i < PropList.Count(); ++i) {
    const auto* prop = PropList.As<TExtendedProperty>(i);
    // Foreign key properties are left out here regardless of FIgnoreFKs, which counts only in
    // DescribeTable.
    if (!prop || prop->ForeignKey)
      continue;
    WriteOne(*prop, false, TEOC::teGO);
  }
  return true;
}

// Unlike DescribeAny, this covers foreign key properties as well. One PRINT line stands for the
// whole list, so each drop is told not to print its own.
bool TSQLSvrPropertyScript::DescribeAnyDrop(const TBaseList& PropList) {
  if (!Want_ExtProperties())
    return true;
  if (PropList.Count() == 0)
    return false;
  if (ShowHints)
    AddStr("-- Extended Properties", TEOC::teNo);
  DoShowPrint("Dropping Extended Property", true);
  for (int i = 0; i < PropList.Count(); ++i)
    if (auto* prop = PropList.As<TExtendedProperty>(i))
      DescribeDrop(prop, true);
  return true;
}

// The names are used as the property holds them, without the MapName step that GetPropertySQL
// applies to the schema and owner.
bool TSQLSvrPropertyScript::DescribeDrop(TExtendedProperty* PItem, bool NoPrint) {
  if (!Want_ExtProperties())
    return true;
  if (!PItem)
    return false;
  if (!RequireName(*this, PItem, "extended property name", PItem->PropName))
    return false;
  return RunWriterStep(*this, PItem, "Drop of extended property", [&] {
    FECVals.fill({});
    if (!NoPrint)
      DoShowPrint("Dropping Extended Property" + PrintSubject(*PItem), true);
    std::string text = "exec sp_dropextendedproperty " + TSqlNLiteral(PItem->PropName);
    FECVals[1] = TSqlNLiteral(PItem->PropName);
    const bool asUser = GenScriptAs == 2000 && GenScriptMode != TGenScriptMode::gsmCompare;
    if (!PItem->ParentOwner.empty()) {
      text += fmt::format(", '{}', {}", asUser ? "User" : "Schema",
                          TSqlNLiteral(PItem->ParentOwner));
      FECVals[2] = asUser ? "'User'" : "'Schema'";
      FECVals[3] = TSqlNLiteral(PItem->ParentOwner);
    }
    if (!PItem->Parent.empty()) {
      FECVals[4] = QuotedOrNull(PItem->ParentType, false);
      FECVals[5] = QuotedOrNull(PItem->Parent, true);
      // The statement reuses the guard's literals, so both are sure to name the same parent; the
      // owner level below does likewise.
      text += fmt::format(", {}, {}", FECVals[4], FECVals[5]);
    }
    if (!PItem->OwnerName.empty()) {
      FECVals[6] = QuotedOrNull(PItem->OwnerType, false);
      FECVals[7] = QuotedOrNull(PItem->OwnerName, true);
      text += fmt::format(", {}, {}", FECVals[6], FECVals[7]);
    }
    // Dropping a property that does not exist is an error, hence the IF EXISTS form. The guard is
    // built here because FECVals is complete only now.
    if (GenScriptMode == TGenScriptMode::gsmScripter)
      text = GetExistsGuard(false) + "\r\n" + text;
    AddStr(text, TEOC::teGO);
    return true;
  });
}

void RegisterSqlSvrPropertyWriter() {
  RegisterSqlSvrWriterClass<TSQLSvrPropertyScript>("TSQLSvrPropertyScript");
}

} // namespace orv
