#pragma once
// Helpers shared by the SQL Server engine's drop, change, full-text and security operations:
// the alert an operation raises when it stops on an error, and the login comparison of a
// changed database user.

#include "core/core_types.h"

#include <exception>
#include <string>
#include <vector>

namespace orv {

class TBaseObject;
class TBasicObject;
class TDepender;
class TSQL2005Login;

/// The header of the alert an engine operation raises when an error stops it.
inline constexpr const char* kEngineStepFailedHeader = "Script Step Failed";

/// Adds the esBad alert that tells which object's script is incomplete and why; the requests
/// added before the error stay. Nothing without an alert list.
void AlertStepFailed(TDepender& Scripter, const TBasicObject* Object, const std::string& Operation,
                     const std::exception* Error);

/// The login properties that ALTER LOGIN can change and that differ between Source and
/// Target, by property name ("Language", "Disabled", ...). The password is never compared: the
/// model keeps none that could be read back.
std::vector<std::string> AlterableLoginDifferences(const TSQL2005Login& Source,
                                                   const TSQL2005Login& Target);
/// The login properties that differ and that only dropping and re-creating the login could
/// change (its type, certificate, asymmetric key, credential identity).
std::vector<std::string> FixedLoginDifferences(const TSQL2005Login& Source,
                                               const TSQL2005Login& Target);

} // namespace orv
