#pragma once
// The texts that put a dropped PostgreSQL view, function or procedure back as it was: the
// object, then what the drop took with it (a view's indexes, triggers and rules), its grants
// and its owner. Used wherever a plan drops a kept object only to re-create it.

#include <set>
#include <string>

namespace orv {

class TBaseList;
class TPostgreSQLModelFunction;
class TPostgreSQLModelProcedure;
class TPostgreSQLModelView;
class TPostgreSQLSchemaModel;

namespace PostgreSQL::Restore {

/// CREATE VIEW, its indexes other than constraint-backed ones, its triggers, the rules of
/// AModel on it, its grants and ALTER ... OWNER TO when it has an owner; pieces joined by CR LF,
/// blank pieces skipped. Rules named (by display name) in ASeparateRules are left out: the plan
/// creates them on their own, and a second CREATE RULE would fail. AWithGrants false (permissions
/// not compared) writes the grants of AGrantsOf instead, the view as the target has it, or none.
std::string ViewRestoreSQL(const TPostgreSQLModelView& AView, const TPostgreSQLSchemaModel& AModel,
                           const std::set<std::string>* ASeparateRules = nullptr, bool AWithGrants = true,
                           const TPostgreSQLModelView* AGrantsOf = nullptr);
std::string FunctionRestoreSQL(const TPostgreSQLModelFunction& AFunction);
/// A routine or type just created lets PUBLIC execute or use it; when AGrants (the rights it is
/// to have) hold no such PUBLIC grant, the REVOKE that takes it away, else empty. AOn is the
/// object as GRANT names it: "FUNCTION "s"."f"(integer)", "PROCEDURE …" or "TYPE "s"."t"".
std::string PublicDefaultRevokeSQL(const std::string& AOn, const TBaseList& AGrants);
std::string ProcedureRestoreSQL(const TPostgreSQLModelProcedure& AProcedure);

} // namespace PostgreSQL::Restore

} // namespace orv
