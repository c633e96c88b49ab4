#pragma once
// TCustomList, what every list of objects offers for reading and ordering; TList, the plain list
// of object references; and TObjectList, the list that owns its items through std::unique_ptr.

#include "core/rtti.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace orv {

ORV_ENUM(TListNotification, lnAdded, lnExtracted, lnDeleted)

namespace list_detail {

inline TObject* RawOf(TObject* Item) { return Item; }
inline TObject* RawOf(const std::unique_ptr<TObject>& Item) { return Item.get(); }

/// A random-access iterator over a list's slots that yields each item as a TObject*, whatever
/// the slot holds, so that owning and plain lists read alike.
template <class TSlotIt> class TItemIterator {
public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = TObject*;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = TObject*;

  TItemIterator() = default;
  explicit TItemIterator(TSlotIt It) : FIt(It) {}

  TObject* operator*() const { return RawOf(*FIt); }
  TObject* operator[](difference_type N) const { return RawOf(FIt[N]); }
  TItemIterator& operator++() { ++FIt; return *this; }
  TItemIterator operator++(int) { TItemIterator old = *this; ++FIt; return old; }
  TItemIterator& operator--() { --FIt; return *this; }
  TItemIterator operator--(int) { TItemIterator old = *this; --FIt; return old; }
  TItemIterator& operator+=(difference_type N) { FIt += N; return *this; }
  TItemIterator& operator-=(difference_type N) { FIt -= N; return *this; }
  friend TItemIterator operator+(TItemIterator I, difference_type N) { return I += N; }
  friend TItemIterator operator+(difference_type N, TItemIterator I) { return I += N; }
  friend TItemIterator operator-(TItemIterator I, difference_type N) { return I -= N; }
  friend difference_type operator-(const TItemIterator& A, const TItemIterator& B) {
    return A.FIt - B.FIt;
  }
  friend bool operator==(const TItemIterator& A, const TItemIterator& B) { return A.FIt == B.FIt; }
  friend auto operator<=>(const TItemIterator& A, const TItemIterator& B) { return A.FIt <=> B.FIt; }

private:
  TSlotIt FIt{};
};

} // namespace list_detail

/// What every list of objects offers: reading, ordering and removing entries. Whether removing
/// frees the item is the list's type: a TObjectList frees, a TList does not. Nil entries are
/// allowed in both.
class TCustomList : public TObject {
  ORV_CLASS(TCustomList, TObject)
public:
  using TCompare = std::function<int(const TObject*, const TObject*)>;

  ~TCustomList() override;

  virtual int Count() const = 0;
  bool Empty() const { return Count() == 0; }
  /// The item at Index; throws std::out_of_range naming the index when it is outside the list.
  virtual TObject* Get(int Index) const = 0;
  TObject* operator[](int Index) const { return Get(Index); }
  TObject* First() const { return Get(0); }
  TObject* Last() const { return Get(Count() - 1); }
  /// The item at Index as T, or nullptr when it is nil or of another class.
  template <class T> T* As(int Index) const { return dynamic_cast<T*>(Get(Index)); }
  /// The index of the first entry holding Item, or -1.
  virtual int IndexOf(const TObject* Item) const = 0;

  /// Removes the entry at Index; an owning list frees the item.
  virtual void Delete(int Index) = 0;
  /// Removes the first entry holding Item and returns its former index, or -1.
  int Remove(const TObject* Item);
  /// Deletes every entry, last first.
  virtual void Clear();
  virtual void Exchange(int Index1, int Index2) = 0;
  virtual void Move(int CurIndex, int NewIndex) = 0;
  /// Sorts in place; equal items keep their order, so output stays deterministic.
  virtual void Sort(const TCompare& Compare) = 0;

  /// Iterates the items of any list through Get; the concrete lists iterate their slots.
  class const_iterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TObject*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TObject*;

