// Object types with their bodies, sequences, packages and bodies, schemas, users, database
// links, XML schema collections and materialized view logs.

#include "script/oracle/oracle_code_scripts.h"

#include "script/oracle/oracle_password_settings.h"

#include "core/text_compare.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_security.h"
#include "model/schema.h"
#include "project/ora_options.h"
#include "project/options.h"

#include <fmt/format.h>

#include <vector>

namespace orv {

static const char* const kLF = "\n";

static bool IsCompare(const TOracleScript& Writer) {
  return Writer.GenScriptMode == TGenScriptMode::gsmCompare;
}

static std::string OwnerOf(const TOracleScript& Writer, const TBasicObject* Object) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  return object ? Writer.MapOwner(object->GetOwner(), true, false, false) : std::string();
}

// ---- Object type ---------------------------------------------------------------------------

std::string TOracleUDTScript::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0: return "CREATE OR REPLACE TYPE ";
  case 2: return fmt::format("DROP TYPE {}", name);
  case 3: return "CREATE OR REPLACE TYPE BODY ";
  case 5: return fmt::format("DROP TYPE BODY {}", name);
  case 6: return fmt::format("CREATE OR REPLACE TYPE {}", OwnerOf(*this, GetScriptObject()));
  case 7: return fmt::format("CREATE OR REPLACE TYPE BODY {}", OwnerOf(*this, GetScriptObject()));
  default: return {};
  }
}

static bool StartsWithText(const std::string& Text, const std::string& Prefix) {
  return Text.size() >= Prefix.size() && SameText(Text.substr(0, Prefix.size()), Prefix);
}

void TOracleUDTScript::FixAlterTypes(const std::string& Owner, const std::string& Name) {
  TStringList& script = Script();
  for (int i = 0; i < script.Count(); ++i) {
    const std::string line = script[i];
    const std::string text = OraTrimLeft(line);
    if (!StartsWithText(text, "ALTER TYPE"))
      continue;
    const std::string lead = line.substr(0, line.size() - text.size());
    std::string kw;
    if (StartsWithText(text, "ALTER TYPE BODY "))
      kw = "ALTER TYPE BODY ";
    else if (StartsWithText(text, "ALTER TYPE "))
      kw = "ALTER TYPE ";
    if (!kw.empty()) {
      const std::string rest = text.substr(kw.size());
      const std::size_t stop = std::min(rest.find_first_of(" \t"), rest.size());
      std::string token = rest.substr(0, stop);
      std::string bare = token;
      bare.erase(std::remove(bare.begin(), bare.end(), '"'), bare.end());
      if (!token.empty() && token.find('.') == std::string::npos && SameText(bare, Name))
        script.SetStrings(i, lead + kw + DisplayOwnerName(Owner, Name) + rest.substr(stop));
    }
    // The statement runs on its own: the unit before it is ended by a "/" line.
    int before = i - 1;
    while (before >= 0 && OraTrim(script[before]).empty())
      --before;
    if (before < 0 || OraTrim(script[before]) != "/") {
      script.Insert(i, "/");
      ++i;
    }
    // A plain statement ends with ";": the "/" that closed it as a unit goes.
    for (int slash = i; slash < script.Count(); ++slash) {
      if (OraTrim(script[slash]) != "/")
        continue;
      int last = slash - 1;
      while (last >= i && OraTrim(script[last]).empty())
        --last;
      if (last >= i) {
        const std::string trimmed = OraTrimRight(script[last]);
        if (trimmed.empty() || trimmed.back() != ';')
          script.SetStrings(last, trimmed + ";");
      }
      script.Delete(slash);
      break;
    }
  }
}

// Whether a type's text holds more than the statement head (a definition regenerated from an
// empty one is "CREATE OR REPLACE TYPE" and a "/" line).
static bool HasSpecification(const std::string& Definition) {
  std::string text = OraTrim(Definition);
  if (StartsWithText(text, "CREATE OR REPLACE TYPE"))
    text = text.substr(std::string("CREATE OR REPLACE TYPE").size());
  return text.find_first_not_of(" \t\r\n/;") != std::string::npos;
}

