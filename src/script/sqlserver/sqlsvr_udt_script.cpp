/*
 * Writes the T-SQL for user-defined types, with three writers that build on one another. The first
 * uses the sp_addtype family of procedures, the second CREATE TYPE and DROP TYPE including CLR
 * types, and the third adds table types and hands the rest to the second. A Describe call clears
 * the script, checks the required names, writes the type and only then adds what refers to it,
 * such as owner, bindings, properties and permissions. In the later two writers FUDT carries the
 * current type to Describe_AlterAuth and must be set before that call.
 */
#include "script/sqlserver/sqlsvr_udt_script.h"

#include "script/script_manager.h"
#include "script/sqlserver/sqlsvr_2005_table_script.h"
#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_udt.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

namespace orv {

namespace {

// An empty size and "0" both mean that the type takes no length, so int is written as int and not
// as int(0).
bool HasSize(const std::string& Size) { return !Size.empty() && Size != "0"; }

} // namespace

// The size is kept as text, so "20" gives "(20)" and "10,2" gives "(10,2)", while "-1" and "MAX"
// both give "(max)".
std::string TSQLSvrUDTScript::SizeClause(const TUDT& UDT) {
  if (!HasSize(UDT.Size()))
    return {};
  if (UDT.Size() == "-1" || LowerCaseAscii(UDT.Size()) == "max")
    return "(max)";
  return "(" + UDT.Size() + ")";
}

// Missing table options count as not ignoring bindings. The levels 2006 and 2013 are the ones the
// table writer treats as Azure, and they get no binding calls.
bool TSQLSvrUDTScript::BindingsWanted() const {
  const TBaseTableOptions* tableOptions = TableOpts();
  return !(tableOptions && tableOptions->IgnoreBindings) && GenScriptAs != 2006 &&
         GenScriptAs != 2013;
}

void TSQLSvrUDTScript::DescribeAdditional(TUDT& UDT) {
  // In scripter mode nothing is added here, neither extended properties nor permissions.
  if (GenScriptMode == TGenScriptMode::gsmScripter)
    return;
  if (FShowExtended && FIncludeAddionalObjects && Want_ExtProperties() &&
      UDT.Properties().Count() > 0)
    DescribeExtendedProperties(UDT.Properties());
  if (FShowProperties && FIncludeAddionalObjects)
    DescribePermissions();
}

// ---- SQL Server 7 and 2000 ------------------------------------------------------------------

bool TSQLSvrUDTScript::Describe() {
  ClearAllScript();
  auto* udt = dynamic_cast<TUDT*>(FScriptObject);
  if (!udt)
    return false;
  if (!RequireName(*this, udt, "type name", udt->GetName()) ||
      !RequireName(*this, udt, "base type", udt->BaseType))
    return false;
  return RunWriterStep(*this, udt, "User defined type", [&] {
    if (ShowHints)
      AddStr("-- User Defined Type", TEOC::teNo);
    // The type name is a literal of its own, its quotes doubled; only its owner is mapped.
    std::string text = fmt::format("exec sp_addtype {}, {}", TSqlNLiteral(udt->GetName()),
                                   TSqlLiteral(udt->BaseType + SizeClause(*udt)));
    // Nullability is written in both cases, because without it sp_addtype falls back on the null
    // default in force where the script runs.
    text += udt->Nullable ? ", 'NULL'" : ", 'NOT NULL'";
    if (!udt->GetOwner().empty())
      text += ", " + TSqlNLiteral(MapName(udt->GetOwner(), true));
    // A nullable type Phone on varchar with size 20, whose owner maps to dbo, gives exec
    // sp_addtype N'Phone', 'varchar(20)', 'NULL', N'dbo'. The base type and its size share one
    // literal because the procedure takes them as one argument.
    AddRow(text, ClearEndingCRLF, false, false);
    // The type is already in the script at this point, so only what follows goes to the later
    // list. The bindings name defaults and rules, which must exist by the time these calls run.
    if (GenScriptMode == TGenScriptMode::gsmScripter)
      CurrentSetMode = TToStringList::ttPost;
    if (GenScriptAs != 2006 && GenScriptAs != 2013)
      AddDefaultsAndRules(*udt);
    DescribeAdditional(*udt);
    return true;
  });
}

// The futureonly argument limits a binding to columns created later; without it, existing columns
// of the type would take on the new default or rule as well.
bool TSQLSvrUDTScript::AddDefaultsAndRules(TUDT& UDT) {
  if (!BindingsWanted())
    return true;
  bool hinted = false;
  if (!UDT.GetDefaultName().empty()) {
    if (ShowHints)
      AddStr("-- Legacy Defaults and Rules", TEOC::teNo);
    // The heading above names defaults and rules together, so a rule that follows must not write a
    // second one. A type with only a rule gets the shorter heading.
    hinted = true;
    DoShowPrint("Legacy default binding " + MapOwner(UDT.GetDefaultOwner(), false, true, false) +
                    UDT.GetDefaultName(),
                false);
    // Names are quoted twice: first bracketed as identifiers, then wrapped as a string literal,
    // because the procedure receives them as text.
    AddRow(fmt::format("exec sp_bindefault {}, {}, futureonly",
                       TSqlNLiteral(GetScriptNameOf(UDT.GetDefaultOwner(), UDT.GetDefaultName())),
                       TSqlNLiteral(Q(UDT.GetName()))),
           ClearEndingCRLF, false, false);
  }
  if (!UDT.RuleName.empty()) {
    if (ShowHints && !hinted)
      AddStr("-- Legacy Rules", TEOC::teNo);
    DoShowPrint("Legacy rule binding " + MapOwner(UDT.RuleOwner, false, true, false) +
                    UDT.RuleName,
                false);
    AddRow(fmt::format("exec sp_bindrule {}, {}, futureonly",
                       TSqlNLiteral(GetScriptNameOf(UDT.RuleOwner, UDT.RuleName)),
                       TSqlNLiteral(Q(UDT.GetName()))),
           ClearEndingCRLF, false, false);
  }
  return true;
}

// The unnamed argument is not read. The calls name only the type, since a type holds at most one
// default and one rule and the procedures find them themselves.
bool TSQLSvrUDTScript::RemoveDefaultsAndRules(TUDT& UDT, bool) {
  if (!BindingsWanted())
    return true;
  // The type as one bracketed name inside the literal: a quote or "]" in it stays a name.
  const std::string name = UDT.GetOwner().empty()
                               ? TSqlQuoteIdent(UDT.GetName())
                               : TSqlQuoteIdent(UDT.GetOwner()) + "." +
                                     TSqlQuoteIdent(UDT.GetName());
  // This unbracketed form is used only in the progress messages; the statements use the quoted
  // name.
  const std::string plain =
      UDT.GetOwner().empty() ? UDT.GetName() : UDT.GetOwner() + "." + UDT.GetName();
  if (!UDT.GetDefaultName().empty()) {
    if (GenScriptMode == TGenScriptMode::gsmScripter)
      DoShowPrint("Unbinding Default for " + plain, true);
    AddRow(fmt::format("exec sp_unbindefault {}, futureonly", TSqlNLiteral(name)),
           ClearEndingCRLF, false, false);
  }
  if (!UDT.RuleName.empty()) {
    if (GenScriptMode == TGenScriptMode::gsmScripter)
      DoShowPrint("Unbinding Rule for " + plain, true);
    AddRow(fmt::format("exec sp_unbindrule {}, futureonly", TSqlNLiteral(name)),
           ClearEndingCRLF, false, false);
  }
  return true;
}

// The result is true on every path. The work lies in the unbind calls, which are added for columns
// of the target schema's tables.
bool TSQLSvrUDTScript::DefaultNeedsToBeUnbound() {
  auto* udt = dynamic_cast<TUDT*>(FScriptObject);
  auto* schema = dynamic_cast<TBaseSchema*>(FTargetSchema);
  if (!udt || !schema || udt->GetDefaultName().empty() || GenScriptAs == 2006 ||
      GenScriptAs == 2013)
    return true;
  // Without compare options, names are matched regardless of case.
  const TBaseCompareOptions* compare = CompareOpts();
  const bool ignoreCase = !compare || compare->IgnoreObjectNameCase;
  auto same = [ignoreCase](const std::string& A, const std::string& B) {
    return ignoreCase ? LowerCaseAscii(A) == LowerCaseAscii(B) : A == B;
  };
  // Owner and name apart, so no name can pass for another (the parts may be empty).
  auto ownedKey = [](const std::string& Owner, const std::string& Name) {
    // With a dot as separator, owner "a" with name "b.c" and owner "a.b" with name "c" would both
    // read "a.b.c"; the zero character keeps them apart.
    return Owner + '\0' + Name;
  };
  const std::string typeKey = ownedKey(udt->GetOwner(), udt->GetName());
  const std::string defaultKey = ownedKey(udt->GetDefaultOwner(), udt->GetDefaultName());
  for (int t = 0; t < schema->Tables().Count(); ++t) {
    auto* table = schema->Tables().As<TBaseTable>(t);
    if (!table)
      continue;
    const bool withOwner = dynamic_cast<TSQL2005Table*>(table) != nullptr;
    for (int c = 0; c < table->Columns().Count(); ++c) {
      auto* column = table->Columns().As<TColumn>(c);
      if (!column || !column->InTable)
        continue;
      const std::string key = withOwner && !column->UDTOwner.empty()
                                  ? ownedKey(column->UDTOwner, column->GetDataType())
                                  : column->GetDataType();
      const std::string columnDefault = ownedKey(column->GetDefaultOwner(), column->GetDefaultName());
      // A column of another type is passed over, and so is one whose default is the same as the
      // type's own.
      if (!same(key, typeKey) || same(columnDefault, defaultKey))
        continue;
      const std::string target = TSqlQuoteIdent(column->InTable->GetOwner()) + "." +
                                 TSqlQuoteIdent(column->InTable->GetName()) + "." +
                                 TSqlQuoteIdent(column->ColName);
      // The column goes in as one literal such as N'[dbo].[Orders].[Phone]'. There is no
      // futureonly here because that argument applies to types, not to columns. The call is put in
      // the list for the start of the script.
      AddStr("exec sp_unbindefault " + TSqlNLiteral(target), TEOC::teGO, TToStringList::ttPre);
    }
  }
  return true;
}

bool TSQLSvrUDTScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  // The type to drop is the argument, not the writer's own script object, and sp_droptype takes
  // its name alone, without an owner.
  auto* udt = dynamic_cast<TUDT*>(SchemaTargetObject);
  if (!udt)
    return false;
  DoShowPrint("Dropping User Defined Type " + udt->GetName(), true);
  AddStr("exec sp_droptype " + TSqlNLiteral(udt->GetName()), TEOC::teGO);
  return true;
}

