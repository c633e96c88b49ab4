/*
 * Walks the source's published properties and writes those the target publishes under the same
 * name and kind, recursing into held objects.
 */
#include "project/property_copy.h"

namespace orv {

void CopyPublishedProperties(const TObject& Source, TObject& Target) {
  for (const TPropInfo* from : Source.ClassType().PublishedProperties()) {
    const TPropInfo* to = Target.ClassType().FindPublished(from->Name());
    if (!to || to->Kind() != from->Kind())
      continue;
    if (from->Kind() == TTypeKind::tkClass) {
      TObject* source_obj = from->GetObject(Source);
      TObject* target_obj = to->GetObject(Target);
      if (source_obj && target_obj && source_obj != target_obj)
        CopyPublishedProperties(*source_obj, *target_obj);
      continue;
    }
    // Tested only after the object branch, so an object property without a setter still has its
    // contents copied.
    if (!to->HasSetter())
      continue;
    to->SetValue(Target, from->GetValue(Source));
  }
}

} // namespace orv
