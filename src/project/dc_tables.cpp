/*
 * Holds the map of a data comparison, table pairs with their column pairs, and derives from it the
 * row key, the active columns and the sort orders. A table collection holds the tables, and each
 * table owns one collection of mapped and one of unmapped columns. The key is a list of pointers
 * into the mapped columns, and the active columns are cached as a text. Both go stale when the
 * mapped columns are replaced, so copying a table renews them, and loading a map rebuilds the
 * keys. Sorting compares names in UTF-16 order although they are held as UTF-8.
 */
#include "project/dc_tables.h"

#include "core/text_compare.h"

#include "core/crypto.h"

#include <algorithm>

namespace orv {

// Drops every square bracket, not just an outer pair: "[varchar](50)" becomes "varchar(50)".
static std::string WithoutBrackets(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text)
    if (c != '[' && c != ']')
      out += c;
  return out;
}

/// The next code point of a UTF-8 text, as its UTF-16 sort key: supplementary characters sort
/// as their surrogates do, between U+D7FF and U+E000.
static uint32_t NextUtf16Key(const std::string& S, size_t& I) {
  // Plain char may be signed; without the cast a lead byte such as 0xC3 could turn negative and
  // spoil the range tests below.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(S[k]); };
  uint32_t c = byte(I);
  // The lead byte gives the length of the sequence: below 0x80 one byte, below 0xE0 two, below
  // 0xF0 three, otherwise four.
  size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (I + length > S.size())
    length = 1;
  uint32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < length; ++k)
    code = (code << 6) | (byte(I + k) & 0x3F);
  I += length;
  // U+1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D. It thus sorts before U+FF5E, although its code
  // point is larger.
  if (code >= 0x10000)
    return 0xD800 + ((code - 0x10000) >> 10); // the high surrogate decides the order
  return code;
}