bool TOracleUDTScript::Describe() {
  ClearAllScript();
  auto* type = dynamic_cast<TOracleUDT*>(GetScriptObject());
  if (!type || !NameIsWritable(type))
    return false;
  // A type without a specification would be a bare CREATE OR REPLACE TYPE. SQL Server's alias
  // and CLR types come so: Oracle has neither, and the columns of an alias type already take
  // its base type.
  if (!IsCompare(*this) && !HasSpecification(type->Definition()) &&
      OraTrim(type->TypeBody).empty()) {
    const std::string name = DisplayObjectName(type);
    const bool from_sql_server = FSchema && FSchema->OriginalSchemaClass &&
                                 FSchema->OriginalSchemaClass->Name().find("TSQL") == 0;
    AddAlert(TErrorState::esWarning, "Type",
             from_sql_server
                 ? fmt::format("The type {} is a SQL Server alias or CLR type, which Oracle has "
                               "no form of: it is left out, and its columns take its base type",
                               name)
                 : fmt::format("The type {} is left out: it has no specification", name),
             -1, name, false);
    return true;
  }
  if (ShowHints && IncludeAddionalObjects)
    AddStr("-- Type (User Defined)", TEOC::teNo);
  DoShowPrint(fmt::format("{} Type(User Defined)", DisplayObjectName(type)), false);
  TmpMappedDef = type->MappedDef;
  if (IsCompare(*this)) {
    DescribeDefinition(DescribeName(0) + OraTrimLeft(type->Definition()), type->GetName(),
                       type->GetOwner(), TmpMappedDef, true, -1, "", false, false);
    FixAlterTypes(type->GetOwner(), type->GetName());
    type->MappedDef = ScriptAsText();
  } else {
    DescribeDefinition(OraTrimLeft(type->Definition()), type->GetName(), type->GetOwner(),
                       TmpMappedDef, true, 6, "", false, false);
    FixAlterTypes(type->GetOwner(), type->GetName());
  }
  if (type->TypeBody.empty())
    return true;
  if (IsCompare(*this)) {
    TStringList kept;
    kept.SetLineBreak(kLF);
    AppendList(kept, Script());
    ClearAllScript();
    TmpMappedDef = type->TypeBody;
    DescribeDefinition(DescribeName(3) + OraTrimLeft(type->TypeBody), type->GetName(),
                       type->GetOwner(), TmpMappedDef, true, 3, "", false, false);
    type->MappedTypeBody = ScriptAsText();
    ClearAllScript();
    AppendList(Script(), kept);
  } else {
    TmpMappedDef = type->MappedTypeBody;
    DescribeDefinition(OraTrimLeft(type->TypeBody), type->GetName(), type->GetOwner(),
                       GenScriptMode == TGenScriptMode::gsmScripter ? std::string() : TmpMappedDef,
                       true, 7, "", false, false);
  }
  return true;
}

bool TOracleUDTScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* target = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!target || !NameIsWritable(target))
    return false;
  DoShowPrint(fmt::format("Dropping {} {}", KindWord(target, true), target->GetName()), true);
  AddStr(fmt::format("DROP TYPE {} FORCE", DisplayObjectName(target)), TEOC::teSemiCRLF);
  return true;
}

// ---- Sequence ------------------------------------------------------------------------------

std::string TOracleSequenceScript::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0: return fmt::format("CREATE SEQUENCE {} ", name);
  case 1: return fmt::format("ALTER SEQUENCE {} ", name);
  case 2: return fmt::format("DROP SEQUENCE {}", name);
  default: return {};
  }
}

/// A catalog number as written: digits with an optional sign; nothing for the markers of a
/// value that was not read ("NA", "-999999").
static bool IsReadNumber(const std::string& Value) {
  if (Value.empty() || Value == "NA" || Value == "-999999")
    return false;
  const std::size_t start = Value[0] == '-' ? 1 : 0;
  return start < Value.size() &&
         Value.find_first_not_of("0123456789", start) == std::string::npos;
}