// Lists the names this type is tied to: its own, its default's and its rule's, each stored with
// the type as its object. An object that is not a type adds nothing and still returns true.
bool TSQLSvrUDTScript::GetDependentItems(TStringList& ADependList, bool) {
  auto* udt = dynamic_cast<TUDT*>(FScriptObject);
  if (!udt)
    return true;
  if (!udt->DisplayName().empty())
    ADependList.AddObject(udt->DisplayName(), udt);
  if (!udt->GetDefaultName().empty())
    ADependList.AddObject(MapOwner(udt->GetDefaultOwner(), true, true, false) +
                              udt->GetDefaultName(),
                          udt);
  if (!udt->RuleName.empty())
    ADependList.AddObject(MapOwner(udt->RuleOwner, true, true, false) + udt->RuleName, udt);
  return true;
}

// ---- SQL Server 2005 ------------------------------------------------------------------------

bool TSQLSvr2005UDTScript::Describe() {
  ClearAllScript();
  auto* udt = dynamic_cast<TUDT*>(FScriptObject);
  if (!udt)
    return false;
  // Describe_AlterAuth reads this field and writes nothing while it is null.
  FUDT = udt;
  if (!RequireName(*this, udt, "type name", udt->GetName()))
    return false;
  // CLR types branch off before the base type check, because they are defined by an assembly class
  // and not by a base type.
  if (udt->UDTType == TUDTType::utCLRType)
    return DescribeCLRType(*udt);
  if (!RequireName(*this, udt, "base type", udt->BaseType))
    return false;
  return RunWriterStep(*this, udt, "User defined type", [&] {
    if (ShowHints)
      AddStr("-- User Defined Type", TEOC::teNo);
    DoShowPrint(udt->DisplayName() + " User Defined Type", false);
    const std::string name = GetScriptName(udt);
    // Unlike CREATE TRIGGER, CREATE TYPE may follow an IF in the same batch, so the guard and the
    // statement are joined into one text without sp_executesql.
    std::string text = DescribeIfExists(name, true, gkType);
    if (!text.empty())
      text += "\r\n";
    // The size stays outside the brackets, as [varchar(20)] would be read as a type of that name.
    // A NOT NULL type Phone in dbo becomes CREATE TYPE [dbo].[Phone] FROM [varchar](20) NOT NULL.
    text += fmt::format("CREATE TYPE {} FROM {}{}{}", name, Q(udt->BaseType), SizeClause(*udt),
                        udt->Nullable ? " NULL" : " NOT NULL");
    AddStr(text, TEOC::teGO);
    Describe_AlterAuth();
    if (GenScriptMode == TGenScriptMode::gsmScripter)
      CurrentSetMode = TToStringList::ttPost;
    // Level 2013 passes this test but is turned away inside AddDefaultsAndRules by BindingsWanted.
    if (GenScriptAs != 2006)
      AddDefaultsAndRules(*udt);
    DescribeAdditional(*udt);
    return true;
  });
}

