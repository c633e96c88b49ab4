// The statements most SQL Server object kinds share: the guarded DROP, the ALTER of a module
// from its CREATE text, ALTER AUTHORIZATION, the refresh of a module, CREATE SCHEMA for a schema
// the target lacks, and the database statements.

#include "script/sqlserver/sqlsvr_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "mapping/map_parser.h"
#include "model/definitions.h"
#include "model/stored_lists.h"
#include "model/routines.h"
#include "model/schema.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_user.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"
#include "sqltext/def_convert.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

namespace {

std::string ObjectKindText(const TSchema* Schema, const TBaseObject& Object) {
  return Schema ? Schema->CvtObjectType(Object.ObjectType(), false, false) : std::string();
}

// The guard kind of a drop by the object's class, and whether the owner is the second name.
struct TDropGuard {
  int Kind;
  bool WithOwner;
};

TDropGuard DropGuardOf(const TBaseObject& Object) {
  if (dynamic_cast<const TXMLSchemaCollection*>(&Object))
    return {gkXmlSchemaCollection, true};
  if (dynamic_cast<const TAssembly*>(&Object))
    return {gkAssembly, false};
  if (dynamic_cast<const TSQLUser*>(&Object) || dynamic_cast<const TSQL2005User*>(&Object))
    return {gkDatabaseUser, false};
  if (dynamic_cast<const TRemoteServiceBinding*>(&Object))
    return {gkRemoteServiceBinding, false};
  if (dynamic_cast<const TPartitionScheme*>(&Object))
    return {gkPartitionScheme, false};
  if (dynamic_cast<const TPartitionFunction*>(&Object))
    return {gkPartitionFunction, false};
  if (dynamic_cast<const TRoute*>(&Object))
    return {gkRoute, false};
  if (dynamic_cast<const TMessageType*>(&Object))
    return {gkMessageType, false};
  if (dynamic_cast<const TColumnEncKey*>(&Object))
    return {gkColumnEncryptionKey, false};
  if (dynamic_cast<const TService*>(&Object))
    return {gkService, false};
  if (dynamic_cast<const TContract*>(&Object))
    return {gkContract, false};
  if (dynamic_cast<const TSQLSecurityPolicy*>(&Object))
    return {gkSecurityPolicy, true};
  if (dynamic_cast<const TSearchPropertyList*>(&Object))
    return {gkSearchPropertyList, true};
  return {gkObject, false};
}

} // namespace

bool TSQLSvrScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!object || object->DisplayName().empty())
    return false;
  FOverrideNoOwner = true;
  const std::string kind = ObjectKindText(FSchema, *object);
  DoShowPrint(fmt::format("Dropping {} {}", kind, GetPrintName(object)), true);
  if (dynamic_cast<const TSQLPlanGuide*>(object)) {
    // SQL Server has no DROP PLAN GUIDE, and plan guides are not in sys.objects: a guide is
    // found in sys.plan_guides and dropped through sp_control_plan_guide.
    if (GuardsWanted())
      AddStr(fmt::format("IF EXISTS ( SELECT 1 FROM sys.plan_guides WHERE name = {} )",
                         TSqlNLiteral(object->GetName())),
             TEOC::teNo);
    AddStr(fmt::format("EXEC sp_control_plan_guide N'DROP', {}", TSqlNLiteral(object->GetName())),
           TEOC::teGO);
    FOverrideNoOwner = false;
    return true;
  }
  const TEOC end = object->ObjectType() == TObjectType::otStoplist ||
                           object->ObjectType() == TObjectType::otSearchPropertyList
                       ? TEOC::teSemiGo
                       : TEOC::teGO;
  // Guard and statement name the object in the target alike: its own owner, not the mapped one.
  const std::string target = GetTargetName(object);
  const TDropGuard guard = DropGuardOf(*object);
  if (guard.Kind == gkObject)
    AddStr(DescribeIfExists(target, false, gkObject), TEOC::teNo);
  else
    AddStr(DescribeIfExists(object->GetName(), false, guard.Kind,
                            guard.WithOwner ? object->GetOwner() : std::string()),
           TEOC::teNo);
  AddStr(fmt::format("DROP {} {}", UpperCaseAscii(kind), target), end);
  FOverrideNoOwner = false;
  return true;
}

