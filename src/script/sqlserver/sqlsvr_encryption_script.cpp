/*
 * Writes the T-SQL that creates and drops column master keys and column encryption keys, and that
 * creates security policies. Each create method clears the old text, casts the object to its kind,
 * checks that everything it refers to is present, and only then adds the guard and the statement,
 * closing with GO. An object with a missing reference is reported through MissingReference and
 * still counts as handled (true), while false means that the object is of the wrong kind or
 * absent. Encrypted values have no statement of their own: a request for one is turned into a
 * request for its key.
 */
#include "script/sqlserver/sqlsvr_encryption_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_security.h"

#include <fmt/format.h>

namespace orv {

namespace {

// The first key of the schema whose name equals the value's key name, case ignored.
TColumnEncKey* KeyOfValue(const TSchema* Schema, const TColumnEncKeyValues& Value) {
  // Other schema kinds hold no column encryption keys, so the lookup ends with null, the same
  // answer as for a key that is not found.
  const auto* schema = dynamic_cast<const TSQLSvrSchema*>(Schema);
  if (!schema)
    return nullptr;
  const std::string wanted = UpperCaseAscii(Value.GetName());
  for (int i = 0; i < schema->ColEncKeys().Count(); ++i) {
    auto* key = schema->ColEncKeys().As<TColumnEncKey>(i);
    if (key && UpperCaseAscii(key->GetName()) == wanted)
      return key;
  }
  return nullptr;
}

} // namespace

bool TSQLSvrMasterKeyScript::Describe() {
  ClearAllScript();
  const auto* key = dynamic_cast<const TColumnMasterKey*>(FScriptObject);
  if (!key)
    return false;
  AddHint("-- Column Master Key");
  DoShowPrint(fmt::format("{} Column Master Key", GetPrintName(key)), false);
  // The second argument of DescribeIfExists is true for a create and false for a drop throughout
  // this file; the guard has to stand directly before the statement it protects.
  AddLine(DescribeIfExists(key->GetName(), true, gkColumnMasterKey));
  AddLine(fmt::format("CREATE COLUMN MASTER KEY {} WITH (", GetScriptName(key)));
  AddLine(fmt::format("   KEY_STORE_PROVIDER_NAME = {},", TSqlNLiteral(key->ProviderName)));
  AddLine(fmt::format("   KEY_PATH = {}", TSqlNLiteral(key->KeyPath)));
  // Only the closing piece carries teGO, so the guard and the whole statement stay in one batch.
  AddStr(")", TEOC::teGO);
  return true;
}

bool TSQLSvrMasterKeyScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  // The writer's own object wins; the argument counts only when the writer was made without one.
  const auto* key = dynamic_cast<const TColumnMasterKey*>(FScriptObject ? FScriptObject
                                                                        : SchemaTargetObject);
  if (!key)
    return false;
  // Switched on just for the drop and back off before returning. The early return above comes
  // first, so a false result never leaves it set.
  FOverrideNoOwner = true;
  DoShowPrint(fmt::format("Drop Column Master Key {}", GetPrintName(key)), true);
  AddLine(DescribeIfExists(key->GetName(), false, gkColumnMasterKey));
  AddStr("DROP COLUMN MASTER KEY " + GetTargetName(key), TEOC::teGO);
  FOverrideNoOwner = false;
  return true;
}

bool TSQLSvrColEncKeyScript::Describe() {
  ClearAllScript();
  if (!FScriptObject)
    return false;
  // A value is replaced by its key, looked up in the source schema by name. FScriptObject keeps
  // pointing to the key after the call, so later calls on this writer work on the key too.
  if (const auto* value = dynamic_cast<const TColumnEncKeyValues*>(FScriptObject)) {
    TColumnEncKey* key = KeyOfValue(FSchema, *value);
    if (!key) {
      MissingReference("Column Encryption Key", value->DisplayName(), "key");
      return true;
    }
    FScriptObject = key;
  }
  const auto* key = dynamic_cast<const TColumnEncKey*>(FScriptObject);
  if (!key)
    return false;
  AddHint("-- Column Encryption Key");
  DoShowPrint(fmt::format("{} Column Encryption Key", GetPrintName(key)), false);
  // A value without its master key cannot be created: the key is reported, not written.
  for (int i = 0; i < key->Values().Count(); ++i) {
    // All values are checked before the first line of the statement is added, so a missing master
    // key on the last value cannot leave half a CREATE behind.
    const auto* value = key->Values().As<const TColumnEncKeyValues>(i);
    if (value && value->MasterName.empty()) {
      MissingReference("Column Encryption Key", key->DisplayName(), "column master key");
      return true;
    }
  }
  AddLine(DescribeIfExists(key->GetName(), true, gkColumnEncryptionKey));
  AddLine("CREATE COLUMN ENCRYPTION KEY " + GetScriptName(key));
  AddLine("WITH VALUES");
  const int count = key->Values().Count();
  for (int i = 0; i < count; ++i) {
    const auto* value = key->Values().As<const TColumnEncKeyValues>(i);
    if (!value)
      continue;
    AddLine("(");
    // The master key is always bracketed: it is a name, whatever the bracket setting.
    AddLine(fmt::format("   COLUMN_MASTER_KEY = {},", TSqlQuoteIdent(value->MasterName)));
    AddLine(fmt::format("   ALGORITHM         = {},", TSqlNLiteral(value->EncName)));
    // Written without quotes because SQL Server expects a binary constant here, not a string.
    AddLine(fmt::format("   ENCRYPTED_VALUE   = {}", value->EncValue));
    // With two values, the first (0 + 1 < 2) ends in "),", and the second closes the list with ")"
    // and GO.
    if (i + 1 < count)
      AddLine("),");
    else
      AddStr(")", TEOC::teGO);
  }
  return true;
}

bool TSQLSvrColEncKeyScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* target = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!target || target->DisplayName().empty())
    return false;
  // The progress line names the key as the create statements do (mapped, bracketed).
  DoShowPrint(fmt::format("Dropping {} {}", KindWord(*target), GetScriptName(target)), true);
  if (!FTargetSchema)
    return false;
  // The key is looked up in the target schema, where the drop will run, while Describe searches
  // the source schema. A key not found there gives false and no MissingReference report.
  if (const auto* value = dynamic_cast<const TColumnEncKeyValues*>(target)) {
    target = KeyOfValue(FTargetSchema, *value);
    if (!target)
      return false;
  }
  const auto* key = dynamic_cast<const TColumnEncKey*>(target);
  if (!key)
    return false;
  FOverrideNoOwner = true;
  AddLine(DescribeIfExists(key->GetName(), false, gkColumnEncryptionKey));
  // The statement's words come from the kind of the key, not of the value that may have been asked
  // for, since target was replaced above.
  AddStr(fmt::format("DROP {} {}", UpperCaseAscii(KindWord(*key)), GetTargetName(key)),
         TEOC::teGO);
  FOverrideNoOwner = false;
  return true;
}

bool TSQLSecurityPolicyScript::Describe() {
  ClearAllScript();
  const auto* policy = dynamic_cast<const TSQLSecurityPolicy*>(FScriptObject);
  if (!policy)
    return false;
  AddHint("-- Security Policy");
  DoShowPrint(fmt::format("{} Security Policy", GetPrintName(policy)), false);
  // A first pass over the predicates, so that nothing of the statement is written if one lacks its
  // table, type or expression. An empty table name is reported as "predicate table", even if other
  // parts are missing too.
  for (int i = 0; i < policy->Predicates().Count(); ++i) {
    const auto* predicate = policy->Predicates().As<const TSQLSecurityPredicates>(i);
    if (predicate && (predicate->BoundName.empty() || predicate->TypeName().empty() ||
                      predicate->PredicateValue.empty())) {
      MissingReference("Security Policy", policy->DisplayName(),
                       predicate->BoundName.empty() ? "predicate table" : "predicate");
      return true;
    }
  }
  // A security policy belongs to a schema, so its guard also needs the mapped owner; the column
  // keys above are database-wide and are found by name alone.
  AddLine(DescribeIfExists(policy->GetName(), true, gkSecurityPolicy,
                           MapName(policy->GetOwner(), true)));
  AddLine("CREATE SECURITY POLICY " + GetScriptName(policy));
  const int count = policy->Predicates().Count();
  for (int i = 0; i < count; ++i) {
    const auto* predicate = policy->Predicates().As<const TSQLSecurityPredicates>(i);
    if (!predicate)
      continue;
    std::string line = fmt::format(
        "{} ADD {} PREDICATE {} ON {} {}", ISpaces(), predicate->TypeName(),
        predicate->PredicateValue,
        GetScriptNameOf(predicate->BoundOwner, predicate->BoundName), predicate->OperName());
    // An empty operation name leaves a blank at the end of the line. It is trimmed first so that
    // the comma follows the table name directly: "ON T " becomes "ON T,".
    if (i + 1 < count) {
      while (!line.empty() && line.back() == ' ')
        line.pop_back();
      line += ",";
    }
    AddLine(line);
  }
  // The state is spelled out in both cases, because SQL Server enables a new policy when STATE is
  // omitted, which would switch on a disabled one.
  AddStr(fmt::format("WITH (STATE = {})", policy->IsEnabled ? "ON" : "OFF"), TEOC::teGO);
  return true;
}

void RegisterSqlSvrEncryptionWriters() {
  RegisterSqlSvrWriter<TSQLSvrMasterKeyScript>("TSQLSvrMasterKeyScript");
  RegisterSqlSvrWriter<TSQLSvrColEncKeyScript>("TSQLSvrColEncKeyScript");
  RegisterSqlSvrWriter<TSQLSvrEncKeyValuesScript>("TSQLSvrEncKeyValuesScript");
  RegisterSqlSvrWriter<TSQLSecurityPolicyScript>("TSQLSecurityPolicyScript");
}

} // namespace orv
