/*
 * Gives SQL Server object writers shared helpers for line and batch endings, owner clauses,
 * generated values, named drops and date text. Passwords and file suffixes come through FRun, so
 * sources replaced in the run reach its writers; a writer without a run uses a temporary one with
 * the default sources. HandOver passes the run on and has to be called before the inner writer
 * draws a value.
 */
#include "script/sqlserver/sqlsvr_object_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "core/base_object.h"
#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/schema.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <cmath>
#include <random>

namespace orv {

std::string TSqlSvrScriptRun::NewPassword() const {
  return Password ? Password() : TBaseObject::GenPassword();
}

int TSqlSvrScriptRun::NewFileSuffix() const {
  // The double remainder folds a result of either sign into 0 to 9999: 12345 gives 2345, and -1
  // gives -1 + 10000 = 9999.
  if (FileSuffix)
    return (FileSuffix() % 10000 + 10000) % 10000;
  std::random_device device;
  return static_cast<int>(device() % 10000u);
}

void TSQLSvrObjectScript::AddLine(const std::string& Value) {
  if (!Value.empty())
    AddStr(Value, TEOC::teNo);
}

void TSQLSvrObjectScript::AddHint(const std::string& Value) {
  if (ShowHints)
    AddStr(Value, TEOC::teNo);
}

void TSQLSvrObjectScript::AddStatementEnd(const std::string& Value) {
  if (!Value.empty()) {
    AddStr(Value, TEOC::teGO);
    return;
  }
  if (!FoundGo())
    AddGo();
}

void TSQLSvrObjectScript::AppendToLastLine(const std::string& Suffix) {
  TStringList& list = Section(CurrentSetMode);
  if (list.Empty())
    return;
  list.SetStrings(list.Count() - 1, list[list.Count() - 1] + Suffix);
}

const TSQLSvrCompareOptions* TSQLSvrObjectScript::SqlCompareOpts() const {
  return FOptions ? dynamic_cast<const TSQLSvrCompareOptions*>(FOptions->GetCompareOptions())
                  : nullptr;
}

bool TSQLSvrObjectScript::AuthorizationWanted(const std::string& APrincipal) const {
  // Without SQL Server compare options the answer is no, so owner clauses stay out even for a
  // named principal.
  const TSQLSvrCompareOptions* compare = SqlCompareOpts();
  return compare && !compare->IgnoreAuthorization && !APrincipal.empty();
}

std::string TSQLSvrObjectScript::MappedPrincipal(const std::string& APrincipal) const {
  return Q(MapName(APrincipal, true));
}

std::string TSQLSvrObjectScript::NewPassword() const {
  return FRun ? FRun->NewPassword() : TSqlSvrScriptRun{}.NewPassword();
}

std::string TSQLSvrObjectScript::PasswordText(const std::string& Stored) const {
  // Only a script sets a password. Compare texts mask it so that passwords drawn apart show no
  // difference; display texts (the schema view, printing, reports) mask it so that the stored
  // password is never shown or printed.
  if (GenScriptMode != TGenScriptMode::gsmScripter)
    return "********";
  // Each call with an empty Stored draws again, so a caller that needs one password in two places
  // has to keep the result.
  return Stored.empty() ? NewPassword() : Stored;
}

int TSQLSvrObjectScript::NewFileSuffix() const {
  return FRun ? FRun->NewFileSuffix() : TSqlSvrScriptRun{}.NewFileSuffix();
}

void TSQLSvrObjectScript::MissingReference(const std::string& Kind, const std::string& ObjectName,
                                           const std::string& What) {
  const std::string detail =
      fmt::format("{} {} cannot be scripted: its {} is missing", Kind, ObjectName, What);
  AddAlert(TErrorState::esBad, Kind, detail, -1, ObjectName, false);
  // An object name may hold a line break, which would end the comment and leave the rest to run as
  // SQL.
  AddStr("-- " + TSqlCommentText(detail), TEOC::teNo);
}

std::string TSQLSvrObjectScript::KindWord(const TBaseObject& Object) const {
  const TSchema* schema = FSchema ? FSchema : FTargetSchema;
  return schema ? schema->CvtObjectType(Object.ObjectType(), false, false) : std::string();
}

bool TSQLSvrObjectScript::DescribeNamedDrop(TBasicObject* SchemaTargetObject,
                                            const std::string& Catalog) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!object || object->DisplayName().empty())
    return false;
  const std::string kind = KindWord(*object);
  DoShowPrint(fmt::format("Dropping {} {}", kind, object->DisplayName()), true);
  // The guard governs only the statement after it, so nothing may be written between this line and
  // the DROP.
  if (GuardsWanted())
    AddLine(fmt::format("IF EXISTS ( SELECT 1 FROM {} WHERE name = {} )", Catalog,
                        TSqlNLiteral(object->GetName())));
  AddStr(fmt::format("DROP {} {}", UpperCaseAscii(kind), Q(object->GetName())), TEOC::teGO);
  return true;
}

void TSQLSvrObjectScript::HandOver(TSQLSvrObjectScript& Other) const {
  Other.SetItems(*this);
  Other.SetAlerts(Alerts());
  // Both writers share one run object, so SysDiagramsWritten set through either is seen by the
  // other; the run must outlive both.
  Other.FRun = FRun;
}

std::string TSqlCommentText(std::string_view Text) { return VisibleText(Text); }

namespace {

// Civil date of a day count from 1970-01-01 (proleptic Gregorian calendar).
void CivilFromDays(long long Days, int& Year, unsigned& Month, unsigned& Day) {
  // The shift moves day 0 to 1 March of year 0, so a leap day falls at the end of the counted
  // year. Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of it, day 306 of that
  // year, month index 10. That gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
  Days += 719468;
  const long long era = (Days >= 0 ? Days : Days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(Days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  Day = doy - (153 * mp + 2) / 5 + 1;
  Month = mp < 10 ? mp + 3 : mp - 9;
  Year = static_cast<int>(yoe + era * 400 + (Month <= 2 ? 1 : 0));
}

} // namespace

std::string TSqlDateTimeText(double Value, bool IsoT, bool DropMidnight) {
  if (!std::isfinite(Value))
    return {};
  // Milliseconds since 30 December 1899; the fraction counts the time of day whatever the
  // sign of the day part.
  double dayPart = 0;
  // The sign belongs to the day part alone: -1.25 is day -1 with 0.25 of a day, 29 December 1899
  // at 06:00.
  const double fraction = std::fabs(std::modf(Value, &dayPart));
  long long ms = std::llround(fraction * 86400000.0);
  long long days = static_cast<long long>(dayPart);
  if (ms >= 86400000) {
    ms -= 86400000;
    days += Value < 0 ? -1 : 1;
  }
  int year = 0;
  unsigned month = 0, day = 0;
  // 1 January 1970 is day 25569 when counting from 30 December 1899.
  CivilFromDays(days - 25569, year, month, day);
  if (year < 1 || year > 9999)
    return {};
  const std::string date = fmt::format("{:04}-{:02}-{:02}", year, month, day);
  if (DropMidnight && ms == 0)
    return date;
  return fmt::format("{}{}{:02}:{:02}:{:02}.{:03}", date, IsoT ? "T" : " ", ms / 3600000,
                     ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

} // namespace orv