bool TSQLSvr2005UDTScript::DescribeCLRType(TUDT& UDT) {
  if (!RequireName(*this, &UDT, "assembly", UDT.Assembly))
    return false;
  return RunWriterStep(*this, &UDT, "CLR type", [&] {
    if (ShowHints)
      AddStr("-- User Defined CLR Type", TEOC::teNo);
    DoShowPrint(UDT.DisplayName() + " CLR Type", false);
    const std::string name = GetScriptName(&UDT);
    const std::string guard = DescribeIfExists(name, true, gkType);
    if (!guard.empty())
      AddStr(guard, TEOC::teNo);
    AddStr("CREATE TYPE " + name, TEOC::teNo);
    // The assembly and the class are bracketed separately, so a class with a namespace such as
    // My.Types.Point stays one name: [Geo].[My.Types.Point].
    AddStr(fmt::format("EXTERNAL NAME {}.{}", Q(UDT.Assembly), Q(UDT.AssemblyClass)),
           TEOC::teGO);
    FUDT = &UDT;
    Describe_AlterAuth();
    DescribeAdditional(UDT);
    return true;
  });
}

// Adds the ownership statement to the script and also returns its text, or an empty string when
// nothing was written. It has to come after the CREATE TYPE, since the type must exist before its
// owner can change.
std::string TSQLSvr2005UDTScript::Describe_AlterAuth() {
  if (!FScriptObject || !FUDT)
    return {};
  // The authorization switch exists only in the SQL Server options, so missing options or options
  // of another kind write no statement.
  const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(CompareOpts());
  if (!compare || compare->IgnoreAuthorization || FUDT->Principal().empty())
    return {};
  FUDT = dynamic_cast<TUDT*>(FScriptObject);
  if (!FUDT)
    return {};
  if (ShowHints)
    AddStr("-- Alter Authorization", TEOC::teNo);
  DoShowPrint("Alter " + FUDT->DisplayName() + " Type Authorization", true);
  std::string text = DescribeIfExists(GetScriptName(FUDT), false, gkType);
  if (!text.empty())
    text += "\r\n";
  // The type:: prefix is required, because ALTER AUTHORIZATION looks for a schema object when no
  // class is given.
  text += fmt::format("ALTER AUTHORIZATION ON type::{} TO {}", GetScriptName(FUDT),
                      Q(MapName(FUDT->Principal(), true)));
  AddStr(text, TEOC::teGO);
  return text;
}

