#pragma once
// The create and drop dependency sorters every analysed schema gets.

#include <memory>

namespace orv {

class TSchema;

/// Replaces the schema's create sorter (its complex dependency list as the source side) and
/// drop sorter (the same list as the target side), both over its schema item list.
void InstallDependSorters(TSchema& Schema);

} // namespace orv