// Returns -1, 0 or 1 by the order of the UTF-16 code units, without converting the strings. When
// one text is the beginning of the other, the shorter comes first.
int CompareUtf16Ordinal(const std::string& A, const std::string& B) {
  size_t i = 0;
  size_t j = 0;
  while (i < A.size() && j < B.size()) {
    const size_t i0 = i;
    const size_t j0 = j;
    const uint32_t a = NextUtf16Key(A, i);
    const uint32_t b = NextUtf16Key(B, j);
    if (a != b)
      return a < b ? -1 : 1;
    // Equal high surrogates: the full code points decide.
    const std::string_view ca(A.data() + i0, i - i0);
    // Characters from U+10000 up share a high surrogate in blocks of 1024, so equal keys need not
    // mean equal characters. The bytes settle it, as string_view compares them unsigned and UTF-8
    // byte order follows code point order.
    const std::string_view cb(B.data() + j0, j - j0);
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  if (i < A.size())
    return 1;
  if (j < B.size())
    return -1;
  return 0;
}

// --- TDCColumn --------------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TDCColumn)
void TDCColumn::DeclareProperties(TClassBuilder<TDCColumn>& B) {
  // Assign copies more members than are declared here. OriginalColPos and IgnoreCompare, for
  // example, are not among these properties; CalcIndexCols sets the first for key columns and the
  // second for server-written ones.
  B.Field("SrcCol", &TDCColumn::SrcCol);
  B.Field("TgtCol", &TDCColumn::TgtCol);
  B.Prop("SrcType", &TDCColumn::SrcType, &TDCColumn::SetSrcType);
  B.Field("SrcBaseType", &TDCColumn::SrcBaseType);
  B.Prop("TgtType", &TDCColumn::TgtType, &TDCColumn::SetTgtType);
  B.Field("TgtBaseType", &TDCColumn::TgtBaseType);
  B.Field("SrcComputed", &TDCColumn::SrcComputed);
  B.Field("TgtComputed", &TDCColumn::TgtComputed);
  B.Field("MapState", &TDCColumn::MapState);
  B.Field("SrcCvt", &TDCColumn::SrcCvt);
  B.Field("SrcOC", &TDCColumn::SrcOC);
  B.Field("TgtCvt", &TDCColumn::TgtCvt);
  B.Field("TgtOC", &TDCColumn::TgtOC);
  B.Field("Selected", &TDCColumn::Selected);
  B.Field("IndexPos", &TDCColumn::IndexPos);
}

std::string TDCColumn::SrcType() const { return WithoutBrackets(FSrcType); }
std::string TDCColumn::TgtType() const { return WithoutBrackets(FTgtType); }

// Decides whether the column may be part of the row key. A side that is not scriptable or is known
// to be unordered rules it out, and two sides known to be ordered admit it. Only when at least one
// side's order is undecided does the name of the source type count.
bool TDCColumn::AllowedInIndex() const {
  if (SrcNotScriptable || TgtNotScriptable)
    return false;
  if (SrcKeyOrder == TKeyOrder::koUnordered || TgtKeyOrder == TKeyOrder::koUnordered)
    return false;
  if (SrcKeyOrder == TKeyOrder::koOrdered && TgtKeyOrder == TKeyOrder::koOrdered)
    return true;
  // The words are searched anywhere in the name, so "text" also catches "ntext" and "longtext",
  // and "lob" catches "clob". "varchar(max)" is refused by "(max)", while "varchar(50)" passes.
  const std::string type = LowerCaseAscii(SrcType());
  // Large objects ("lob": MySQL's BLOBs, Oracle's BLOB and CLOB) have no order a server sorts
  // whole, as the other large types.
  for (const char* word : {"text", "image", "variant", "xml", "(max)", "lob"})
    if (type.find(word) != std::string::npos)
      return false;
  return true;
}

// A source that is null, of another class or the column itself changes nothing. Members are copied
// one by one, so a new member has to be added here or copies of a map will lack it.
void TDCColumn::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TDCColumn*>(Source);
  if (!other || other == this)
    return;
  SrcCol = other->SrcCol;
  TgtCol = other->TgtCol;
  // The getter takes the brackets off, so the copy holds the bare name; SrcType() returns the same
  // text for both columns.
  FSrcType = other->SrcType();
  SrcBaseType = other->SrcBaseType;
  FTgtType = other->TgtType();
  TgtBaseType = other->TgtBaseType;
  SrcComputed = other->SrcComputed;
  TgtComputed = other->TgtComputed;
  MapState = other->MapState;
  SrcCvt = other->SrcCvt;
  SrcOC = other->SrcOC;
  TgtCvt = other->TgtCvt;
  TgtOC = other->TgtOC;
  Selected = other->Selected;
  IndexPos = other->IndexPos;
  IsNew = other->IsNew;
  SrcLost = other->SrcLost;
  TgtLost = other->TgtLost;
  OriginalColPos = other->OriginalColPos;
  IgnoreCompare = other->IgnoreCompare;
  SrcNotScriptable = other->SrcNotScriptable;
  TgtNotScriptable = other->TgtNotScriptable;
  IsSrcIdentity = other->IsSrcIdentity;
  IsTgtIdentity = other->IsTgtIdentity;
  IsSrcGUID = other->IsSrcGUID;
  IsTgtGUID = other->IsTgtGUID;
  IsSrcIgnoreType = other->IsSrcIgnoreType;
  IsTgtIgnoreType = other->IsTgtIgnoreType;
  IsSrcClr = other->IsSrcClr;
  IsTgtClr = other->IsTgtClr;
  SrcOwner = other->SrcOwner;
  TgtOwner = other->TgtOwner;
  SrcKeyOrder = other->SrcKeyOrder;
  TgtKeyOrder = other->TgtKeyOrder;
  SrcValueType = other->SrcValueType;
  TgtValueType = other->TgtValueType;
  SrcLiteralType = other->SrcLiteralType;
  TgtLiteralType = other->TgtLiteralType;
  IsSrcUnicode = other->IsSrcUnicode;
  IsTgtUnicode = other->IsTgtUnicode;
  IsSrcAllowNull = other->IsSrcAllowNull;
  IsTgtAllowNull = other->IsTgtAllowNull;
}

// --- TDC_Columns ------------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TDC_Columns)
void TDC_Columns::DeclareProperties(TClassBuilder<TDC_Columns>&) {}

void TDC_Columns::Append(const TDC_Columns* Source) {
  // Appending a collection to itself would never end, as Count() is read again on each pass and
  // grows with each Add().
  if (!Source || Source == this)
    return;
  for (int index = 0; index < Source->Count(); ++index)
    Add()->Assign(Source->Items(index));
}

