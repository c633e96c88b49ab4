#pragma once
// TCompareLayout and TViewLayout, their lists, and TSystemLayoutCfg: how each project's result
// window is arranged, with one default layout per list (LayoutID -1), kept in the layout file.

#include "core/collection.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace orv {

ORV_ENUM(TGroupStyle, gsNone, gsObjects, gsDifferences)

/// The LayoutID of the default layout of a list.
inline constexpr int32_t kDefaultLayoutID = -1;

class TCompareLayout : public TCollectionItem {
  ORV_CLASS(TCompareLayout, TCollectionItem)
public:
  TCompareLayout();

  int32_t LayoutID = kDefaultLayoutID;
  std::string ColumnsOrder;
  std::string ColumnsAlign;
  std::string ColumnsWidths;
  int32_t TopHeight = 0;
  bool ExpandAll = false;
  TGroupStyle GroupStyle = TGroupStyle::gsNone;
  int32_t ServerType = 0;
  std::string TabsOrder;
  bool ShowExtDetail = false;
  bool ShowLineNums = false;
  bool ShowDiffsOnly = false;
  bool ShowGraphic = false;
  int32_t FontSize = 0;
  bool ShowWithMouseOver = false;
  int32_t SplitHeight = 0;
  /// 0 none, column + 1 ascending, -(column + 1) descending.
  int32_t ResultsSort = 0;
  bool AutoSave = false;
  bool SaveSort = false;
  std::string ActiveExpand;
  bool ShowModDate = false;
  bool ShowSpecialChars = false;
  bool HideTitle = false;
  int32_t ScriptSplitHeight = 0;
  int32_t ScriptSubSplit = 0;
  bool KeepHighlight = false;
  /// Four flags, "1" set and "0" clear: auto-size, filter mode, case-sensitive, manual layout.
  std::string DCOptionsText;
  bool ManualColumnsSz = false;
  bool ManualVSplit = false;

  bool IsNew = true;

  /// False for indexes outside 1 to 4 and for positions the text does not reach.
  bool GetDCOptions(int Index) const;
  /// Pads the text to four flags first; indexes outside 1 to 4 change nothing else.
  void SetDCOptions(int Index, bool Value);

  void RevertToFactoryDefault();
  void RevertToV5Look();
  void RevertToV6Look();

  /// Copies the look of another compare layout; its identity, widths and run state stay.
  void Assign(const TPersistent* Source) override;
};

class TViewLayout : public TCollectionItem {
  ORV_CLASS(TViewLayout, TCollectionItem)
public:
  TViewLayout();

  int32_t LayoutID = kDefaultLayoutID;
  std::string DetailTabOrder;
  std::string SearchOptions;
  std::string ReplaceOptions;
  int32_t FilterRows = 0;
  bool ActiveRowFilter = false;
  int32_t TreeLeft = 0;
  bool ShowLineNums = false;
  int32_t SQLFontSize = 0;
  int32_t SplitHeight = 0;
  int32_t GridSplitHeight = 0;
  bool AutoSave = false;
  bool SpecialChars = false;
  bool AppendClip = false;
  bool IncHead = false;
  bool SizeToData = false;
  std::string FilterOptions;

  bool IsNew = false;

  void RevertToFactoryDefault();
  void Assign(const TPersistent* Source) override;
};

/// The operations both layout lists share, over their own item class.
template <class TLayout> class TLayoutList : public TBaseCollection {
public:
  TLayoutList() : TBaseCollection(TLayout::StaticClass()) {}

  TLayout* Add() { return static_cast<TLayout*>(TCollection::Add()); }
  TLayout* GetItem(int Index) const { return ItemAs<TLayout>(Index); }
  /// The first layout with that LayoutID, or nil.
  TLayout* FindLayout(int32_t ID) const {
    for (const auto& item : ItemList())
      if (auto* layout = static_cast<TLayout*>(item.get()); layout->LayoutID == ID)
        return layout;
    return nullptr;
  }
  /// The index of the first layout with ALayout's LayoutID, or -1.
  int FindLayoutIndex(const TLayout* ALayout) const {
    if (!ALayout)
      return -1;
    for (int i = 0; i < Count(); ++i)
      if (GetItem(i)->LayoutID == ALayout->LayoutID)
        return i;
    return -1;
  }
  /// The project's layout; a new one (a copy of the default, or factory values) when it has
  /// none yet, then marked IsNew.
  TLayout* GetProjectLayout(int32_t ID) {
    if (TLayout* found = FindLayout(ID)) {
      found->IsNew = false;
      return found;
    }
    TLayout* made = Add();
    RevertToDefault(Count() - 1);
    made->IsNew = true;
    made->LayoutID = ID;
    return made;
  }
  /// The layout at Index takes the default's values, or factory values without a default.
  void RevertToDefault(int Index) {
    if (Index < 0 || Index >= Count())
      return;
    if (TLayout* def = FindLayout(kDefaultLayoutID); def && def != GetItem(Index))
      GetItem(Index)->Assign(def);
    else if (!def)
      GetItem(Index)->RevertToFactoryDefault();
  }
  /// The default layout (added when missing) takes the values of the layout at Index.
  void MakeAsDefault(int Index) {
    if (Index < 0 || Index >= Count())
      return;
    TLayout* source = GetItem(Index);
    TLayout* def = FindLayout(kDefaultLayoutID);
    if (!def) {
      def = Add();
      source = GetItem(Index);
    }
    if (def != source)
      def->Assign(source);
    def->LayoutID = kDefaultLayoutID;
  }
};

class TCompareLayouts : public TLayoutList<TCompareLayout> {
  ORV_CLASS(TCompareLayouts, TBaseCollection)
public:
  TCompareLayouts() = default;
};

class TViewLayouts : public TLayoutList<TViewLayout> {
  ORV_CLASS(TViewLayouts, TBaseCollection)
public:
  TViewLayouts() = default;
};

class TSystemLayoutCfg : public TPersistent {
  ORV_CLASS(TSystemLayoutCfg, TPersistent)
public:
  TSystemLayoutCfg();
  ~TSystemLayoutCfg() override;

  /// "1.1" in files this program makes; kept as read, not interpreted.
  std::string Version = "1.1";
  TCompareLayouts* CompareLayoutsList() const { return FCompareLayouts.get(); }
  TViewLayouts* ViewLayouts() const { return FViewLayouts.get(); }

  /// Reads the layout file; throws std::runtime_error "Cannot find the System Layout Config
  /// file <name>" when it does not exist, and one naming the file when it cannot be read.
  void Load(const std::filesystem::path& Filename);
  /// Makes a view or compare layout the default of its list; other objects do nothing.
  void MakeLayoutDefault(TCollectionItem* Layout);

  static constexpr const char* kRootName = "SystemCfg";

private:
  std::unique_ptr<TCompareLayouts> FCompareLayouts;
  std::unique_ptr<TViewLayouts> FViewLayouts;
};

} // namespace orv