bool TOracleSequenceScript::Describe() {
  ClearAllScript();
  auto* sequence = dynamic_cast<TOracleSequence*>(GetScriptObject());
  if (!sequence || !NameIsWritable(sequence))
    return false;
  if (ShowHints)
    AddStr("-- Sequence", TEOC::teNo);
  DoShowPrint(fmt::format("{} Sequence", DisplayObjectName(sequence)), false);
  AddStr(DescribeName(0), TEOC::teNo);
  std::string steps;
  if (IsReadNumber(sequence->IncValue))
    steps += "INCREMENT BY " + sequence->IncValue;
  if (IsReadNumber(sequence->LastNumber))
    steps += (steps.empty() ? "" : " ") + std::string("START WITH ") + sequence->LastNumber;
  if (!steps.empty())
    AddStr(steps, TEOC::teNo);
  std::string limits;
  if (sequence->MinValue != "NA")
    limits += " MINVALUE " + sequence->MinValue;
  if (sequence->MaxValue != "NA")
    limits += " MAXVALUE " + sequence->MaxValue;
  if (!OraTrimLeft(limits).empty())
    AddStr(OraTrimLeft(limits), TEOC::teNo);
  std::string options;
  if (sequence->Cache == "0")
    options = "NOCACHE";
  else if (IsReadNumber(sequence->Cache) && sequence->Cache[0] != '-')
    options = "CACHE " + sequence->Cache;
  options += sequence->Cycle ? " CYCLE" : " NOCYCLE";
  options += sequence->Order ? " ORDER" : " NOORDER";
  AddStr(OraTrimLeft(options), TEOC::teNo);
  if (!IsCompare(*this))
    AddStr(kLF, TEOC::tePreSemi);
  return true;
}

// ---- Package and package body --------------------------------------------------------------

std::string TOraclePackageScript::DescribeName(int Style) {
  switch (Style) {
  case 0: return "CREATE OR REPLACE PACKAGE ";
  case 2:
    return fmt::format("DROP PACKAGE {}",
                       ProgStyleName("package", dynamic_cast<const TBaseObject*>(GetScriptObject())));
  case 3: return fmt::format("CREATE OR REPLACE PACKAGE {}", OwnerOf(*this, GetScriptObject()));
  default: return {};
  }
}

std::string TOraclePackageBodyScript::DescribeName(int Style) {
  switch (Style) {
  case 0: return "CREATE OR REPLACE PACKAGE BODY ";
  case 2: return fmt::format("DROP PACKAGE BODY {}", DisplayObjectName(GetScriptObject()));
  case 3:
    return fmt::format("CREATE OR REPLACE PACKAGE BODY {}", OwnerOf(*this, GetScriptObject()));
  default: return {};
  }
}

template <class TPackage>
static bool DescribePackage(TOracleScript& Writer, const char* Kind, bool IsSpecification,
                            std::string& TmpMappedDef) {
  Writer.ClearAllScript();
  auto* package = dynamic_cast<TPackage*>(Writer.GetScriptObject());
  if (!package || !Writer.NameIsWritable(package))
    return false;
  if (Writer.ShowHints && Writer.IncludeAddionalObjects)
    Writer.AddComment(Kind);
  Writer.DoShowPrint(fmt::format("{} {}", Writer.DisplayObjectName(package), Kind), false);
  TmpMappedDef = package->MappedDef;
  const std::string text = Writer.DescribeName(0) + OraTrimLeft(package->Definition());
  if (!IsCompare(Writer)) {
    Writer.DescribeDefinition(text, package->GetName(), package->GetOwner(), TmpMappedDef, true, 3,
                              "", false, IsSpecification);
  } else {
    Writer.DescribeDefinition(text, package->GetName(), package->GetOwner(), TmpMappedDef, true, -1,
                              "", false, false);
    package->MappedDef = Writer.ScriptAsText();
  }
  return true;
}

bool TOraclePackageScript::Describe() {
  return DescribePackage<TOraclePackage>(*this, "Package", true, TmpMappedDef);
}

bool TOraclePackageBodyScript::Describe() {
  return DescribePackage<TOraclePackageBody>(*this, "Package Body", false, TmpMappedDef);
}

// ---- Schema --------------------------------------------------------------------------------

bool TOraDBSchemaScript::Describe() {
  ClearAllScript();
  auto* schema = dynamic_cast<TOraDBSchema*>(GetScriptObject());
  if (!schema)
    return false;
  if (ShowHints)
    AddStr("-- Schema", TEOC::teNo);
  DoShowPrint(fmt::format("{} Schema", schema->SchemaName), false);
  // An Oracle schema is made by its user; CREATE SCHEMA only groups statements.
  AddComment(fmt::format("Schema {} is created with its user", Ident(schema->SchemaName)));
  return true;
}

// ---- User ----------------------------------------------------------------------------------

std::string TOracleUserScript::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0: return fmt::format("CREATE USER {} ", name);
  case 1: return fmt::format("ALTER USER {} ", name);
  case 2: return fmt::format("DROP USER {}", name);
  default: return {};
  }
}