bool TSQLSvrScript::Describe() {
  UnknownItemAlert("Object", FScriptObject ? FScriptObject->DisplayName() : std::string("nil"));
  return false;
}

bool TSQLSvrScript::DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) {
  auto* definition = dynamic_cast<TGeneralDefinition*>(SchemaTargetObject);
  if (!definition) {
    // Only definitions (views, routines, triggers) are altered by their text. Anything else
    // here is an internal fault: it is named in an alert rather than raised, which would end
    // the whole script.
    UnknownItemAlert("Object to alter",
                     SchemaTargetObject ? SchemaTargetObject->DisplayName() : std::string("nil"));
    return false;
  }
  std::string text = definition->Definition();
  const TBaseCompareOptions* compare = CompareOpts();
  if (FTargetIsEncrypted && compare && compare->IgnoreWithEncryption) {
    TMapParser parser;
    const TObjStyle removeStyle = dynamic_cast<TSQLUserFunction*>(definition)
                                      ? TObjStyle::osFunc
                                      : TObjStyle::osOther;
    if (parser.RemoveWithEncryption(text, removeStyle) == text)
      text = parser.InsertWithEncryption(text, static_cast<TObjStyle>(EncryptionStyle()));
  }
  TDefConvert convert;
  const std::string alter =
      convert.ChangeToAlter(text, SpecialAction == 1 ? TSchemaBind::sbRemove : TSchemaBind::sbKeep);
  DoShowPrint(fmt::format("{} {}", ObjectKindText(FSchema, *definition), GetPrintName(definition)),
              false);
  if (!dynamic_cast<TAssembly*>(definition))
    CheckSets(dynamic_cast<TComplexDefinition*>(definition), true);
  const auto* procedure = dynamic_cast<const TSQLStoredProcedure*>(definition);
  if (procedure && procedure->ProcedureType == TProcedureType::ptNumbered)
    AddStr(alter, TEOC::teNo);
  else
    AddRow(Describe_IfE_Def(definition, alter, -1), ClearEndingCRLF, false, false);
  return true;
}

std::string TSQLSvrScript::Describe_AlterAuth() {
  const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(CompareOpts());
  const auto* object = dynamic_cast<const TBaseObject*>(FScriptObject);
  if (!compare || compare->IgnoreAuthorization || !object ||
      GenScriptMode == TGenScriptMode::gsmCompare)
    return {};
  const std::string principal = object->Principal();
  const std::string owner = object->GetOwner();
  if (!principal.empty() && !owner.empty() && LowerCaseAscii(principal) != LowerCaseAscii(owner)) {
    if (ShowHints)
      AddStr("-- Alter Authorization", TEOC::teNo);
    DoShowPrint(fmt::format("{} Authorization", GetPrintName(object)), false);
    AddStr(fmt::format("ALTER AUTHORIZATION ON Object::{} TO {} ", GetScriptName(object),
                       Q(principal)),
           TEOC::teGO);
  } else if (GenScriptMode == TGenScriptMode::gsmScripter && principal.empty() && !owner.empty()) {
    DoShowPrint(fmt::format("{} Authorization", GetPrintName(object)), false);
    AddStr(fmt::format("ALTER AUTHORIZATION ON Object::{} TO SCHEMA OWNER ",
                       GetScriptName(object)),
           TEOC::teGO);
  }
  return {};
}

std::string TSQLSvrScript::DescribeRefreshModule() {
  ClearAllScript();
  if (const auto* object = dynamic_cast<const TBaseObject*>(FScriptObject)) {
    if (ShowHints)
      AddStr("-- Refresh Module", TEOC::teNo);
    DoShowPrint(fmt::format("{} Refresh Module", GetPrintName(object)), false);
    AddStr(fmt::format("exec sp_refreshsqlmodule {}", TSqlLiteral(GetScriptName(object))),
           TEOC::teGO);
  }
  return {};
}

