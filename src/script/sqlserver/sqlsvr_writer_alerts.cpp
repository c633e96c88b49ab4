#include "script/sqlserver/sqlsvr_writer_alerts.h"

#include "core/base_object.h"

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
