#include "script/sqlserver/sqlsvr_engine_parts.h"

#include "script/depender.h"

#include "core/base_object.h"
#include "core/text_compare.h"
#include "model/sqlserver/sql_user.h"

#include <fmt/format.h>

namespace orv {

void AlertStepFailed(TDepender& Scripter, const TBasicObject* Object, const std::string& Operation,
                     const std::exception* Error) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  const std::string name = object ? object->DisplayName() : Object ? Object->DisplayName() : "";
  const int32_t kind = object ? static_cast<int32_t>(object->ObjectType()) : -1;
  const std::string reason = Error && *Error->what() ? Error->what() : "unexpected error";
  Scripter.AddAlert(TErrorState::esBad, kEngineStepFailedHeader,
                    fmt::format("{} of {} stopped: {}. The script may be incomplete for it.",
                                Operation, name.empty() ? "an unnamed object" : name, reason),
                    kind, name, false);
}

std::vector<std::string> AlterableLoginDifferences(const TSQL2005Login& Source,
                                                   const TSQL2005Login& Target) {
  std::vector<std::string> result;
  // Language names are not case-sensitive on the server.
  if (!SameText(Source.Language, Target.Language))
    result.push_back("Language");
  if (Source.Disabled != Target.Disabled)
    result.push_back("Disabled");
  if (Source.ExpirationChecked != Target.ExpirationChecked)
    result.push_back("ExpirationChecked");
  if (Source.PolicyChecked != Target.PolicyChecked)
    result.push_back("PolicyChecked");
  if (!Source.Credential.empty() && Source.Credential != Target.Credential)
    result.push_back("Credential");
  return result;
}

std::vector<std::string> FixedLoginDifferences(const TSQL2005Login& Source,
                                               const TSQL2005Login& Target) {
  std::vector<std::string> result;
  if (Source.LoginType != Target.LoginType)
    result.push_back("LoginType");
  if (Source.Certificate != Target.Certificate)
    result.push_back("Certificate");
  if (Source.AsymmetricKey != Target.AsymmetricKey)
    result.push_back("AsymmetricKey");
  // ALTER LOGIN maps a login to a credential; taking the mapping away is left to the user.
  if (Source.Credential.empty() && !Target.Credential.empty())
    result.push_back("Credential");
  // The identity belongs to the credential, a server object of its own: only its secret,
  // which no load reads, could change it.
  if (Source.Credential == Target.Credential && Source.CredentialIdentity != Target.CredentialIdentity)
    result.push_back("CredentialIdentity");
  return result;
}

} // namespace orv