bool TSQLSvr2005UDTScript::AddDefaultsAndRules(TUDT& UDT) {
  if (!BindingsWanted())
    return true;
  // The type is named here by its full script name, while the sp_addtype writer binds by the bare
  // type name.
  const std::string typeName = TSqlNLiteral(GetScriptName(&UDT));
  bool hinted = false;
  if (!UDT.GetDefaultName().empty()) {
    if (ShowHints)
      AddStr("-- Legacy Defaults and Rules", TEOC::teNo);
    hinted = true;
    AddRow(fmt::format("exec sp_bindefault {}, {}, futureonly",
                       TSqlNLiteral(GetScriptNameOf(UDT.GetDefaultOwner(), UDT.GetDefaultName())),
                       typeName),
           ClearEndingCRLF, false, false);
  }
  if (!UDT.RuleName.empty()) {
    if (ShowHints && !hinted)
      AddStr("-- Legacy Rules", TEOC::teNo);
    AddRow(fmt::format("exec sp_bindrule {}, {}, futureonly",
                       TSqlNLiteral(GetScriptNameOf(UDT.RuleOwner, UDT.RuleName)), typeName),
           ClearEndingCRLF, false, false);
  }
  return true;
}

bool TSQLSvr2005UDTScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  auto* udt = dynamic_cast<TUDT*>(SchemaTargetObject);
  if (!udt)
    return false;
  // The override is changed only after the null check, so the early return leaves it untouched.
  // Names built before it is restored all follow the same owner rule.
  const bool keep = FOverrideNoOwner;
  FOverrideNoOwner = true;
  DoShowPrint("Dropping User Defined Type " + GetPrintName(udt), true);
  // Guard and statement name the type that is dropped: the target's, by its own name.
  const std::string name = GetTargetName(udt);
  const std::string guard = DescribeIfExists(name, false, gkType);
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
  AddStr("DROP TYPE " + name, TEOC::teGO);
  FOverrideNoOwner = keep;
  return true;
}

// ---- SQL Server 2008 and later --------------------------------------------------------------