std::string TSQLSvrScript::Describe_SpecialSchema(const TBaseObject* Item) {
  if (!Item)
    return {};
  const std::string schema = Item->GetOwner();
  const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(CompareOpts());
  // A schema of a source converted from another kind of server has no principal of its name
  // on the target: it is left to the database owner.
  const bool converted = FSchema && FSchema->OriginalSchemaClass &&
                         FSchema->OriginalSchemaClass->Name().find("TSQL") == std::string::npos;
  std::string text = (compare && compare->IgnoreAuthorization) || converted
                         ? fmt::format("CREATE SCHEMA {}", Q(schema))
                         : fmt::format("CREATE SCHEMA {}\r\nAUTHORIZATION {}", Q(schema),
                                       Q(schema));
  if (GenScriptMode == TGenScriptMode::gsmScripter && GuardsWanted()) {
    // The guard tests the schema being created, by its plain name.
    const std::string guard = DescribeIfExists(schema, true, gkSchema);
    text = guard + (guard.empty() ? "" : "\r\n") +
           fmt::format("exec sp_executesql N'{}'", TSqlEscapeLiteral(text));
  }
  AddStr(text, TEOC::teGO);
  return text;
}

std::string TSQLSvrScript::Describe_AlterDatabase() const {
  const TSQLSvrScriptOptions* script = SqlScriptOptions();
  if (script && (script->AddUseInSchema || script->ForceCurrentForDatabase))
    return "ALTER DATABASE CURRENT ";
  return fmt::format("ALTER DATABASE {} ", Q(FTargetSchema ? FTargetSchema->DatabaseName : ""));
}

std::string TSQLSvrScript::Describe_Alter_DB_Change_Track() {
  ClearAllScript();
  const auto* source = dynamic_cast<const TSQL2008Schema*>(FSchema);
  const auto* target = dynamic_cast<const TSQL2008Schema*>(FTargetSchema);
  if (!FScriptObject || !source || !target || target->ChangeTrackDB)
    return {};
  CurrentSetMode = TToStringList::ttTranPre;
  const std::string retention =
      fmt::format("(CHANGE_RETENTION = {} {}, AUTO_CLEANUP = {})", source->Retention_Period,
                  source->Retention_Desc, source->CT_Auto_Cleanup ? "ON" : "OFF");
  if (ShowHints)
    AddStr("-- Alter Database to Support Change Tracking", TEOC::teNo);
  DoShowPrint(fmt::format("Alter Database {} to Support Change Tracking", target->DatabaseName),
              true);
  AddStr(Describe_AlterDatabase(), TEOC::teNo);
  AddStr(fmt::format("  SET CHANGE_TRACKING = ON {}", retention), TEOC::teGO);
  return PreTransScript().Text();
}

std::string TSQLSvrScript::Describe_CreateDB(const std::string& Details) {
  Script().Clear();
  // Parts holding a comma, a blank or a quote come in double quotes.
  const std::vector<std::string> items = ReadCreateInfo(Details);
  if (items.size() != 4)
    return "-- Failed: The Scripter could not find the Database Name";
  const std::string& name = items[0];
  auto folder = [](std::string Path) {
    if (!Path.empty() && Path.back() != '\\' && Path.back() != '/')
      Path += Path.find('/') != std::string::npos && Path.find('\\') == std::string::npos ? '/'
                                                                                         : '\\';
    return Path;
  };
  const std::string lower = LowerCaseAscii(name);
  AddStr(fmt::format("CREATE DATABASE {}", TSqlQuoteIdent(name)), TEOC::teNo);
  if (items[1] != "NONE")
    AddStr(fmt::format("   ON PRIMARY ( NAME = {}, FILENAME = {} )", TSqlNLiteral(name + "_dat"),
                       TSqlNLiteral(folder(items[1]) + lower + "dat.mdf")),
           TEOC::teNo);
  if (items[2] != "NONE")
    AddStr(fmt::format("   LOG ON ( NAME = {}, FILENAME = {} )", TSqlNLiteral(name + "_log"),
                       TSqlNLiteral(folder(items[2]) + lower + "log.ldf")),
           TEOC::teNo);
  if (items[3] != "NONE")
    AddStr(fmt::format("   COLLATE {}", items[3]), TEOC::teNo);
  AddStr("", TEOC::teGO);
  return Script().Text();
}

} // namespace orv
