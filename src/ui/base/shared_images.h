#pragma once
// The numbered pictures the window's lists share: the small entries (status, boxes, badges) and
// the object type pictures.

#include <QtGui/QIcon>

namespace orv::ui {

/// The small picture of that entry; an unknown entry gives an empty icon.
QIcon SmallImage(int Entry);
/// The picture of an object type, by TObjectType ordinal; other types share one picture.
QIcon ObjectImage(int TypeOrdinal);

} // namespace orv::ui
