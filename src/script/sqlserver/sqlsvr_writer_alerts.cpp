/*
 * Checks names and module texts before they are scripted and reports each failure as an esBad
 * alert on the writer. The alerts all pass through AddWriterAlert, which names the object by
 * WriterObjectName. The functions only report and return a bool; acting on it is left to the
 * caller. Mind the sense of the result: true means usable from RequireName and CheckModuleHeader,
 * but unusable from ModuleLeftOut.
 */
#include "script/sqlserver/sqlsvr_writer_alerts.h"

#include "model/sqlserver/sql_trigger.h"

#include <regex>

#include "core/base_object.h"

#include <cctype>
#include <exception>

namespace orv {

std::string WriterObjectName(const TBasicObject* Object) {
  if (!Object)
    return "-";
  // A failed cast is no error: an object that is not a TBaseObject has no owner to prepend, so its
  // DisplayName is used.
  if (const auto* base = dynamic_cast<const TBaseObject*>(Object)) {
    const std::string owner = base->GetOwner();
    return owner.empty() ? base->GetName() : owner + "." + base->GetName();
  }
  return Object->DisplayName();
}

void AddWriterAlert(TSQLSvrScript& Writer, const TBasicObject* Object, const std::string& Header,
                    const std::string& Detail) {
  // The cast of a null Object gives null, so an alert without an object carries type 0 and the
  // name "-".
  const auto* base = dynamic_cast<const TBaseObject*>(Object);
  Writer.AddAlert(TErrorState::esBad, Header, Detail,
                  base ? static_cast<int32_t>(base->ObjectType()) : 0, WriterObjectName(Object),
                  false);
}

bool RequireName(TSQLSvrScript& Writer, const TBasicObject* Object, const std::string& What,
                 const std::string& Value) {
  // A name of spaces alone counts as empty; only the space character is skipped.
  if (Value.find_first_not_of(' ') != std::string::npos)
    return true;
  AddWriterAlert(Writer, Object,
                 "Not scripted: " + WriterObjectName(Object) + " has an empty " + What,
                 "A statement cannot name an empty " + What + "; it was left out of the script.");
  return false;
}

bool CheckModuleHeader(TSQLSvrScript& Writer, const TBasicObject* Object,
                       const std::string& Text) {
  // Invariant of the scan: i never passes n, so n - i below cannot wrap around. An unclosed
  // comment puts i at n, which leaves no room for CREATE and ends in the alert.
  std::size_t i = 0;
  const std::size_t n = Text.size();
  while (i < n) {
    const char c = Text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (Text.compare(i, 2, "--") == 0) {
      const std::size_t end = Text.find('\n', i);
      i = end == std::string::npos ? n : end + 1;
    } else if (Text.compare(i, 2, "/*") == 0) {
      const std::size_t end = Text.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else {
      break;
    }
  }
  static const char kCreate[] = "create";
  bool create = n - i >= 6;
  for (std::size_t k = 0; create && k < 6; ++k)
    create = std::tolower(static_cast<unsigned char>(Text[i + k])) == kCreate[k];
  if (create && i + 6 < n)
    create = !std::isalnum(static_cast<unsigned char>(Text[i + 6])) && Text[i + 6] != '_';
  if (create)
    return true;
  AddWriterAlert(Writer, Object,
                 "The definition of " + WriterObjectName(Object) + " could not be read",
                 "Its text does not start with CREATE; it was written unchanged and may not run.");
  return false;
}

// Each line keeps its line break. "..." is added only when text remains: with Count 5, a six-line
// text gets it and a five-line text does not.
static std::string FirstLines(const std::string& Text, int Count) {
  std::string out;
  std::size_t at = 0;
  for (int line = 0; line < Count && at < Text.size(); ++line) {
    const std::size_t end = Text.find('\n', at);
    out += Text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    at = end == std::string::npos ? Text.size() : end + 1;
  }
  return at < Text.size() ? out + "..." : out;
}

bool ModuleLeftOut(TSQLSvrScript& Writer, const TBasicObject* Object, const std::string& Text) {
  // The lookahead refuses a keyword in the place of the name, as in "CREATE VIEW AS SELECT". Its
  // word boundary still lets a name such as "assets" through.
  static const std::regex header(
      R"(^(\s|--[^\n]*\n|/\*[\s\S]*?\*/)*create\s+(or\s+alter\s+)?(proc|procedure|function|trigger|view)\s+(?!(as|is|begin|with|returns)\b)[\[\w"@#])",
      std::regex::icase);
  static const std::regex transition(R"(\b(new|old)\s*\.\s*[\w\[])", std::regex::icase);
  static const std::regex create(R"(^(\s|--[^\n]*\n|/\*[\s\S]*?\*/)*create\b)",
                                 std::regex::icase);
  // NEW and OLD are tested for triggers only, since elsewhere new.id may be an ordinary alias.
  // This test comes first, so its reason wins when both apply.
  const bool trigger = Object && dynamic_cast<const TSQLTrigger*>(Object);
  std::string why;
  if (trigger && std::regex_search(Text, transition))
    why = "its body reads NEW or OLD rows, which SQL Server triggers do not have";
  // Any other text without CREATE is written as it stands, with CheckModuleHeader's alert.
  else if (std::regex_search(Text, create) && !std::regex_search(Text, header))
    why = "it names no object kind and name after CREATE";
  if (why.empty())
    return false;
  AddWriterAlert(Writer, Object,
                 "Not scripted: the definition of " + WriterObjectName(Object) +
                     " could not be translated",
                 "The object is left out because " + why + ". Its text begins:\r\n" +
                     FirstLines(Text, 5));
  return true;
}

// A false from Body is passed on without an alert; only a std::exception adds one. Lines that Body
// wrote before throwing are not taken back here.
bool RunWriterStep(TSQLSvrScript& Writer, const TBasicObject* Object, const char* Operation,
                   const std::function<bool()>& Body) {
  try {
    return Body();
  } catch (const std::exception& Error) {
    AddWriterAlert(Writer, Object,
                   std::string("Script failed: ") + Operation + " of " + WriterObjectName(Object),
                   Error.what());
  }
  return false;
}

} // namespace orv