    const_iterator() = default;
    const_iterator(const TCustomList* List, int Index) : FList(List), FIndex(Index) {}
    TObject* operator*() const { return FList->Get(FIndex); }
    TObject* operator[](difference_type N) const {
      return FList->Get(FIndex + static_cast<int>(N));
    }
    const_iterator& operator++() { ++FIndex; return *this; }
    const_iterator operator++(int) { const_iterator old = *this; ++FIndex; return old; }
    const_iterator& operator--() { --FIndex; return *this; }
    const_iterator operator--(int) { const_iterator old = *this; --FIndex; return old; }
    const_iterator& operator+=(difference_type N) { FIndex += static_cast<int>(N); return *this; }
    const_iterator& operator-=(difference_type N) { FIndex -= static_cast<int>(N); return *this; }
    friend const_iterator operator+(const_iterator I, difference_type N) { return I += N; }
    friend const_iterator operator-(const_iterator I, difference_type N) { return I -= N; }
    friend difference_type operator-(const const_iterator& A, const const_iterator& B) {
      return A.FIndex - B.FIndex;
    }
    friend bool operator==(const const_iterator& A, const const_iterator& B) {
      return A.FIndex == B.FIndex;
    }
    friend auto operator<=>(const const_iterator& A, const const_iterator& B) {
      return A.FIndex <=> B.FIndex;
    }

  private:
    const TCustomList* FList = nullptr;
    int FIndex = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, Count()}; }

protected:
  TCustomList() = default;
  /// Told about every entry that is added, extracted or deleted; a deleted item is still alive
  /// while this runs.
  virtual void Notify(TObject* Item, TListNotification Action);
  void CheckIndex(int Index) const;
  [[noreturn]] static void IndexError(int Index);
};

/// The storage and the operations that plain and owning lists share; TSlot is what one entry
/// holds: TObject* for references, std::unique_ptr<TObject> for owned items.
template <class TSlot> class TListOf : public TCustomList {
public:
  using iterator = list_detail::TItemIterator<typename std::vector<TSlot>::const_iterator>;

  int Count() const final { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TObject* Get(int Index) const final {
    CheckIndex(Index);
    return list_detail::RawOf(FItems[static_cast<size_t>(Index)]);
  }
  TObject* operator[](int Index) const { return Get(Index); }
  TObject* First() const { return Get(0); }
  TObject* Last() const { return Get(Count() - 1); }
  template <class T> T* As(int Index) const { return dynamic_cast<T*>(Get(Index)); }
  int IndexOf(const TObject* Item) const final {
    for (size_t k = 0; k < FItems.size(); ++k)
      if (list_detail::RawOf(FItems[k]) == Item)
        return static_cast<int>(k);
    return -1;
  }

  void Delete(int Index) final {
    CheckIndex(Index);
    TSlot doomed = std::move(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
    if (TObject* item = list_detail::RawOf(doomed))
      Notify(item, TListNotification::lnDeleted);
    // An owned item is freed here, after the notification.
  }
  void Exchange(int Index1, int Index2) final {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
  }
  void Move(int CurIndex, int NewIndex) final {
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    TSlot item = std::move(FItems[static_cast<size_t>(CurIndex)]);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(item));
  }
  void Sort(const TCompare& Compare) final {
    std::stable_sort(FItems.begin(), FItems.end(), [&](const TSlot& A, const TSlot& B) {
      return Compare(list_detail::RawOf(A), list_detail::RawOf(B)) < 0;
    });
  }
  /// Sorts in place by one key per item, made once per item (KeyFn: TObject* to the key),
  /// compared by Compare (negative, zero, positive): the order Sort gives with a comparison that
  /// makes both keys each time, equal keys keeping their order.
  template <class KeyFn, class CompareFn> void SortByKey(KeyFn Key, CompareFn Compare) {
    using TKey = decltype(Key(static_cast<const TObject*>(nullptr)));
    std::vector<TKey> keys;
    keys.reserve(FItems.size());
    for (const TSlot& item : FItems)
      keys.push_back(Key(list_detail::RawOf(item)));
    std::vector<size_t> order(FItems.size());
    for (size_t k = 0; k < order.size(); ++k)
      order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t A, size_t B) { return Compare(keys[A], keys[B]) < 0; });
    std::vector<TSlot> sorted;
    sorted.reserve(FItems.size());
    for (size_t k : order)
      sorted.push_back(std::move(FItems[k]));
    FItems = std::move(sorted);
  }

  iterator begin() const { return iterator(FItems.cbegin()); }
  iterator end() const { return iterator(FItems.cend()); }