void TDC_Columns::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TDC_Columns*>(Source);
  if (!other || other == this)
    return;
  AutoUpdate = other->AutoUpdate;
  Undefined = other->Undefined;
  // Self-assignment has to be turned away before this point, since clearing would empty the source
  // as well.
  Clear();
  Append(other);
}

int TDC_Columns::ActiveCount() const {
  int count = 0;
  for (int index = 0; index < Count(); ++index)
    count += Items(index)->Active() ? 1 : 0;
  return count;
}

void TDC_Columns::ClearLost() {
  for (int index = 0; index < Count(); ++index)
    Items(index)->SrcLost = Items(index)->TgtLost = false;
}

// A key column counts even when it is not selected, but an inactive column never does.
// TDCTable::SelectedMappedCols counts by the same rule without the test for activity.
int TDC_Columns::SelectedCount() const {
  int count = 0;
  for (int index = 0; index < Count(); ++index) {
    const TDCColumn* column = Items(index);
    count += column->Active() && (column->Selected || column->IndexPos >= 0) ? 1 : 0;
  }
  return count;
}

void TDC_Columns::SortByOrgPos() { SortList(TMapColSortStyle::mcssPos, /*Ascending=*/true); }

void TDC_Columns::SortList(TMapColSortStyle Style, bool Ascending) {
  auto column = [](TBaseCollection& C, int I) { return static_cast<TDCColumn*>(C.Items(I)); };
  // Compares instead of subtracting, because a 64-bit difference may not fit the int result.
  auto by_number = [](int64_t A, int64_t B) { return A < B ? -1 : A > B ? 1 : 0; };
  TBaseCollectionSortCompare compare;
  switch (Style) {
  case TMapColSortStyle::mcssName:
    compare = [&](TBaseCollection& C, int A, int B) {
      return CompareUtf16Ordinal(column(C, A)->SrcCol, column(C, B)->SrcCol);
    };
    break;
  case TMapColSortStyle::mcssTgtName:
    compare = [&](TBaseCollection& C, int A, int B) {
      return CompareUtf16Ordinal(column(C, A)->TgtCol, column(C, B)->TgtCol);
    };
    break;
  case TMapColSortStyle::mcssPos:
    compare = [&](TBaseCollection& C, int A, int B) {
      return by_number(column(C, A)->OriginalColPos, column(C, B)->OriginalColPos);
    };
    break;
  case TMapColSortStyle::mcssIndPos:
    compare = [&](TBaseCollection& C, int A, int B) {
      // Columns outside the key have a negative IndexPos and so come before the key columns in
      // ascending order. Columns with the same IndexPos are ordered by their original position.
      const int by_key = by_number(column(C, A)->IndexPos, column(C, B)->IndexPos);
      return by_key != 0 ? by_key
                         : by_number(column(C, A)->OriginalColPos, column(C, B)->OriginalColPos);
    };
    break;
  }
  // A style without a case above leaves the comparison empty, and the order of the columns then
  // stays as it is.
  if (compare)
    CustomSort(compare, Ascending);
}

// --- TDCTable ---------------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TColList)
void TColList::DeclareProperties(TClassBuilder<TColList>&) {}

ORV_IMPLEMENT_CLASS(TDCTable)
void TDCTable::DeclareProperties(TClassBuilder<TDCTable>& B) {
  B.Field("SrcTable", &TDCTable::SrcTable);
  B.Field("SrcOwner", &TDCTable::SrcOwner);
  B.Field("SrcPos", &TDCTable::SrcPos);
  B.Field("TgtTable", &TDCTable::TgtTable);
  B.Field("TgtOwner", &TDCTable::TgtOwner);
  B.Field("TgtPos", &TDCTable::TgtPos);
  B.Field("MapState", &TDCTable::MapState);
  B.Prop("Selected", &TDCTable::Selected, &TDCTable::SetSelected);
  B.Field("SrcFilter", &TDCTable::SrcFilter);
  B.Field("TgtFilter", &TDCTable::TgtFilter);
  B.Field("IsSrcView", &TDCTable::IsSrcView);
  B.Field("IsTgtView", &TDCTable::IsTgtView);
  B.Field("IsUpdatable", &TDCTable::IsUpdatable);
  B.Field("HasCustomIndex", &TDCTable::HasCustomIndex);
  B.Field("IndexName", &TDCTable::IndexName);
  B.ReadOnly("MappedCols", &TDCTable::MappedColsPtr);
  B.ReadOnly("UnusedCols", &TDCTable::UnusedColsElement);
  B.Field("VisColSizes", &TDCTable::VisColSizes);
  B.Field("VisColSizesSBS", &TDCTable::VisColSizesSBS);
}

