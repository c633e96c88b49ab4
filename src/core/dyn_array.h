#pragma once
// TDynArray: the elements of a dynamic-array property, held in a member object so that the
// JSON reflection reaches them: objects of one class, or records whose fields are the element
// class's published properties. Declare such a property with
//   B.Field("Items", &C::FItems).AsType(DynArrayTypeInfo());
// where FItems is a std::unique_ptr<TDynArray<E>> made by the constructor.

#include "core/rtti.h"

#include <memory>
#include <vector>

namespace orv {

/// Whether the elements are objects (read through reverters, matched without regard to case) or
/// records (fields matched by exact name, JSON null skipped).
enum class TDynArrayElements { deObjects, deRecords };

class TDynArrayBase : public TObject {
  ORV_CLASS(TDynArrayBase, TObject)
public:
  virtual const TClass& ElementClass() const = 0;
  virtual TDynArrayElements ElementKind() const = 0;
  virtual size_t Count() const = 0;
  /// The element at Index (not owned); nullptr for an empty slot.
  virtual const TObject* Element(size_t Index) const = 0;
  /// Replaces every element; throws EPropertyError for an element of another class.
  virtual void Assign(std::vector<std::unique_ptr<TObject>> Elements) = 0;
};

/// The type of every dynamic-array property ("TArray", kind tkDynArray).
const TTypeInfo& DynArrayTypeInfo();

template <class E, TDynArrayElements Kind = TDynArrayElements::deObjects>
class TDynArray final : public TDynArrayBase {
public:
  std::vector<std::unique_ptr<E>> Items;

  const TClass& ElementClass() const override { return E::StaticClass(); }
  TDynArrayElements ElementKind() const override { return Kind; }
  size_t Count() const override { return Items.size(); }
  const TObject* Element(size_t Index) const override { return Items.at(Index).get(); }
  void Assign(std::vector<std::unique_ptr<TObject>> Elements) override {
    std::vector<std::unique_ptr<E>> items;
    items.reserve(Elements.size());
    for (std::unique_ptr<TObject>& element : Elements) {
      if (element && !dynamic_cast<E*>(element.get()))
        throw EPropertyError("a dynamic array of " + E::StaticClass().Name() + " cannot hold " +
                             element->ClassName());
      items.emplace_back(static_cast<E*>(element.release()));
    }
    Items = std::move(items);
  }
};

} // namespace orv
