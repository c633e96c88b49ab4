/*
 * Fills an object through its published properties and later compares two objects through the same
 * properties. Fill passes lists to FillList, which creates an item and calls Fill on it again,
 * with Depth ending the recursion. ExpectSame and ExpectSameLists follow the same structure when
 * comparing. Held objects that are neither lists nor string lists are not filled, and only their
 * presence is compared.
 */
#pragma once
// Shared checks of the snapshot round trips: fill every published property of an object with a
// value unlike the constructor's, and compare two objects property by property.

#include "core/base_list.h"
#include "core/collection.h"
#include "core/string_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv::test {

inline void Fill(TObject& Object, int Depth);

inline void FillList(TBaseList& List, int Depth) {
  // Items are created for lists at depths 0 to 2, so the deepest item is filled at depth 3 and its
  // own lists stay empty. A store class that cannot be created also leaves the list empty.
  if (Depth > 2 || !List.StoreClass().CanCreate())
    return;
  std::unique_ptr<TObject> item = List.StoreClass().Create();
  Fill(*item, Depth + 1);
  List.Add(std::move(item));
}

// A value differing from the constructor's in every published property that can be written.
inline void Fill(TObject& Object, int Depth) {
  int n = 0;
  for (const TPropInfo* p : Object.ClassType().PublishedProperties()) {
    // Counts skipped properties too, so the number follows the position: an integer published
    // third gets 1003, and two mixed-up integers would show.
    ++n;
    if (p->Kind() == TTypeKind::tkClass) {
      TObject* held = p->GetObject(Object);
      if (auto* list = dynamic_cast<TBaseList*>(held))
        FillList(*list, Depth);
      else if (auto* strings = dynamic_cast<TStringList*>(held))
        strings->SetCommaText("beta,alpha");
      continue;
    }
    // A value that is not stored could not come back from the file.
    if (!p->HasSetter() || !p->IsStored(Object))
      continue;
    switch (p->Kind()) {
    case TTypeKind::tkInteger:
      p->SetOrd(Object, 1000 + n);
      break;
    case TTypeKind::tkInt64:
      // Above 2^40, so a cut to 32 bits would be noticed.
      p->SetOrd(Object, (int64_t{1} << 40) + n);
      break;
    case TTypeKind::tkEnumeration: {
      const int count = p->Type().Enum()->Count();
      // Takes the next ordinal and wraps at the end: with three values, 2 becomes 0.
      p->SetOrd(Object, (p->GetOrd(Object) + 1) % count);
      break;
    }
    case TTypeKind::tkFloat:
      p->SetFloat(Object, 45000.25 + n);
      break;
    case TTypeKind::tkVariant:
      p->SetValue(Object, TVariant("v_" + p->Name()));
      break;
    default:
      // The markup characters and quotes make the text depend on correct escaping.
      if (p->Type().IsString())
        p->SetStr(Object, "v_" + p->Name() + " <&> \"x\"");
      break;
    }
  }
  if (auto* coll = dynamic_cast<TCollection*>(&Object); coll && Depth < 2)
    Fill(*coll->Add(), Depth + 1);
}

inline void ExpectSame(const TObject& Expected, const TObject& Actual, const std::string& Path);

inline void ExpectSameLists(const TList& Expected, const TList& Actual, const std::string& Path) {
  // Both lists are indexed up to the expected count, so unequal counts must end this function
  // first.
  ASSERT_EQ(Expected.Count(), Actual.Count()) << Path;
  for (int i = 0; i < Expected.Count(); ++i) {
    // The property descriptions come from the expected object's class and are applied to both, so
    // the classes have to agree before the values are read.
    ASSERT_EQ(Expected[i]->ClassName(), Actual[i]->ClassName()) << Path;
    ExpectSame(*Expected[i], *Actual[i], Path + "[" + std::to_string(i) + "]");
  }
}

inline void ExpectSame(const TObject& Expected, const TObject& Actual, const std::string& Path) {
  for (const TPropInfo* p : Expected.ClassType().PublishedProperties()) {
    const std::string where = Path + "." + p->Name();
    if (p->Kind() == TTypeKind::tkClass) {
      if (!p->IsStored(Expected))
        continue; // published for display, never written
      const TObject* e = p->GetObject(Expected);
      const TObject* a = p->GetObject(Actual);
      ASSERT_EQ(e == nullptr, a == nullptr) << where;
      if (const auto* list = dynamic_cast<const TList*>(e)) {
        ExpectSameLists(*list, *dynamic_cast<const TList*>(a), where);
      } else if (const auto* strings = dynamic_cast<const TStringList*>(e)) {
        EXPECT_EQ(strings->CommaText(), dynamic_cast<const TStringList*>(a)->CommaText()) << where;
      }
      continue;
    }
    if (!p->IsStored(Expected))
      continue;
    switch (p->Kind()) {
    case TTypeKind::tkFloat:
      EXPECT_DOUBLE_EQ(p->GetFloat(Expected), p->GetFloat(Actual)) << where;
      break;
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkEnumeration:
      EXPECT_EQ(p->GetOrd(Expected), p->GetOrd(Actual)) << where;
      break;
    default:
      EXPECT_EQ(p->GetStr(Expected), p->GetStr(Actual)) << where;
      break;
    }
  }
  // Collection items are not reached through the properties above, so they are compared
  // separately.
  const auto* e = dynamic_cast<const TCollection*>(&Expected);
  const auto* a = dynamic_cast<const TCollection*>(&Actual);
  if (!e)
    return;
  ASSERT_EQ(e->Count(), a->Count()) << Path;
  for (int i = 0; i < e->Count(); ++i)
    ExpectSame(*e->Items(i), *a->Items(i), Path + "#" + std::to_string(i));
}


} // namespace orv::test
