/*
 * Writes the information blocks for asymmetric keys, symmetric keys and certificates, and the drop
 * of symmetric keys. Each Describe clears the script, casts the object it is bound to, collects
 * label and value pairs and hands them to WriteBlock, which turns them into comment lines between
 * two rules of stars. Describe therefore puts no statement in the script; only DescribeDrop emits
 * SQL. RegisterSqlSvrKeyWriters has to run before the writers can be looked up by name.
 */
#include "script/sqlserver/sqlsvr_key_script.h"

#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_security.h"
#include "script/sqlserver/tsql_quote.h"

#include <fmt/format.h>

namespace orv {

namespace {

// Opens every block and also closes the two key blocks, whose closing texts are 50 characters wide
// like this rule.
const std::string kRule(50, '*');

// A date-time as the block shows it: the date, and the time unless it is exactly midnight.
// One fixed ISO form rather than the user's regional format, so that the same key reads the
// same in every script and compare text whatever machine wrote it.
std::string DateText(double Value) { return TSqlDateTimeText(Value, false, true); }

} // namespace

std::string TSQLSvrKeyInfoScript::EncryptionText(TEncryptionType Value) const {
  // The names of encryption types belong to the schema model. With a null schema or one of another
  // kind the cast yields null and the value stays empty, so the block shows the label with nothing
  // after it.
  const auto* schema = dynamic_cast<const TSQLSvrBaseSchema*>(FSchema);
  return schema ? schema->CvtEncryptionType(Value) : std::string();
}

std::string TSQLSvrKeyInfoScript::AlgorithmText(TAlgorithmType Value) const {
  const auto* schema = dynamic_cast<const TSQLSvrBaseSchema*>(FSchema);
  return schema ? schema->CvtAlgorithmType(Value) : std::string();
}

void TSQLSvrKeyInfoScript::WriteBlock(const std::vector<std::pair<std::string, std::string>>& Lines,
                                      const std::string& Closing, const std::string& Rule) {
  AddComment(kRule);
  for (const auto& [label, value] : Lines) {
    // An empty label marks a free line: its text goes out without indent or colon, as the date
    // error of a symmetric key does.
    if (label.empty()) {
      AddComment(value);
      continue;
    }
    AddComment(fmt::format("{}{}: {}", ISpaces(), label, value));
  }
  AddComment(Closing);
  AddComment(Rule);
}

bool TSQLSvrAsymmetricKeyScript::Describe() {
  // Clearing comes before the cast, so an object of the wrong kind returns false with an empty
  // script rather than with the text of the previous object.
  ClearAllScript();
  const auto* key = dynamic_cast<const TAsymmetricKey*>(FScriptObject);
  if (!key)
    return false;
  WriteBlock({{"Asymmetric Key        ", Bracketed(key->GetName())},
              {"Authorization         ", Bracketed(key->Principal())},
              {"Private key encryption", EncryptionText(key->EncryptionType)},
              {"Thumbprint            ", key->Thumbprint},
              {"Algorithm             ", AlgorithmText(key->AlgorithmType)},
              {"Key length            ", std::to_string(key->KeyLength)}},
             "***** Asymmetric keys cannot be synchronized *****", kRule);
  return true;
}

bool TSQLSvrSymmetricKeyScript::Describe() {
  ClearAllScript();
  const auto* key = dynamic_cast<const TSymmetricKey*>(FScriptObject);
  if (!key)
    return false;
  std::vector<std::pair<std::string, std::string>> lines = {
      {"Symmetric Key         ", Bracketed(key->GetName())},
      {"Authorization         ", Bracketed(key->Principal())},
      {"Algorithm              ", AlgorithmText(key->AlgorithmType)},
      {"Key length             ", std::to_string(key->KeyLength)},
      {"Key GUID               ", key->KeyGUID}};
  // Both dates are converted in one step: when either fails, neither is shown.
  const std::string created = DateText(key->Created);
  const std::string modified = DateText(key->Modified());
  if (created.empty() || modified.empty()) {
    // The empty label makes WriteBlock print this as a plain line in place of the two date lines.
    lines.push_back({"", "** ERROR: Cannot convert date"});
  } else {
    lines.push_back({"Creation Date          ", created});
    lines.push_back({"Modification Date      ", modified});
  }
  WriteBlock(lines, "****** Symmetric keys cannot be synchronized *****", kRule);
  return true;
}

bool TSQLSvrSymmetricKeyScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  static const std::string kMasterKey = "##MS_DatabaseMasterKey##";
  const auto* key = dynamic_cast<const TSymmetricKey*>(SchemaTargetObject);
  // A null or foreign object takes the ordinary named drop as well. The name must match exactly,
  // case included, to be treated as the master key.
  if (!key || key->GetName() != kMasterKey)
    return DescribeNamedDrop(SchemaTargetObject, "sys.symmetric_keys");
  // The guard looks for the master key under its row name in sys.symmetric_keys, while the
  // statement names no key at all. Guard and DROP share one batch, so the IF governs the DROP;
  // without guards the DROP stands alone.
  DoShowPrint("Dropping Database Master Key", true);
  if (GuardsWanted())
    AddLine(fmt::format("IF EXISTS ( SELECT 1 FROM sys.symmetric_keys WHERE name = {} )",
                        TSqlNLiteral(kMasterKey)));
  AddStr("DROP MASTER KEY", TEOC::teGO);
  return true;
}

bool TSQLSvrCertificateScript::Describe() {
  ClearAllScript();
  const auto* certificate = dynamic_cast<const TCertificate*>(FScriptObject);
  if (!certificate)
    return false;
  // The closing rule has 51 stars because this closing text is 51 characters wide; the opening
  // rule stays at 50.
  WriteBlock({{"Certificate           ", Bracketed(certificate->GetName())},
              {"Authorization         ", Bracketed(certificate->Principal())},
              {"Private Key Encryption ", EncryptionText(certificate->EncryptionType)},
              {"Active for begin dialog", certificate->Active ? "ON" : "OFF"},
              {"Issuer                 ", certificate->Issuer},
              {"Serial Number          ", certificate->SerialNumber},
              {"Subject                ", certificate->Subject},
              {"Start Date             ", DateText(certificate->StartDate)},
              {"Expiry Date            ", DateText(certificate->ExpiryDate)},
              {"Thumbprint             ", certificate->Thumbprint}},
             "******* Certificates cannot be synchronized *******", std::string(51, '*'));
  return true;
}

void RegisterSqlSvrKeyWriters() {
  // The text must equal the name under which the writer is asked for; renaming a class does not
  // change it.
  RegisterSqlSvrWriter<TSQLSvrAsymmetricKeyScript>("TSQLSvrAsymmetricKeyScript");
  RegisterSqlSvrWriter<TSQLSvrSymmetricKeyScript>("TSQLSvrSymmetricKeyScript");
  RegisterSqlSvrWriter<TSQLSvrCertificateScript>("TSQLSvrCertificateScript");
}

} // namespace orv
