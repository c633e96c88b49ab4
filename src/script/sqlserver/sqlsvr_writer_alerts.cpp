#include "script/sqlserver/sqlsvr_writer_alerts.h"

#include "core/base_object.h"

#include <cctype>
#include <exception>

namespace orv {

std::string WriterObjectName(const TBasicObject* Object) {
  if (!Object)
    return "-";
  if (const auto* base = dynamic_cast<const TBaseObject*>(Object)) {
    const std::string owner = base->GetOwner();
    return owner.empty() ? base->GetName() : owner + "." + base->GetName();
  }
  return Object->DisplayName();
}

void AddWriterAlert(TSQLSvrScript& Writer, const TBasicObject* Object, const std::string& Header,
                    const std::string& Detail) {
  const auto* base = dynamic_cast<const TBaseObject*>(Object);
  Writer.AddAlert(TErrorState::esBad, Header, Detail,
                  base ? static_cast<int32_t>(base->ObjectType()) : 0, WriterObjectName(Object),
                  false);
}

bool RequireName(TSQLSvrScript& Writer, const TBasicObject* Object, const std::string& What,
                 const std::string& Value) {
  if (Value.find_first_not_of(' ') != std::string::npos)
    return true;
  AddWriterAlert(Writer, Object,
                 "Not scripted: " + WriterObjectName(Object) + " has an empty " + What,
                 "A statement cannot name an empty " + What + "; it was left out of the script.");
  return false;
}

bool CheckModuleHeader(TSQLSvrScript& Writer, const TBasicObject* Object,
                       const std::string& Text) {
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

bool RunWriterStep(TSQLSvrScript& Writer, const TBasicObject* Object, const char* Operation,
                   const std::function<bool()>& Body) {
  try {
    return Body();
  } catch (const std::exception& Error) {
    AddWriterAlert(Writer, Object,
                   std::string("Script failed: ") + Operation + " of " + WriterObjectName(Object),
                   Error.what());
  } catch (...) {
    AddWriterAlert(Writer, Object,
                   std::string("Script failed: ") + Operation + " of " + WriterObjectName(Object),
                   "unknown error");
  }
  return false;
}

} // namespace orv