TDCTable::TDCTable()
    : FMappedCols(std::make_unique<TDC_Columns>()), FUnMappedCols(std::make_unique<TDC_Columns>()) {}

TDCTable::~TDCTable() = default;

// Selecting a table also includes it, but clearing the selection leaves Include as it was.
void TDCTable::SetSelected(bool Value) {
  FSelected = Value;
  if (Value)
    Include = true;
}

void TDCTable::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TDCTable*>(Source);
  if (!other || other == this)
    return;
  // FIndexCols points at columns of FMappedCols, which the assignment below replaces. The list is
  // emptied first and rebuilt from the new columns by CalcIndexCols at the end.
  FIndexCols.clear();
  IdentInsIsON = other->IdentInsIsON;
  FMappedCols->Assign(other->FMappedCols.get());
  FUnMappedCols->Assign(other->FUnMappedCols.get());
  FUnusedCols = other->FUnusedCols;
  CompareState = other->CompareState;
  SrcNotAvail = other->SrcNotAvail;
  TgtNotAvail = other->TgtNotAvail;
  TgtHasPK = other->TgtHasPK;
  NewMap = other->NewMap;
  SrcTable = other->SrcTable;
  SrcOwner = other->SrcOwner;
  SrcPos = other->SrcPos;
  TgtTable = other->TgtTable;
  TgtOwner = other->TgtOwner;
  TgtPos = other->TgtPos;
  MapState = other->MapState;
  FSelected = other->FSelected;
  SrcFilter = other->SrcFilter;
  TgtFilter = other->TgtFilter;
  IsSrcView = other->IsSrcView;
  IsTgtView = other->IsTgtView;
  IsUpdatable = other->IsUpdatable;
  HasCustomIndex = other->HasCustomIndex;
  IndexName = other->IndexName;
  Include = other->Include;
  VisColSizes = other->VisColSizes;
  VisColSizesSBS = other->VisColSizesSBS;
  LastColCount = other->LastColCount;
  CalcIndexCols();
  // The cached text describes the previous columns, so it is dropped and built again at the next
  // request.
  FActiveColumns.clear();
  FActiveColumnsBuilt = false;
}

// Rebuilds the key list from the mapped columns whose IndexPos is 0 or more. If there are none and
// the choice is automatic, the suitable columns become the key: with id, a text column and code at
// positions 0 to 2, id and code get IndexPos 0 and 2. The gap does no harm, as only the order of
// the numbers counts. The next call then finds these columns as a chosen key.
void TDCTable::CalcIndexCols(TKeyChoice Choice) {
  FIndexCols.clear();
  const TDC_Columns& columns = *FMappedCols;
  for (int position = 0; position < columns.Count(); ++position) {
    TDCColumn* column = columns.Items(position);
    if (column->IndexPos < 0)
      continue;
    column->OriginalColPos = position;
    FIndexCols.push_back(column);
  }
  // This has to run before the automatic choice: with no key set it marks the server-written
  // columns as ignored, and the loop below then tests Active() on up-to-date flags.
  KeepKeyColumnsRead();
  if (FIndexCols.empty() && Choice == TKeyChoice::kcAutomatic) {
    // No key chosen: every comparable column is the key, recorded in IndexPos for next time.
    for (int position = 0; position < columns.Count(); ++position) {
      TDCColumn* column = columns.Items(position);
      if (!column->Active() || !column->AllowedInIndex())
        continue;
      column->OriginalColPos = position;
      column->IndexPos = position;
      FIndexCols.push_back(column);
    }
  }
  // The sort is stable, so columns that share an IndexPos keep their order in the map.
  std::stable_sort(FIndexCols.begin(), FIndexCols.end(),
                   [](const TDCColumn* A, const TDCColumn* B) { return A->IndexPos < B->IndexPos; });
}

