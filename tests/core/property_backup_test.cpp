/*
 * Saves property values of a live object by name or by kind, changes the fields directly and
 * checks which ones come back. The backup is built on the object's address, so the data is
 * declared first and outlives it. A separate test covers helpers for string vectors, including
 * what they do with an empty result or an index past the end.
 */
#include "core/property_backup.h"

#include <gtest/gtest.h>

namespace orv {

class TTestDialogData : public TPersistent {
  ORV_CLASS(TTestDialogData, TPersistent)
public:
  TTestDialogData() = default;
  std::string Caption = "first";
  int32_t Count = 1;
  bool Enabled = true;
  int64_t Wide = 10;
  uint8_t Small = 2;
  int32_t Hidden = 3; // public only
};
ORV_IMPLEMENT_CLASS(TTestDialogData)
void TTestDialogData::DeclareProperties(TClassBuilder<TTestDialogData>& B) {
  B.Field("Caption", &TTestDialogData::Caption);
  B.Field("Count", &TTestDialogData::Count);
  B.Field("Enabled", &TTestDialogData::Enabled);
  B.Field("Wide", &TTestDialogData::Wide);
  B.Field("Small", &TTestDialogData::Small);
  // Public properties stay reachable for a backup, both by name and through BackupAll.
  B.Field("Hidden", &TTestDialogData::Hidden).Public();
}

TEST(PropertyBackup, BackupAndRestoreByNameIgnoringCase) {
  TTestDialogData data;
  TPropertyBackup backup(&data);
  backup.Backup("caption");
  // An unknown name is passed over without an exception; in contrast, GetBackupValue throws for a
  // name it holds no value for.
  backup.Backup("NoSuchProperty");
  data.Caption = "changed";
  backup.Restore("Caption");
  EXPECT_EQ(data.Caption, "first");
  EXPECT_EQ(backup.GetBackupValue<std::string>("CAPTION", ""), "first");
  backup.Backup("hidden");
  data.Hidden = 9;
  backup.Restore("Hidden");
  EXPECT_EQ(data.Hidden, 3) << "public properties are found too";
}

TEST(PropertyBackup, BackupAllTakesExactlyTheRequestedType) {
  TTestDialogData data;
  TPropertyBackup backup(&data);
  // Takes Count and Hidden, the two int32_t properties, so the later 70 and 80 must survive the
  // restore.
  backup.BackupAll(TPropertyBackup::TBackupTypes::btInteger);
  data.Count = 50;
  data.Hidden = 60;
  data.Wide = 70;
  data.Small = 80;
  backup.RestoreAll(TPropertyBackup::TBackupTypes::btInteger);
  EXPECT_EQ(data.Count, 1);
  EXPECT_EQ(data.Hidden, 3);
  EXPECT_EQ(data.Wide, 70) << "Int64 is not an Integer";
  EXPECT_EQ(data.Small, 80) << "Byte is not an Integer";
  try {
    backup.GetBackupValue<int>("Wide", 0);
    // ADD_FAILURE records the error and carries on, so the Boolean checks below still run.
    ADD_FAILURE() << "a property never backed up must fail";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Property \"Wide\" not found in backup store.");
  }
  backup.BackupAll(TPropertyBackup::TBackupTypes::btBoolean);
  // The stored true reads back as the number 1, but asking for it as text throws instead of
  // converting.
  EXPECT_EQ(backup.GetBackupValue<uint8_t>("Enabled", 0), 1);
  EXPECT_THROW(backup.GetBackupValue<std::string>("Enabled", ""), EInvalidCast);
}

TEST(StringArrays, StackAndSearchHelpers) {
  std::vector<std::string> stack{"A", "B", "C"};
  std::string top;
  // Drops the last entry, then reports the new last one: A, B, C becomes A, B and top is "B", not
  // the removed "C".
  StackPopPeek(stack, top);
  EXPECT_EQ(stack, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(top, "B");
  std::vector<std::string> one{"X"};
  // Nothing is left to peek at after this pop, so top is overwritten with an empty text.
  StackPopPeek(one, top);
  EXPECT_TRUE(one.empty());
  EXPECT_EQ(top, "");
  std::vector<std::string> arr{"X", "ABC"};
  EXPECT_EQ(ArrayIndexOf(arr, "abc", false), 1);
  EXPECT_EQ(ArrayIndexOf(arr, "abc", true), -1);
  EXPECT_EQ(ArrayIndexOf({}, "abc", false), -1);
  // With two entries, index 2 is one past the end and must change nothing.
  ArrayDelete(arr, 2);
  EXPECT_EQ(arr.size(), 2u);
  ArrayDelete(arr, 0);
  EXPECT_EQ(arr, (std::vector<std::string>{"ABC"}));
  ArrayClear(arr);
  EXPECT_TRUE(arr.empty());
}

} // namespace orv
