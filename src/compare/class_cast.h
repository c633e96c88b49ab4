#pragma once
// ClassCast, dynamic_cast for reflected classes found through their class chain.

#include "core/rtti.h"

namespace orv {

/// Object as a T, or nullptr when Object is nullptr or of another class: what dynamic_cast
/// answers for reflected classes, found by the class chain (a few pointer steps) rather than
/// the language's type search, whose failing casts compare type names at every level. The
/// compare walk, which asks every object of a schema for classes it mostly is not, uses it.
template <class T, class S> const T* ClassCast(const S* Object) {
  return Object && Object->template Is<T>() ? static_cast<const T*>(Object) : nullptr;
}

} // namespace orv
