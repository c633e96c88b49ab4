#include "project/layouts.h"

#include "core/pf_xml.h"

#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TCompareLayout)
void TCompareLayout::DeclareProperties(TClassBuilder<TCompareLayout>& B) {
  using L = TCompareLayout;
  B.Field("LayoutID", &L::LayoutID);
  B.Field("ColumnsOrder", &L::ColumnsOrder).AsType(TypeInfoAnsiString());
  B.Field("ColumnsAlign", &L::ColumnsAlign).AsType(TypeInfoAnsiString());
  B.Field("ColumnsWidths", &L::ColumnsWidths).AsType(TypeInfoAnsiString());
  B.Field("TopHeight", &L::TopHeight);
  B.Field("ExpandAll", &L::ExpandAll);
  B.Field("GroupStyle", &L::GroupStyle);
  B.Field("ServerType", &L::ServerType);
  B.Field("TabsOrder", &L::TabsOrder);
  B.Field("ShowExtDetail", &L::ShowExtDetail);
  B.Field("ShowLineNums", &L::ShowLineNums);
  B.Field("ShowDiffsOnly", &L::ShowDiffsOnly);
  B.Field("ShowGraphic", &L::ShowGraphic);
  B.Field("FontSize", &L::FontSize);
  B.Field("ShowWithMouseOver", &L::ShowWithMouseOver);
  B.Field("SplitHeight", &L::SplitHeight);
  B.Field("ResultsSort", &L::ResultsSort);
  B.Field("AutoSave", &L::AutoSave);
  B.Field("SaveSort", &L::SaveSort);
  B.Field("ActiveExpand", &L::ActiveExpand).AsType(TypeInfoAnsiString());
  B.Field("ShowModDate", &L::ShowModDate);
  B.Field("ShowSpecialChars", &L::ShowSpecialChars);
  B.Field("HideTitle", &L::HideTitle);
  B.Field("ScriptSplitHeight", &L::ScriptSplitHeight);
  B.Field("ScriptSubSplit", &L::ScriptSubSplit);
  B.Field("KeepHighlight", &L::KeepHighlight);
  B.Field("DCOptions", &L::DCOptionsText).AsType(TypeInfoAnsiString());
  B.Field("ManualColumnsSz", &L::ManualColumnsSz);
  B.Field("ManualVSplit", &L::ManualVSplit);
}

TCompareLayout::TCompareLayout() {
  RevertToFactoryDefault();
  IsNew = true;
  AutoSave = true;
  SaveSort = false;
  DCOptionsText = "0000";
}

// The values all three looks share; HideTitle, AutoSave and SaveSort are each look's own.
static void SetCommonLook(TCompareLayout& L) {
  L.TopHeight = -1;
  L.ExpandAll = true;
  L.FontSize = 10;
  L.TabsOrder = "01234";
  L.ShowExtDetail = L.ShowLineNums = L.ShowGraphic = L.ShowWithMouseOver = true;
  L.ShowDiffsOnly = false;
  L.SplitHeight = 0;
  L.ResultsSort = 0;
}

void TCompareLayout::RevertToFactoryDefault() {
  SetCommonLook(*this);
  ColumnsOrder = "0123465";
  ColumnsAlign = "LRRCCLL";
  GroupStyle = TGroupStyle::gsObjects;
  ServerType = 0;
  AutoSave = true;
  SaveSort = false;
}

void TCompareLayout::RevertToV6Look() {
  SetCommonLook(*this);
  ColumnsOrder = "0123465";
  ColumnsAlign = "LRRCCLL";
  GroupStyle = TGroupStyle::gsObjects;
  ServerType = 0;
  HideTitle = false;
}

void TCompareLayout::RevertToV5Look() {
  SetCommonLook(*this);
  ColumnsOrder = "0123456";
  ColumnsAlign = "LLLCCLL";
  GroupStyle = TGroupStyle::gsNone;
  HideTitle = false;
}

bool TCompareLayout::GetDCOptions(int Index) const {
  return Index >= 1 && Index <= 4 && static_cast<int>(DCOptionsText.size()) >= Index &&
         DCOptionsText[Index - 1] == '1';
}

void TCompareLayout::SetDCOptions(int Index, bool Value) {
  if (DCOptionsText.size() < 4)
    DCOptionsText.resize(4, '0');
  if (Index >= 1 && Index <= 4)
    DCOptionsText[Index - 1] = Value ? '1' : '0';
}

void TCompareLayout::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TCompareLayout*>(Source);
  if (!src)
    return;
  ColumnsAlign = src->ColumnsAlign;
  ColumnsOrder = src->ColumnsOrder;
  GroupStyle = src->GroupStyle;
  ExpandAll = src->ExpandAll;
  ServerType = src->ServerType;
  TabsOrder = src->TabsOrder;
  FontSize = src->FontSize;
  ShowWithMouseOver = src->ShowWithMouseOver;
  ShowGraphic = src->ShowGraphic;
  ShowLineNums = src->ShowLineNums;
  ShowDiffsOnly = src->ShowDiffsOnly;
  ShowExtDetail = src->ShowExtDetail;
  AutoSave = src->AutoSave;
  SplitHeight = src->SplitHeight;
  ResultsSort = src->ResultsSort;
  DCOptionsText = src->DCOptionsText;
  HideTitle = src->HideTitle;
  ManualVSplit = src->ManualVSplit;
  ManualColumnsSz = src->ManualColumnsSz;
}