void TDCTable::KeepKeyColumnsRead() {
  // A key on a generated column pairs the rows by the values the server computed: the column is
  // read as every key column is, though it is compared and written no more than any other
  // generated column. Taken out of the key, it is left out of the comparison again.
  const TDC_Columns& columns = *FMappedCols;
  for (int position = 0; position < columns.Count(); ++position) {
    TDCColumn& column = *columns.Items(position);
    if (!column.ServerWritten())
      continue;
    // A server-written column is read only when it is in the key and neither side has an ignored
    // type.
    const bool ignore = column.IndexPos < 0 || column.IsSrcIgnoreType || column.IsTgtIgnoreType;
    // The cache of active columns is dropped only when the flag really changes.
    if (column.IgnoreCompare == ignore)
      continue;
    column.IgnoreCompare = ignore;
    FActiveColumnsBuilt = false;
  }
}

// Builds one text for all active columns and keeps it until FActiveColumnsBuilt is cleared. The
// separate flag is needed because a table without active columns has a valid empty text.
const std::string& TDCTable::GetActiveColumns() const {
  if (FActiveColumnsBuilt)
    return FActiveColumns;
  FActiveColumns.clear();
  for (int index = 0; index < FMappedCols->Count(); ++index) {
    const TDCColumn* column = FMappedCols->Items(index);
    if (!column->Active())
      continue;
    // A column with both SrcOC and TgtOC set takes two places. Three active columns of which the
    // second is such a column give "X XX".
    FActiveColumns += column->SrcOC && column->TgtOC ? " X" : "X";
  }
  FActiveColumnsBuilt = true;
  return FActiveColumns;
}

// ColNum is a place in the text of GetActiveColumns, not an index into the mapped columns: in "X
// XX" places 0, 2 and 3 are active and place 1 is not. A number outside the text gives false.
bool TDCTable::IsActiveColumn(int ColNum) const {
  const std::string& active = GetActiveColumns();
  return ColNum >= 0 && static_cast<size_t>(ColNum) < active.size() && active[ColNum] == 'X';
}

bool TDCTable::HasIdentity() const {
  for (int index = 0; index < FMappedCols->Count(); ++index) {
    const TDCColumn* column = FMappedCols->Items(index);
    // Only the target side matters here, and an identity column that is not active does not count.
    if (column->Active() && column->IsTgtIdentity)
      return true;
  }
  return false;
}

int TDCTable::SelectedMappedCols() const {
  int count = 0;
  for (int index = 0; index < FMappedCols->Count(); ++index) {
    const TDCColumn* column = FMappedCols->Items(index);
    count += column->Selected || column->IndexPos >= 0 ? 1 : 0;
  }
  return count;
}

// Remembers the column by the hash of its source name, at most once. IsUnSelectedCol looks for the
// same hash, so both must go on using the same name and hash function.
void TDCTable::AddToUnused(const TDCColumn& Column) {
  const int32_t hash = Crypto::TextHash32(Column.SrcCol);
  if (std::find(FUnusedCols.begin(), FUnusedCols.end(), hash) == FUnusedCols.end())
    FUnusedCols.push_back(hash);
}

bool TDCTable::IsUnSelectedCol(const TDCColumn& Column) const {
  const int32_t hash = Crypto::TextHash32(Column.SrcCol);
  return std::find(FUnusedCols.begin(), FUnusedCols.end(), hash) != FUnusedCols.end();
}

// --- TDC_Tables -------------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TDC_Tables)
void TDC_Tables::DeclareProperties(TClassBuilder<TDC_Tables>& B) {
  B.Field("AutoUpdate", &TDC_Tables::AutoUpdate);
}

void TDC_Tables::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TDC_Tables*>(Source);
  if (!other || other == this)
    return;
  AutoUpdate = other->AutoUpdate;
  Undefined = other->Undefined;
  LastTableCount = other->LastTableCount;
  Clear();
  // Each table's Assign rebuilds its own key list, so the copy needs no call of Loaded.
  for (int index = 0; index < other->Count(); ++index)
    Add()->Assign(other->Items(index));
}