bool TOracleUserScript::Describe() {
  ClearAllScript();
  auto* user = dynamic_cast<TOracleUser*>(GetScriptObject());
  if (!user || !NameIsWritable(user))
    return false;
  if (const TOraCompareOptions* compare = OraCompare(); compare && compare->IgnoreUsers)
    return false;
  const std::string name = DisplayObjectName(user);
  if (ShowHints)
    AddStr("-- User", TEOC::teNo);
  DoShowPrint(fmt::format("{} User", name), false);
  std::string text = OraTrimRight(DescribeName(0)) + kLF;
  if (user->Password == "EXTERNAL") {
    text += "IDENTIFIED EXTERNALLY";
  } else if (user->Password == "GLOBAL") {
    text += "IDENTIFIED GLOBALLY AS '" + OraLiteralBody(user->ExternalName) + "'";
  } else if (!OraPasswordIsPlaceholder(user->Password, FOptions) &&
             OraScriptPasswordHashes(FOptions)) {
    text += "IDENTIFIED BY VALUES '" + OraLiteralBody(user->Password) + "'";
  } else {
    // No password of the source reaches the script: each user gets one of its own, drawn from
    // the cryptographic generator, which must be changed once the script has run.
    text += "IDENTIFIED BY \"" + TBaseObject::GenPassword() + "\"";
    AddAlert(TErrorState::esWarning, "Generated password",
             fmt::format("The user {} is created with a generated password that must be changed "
                         "after the script has run",
                         name),
             -1, name, false);
  }
  if (!user->DefaultSchema.empty())
    text += std::string(kLF) + "DEFAULT TABLESPACE " + Tablespace(user->DefaultSchema);
  if (!user->TempSchema.empty())
    text += std::string(kLF) + "TEMPORARY TABLESPACE " + Tablespace(user->TempSchema);
  AddStr(text + ";", TEOC::teNo);
  return true;
}

bool TOracleUserScript::DescribeAlter(TBasicObject* SchemaTargetObject, int) {
  ClearAllScript();
  auto* user = dynamic_cast<TOracleUser*>(GetScriptObject());
  auto* target = dynamic_cast<TOracleUser*>(SchemaTargetObject);
  if (!user || !target || !NameIsWritable(user))
    return false;
  std::vector<std::string> clauses;
  if (!OraPasswordIsPlaceholder(user->Password, FOptions) && OraScriptPasswordHashes(FOptions) &&
      user->Password != target->Password && user->Password != "EXTERNAL" &&
      user->Password != "GLOBAL")
    clauses.push_back("IDENTIFIED BY VALUES '" + OraLiteralBody(user->Password) + "'");
  if (!user->DefaultSchema.empty() && user->DefaultSchema != target->DefaultSchema)
    clauses.push_back("DEFAULT TABLESPACE " + Tablespace(user->DefaultSchema));
  if (!user->TempSchema.empty() && user->TempSchema != target->TempSchema)
    clauses.push_back("TEMPORARY TABLESPACE " + Tablespace(user->TempSchema));
  if (!user->Profile.empty() && user->Profile != target->Profile)
    clauses.push_back("PROFILE " + Ident(user->Profile));
  const auto locked = [](TUserStatus Status) {
    return Status == TUserStatus::usLocked || Status == TUserStatus::usExpiredLocked;
  };
  const auto expired = [](TUserStatus Status) {
    return Status == TUserStatus::usExpired || Status == TUserStatus::usExpiredLocked;
  };
  if (locked(user->Status) != locked(target->Status))
    clauses.push_back(locked(user->Status) ? "ACCOUNT LOCK" : "ACCOUNT UNLOCK");
  if (expired(user->Status) && !expired(target->Status))
    clauses.push_back("PASSWORD EXPIRE");
  if (clauses.empty())
    return true;
  const std::string name = DisplayObjectName(user);
  // The user exists and is altered: its REM line says so.
  const bool as_alter = AsAlter;
  AsAlter = true;
  DoShowPrint(fmt::format("{} User", name), false);
  AsAlter = as_alter;
  std::string text = OraTrimRight(DescribeName(1));
  for (const std::string& clause : clauses)
    text += std::string(kLF) + clause;
  AddStr(text + ";", TEOC::teNo);
  return true;
}

// ---- Database link -------------------------------------------------------------------------

std::string TOracleDBLinkScript::DescribeName(int Style) {
  const auto* link = dynamic_cast<const TBaseObject*>(GetScriptObject());
  const std::string name = link ? Ident(link->GetName()) : std::string();
  switch (Style) {
  case 0: return fmt::format("CREATE DATABASE LINK {} ", name);
  case 1: return fmt::format("ALTER DATABASE LINK {} ", name);
  case 2: return fmt::format("DROP DATABASE LINK {}", name);
  default: return {};
  }
}