bool TSQLSvr2008UDTScript::Describe() {
  ClearAllScript();
  auto* udt = dynamic_cast<TUDT*>(FScriptObject);
  // Only these two model classes are accepted here; a null script object fails both casts and ends
  // the call as well.
  if (!dynamic_cast<TSQL2008UDT*>(FScriptObject) && !dynamic_cast<TSQLAzure12UDT*>(FScriptObject))
    return false;
  if (udt->UDTType == TUDTType::utTableType)
    return DescribeTableType(*udt);
  TSQLSvr2005UDTScript::Describe();
  return false;
}

bool TSQLSvr2008UDTScript::DescribeTableType(TUDT& UDT) {
  // A type of another class and a type without a table definition both end up as a null table, so
  // the single test below covers both.
  auto* sqlType = dynamic_cast<TSQLUDT*>(&UDT);
  TUDTTable* table = sqlType ? sqlType->Table() : nullptr;
  if (!table)
    return false;
  if (!RequireName(*this, &UDT, "type name", UDT.GetName()))
    return false;
  return RunWriterStep(*this, &UDT, "Table type", [&] {
    if (ShowHints)
      AddStr("-- User Defined Type", TEOC::teNo);
    DoShowPrint(UDT.DisplayName() + " Table Type", false);
    const std::string name = GetScriptName(&UDT);
    const std::string guard = DescribeIfExists(name, true, gkType);
    if (!guard.empty())
      AddStr(guard, TEOC::teNo);
    // The statement is put together over many AddStr calls and must stay in one batch, so the
    // pieces up to the closing parenthesis carry no GO.
    AddStr("CREATE TYPE " + name + " AS TABLE (", TEOC::teNo);
    // A table type's keys and constraints exist only inside its CREATE TYPE, and have no names.
    auto writer = std::make_unique<TSQLSvr2005TableScript>(FSchema, FTargetSchema, table,
                                                           FMapList, FScriptMgr);
    // The general settings are taken over first, so that the values set below have the last word.
    writer->SetItems(*this);
    writer->GenerateInlineConstraints = true;
    writer->FNoNameConstraint = true;
    // The lines of this writer are pasted between the parentheses of CREATE TYPE, where a PRINT
    // statement would be a syntax error.
    writer->ShowHints = false;
    writer->ShowPrint = false;
    writer->CurrentSetMode = TToStringList::ttStd;
    writer->DescribeCols(table, false);
    writer->DescribeEmbeddedConstraints();
    for (int i = 0; i < writer->Script().Count(); ++i)
      AddStr(writer->Script()[i], TEOC::teNo);
    // Memory-optimized types start with SQL Server 2014, so level 2013 and below get the plain
    // closing parenthesis. SQL Server refuses DDL on memory-optimized objects inside a user
    // transaction, which is why the script manager is told to stop using one.
    if (GenScriptAs > 2013 && table->IsMemoryOpt) {
      AddStr(") WITH (MEMORY_OPTIMIZED = ON)", TEOC::teGO);
      if (FScriptMgr)
        FScriptMgr->StopTransaction = true;
      SetIsMemType(IsMemType() + 1);
    } else {
      AddStr(")", TEOC::teGO);
    }
    for (int i = 0; i < writer->Indexes().Count(); ++i)
      AddStr(writer->Indexes()[i], TEOC::teNo);
    // This path does not pass through the Describe of the 2005 writer, so the field must be set
    // here for the ownership statement to be written.
    FUDT = &UDT;
    Describe_AlterAuth();
    return true;
  });
}

bool TSQLSvr2008UDTScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* udt = dynamic_cast<TSQLUDT*>(SchemaTargetObject);
  // Dropping a memory-optimized type is also barred from a user transaction. The flag is read from
  // the type being dropped, and the DROP text itself is the same as for other types.
  if (udt && udt->Table() && udt->Table()->IsMemoryOpt) {
    if (FScriptMgr)
      FScriptMgr->StopTransaction = true;
    SetIsMemType(IsMemType() + 1);
  }
  return TSQLSvr2005UDTScript::DescribeDrop(SchemaTargetObject);
}

void RegisterSqlSvrUDTWriters() {
  // Each generation is registered under its own name, so a new writer class needs a line of its
  // own here.
  RegisterSqlSvrWriterClass<TSQLSvrUDTScript>("TSQLSvrUDTScript");
  RegisterSqlSvrWriterClass<TSQLSvr2005UDTScript>("TSQLSvr2005UDTScript");
  RegisterSqlSvrWriterClass<TSQLSvr2008UDTScript>("TSQLSvr2008UDTScript");
}

} // namespace orv