int TDC_Tables::ActiveCount() const {
  int count = 0;
  for (int index = 0; index < Count(); ++index)
    count += Items(index)->Selected() ? 1 : 0;
  return count;
}

int TDC_Tables::NewCount() const {
  int count = 0;
  for (int index = 0; index < Count(); ++index)
    count += Items(index)->NewMap ? 1 : 0;
  return count;
}

int TDC_Tables::ExistCount() const { return Count() - NewCount(); }

// Selects among the included tables: style 0 takes all of them, style 1 only the newly mapped
// ones, and another style none. It never clears a selection.
void TDC_Tables::AdjustIncluded(int Style) {
  for (int index = 0; index < Count(); ++index) {
    TDCTable* table = Items(index);
    if (!table->Include)
      continue;
    if (Style == 0 || (Style == 1 && table->NewMap))
      table->SetSelected(true);
  }
}

// Sets Include from the current state of each table; state 0 also selects every table. With A
// selected, B newly mapped and C neither, state 1 includes A and B, and AdjustIncluded(1)
// afterwards selects B as well.
void TDC_Tables::MarkNewInclude(int State) {
  for (int index = 0; index < Count(); ++index) {
    TDCTable* table = Items(index);
    switch (State) {
    case 0:
      table->Include = true;
      table->SetSelected(true);
      break;
    case 1:
      table->Include = table->Selected() || table->NewMap;
      break;
    case 2:
      table->Include = table->Selected();
      break;
    default:
      // An unknown state ends the walk at the first table, so no table is changed.
      return;
    }
  }
}

// Lists the selected tables by their source names with the number of their compare state, for
// example "1:dbo.Orders,1:dbo.Items"; with nothing selected the text is empty.
std::string TDC_Tables::MapTableList() const {
  std::string out;
  for (int index = 0; index < Count(); ++index) {
    const TDCTable* table = Items(index);
    if (!table->Selected())
      continue;
    if (!out.empty())
      out += ',';
    out += std::to_string(static_cast<int>(table->CompareState)) + ":" + table->SrcOwner + "." +
           table->SrcTable;
  }
  return out;
}

void TDC_Tables::SortList(TMapSortStyle Style, bool Ascending) {
  auto table = [](TBaseCollection& C, int I) { return static_cast<TDCTable*>(C.Items(I)); };
  auto text = [&](std::string TDCTable::*Member) {
    // Member is captured by value because it is a parameter of the outer lambda and is gone when
    // the sort runs; table lives until SortList returns and can be held by reference.
    return [&table, Member](TBaseCollection& C, int A, int B) {
      return CompareUtf16Ordinal(table(C, A)->*Member, table(C, B)->*Member);
    };
  };
  TBaseCollectionSortCompare compare;
  switch (Style) {
  case TMapSortStyle::mssName:
    compare = text(&TDCTable::SrcTable);
    break;
  case TMapSortStyle::mssOwner:
    compare = text(&TDCTable::SrcOwner);
    break;
  case TMapSortStyle::mssTgtName:
    compare = text(&TDCTable::TgtTable);
    break;
  case TMapSortStyle::mssTgtOwner:
    compare = text(&TDCTable::TgtOwner);
    break;
  case TMapSortStyle::mssIndex:
    compare = text(&TDCTable::IndexName);
    break;
  case TMapSortStyle::mssPos:
    compare = [&](TBaseCollection& C, int A, int B) {
      const int32_t a = table(C, A)->SrcPos;
      const int32_t b = table(C, B)->SrcPos;
      return a < b ? -1 : a > b ? 1 : 0;
    };
    break;
  case TMapSortStyle::mssSelected:
    compare = [&](TBaseCollection& C, int A, int B) {
      // The difference of two switches is -1, 0 or 1, so unselected tables come first in ascending
      // order.
      return static_cast<int>(table(C, A)->Selected()) - static_cast<int>(table(C, B)->Selected());
    };
    break;
  }
  if (compare)
    CustomSort(compare, Ascending);
}

// The key lists hold pointers and are not declared as properties, so they are built here from the
// IndexPos values of the loaded columns.
void TDC_Tables::Loaded() {
  for (int index = 0; index < Count(); ++index)
    Items(index)->CalcIndexCols();
}

} // namespace orv
