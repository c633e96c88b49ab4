/*
 * Builds list icons from the compiled-in ":/schema/" pictures and keeps them in function-local
 * maps, so a repeated request returns a copy of the stored QIcon. The maps have no lock, so calls
 * belong on one thread.
 */
#include "ui/base/shared_images.h"

#include "core/base_object.h"

#include <QtGui/QIcon>

#include <map>
#include <string>

namespace orv::ui {

QIcon SmallImage(int Entry) {
  static std::map<int, QIcon> cache;
  auto it = cache.find(Entry);
  if (it == cache.end())
    it = cache.emplace(Entry, QIcon(QString(":/schema/small_%1").arg(Entry))).first;
  return it->second;
}

// The cache is keyed by picture name, not ordinal: otSP, otFunction and otPackage all resolve to
// "code" and share one entry. An unlisted ordinal keeps "other".
QIcon ObjectImage(int TypeOrdinal) {
  const char* name = "other";
  switch (static_cast<TObjectType>(TypeOrdinal)) {
  case TObjectType::otTable: name = "table"; break;
  case TObjectType::otView: name = "view"; break;
  case TObjectType::otSP:
  case TObjectType::otFunction:
  case TObjectType::otPackage: name = "code"; break;
  case TObjectType::otTrigger:
  case TObjectType::otDDLTrigger: name = "trigger"; break;
  default: break;
  }
  static std::map<std::string, QIcon> cache;
  auto it = cache.find(name);
  if (it == cache.end())
    it = cache.emplace(name, QIcon(QString(":/schema/obj_%1").arg(name))).first;
  return it->second;
}

} // namespace orv::ui