bool TOracleDBLinkScript::Describe() {
  ClearAllScript();
  auto* link = dynamic_cast<TOracleDBLink*>(GetScriptObject());
  if (!link || !TextIsWritable(link->GetName(), "database link"))
    return false;
  if (ShowHints)
    AddStr("-- Database Link", TEOC::teNo);
  DoShowPrint(fmt::format("{} DB Link", link->GetName()), false);
  if (!link->User.empty()) {
    // CONNECT TO needs the remote user's password, which no load reads: the link is left to
    // the user rather than created with a made-up one.
    AddComment(fmt::format("{}CONNECT TO {} is not scripted: its password is not known", DescribeName(0),
                           Ident(link->User)));
    AddAlert(TErrorState::esBad, "Database link",
             fmt::format("The database link {} connects as {}; its password is not known, so the "
                         "link is not scripted",
                         link->GetName(), link->User),
             -1, link->GetName(), false);
    return true;
  }
  std::string text = OraTrimRight(DescribeName(0));
  if (!link->Host.empty())
    text += std::string(kLF) + "USING '" + OraLiteralBody(link->Host) + "'";
  AddStr(text + ";", TEOC::teNo);
  return true;
}

bool TOracleDBLinkScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* link = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!link || !TextIsWritable(link->GetName(), "database link"))
    return false;
  DoShowPrint(fmt::format("Dropping {} {}", KindWord(link, true), link->GetName()), true);
  AddStr("DROP DATABASE LINK " + Ident(link->GetName()), TEOC::teSemiCRLF);
  return true;
}

// ---- XML schema collection -----------------------------------------------------------------

bool TOracleXMLSchemaCollectionScript::Describe() {
  ClearAllScript();
  auto* collection = dynamic_cast<TOraXMLSchemaCollection*>(GetScriptObject());
  if (!collection || !NameIsWritable(collection))
    return false;
  const std::string name = DisplayObjectName(collection);
  if (ShowHints)
    AddStr("-- XML Schema Collection", TEOC::teNo);
  DoShowPrint(fmt::format("{} XML Schema Collection", name), false);
  AddStr(fmt::format("CREATE XML SCHEMA COLLECTION {} AS", name), TEOC::teNo);
  if (!collection->XMLDef.empty())
    AddStr(collection->XMLDef, TEOC::teNo);
  AddStr(fmt::format("N'{}'", OraLiteralBody(collection->Content)), TEOC::teSemi);
  return true;
}

// ---- Materialized view log -----------------------------------------------------------------

std::string TOracleMaterialViewScriptLog::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0: return fmt::format("CREATE MATERIALIZED VIEW LOG ON {}", name) + kLF;
  case 1: return fmt::format("ALTER MATERIALIZED VIEW LOG ON {}", name);
  case 2: return fmt::format("DROP MATERIALIZED VIEW LOG ON {}", name);
  default: return {};
  }
}

bool TOracleMaterialViewScriptLog::Describe() {
  ClearAllScript();
  auto* log = dynamic_cast<TOracleMaterializedViewLog*>(GetScriptObject());
  if (!log || !NameIsWritable(log))
    return false;
  if (ShowHints && IncludeAddionalObjects)
    AddStr("-- Materialized View Log", TEOC::teNo);
  DoShowPrint(fmt::format("{} Materialized View Log", DisplayObjectName(log)), false);
  AddStr(OraTrimRight(DescribeName(0)), TEOC::teNo);
  if (log->PrimaryKey && log->RowId)
    AddStr("WITH PRIMARY KEY, ROWID", TEOC::teNo);
  else if (log->PrimaryKey)
    AddStr("WITH PRIMARY KEY", TEOC::teNo);
  else if (log->RowId)
    AddStr("WITH ROWID", TEOC::teNo);
  AddStr(log->IncludeNewValues ? "INCLUDING NEW VALUES" : "EXCLUDING NEW VALUES", TEOC::teNo);
  AddStr("", TEOC::tePreSemi);
  return true;
}

bool TOracleMaterialViewScriptLog::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* target = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!target || !NameIsWritable(target))
    return false;
  DoShowPrint(fmt::format("Dropping {} {}", KindWord(target, true), target->GetName()), true);
  AddStr(DescribeName(2), TEOC::teSemiCRLF);
  return true;
}

} // namespace orv
