#pragma once
// The row pictures of the project views' lists, by the index their forms use: 0 server,
// 1 database, 2 not a favourite, 3 favourite, 4 remove (server list); 9 schema, 10 delete
// mark, 11 map type (mapping lists).

#include <QtGui/QIcon>

namespace orv::ui {

/// A 16-pixel picture drawn for the index; an empty icon for an unknown one.
QIcon ListIcon(int Index);

} // namespace orv::ui