protected:
  TListOf() = default;

  void CheckIndex(int Index) const {
    if (Index < 0 || static_cast<size_t>(Index) >= FItems.size())
      IndexError(Index);
  }

  int AddSlot(TSlot Item) {
    TObject* item = list_detail::RawOf(Item);
    FItems.push_back(std::move(Item));
    if (item)
      Notify(item, TListNotification::lnAdded);
    return Count() - 1;
  }
  void InsertSlot(int Index, TSlot Item) {
    if (Index < 0 || Index > Count())
      IndexError(Index);
    TObject* item = list_detail::RawOf(Item);
    FItems.insert(FItems.begin() + Index, std::move(Item));
    if (item)
      Notify(item, TListNotification::lnAdded);
  }
  void PutSlot(int Index, TSlot Item) {
    CheckIndex(Index);
    TSlot old = std::move(FItems[static_cast<size_t>(Index)]);
    TObject* old_item = list_detail::RawOf(old);
    TObject* new_item = list_detail::RawOf(Item);
    FItems[static_cast<size_t>(Index)] = std::move(Item);
    if (old_item && old_item != new_item)
      Notify(old_item, TListNotification::lnDeleted);
    if (new_item && old_item != new_item)
      Notify(new_item, TListNotification::lnAdded);
  }
  /// Takes the first entry holding Item out of the list; an empty slot when it is absent.
  TSlot TakeSlot(const TObject* Item) {
    int index = IndexOf(Item);
    if (index < 0)
      return TSlot{};
    TSlot taken = std::move(FItems[static_cast<size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    if (TObject* item = list_detail::RawOf(taken))
      Notify(item, TListNotification::lnExtracted);
    return taken;
  }

  std::vector<TSlot> FItems;
};

/// A list of references to objects that live elsewhere; it never frees what it holds.
class TList : public TListOf<TObject*> {
  ORV_CLASS(TList, TCustomList)
public:
  TList() = default;
  ~TList() override;

  /// Appends Item (may be nil) and returns its index.
  int Add(TObject* Item) { return AddSlot(Item); }
  void Insert(int Index, TObject* Item) { InsertSlot(Index, Item); }
  /// Replaces the reference at Index.
  void Put(int Index, TObject* Item) { PutSlot(Index, Item); }
  /// Removes the first entry holding Item; returns Item, or nullptr when absent.
  TObject* Extract(TObject* Item) { return TakeSlot(Item) ? Item : nullptr; }
};

/// A list that owns its items: they come in and go out as std::unique_ptr, and deleting an
/// entry, clearing or destroying the list frees them.
class TObjectList : public TListOf<std::unique_ptr<TObject>> {
  ORV_CLASS(TObjectList, TCustomList)
public:
  TObjectList() = default;
  ~TObjectList() override;

  /// Appends Item (may be empty, for a nil entry), takes ownership and returns its index.
  int Add(std::unique_ptr<TObject> Item) { return AddSlot(std::move(Item)); }
  void Insert(int Index, std::unique_ptr<TObject> Item) { InsertSlot(Index, std::move(Item)); }
  /// Replaces the entry at Index; the old item is freed.
  void Put(int Index, std::unique_ptr<TObject> Item) { PutSlot(Index, std::move(Item)); }
  /// Removes the first entry holding Item and hands it to the caller; empty when absent.
  [[nodiscard]] std::unique_ptr<TObject> ExtractOwned(const TObject* Item) {
    return TakeSlot(Item);
  }
};

} // namespace orv