ORV_IMPLEMENT_CLASS(TViewLayout)
void TViewLayout::DeclareProperties(TClassBuilder<TViewLayout>& B) {
  using L = TViewLayout;
  B.Field("LayoutID", &L::LayoutID);
  B.Field("DetailTabOrder", &L::DetailTabOrder).AsType(TypeInfoAnsiString());
  B.Field("SearchOptions", &L::SearchOptions).AsType(TypeInfoAnsiString());
  B.Field("ReplaceOptions", &L::ReplaceOptions).AsType(TypeInfoAnsiString());
  B.Field("FilterRows", &L::FilterRows);
  B.Field("ActiveRowFilter", &L::ActiveRowFilter);
  B.Field("TreeLeft", &L::TreeLeft);
  B.Field("ShowLineNums", &L::ShowLineNums);
  B.Field("SQLFontSize", &L::SQLFontSize);
  B.Field("SplitHeight", &L::SplitHeight);
  B.Field("GridSplitHeight", &L::GridSplitHeight);
  B.Field("AutoSave", &L::AutoSave);
  B.Field("SpecialChars", &L::SpecialChars);
  B.Field("AppendClip", &L::AppendClip);
  B.Field("IncHead", &L::IncHead);
  B.Field("SizeToData", &L::SizeToData);
  B.Field("FilterOptions", &L::FilterOptions).AsType(TypeInfoAnsiString());
}

TViewLayout::TViewLayout() {
  RevertToFactoryDefault();
  LayoutID = kDefaultLayoutID;
  SQLFontSize = 9;
  AppendClip = IncHead = false;
  SizeToData = true;
  IsNew = SpecialChars = false;
}

void TViewLayout::RevertToFactoryDefault() {
  GridSplitHeight = 273;
  FilterRows = 1000;
  DetailTabOrder.clear();
  ActiveRowFilter = true;
  TreeLeft = 233;
  SearchOptions.clear();
  SplitHeight = 273;
  ShowLineNums = false;
  AutoSave = true;
  SQLFontSize = 9;
  ReplaceOptions.clear();
  FilterOptions.clear();
}

void TViewLayout::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TViewLayout*>(Source);
  if (!src)
    return;
  GridSplitHeight = src->GridSplitHeight;
  FilterRows = src->FilterRows;
  DetailTabOrder = src->DetailTabOrder;
  ActiveRowFilter = src->ActiveRowFilter;
  TreeLeft = src->TreeLeft;
  SearchOptions = src->SearchOptions;
  FilterOptions = src->FilterOptions;
  SplitHeight = src->SplitHeight;
  ShowLineNums = src->ShowLineNums;
  AutoSave = src->AutoSave;
  SQLFontSize = src->SQLFontSize;
  ReplaceOptions = src->ReplaceOptions;
}

ORV_IMPLEMENT_CLASS(TCompareLayouts)
void TCompareLayouts::DeclareProperties(TClassBuilder<TCompareLayouts>&) {}

ORV_IMPLEMENT_CLASS(TViewLayouts)
void TViewLayouts::DeclareProperties(TClassBuilder<TViewLayouts>&) {}

ORV_IMPLEMENT_CLASS(TSystemLayoutCfg)
void TSystemLayoutCfg::DeclareProperties(TClassBuilder<TSystemLayoutCfg>& B) {
  B.Field("Version", &TSystemLayoutCfg::Version);
  B.ReadOnly("CompareLayoutsList", &TSystemLayoutCfg::CompareLayoutsList);
  B.ReadOnly("ViewLayouts", &TSystemLayoutCfg::ViewLayouts);
}

TSystemLayoutCfg::TSystemLayoutCfg()
    : FCompareLayouts(std::make_unique<TCompareLayouts>()),
      FViewLayouts(std::make_unique<TViewLayouts>()) {}

TSystemLayoutCfg::~TSystemLayoutCfg() = default;

void TSystemLayoutCfg::Load(const std::filesystem::path& Filename) {
  std::error_code ec;
  if (!std::filesystem::exists(Filename, ec))
    throw std::runtime_error("Cannot find the System Layout Config file " + Filename.string());
  TPFXML xml;
  if (!xml.LoadListtFromFile(kRootName, Filename, this))
    throw std::runtime_error(xml.LastError());
}

void TSystemLayoutCfg::MakeLayoutDefault(TCollectionItem* Layout) {
  if (auto* view = dynamic_cast<TViewLayout*>(Layout)) {
    if (int index = FViewLayouts->FindLayoutIndex(view); index >= 0)
      FViewLayouts->MakeAsDefault(index);
  } else if (auto* compare = dynamic_cast<TCompareLayout*>(Layout)) {
    if (int index = FCompareLayouts->FindLayoutIndex(compare); index >= 0)
      FCompareLayouts->MakeAsDefault(index);
  }
}

} // namespace orv
