/*
 * Pairs the tables, views and columns of a source schema with those of a target schema for a data
 * comparison, and keeps the result in the project's mapped and unmapped lists. Schema objects
 * first become one-sided candidates in the unmapped list; a name test then joins a source
 * candidate to a target one, their columns are paired by cleaned name, and the source's key
 * decides which columns identify a row. Unmapping goes the other way and splits a pair into two
 * candidates again. Map drives this in a fixed order: refresh the existing pairs, load the table
 * candidates, pair them, then append the views. The project's options, its update mode and the
 * Running flag decide which of these steps happen and whether a new pair starts selected.
 */
#include "datacompare/data_mapper.h"

#include "datacompare/data_mapper_sides.h"

#include "core/base_list.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/constraint_object.h"
#include "model/table.h"
#include "model/view.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"
#include "model/postgres/pg_model_table.h"
#include "model/sqlserver/sql_column.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

namespace {

// Describes columns with nothing more than the declared type and a quoted name, so it needs only
// the pair of quote characters of the database.
class TStandInDescriber : public TDCColumnDescriber {
public:
  TStandInDescriber(char Open, char Close) : FOpen(Open), FClose(Close) {}
  std::string DataTypeText(const TColumn& Column) const override { return Column.GetDataType(); }
  // A closing quote inside the name is doubled so that it cannot end the identifier early: with
  // '[' and ']' the name a]b becomes [a]]b]. An opening quote that differs from the closing one
  // needs no doubling.
  std::string SelectColumn(const TColumn& Column) const override {
    std::string out(1, FOpen);
    for (char c : Column.ColName) {
      out += c;
      if (c == FClose)
        out += c;
    }
    return out + FClose;
  }

private:
  char FOpen;
  char FClose;
};

/// A PostgreSQL column's type by whether an ORDER BY can sort it as the comparer orders keys:
/// text sorts by code point (its reader asks for the C collation); json and the geometric types
/// have no order at all.
TKeyOrder PostgreSQLKeyOrder(const TColumn& Column) {
  // The catalog's base type is preferred; the declared type text stands in when it is empty.
  // Lower-casing matters because the comparison with the list below is exact.
  std::string type = LowerCaseAscii(Column.BaseType.empty() ? Column.GetDataType() : Column.BaseType);
  // An array orders by its elements: json[] (its catalog name _json) has no order either.
  if (type.ends_with("[]"))
    type.resize(type.size() - 2);
  else if (type.starts_with('_'))
    type.erase(0, 1);
  // Whole names are compared, not prefixes, so "jsonb" stays ordered although "json" is in the
  // list, and "_json" or "json[]" is caught because the array mark was cut off above.
  for (const char* unordered : {"json", "xml", "point", "line", "lseg", "box", "path", "polygon", "circle", "aclitem"})
    if (type == unordered)
      return TKeyOrder::koUnordered;
  return TKeyOrder::koOrdered;
}

/// Computed, or a SQL Server 2016 or later column the server fills itself (a system-versioned
/// table's period columns): neither can be written by a script.
bool IsComputedColumn(const TColumn& Column) {
  if (Column.Computed)
    return true;
  // Both column classes are tried because a column may be of either kind; they share the
  // TSQL2008Column base through which GenAlwaysType is read. Columns of other databases fail both
  // casts and count as not generated.
  const TSQL2008Column* generated = dynamic_cast<const TSQL2016Column*>(&Column);
  if (!generated)
    generated = dynamic_cast<const TSQLAzure12Column*>(&Column);
  return generated && (generated->GenAlwaysType == 1 || generated->GenAlwaysType == 2);
}

/// The first primary key in the object's key and index list, else the first unique key or
/// index that is a row key: one with a predicate or over an expression pairs rows wrongly.
const TConstraintObject* FindKeyConstraint(TBaseObject& Object) {
  TCustomList* list = nullptr;
  if (auto* table = dynamic_cast<TBaseTable*>(&Object))
    list = &table->GetIndexList();
  else if (auto* view = dynamic_cast<TBaseView*>(&Object))
    list = &view->Indexes();
  if (!list)
    return nullptr;
  // A unique key is only remembered while the walk goes on, since a primary key further down still
  // wins: for a list of unique U1, unique U2 and primary key P the result is P, and without P it
  // is U1.
  const TConstraintObject* unique = nullptr;
  for (int k = 0; k < list->Count(); ++k) {
    const auto* index = dynamic_cast<const TConstraintObject*>(list->Get(k));
    if (!index)
      continue;
    if (index->IsPK())
      return index;
    if (!unique && index->IsRowKey())
      unique = index;
  }
  return unique;
}

// Declared ahead because IsKeyColumnOf needs it, while its definition follows
// IsSystemPeriodColumn, which it calls itself.
std::vector<std::string> ConstraintColumns(const TConstraintObject& Index, TBaseObject& Object);

/// Whether Name is a column of the object's primary key (or first unique key).
bool IsKeyColumnOf(TBaseObject& Object, const std::string& Name) {
  // Goes through ConstraintColumns rather than the raw key, so a period column that the server
  // added to the key is not reported as a key column. The name is compared exactly, case included.
  const TConstraintObject* key = FindKeyConstraint(Object);
  if (!key)
    return false;
  const std::vector<std::string> names = ConstraintColumns(*key, Object);
  return std::find(names.begin(), names.end(), Name) != names.end();
}

/// A system-versioned table's period column (GENERATED ALWAYS AS ROW START or ROW END): the
/// server's, never compared or written.
bool IsSystemPeriodColumn(TBaseObject& Object, const std::string& Name) {
  // ColumnsOf casts without a check, so objects without a column list have to be turned away
  // first.
  if (!HasColumnList(Object))
    return false;
  for (TObject* item : ColumnsOf(Object))
    if (const auto* column = dynamic_cast<const TColumn*>(item); column && column->ColName == Name)
      return column->Computed &&
             (SameText(column->ComputedValue(), "ROW START") || SameText(column->ComputedValue(), "ROW END"));
  return false;
}

/// The key's columns. MariaDB adds the row end of a system-versioned table to each of its
/// unique keys, so that history rows may share the key; the current rows, which are compared,
/// are told apart by the key's own columns.
std::vector<std::string> ConstraintColumns(const TConstraintObject& Index, TBaseObject& Object) {
  std::vector<std::string> names;
  for (int k = 0; k < Index.Columns().Count(); ++k)
    if (const auto* column = dynamic_cast<const TBaseColumn*>(Index.Columns().Get(k));
        column && !IsSystemPeriodColumn(Object, column->ColName))
      names.push_back(column->ColName);
  return names;
}

} // namespace

// Returns the topmost ancestor the schema contains. It is null for a table that is no partition,
// without a schema, and for a partition whose direct parent is not in the schema;
// LoadUnmappedTables then offers such a partition as a table of its own.
TBaseObject* PartitionRootOf(TBaseObject& Object, TBaseSchema* Schema) {
  auto* table = dynamic_cast<TPostgreSQLModelTable*>(&Object);
  if (!table || !table->IsPartition || !Schema)
    return nullptr;
  // Up the chain as far as the schema holds it: a partition of a partition belongs to the top.
  TBaseObject* root = nullptr;
  // The depth limit ends the walk when the parent names form a circle, which would otherwise never
  // stop. Each level scans the table list once more, as parents are known only by name and owner.
  for (int depth = 0; table && table->IsPartition && depth < 64; ++depth) {
    TPostgreSQLModelTable* parent = nullptr;
    for (int k = 0; k < Schema->Tables().Count() && !parent; ++k) {
      auto* candidate = dynamic_cast<TPostgreSQLModelTable*>(Schema->Tables().Get(k));
      if (candidate && candidate->GetName() == table->PartitionParentName &&
          candidate->GetOwner() == table->PartitionParentSchema)
        parent = candidate;
    }
    if (!parent)
      break;
    // The root moves up with every parent found, so a break in the chain still leaves the highest
    // one reached: for p1 below p below t the first round gives p, the second t.
    root = parent;
    table = parent;
  }
  return root;
}

// The object must be a table or a view. Whatever is not a table is cast to a view unchecked, so
// call HasColumnList first when the kind is not known.
TBaseList& ColumnsOf(TBaseObject& Object) {
  if (auto* table = dynamic_cast<TBaseTable*>(&Object))
    return table->Columns();
  return static_cast<TBaseView&>(Object).Columns();
}

bool TakesPartInDataCompare(const TColumn& Column) {
  return !Column.HiddenColumn && Column.AvailForDC();
}

std::string BaseTypeOf(const TColumn& Column, const TBaseSchema* Schema) {
  if (!Schema || Schema->GetSchemaType() != TLoadType::ltOracle)
    return Column.BaseType;
  const std::string& type = Column.GetDataType();
  // Oracle's base type is cut out of the full type text: NUMBER(10,2) gives NUMBER and
  // TIMESTAMP(6) WITH TIME ZONE gives TIMESTAMP. Without a parenthesis find returns npos and
  // substr keeps the whole text.
  return TrimmedText(type.substr(0, type.find('(')));
}

bool HasColumnList(TBaseObject& Object) {
  return dynamic_cast<TBaseTable*>(&Object) || dynamic_cast<TBaseView*>(&Object);
}

std::unique_ptr<TDCColumnDescriber> MakeStandInDescriber(const TBaseSchema& Schema) {
  switch (Schema.GetSchemaType()) {
  case TLoadType::ltSQLServer:
    return std::make_unique<TStandInDescriber>('[', ']');
  case TLoadType::ltMySQL:
    return std::make_unique<TStandInDescriber>('`', '`');
  case TLoadType::ltOracle:
  case TLoadType::ltPostgres:
    return std::make_unique<TStandInDescriber>('"', '"');
  }
  // Reached only for a value outside the cases above; the double quote is the identifier quote of
  // standard SQL.
  return std::make_unique<TStandInDescriber>('"', '"');
}

TDC_DataMapper::TDC_DataMapper(TDataCompareProject* AProject)
    : FProject(AProject), FSource(std::make_unique<TSide>()), FTarget(std::make_unique<TSide>()),
      FAlertList(std::make_unique<TStringList>()) {
  // This check can stand after the initializers because they only store the pointer; from here on
  // FProject is used without a test throughout the class.
  if (!FProject)
    throw std::invalid_argument("Data Mapper failed because the project is Nil");
  // Both sides are set up by the same code: each tuple carries the side, its schema and the flag
  // that says whether that side is MySQL. A side without a schema keeps a null Describer, so
  // FillColumnSide must not be called for it.
  for (auto [side, schema, is_mysql] :
       {std::tuple{FSource.get(), FProject->SourceDataSchema(), &SrcIsMySQL},
        std::tuple{FTarget.get(), FProject->TargetDataSchema(), &TgtIsMySQL}}) {
    side->Schema = schema;
    if (!schema)
      continue;
    side->Describer = MakeColumnDescriber(*schema, FProject->Options(), FProject->MapList());
    *is_mysql = schema->GetSchemaType() == TLoadType::ltMySQL;
  }
  // The describers write bare column texts: no comments in what they describe.
  if (FProject->Options())
    if (TScriptOptions* script = FProject->Options()->ScriptOptions())
      script->AddComments = false;
}

TDC_DataMapper::~TDC_DataMapper() = default;

// Brings a name to the form in which names are compared. Without options the letter case is
// ignored but underscores and blanks count; double quotes are dropped in every case. With case,
// underscores and blanks all ignored, "Order_Item" and order item both become orderitem.
std::string TDC_DataMapper::CleanName(const std::string& Name) const {
  const TBaseDataMapOptions* options = FProject->Options() ? FProject->Options()->DataMapOptions() : nullptr;
  std::string name = !options || options->IgnoreObjectNameCase ? AnsiLowerCase(Name) : Name;
  auto drop = [&](char C) { name.erase(std::remove(name.begin(), name.end(), C), name.end()); };
  if (options && options->IgnoreUnderscore_inName)
    drop('_');
  if (options && options->IgnoreSpace_inName)
    drop(' ');
  drop('"');
  return name;
}

bool TDC_DataMapper::NamesMatch(const std::string& Name, const std::string& Owner, const std::string& WantName,
                                const std::string& WantOwner, bool TargetFlag) const {
  // MySQL has no owner level apart from the database, so for that side both owners are blanked and
  // compare equal. TargetFlag selects whose flag decides; it does not change which name belongs to
  // which side.
  const bool ignore_owner = TargetFlag ? TgtIsMySQL : SrcIsMySQL;
  std::string a = CleanName(Name), b = CleanName(WantName);
  std::string o1 = ignore_owner ? "" : CleanName(Owner), o2 = ignore_owner ? "" : CleanName(WantOwner);
  const TBaseDataMapOptions* options = FProject->Options() ? FProject->Options()->DataMapOptions() : nullptr;
  // Folds once more by the ASCII rules, under the same condition as in CleanName, so the two names
  // end in one form whatever AnsiLowerCase made of the ASCII letters.
  if (!options || options->IgnoreObjectNameCase) {
    a = LowerCaseAscii(a);
    b = LowerCaseAscii(b);
    o1 = LowerCaseAscii(o1);
    o2 = LowerCaseAscii(o2);
  }
  return a == b && o1 == o2;
}

// False only while a comparison is running and the project asks to keep the session's map; outside
// a run the map may always be rebuilt.
bool TDC_DataMapper::MayRebuildMap() const { return !(Running && FProject->PreserveSessionMapOnRefresh); }

// Any one of these cases is enough: no pairs exist yet outside a run; adaptive mode that may
// rebuild; semi-adaptive mode with AutoNTSTable, which holds during a run too; persistent or
// semi-adaptive mode with AutoNewTables outside a run; or a persistent project at design time
// outside a run.
bool TDC_DataMapper::WantsAutoMapTables() const {
  const auto type = FProject->UpdateModeType();
  using T = TDataCompareProjectType;
  return (!Running && FProject->MappedTables().Count() == 0) || (type == T::dcptAdaptive && MayRebuildMap()) ||
         (type == T::dcptSemiAdaptive && FProject->AutoNTSTable()) ||
         ((type == T::dcptPeristent || type == T::dcptSemiAdaptive) && !Running && FProject->AutoNewTables()) ||
         (type == T::dcptPeristent && !Running && FProject->Designtime());
}

bool TDC_DataMapper::Excluded(const TColumn& Column) const {
  const TBaseDataMapOptions* options = FProject->Options() ? FProject->Options()->DataMapOptions() : nullptr;
  if (!options)
    return false;
  // The commas on both sides make this a whole-word search in a comma-framed list: ",time," is not
  // found in ",datetime,". The option lists must therefore begin and end with a comma and be in
  // lower case, since only the column's type is lowered here.
  const std::string framed = "," + LowerCaseAscii(Column.BaseType) + ",";
  if (options->IgnoreBinary && options->BinaryTypes().find(framed) != std::string::npos)
    return true;
  if (options->IgnoreTimestamps && options->TimestampTypes().find(framed) != std::string::npos)
    return true;
  // Identity and GUID columns can be excluded only with SQL Server options; for other option
  // classes the cast fails and the type lists above are the whole test.
  if (const auto* sql = dynamic_cast<const TSQLSvrDataMapOptions*>(options))
    return (sql->IgnoreIdentityColumns && Column.Identity) || (sql->IgnoreGUID_Columns && Column.GUIDCol);
  return false;
}

// Writes one half of a column entry and leaves the other half as it was, apart from
// OriginalColPos, which both halves share. The side needs a Describer, so its schema must have
// been present when the mapper was built.
void TDC_DataMapper::FillColumnSide(TDCColumn& Column, const TColumn& Source, bool Target, int Position) {
  const TSide& side = Target ? *FTarget : *FSource;
  const std::string type = side.Describer->DataTypeText(Source);
  const bool not_scriptable = !Source.ColIsDataScriptable();
  const std::string base_type = BaseTypeOf(Source, side.Schema);
  // An empty base type is what marks a column as CLR here, so the test uses BaseTypeOf, which
  // derives Oracle's type from the type text instead of the BaseType field.
  const bool clr = base_type.empty();
  const bool computed = IsComputedColumn(Source);
  const auto* compare = FProject->Options() ? FProject->Options()->GetDataCompareOptions() : nullptr;
  // The raw select form needs a CLR column, SQL Server compare options and the conversion switch
  // together; in all other cases the describer's normal select text is used.
  const bool raw = clr && dynamic_cast<const TSQLDataCompareOptions*>(compare) && compare->ConvertCLRDataTypes_ToBinary;
  const std::string select = raw ? side.Describer->RawSelectColumn(Source) : side.Describer->SelectColumn(Source);
  const std::string collation = LowerCaseAscii(Source.Collation);
  const bool unicode = collation.find("utf8") != std::string::npos || collation.find("ucs2") != std::string::npos;
  // Only PostgreSQL columns are classed by type here; every other database gets koByName.
  const TKeyOrder key_order = side.Schema && side.Schema->GetSchemaType() == TLoadType::ltPostgres
                                  ? PostgreSQLKeyOrder(Source)
                                  : TKeyOrder::koByName;
  (Target ? Column.TgtKeyOrder : Column.SrcKeyOrder) = key_order;
  if (Target) {
    Column.TgtCol = Source.ColName;
    Column.TgtNotScriptable = not_scriptable;
    Column.TgtComputed = computed;
    Column.IsTgtIgnoreType = false;
    Column.SetTgtType(type);
    Column.TgtBaseType = base_type;
    Column.IsTgtClr = clr;
    Column.TgtCvt = select;
    Column.IsTgtIdentity = Source.Identity;
    Column.IsTgtGUID = Source.GUIDCol;
    Column.IsTgtAllowNull = Source.Nullable;
    Column.IsTgtUnicode = unicode;
  } else {
    Column.SrcCol = Source.ColName;
    Column.SrcNotScriptable = not_scriptable;
    Column.SrcComputed = computed;
    Column.IsSrcIgnoreType = false;
    Column.SetSrcType(type);
    Column.SrcBaseType = base_type;
    Column.IsSrcClr = clr;
    Column.SrcCvt = select;
    Column.IsSrcIdentity = Source.Identity;
    Column.IsSrcGUID = Source.GUIDCol;
    Column.IsSrcAllowNull = Source.Nullable;
    Column.IsSrcUnicode = unicode;
  }
  Column.OriginalColPos = Position;
}

void TDC_DataMapper::AddSchemaColumns(TDCTable& MapItem, TBaseObject& Object, bool Target) {
  TBaseList& columns = ColumnsOf(Object);
  for (int k = 0; k < columns.Count(); ++k) {
    const auto* column = dynamic_cast<const TColumn*>(columns.Get(k));
    // Hidden columns and those not available for data comparison never become candidates, so they
    // can neither be paired nor end up in a key.
    if (!column || !TakesPartInDataCompare(*column))
      continue;
    TDCColumn* candidate = MapItem.UnMappedCols().Add();
    FillColumnSide(*candidate, *column, Target, Target ? column->ColPos : column->ColPos - 1);
    // A column that is computed or cannot be scripted is still offered for mapping, but starts out
    // ignored in the comparison.
    candidate->IgnoreCompare = (Target ? candidate->TgtComputed || candidate->TgtNotScriptable
                                       : candidate->SrcComputed || candidate->SrcNotScriptable);
    candidate->MapState = Target ? TDCMapState::cmsNoSource : TDCMapState::cmsNoTarget;
  }
}

// Refills one entry from a schema object for one side. The column lists and the selection are
// reset before the null test, so a null object leaves an emptied, unselected entry.
void TDC_DataMapper::AddNewEntry(TDCTable& MapItem, TBaseObject* Object, int ItemPos, bool Target) {
  MapItem.MappedCols().Clear();
  MapItem.UnMappedCols().Clear();
  MapItem.SetSelected(false);
  if (!Object)
    return;
  const bool is_view = dynamic_cast<TBaseView*>(Object) != nullptr;
  const TConstraintObject* key = FindKeyConstraint(*Object);
  if (Target) {
    MapItem.TgtTable = Object->GetName();
    MapItem.TgtOwner = Object->GetOwner();
    MapItem.TgtPos = ItemPos;
    MapItem.TgtNotAvail = false;
    MapItem.IsTgtView = is_view;
    // True for a unique row key as well, because FindKeyConstraint falls back to one when there is
    // no primary key.
    MapItem.TgtHasPK = key != nullptr;
  } else {
    MapItem.SrcTable = Object->GetName();
    MapItem.SrcOwner = Object->GetOwner();
    MapItem.SrcPos = ItemPos;
    MapItem.SrcFilter.clear();
    MapItem.SrcNotAvail = false;
    MapItem.IsSrcView = is_view;
  }
  if (key)
    MapItem.IndexName = key->DisplayName();
  AddSchemaColumns(MapItem, *Object, Target);
  MapItem.MapState = Target ? TDCMapState::cmsNoSource : TDCMapState::cmsNoTarget;
}

void TDC_DataMapper::LoadUnmappedTables() {
  // Starts the whole candidate list afresh, views included. LoadUnmappedViews only appends, so it
  // has to run after this method.
  FProject->UnMappedTables().Clear();
  for (bool target : {false, true}) {
    TBaseSchema* schema = (target ? FTarget : FSource)->Schema;
    if (!schema)
      continue;
    for (int k = 0; k < schema->Tables().Count(); ++k) {
      auto* table = dynamic_cast<TBaseTable*>(schema->Tables().Get(k));
      // Left out are tables without columns, partitions whose root is in the schema, and objects
      // already recorded in FFoundTables. The last test compares addresses, so FFoundTables must
      // refer to the schemas that are loaded now.
      if (!table || table->Columns().Count() == 0 || PartitionRootOf(*table, schema) ||
          std::find(FFoundTables.begin(), FFoundTables.end(), table) != FFoundTables.end())
        continue;
      AddNewEntry(*FProject->UnMappedTables().Add(), table, k, target);
    }
  }
}

void TDC_DataMapper::LoadUnmappedViews() {
  for (bool target : {false, true}) {
    TBaseSchema* schema = (target ? FTarget : FSource)->Schema;
    TBaseList* views = schema ? schema->GetViews() : nullptr;
    if (!views)
      continue;
    for (int k = 0; k < views->Count(); ++k) {
      auto* view = dynamic_cast<TBaseView*>(views->Get(k));
      if (!view || std::find(FFoundTables.begin(), FFoundTables.end(), view) != FFoundTables.end())
        continue;
      AddNewEntry(*FProject->UnMappedTables().Add(), view, k, target);
    }
  }
}

// Finds an object by the mapper's name rules, not by exact spelling; the first match in schema
// order wins. View chooses between the view list and the table list. Position may be null;
// otherwise it receives the index in that list, or -1 when nothing is found.
TBaseObject* TDC_DataMapper::FindSchemaTable(const std::string& Name, const std::string& Owner, bool View,
                                             bool Target, int* Position) const {
  TBaseSchema* schema = (Target ? FTarget : FSource)->Schema;
  TBaseList* list = !schema ? nullptr : View ? schema->GetViews() : &schema->Tables();
  if (Position)
    *Position = -1;
  if (!list)
    return nullptr;
  for (int k = 0; k < list->Count(); ++k) {
    auto* object = dynamic_cast<TBaseObject*>(list->Get(k));
    if (object && NamesMatch(object->GetName(), object->GetOwner(), Name, Owner, Target)) {
      if (Position)
        *Position = k;
      return object;
    }
  }
  return nullptr;
}

// The result points into MapItem's own candidate list, so it is valid only until that list
// changes. Null means that no target candidate has the same cleaned name.
const TDCColumn* TDC_DataMapper::FindUnmappedColumn(const TDCTable& MapItem, const TDCColumn& SourceCandidate) const {
  const std::string wanted = CleanName(SourceCandidate.SrcCol);
  for (int k = 0; k < MapItem.UnMappedCols().Count(); ++k) {
    const TDCColumn* candidate = MapItem.UnMappedCols().Items(k);
    if (candidate->MapState != TDCMapState::cmsNoSource || candidate->TgtCol.empty() ||
        CleanName(candidate->TgtCol) != wanted)
      continue;
    // Only the first namesake counts. A column an ignore option excludes is mapped all the same
    // (the mapping leaves it out of the comparison): a row the script inserts is the source's
    // row, every value of it.
    return candidate;
  }
  return nullptr;
}

bool TDC_DataMapper::LeftOutOfCompare(const TDCTable& MapItem, const TDCColumn& Column) const {
  // Excluded works on schema columns, so two temporary ones are built from the pair. They carry
  // just the three fields Excluded reads; if it comes to read another, that field has to be filled
  // here too, or the pair would be judged by its default.
  TColumn source;
  source.BaseType = Column.SrcBaseType;
  source.Identity = Column.IsSrcIdentity;
  source.GUIDCol = Column.IsSrcGUID;
  TColumn target;
  target.BaseType = Column.TgtBaseType;
  target.Identity = Column.IsTgtIdentity;
  target.GUIDCol = Column.IsTgtGUID;
  if (!Excluded(source) && !Excluded(target))
    return false;
  // An ignore option leaves a key column in the key: without it other rows would pair.
  TBaseObject* table = FindSchemaTable(MapItem.TgtTable, MapItem.TgtOwner, MapItem.IsTgtView, true, nullptr);
  // The key is looked up on the target side and by the target's column name. If the target object
  // is not in the schema, no key can be found and the excluded column is left out.
  return !(table && IsKeyColumnOf(*table, Column.TgtCol));
}

// Moves pairs of candidates with the same cleaned name into the mapped columns. Every round maps
// at most one pair and starts over, because the deletions shift the list under the loop; as a pair
// takes two candidates away, the rounds come to an end.
void TDC_DataMapper::AutoMapColumns(TDCTable& MapItem) {
  const bool rebuild = FProject->UpdateModeType() == TDataCompareProjectType::dcptAdaptive && MayRebuildMap();
  for (;;) {
    bool paired = false;
    for (int k = 0; k < MapItem.UnMappedCols().Count(); ++k) {
      const TDCColumn* source = MapItem.UnMappedCols().Items(k);
      if (source->MapState != TDCMapState::cmsNoTarget)
        continue;
      // A column the user has deselected is not mapped again by itself. AutoNewCols or a rebuild
      // lifts that, and so does AutoNewTables or design time, but these two only outside a run.
      const bool skipped = MapItem.IsUnSelectedCol(*source) && !FProject->AutoNewCols() && !rebuild &&
                           (Running || (!FProject->AutoNewTables() && !FProject->Designtime()));
      if (skipped)
        continue;
      const TDCColumn* target = FindUnmappedColumn(MapItem, *source);
      if (!target)
        continue;
      // Must come before the deletions: source and target point into the candidate list, and their
      // values are copied here. RemoveUnmap is false because the exact two entries are removed
      // below by index.
      DoMapCol(MapItem, *source, *target, /*RemoveUnmap=*/false);
      const int a = source->Index();
      const int b = target->Index();
      // The higher index goes first so that the lower one stays valid. With the source at 2 and
      // the target at 5, deleting 2 first would move the target to 4 and the second call would hit
      // its neighbour.
      MapItem.UnMappedCols().Delete(std::max(a, b));
      MapItem.UnMappedCols().Delete(std::min(a, b));
      paired = true;
      break;
    }
    if (!paired)
      return;
  }
}

// Joins the source half of one candidate and the target half of the other into a new mapped
// column. The position comes from the source, so SortMapCols orders pairs as the source table
// does. The candidates stay listed unless RemoveUnmap is set.
void TDC_DataMapper::DoMapCol(TDCTable& MTable, const TDCColumn& ASrcCol, const TDCColumn& ATgtCol, bool RemoveUnmap) {
  TDCColumn* column = MTable.MappedCols().Add();
  column->SrcCol = ASrcCol.SrcCol;
  column->SetSrcType(ASrcCol.SrcType());
  column->SrcBaseType = ASrcCol.SrcBaseType;
  column->OriginalColPos = ASrcCol.OriginalColPos;
  column->IsSrcIdentity = ASrcCol.IsSrcIdentity;
  column->IsSrcGUID = ASrcCol.IsSrcGUID;
  column->IsSrcClr = ASrcCol.IsSrcClr;
  column->IsSrcUnicode = ASrcCol.IsSrcUnicode;
  column->IsSrcIgnoreType = ASrcCol.IsSrcIgnoreType;
  column->SrcComputed = ASrcCol.SrcComputed;
  column->SrcNotScriptable = ASrcCol.SrcNotScriptable;
  column->SrcCvt = ASrcCol.SrcCvt;
  column->IsSrcAllowNull = ASrcCol.IsSrcAllowNull;
  column->SrcKeyOrder = ASrcCol.SrcKeyOrder;
  column->TgtCol = ATgtCol.TgtCol;
  column->SetTgtType(ATgtCol.TgtType());
  column->TgtBaseType = ATgtCol.TgtBaseType;
  column->IsTgtIdentity = ATgtCol.IsTgtIdentity;
  column->IsTgtGUID = ATgtCol.IsTgtGUID;
  column->IsTgtClr = ATgtCol.IsTgtClr;
  column->IsTgtUnicode = ATgtCol.IsTgtUnicode;
  column->IsTgtIgnoreType = ATgtCol.IsTgtIgnoreType;
  column->TgtComputed = ATgtCol.TgtComputed;
  column->TgtNotScriptable = ATgtCol.TgtNotScriptable;
  column->TgtCvt = ATgtCol.TgtCvt;
  column->IsTgtAllowNull = ATgtCol.IsTgtAllowNull;
  column->TgtKeyOrder = ATgtCol.TgtKeyOrder;
  column->MapState = TDCMapState::cmsMapped;
  // Needs the base types, the identity and GUID flags and the target name, so it has to follow the
  // copying above. The column stays mapped even when it is not selected.
  column->Selected = !LeftOutOfCompare(MTable, *column);
  column->IgnoreCompare = column->LeftOutOfCompare();
  if (!RemoveUnmap)
    return;
  // Names and types are copied because the arguments may be entries of the very list that is
  // changed below; after the first Delete a reference into it could no longer be read.
  const std::string src_col = ASrcCol.SrcCol, src_type = ASrcCol.SrcType();
  const std::string tgt_col = ATgtCol.TgtCol, tgt_type = ATgtCol.TgtType();
  TDC_Columns& candidates = MTable.UnMappedCols();
  // Each half is looked for on its own by name and type text, and only the first match goes, so a
  // namesake of another type stays a candidate.
  for (int k = 0; k < candidates.Count(); ++k)
    if (candidates.Items(k)->SrcCol == src_col && candidates.Items(k)->SrcType() == src_type) {
      candidates.Delete(k);
      break;
    }
  for (int k = 0; k < candidates.Count(); ++k)
    if (candidates.Items(k)->TgtCol == tgt_col && candidates.Items(k)->TgtType() == tgt_type) {
      candidates.Delete(k);
      break;
    }
}

// Makes a mapped table out of a source and a target candidate: joins their columns, pairs them,
// derives the key from the source and decides the selection. Returns false, with nothing added,
// when either is null. With RemoveUnmap both candidates leave the unmapped list, and the caller
// must not use its pointers afterwards.
bool TDC_DataMapper::AddNewMapEntry(TDCTable* ASrc, TDCTable* ATgt, bool RemoveUnmap, bool Force) {
  if (!ASrc || !ATgt)
    return false;
  TDCTable& table = *FProject->MappedTables().Add();
  table.UnMappedCols().Append(&ASrc->UnMappedCols());
  table.UnMappedCols().Append(&ATgt->UnMappedCols());
  table.SrcTable = ASrc->SrcTable;
  table.SrcOwner = ASrc->SrcOwner;
  table.SrcPos = ASrc->SrcPos;
  table.SrcFilter = ASrc->SrcFilter;
  table.IsSrcView = ASrc->IsSrcView;
  table.TgtTable = ATgt->TgtTable;
  table.TgtOwner = ATgt->TgtOwner;
  table.TgtPos = ATgt->TgtPos;
  table.TgtFilter = ATgt->TgtFilter;
  table.IsTgtView = ATgt->IsTgtView;
  table.MapState = TDCMapState::cmsMapped;
  table.IsUpdatable = true;
  AutoMapColumns(table);
  // Positions are looked up again because those in the candidates may be out of date; an object
  // that is no longer in its schema gets -1.
  int src_pos = -1, tgt_pos = -1;
  TBaseObject* source = FindSchemaTable(table.SrcTable, table.SrcOwner, table.IsSrcView, false, &src_pos);
  TBaseObject* target = FindSchemaTable(table.TgtTable, table.TgtOwner, table.IsTgtView, true, &tgt_pos);
  table.SrcPos = src_pos;
  table.TgtPos = tgt_pos;
  const TConstraintObject* source_key = source ? FindKeyConstraint(*source) : nullptr;
  const TConstraintObject* target_key = target ? FindKeyConstraint(*target) : nullptr;
  table.TgtHasPK = target_key != nullptr;
  if (source_key) {
    const auto source_cols = ConstraintColumns(*source_key, *source);
    // When the target has no key, the source's columns stand in for it, so the size test below
    // passes and the source key is used alone.
    const auto target_cols = target_key ? ConstraintColumns(*target_key, *target) : source_cols;
    // Only the number of columns is compared, not their names. A source key of two columns against
    // a target key of three marks nothing here and leaves the choice to CalcIndexCols.
    if (source_cols.size() == target_cols.size()) {
      bool any = false;
      for (size_t k = 0; k < source_cols.size(); ++k)
        for (int c = 0; c < table.MappedCols().Count(); ++c)
          if (table.MappedCols().Items(c)->SrcCol == source_cols[k]) {
            // Key positions count from 1 in the key's own order: for the key (Region, Id) Region
            // gets 1 and Id gets 2, wherever they stand in the table. A column outside the key
            // keeps its unmarked position.
            table.MappedCols().Items(c)->IndexPos = static_cast<int32_t>(k + 1);
            any = true;
            break;
          }
      if (any)
        table.IndexName = source_key->DisplayName();
    }
  }
  // Must follow the marking, as it builds the key list from the positions; the usable test below
  // reads that list.
  table.CalcIndexCols();
  // Rows can be paired only with at least one mapped column and a key, so a table lacking either
  // is not selected automatically.
  const bool usable = table.MappedCols().Count() > 0 && !table.IndexCols().empty();
  table.SetSelected(usable);
  bool selected = false;
  if (!usable)
    selected = false;
  else if (FProject->UpdateModeType() == TDataCompareProjectType::dcptAdaptive && MayRebuildMap())
    selected = true;
  else if (!FProject->AutoCheckTables())
    selected = false;
  else if (FProject->AutoNTSTable() || (!Running && FProject->AutoNewTables()))
    selected = true;
  else
    selected = !Running && FProject->Designtime();
  // Force overrides the whole decision above, including the one for a pair that is not usable.
  table.SetSelected(selected || Force);
  // Marks the pair as made by this mapper; RemoveAutoMapTables finds its pairs by this flag.
  table.NewMap = true;
  if (RemoveUnmap) {
    RemoveUnMapTable(ASrc);
    RemoveUnMapTable(ATgt);
  }
  return true;
}

// The pairing loop shared by the exact and the guessing method, which differ only in the IsPartner
// test. It returns the number of pairs made. The test gets the source candidate first and the
// possible target second.
int TDC_DataMapper::PairCandidates(bool Force, const TPartnerTest& IsPartner) {
  int made = 0;
  TDC_Tables& unmapped = FProject->UnMappedTables();
  std::vector<const TDCTable*> examined;
  for (;;) {
    // Each source candidate is examined once, first in list order; a pair made from a later
    // candidate never skips the one after it.
    TDCTable* candidate = nullptr;
    for (int k = 0; k < unmapped.Count() && !candidate; ++k) {
      TDCTable* item = unmapped.Items(k);
      if ((item->MapState == TDCMapState::cmsNoTarget || item->MapState == TDCMapState::cmsIgnored) &&
          std::find(examined.begin(), examined.end(), item) == examined.end())
        candidate = item;
    }
    if (!candidate)
      return made;
    // Recorded before the search for a partner, so a candidate without one is not picked again;
    // otherwise the outer loop would never end.
    examined.push_back(candidate);
    TDCTable* partner = nullptr;
    for (int k = 0; k < unmapped.Count() && !partner; ++k) {
      TDCTable* item = unmapped.Items(k);
      // Entries without a target name are source candidates and are skipped before the test. The
      // first partner in list order wins, even if a later one would match as well.
      if (!item->TgtTable.empty() && IsPartner(*candidate, *item))
        partner = item;
    }
    if (!partner)
      continue;
    AddNewMapEntry(candidate, partner, /*RemoveUnmap=*/false, Force);
    RemoveUnMapTable(candidate);
    RemoveUnMapTable(partner);
    ++made;
  }
}

int TDC_DataMapper::AutoMapTables(bool Force) {
  // Name and owner must both match. As TargetFlag is false, it is SrcIsMySQL that decides whether
  // the owners are ignored.
  return PairCandidates(Force, [this](const TDCTable& Source, const TDCTable& Target) {
    return NamesMatch(Target.TgtTable, Target.TgtOwner, Source.SrcTable, Source.SrcOwner, /*TargetFlag=*/false);
  });
}

int TDC_DataMapper::GuessMapTables(bool Force) {
  // Owners play no part here, so dbo.Orders can pair with sales.orders. Letter case is ignored
  // whatever the options say, while underscores and blanks still follow them.
  return PairCandidates(Force, [this](const TDCTable& Source, const TDCTable& Target) {
    return LowerCaseAscii(CleanName(Target.TgtTable)) == LowerCaseAscii(CleanName(Source.SrcTable));
  });
}

// Finds the entry by its address, not by its name; a pointer that is not in the list, null
// included, changes nothing.
void TDC_DataMapper::RemoveUnMapTable(const TDCTable* UnMapItem) {
  TDC_Tables& unmapped = FProject->UnMappedTables();
  for (int k = 0; k < unmapped.Count(); ++k)
    if (unmapped.Items(k) == UnMapItem) {
      unmapped.Delete(k);
      return;
    }
}

// Splits a mapped column back into a source and a target candidate. They go to NewSrc and NewTgt
// when given, else to the table's own candidate list. An index out of range does nothing.
void TDC_DataMapper::DoUnMapCol(TDCTable& MTable, int AMapColPos, TDCTable* NewSrc, TDCTable* NewTgt) {
  if (AMapColPos < 0 || AMapColPos >= MTable.MappedCols().Count())
    return;
  // A key column leaves the key first, so that the positions behind it close up; after the Delete
  // below its position would no longer be known.
  if (MTable.MappedCols().Items(AMapColPos)->IndexPos >= 0)
    RemoveIndexForCustom(AMapColPos, MTable);
  const TDCColumn& column = *MTable.MappedCols().Items(AMapColPos);
  TDCColumn* source = (NewSrc ? NewSrc : &MTable)->UnMappedCols().Add();
  // Each candidate starts as a full copy and then loses the name and type of the other side.
  // MapState is what later tells the two kinds apart, in FindUnmappedColumn and TransferUnmapCols.
  source->Assign(&column);
  source->TgtCol.clear();
  source->SetTgtType("");
  source->Selected = false;
  source->IndexPos = -1;
  source->MapState = TDCMapState::cmsNoTarget;
  // Has to happen before the Delete, because column refers to the entry that is removed there.
  MTable.AddToUnused(column);
  TDCColumn* target = (NewTgt ? NewTgt : &MTable)->UnMappedCols().Add();
  target->Assign(&column);
  target->SrcCol.clear();
  target->SetSrcType("");
  target->Selected = false;
  target->IndexPos = -1;
  target->MapState = TDCMapState::cmsNoSource;
  MTable.MappedCols().Delete(AMapColPos);
  // A key left without columns stays empty, so that the page can tell; a run chooses its
  // automatic key when it reads the table.
  MTable.CalcIndexCols(TKeyChoice::kcAsMarked);
}

void TDC_DataMapper::UnMapTable(TDCTable& MTable) {
  // The candidates come from the pair itself, not from the schemas: the row filters stay, and a
  // table since gone from a schema still comes back under its own name.
  TDCTable* source = FProject->UnMappedTables().Add();
  source->SrcTable = MTable.SrcTable;
  source->SrcOwner = MTable.SrcOwner;
  source->SrcPos = MTable.SrcPos;
  source->SrcFilter = MTable.SrcFilter;
  source->IsSrcView = MTable.IsSrcView;
  source->MapState = TDCMapState::cmsNoTarget;
  TDCTable* target = FProject->UnMappedTables().Add();
  target->TgtTable = MTable.TgtTable;
  target->TgtOwner = MTable.TgtOwner;
  target->TgtPos = MTable.TgtPos;
  target->TgtFilter = MTable.TgtFilter;
  target->IsTgtView = MTable.IsTgtView;
  target->TgtHasPK = MTable.TgtHasPK;
  target->MapState = TDCMapState::cmsNoSource;
  // Index 0 is right each time, as DoUnMapCol deletes the entry and the next one moves up.
  while (MTable.MappedCols().Count() > 0)
    DoUnMapCol(MTable, 0, source, target);
  // The columns that never found a partner are still in the table's own list and have to be
  // carried over before the pair is deleted.
  TransferUnmapCols(MTable, source, target);
  TDC_Tables& mapped = FProject->MappedTables();
  for (int k = 0; k < mapped.Count(); ++k)
    if (mapped.Items(k) == &MTable) {
      // MTable is this very entry, so nothing may read it after this point, here or in the caller.
      mapped.Delete(k);
      return;
    }
}

// Sorts the leftover columns by their state: those without a target go to the source candidate,
// those without a source to the target candidate. Columns in another state are not carried over.
void TDC_DataMapper::TransferUnmapCols(const TDCTable& MTable, TDCTable* UnMapSrc, TDCTable* UnMapTgt) {
  for (int k = 0; k < MTable.UnMappedCols().Count(); ++k) {
    const TDCColumn* column = MTable.UnMappedCols().Items(k);
    TDCTable* into = column->MapState == TDCMapState::cmsNoTarget   ? UnMapSrc
                     : column->MapState == TDCMapState::cmsNoSource ? UnMapTgt
                                                                    : nullptr;
    if (into)
      into->UnMappedCols().Add()->Assign(column);
  }
}

void TDC_DataMapper::SortMapCols(TDCTable& MTable) {
  if (MTable.MappedCols().Count() > 0)
    MTable.MappedCols().SortByOrgPos();
}

void TDC_DataMapper::RemoveMapTable(int Index) {
  if (Index >= 0 && Index < FProject->MappedTables().Count())
    UnMapTable(*FProject->MappedTables().Items(Index));
}

int TDC_DataMapper::RemoveAutoMapTables() {
  int removed = 0;
  // Runs backwards because UnMapTable deletes entry k: going forwards, the entry after it would
  // move to k and be skipped.
  for (int k = FProject->MappedTables().Count() - 1; k >= 0; --k)
    if (FProject->MappedTables().Items(k)->NewMap) {
      UnMapTable(*FProject->MappedTables().Items(k));
      ++removed;
    }
  return removed;
}

// Starts a custom key from nothing. With kcAsMarked the key stays empty until columns are marked,
// instead of being filled by an automatic choice.
void TDC_DataMapper::ClearIndexForCustom(TDCTable& MTable) {
  MTable.HasCustomIndex = true;
  MTable.IndexName.clear();
  for (int k = 0; k < MTable.MappedCols().Count(); ++k)
    MTable.MappedCols().Items(k)->IndexPos = -1;
  MTable.CalcIndexCols(TKeyChoice::kcAsMarked);
}

void TDC_DataMapper::AddIndexForCustom(int Idx, TDCTable& MTable) {
  if (Idx < 0 || Idx >= MTable.MappedCols().Count())
    return;
  // Starting from 0 keeps unmarked columns, which hold -1, out of the count: the first key column
  // gets 1, and after positions 1 and 2 the next gets 3.
  int highest = 0;
  for (int k = 0; k < MTable.MappedCols().Count(); ++k)
    highest = std::max<int>(highest, MTable.MappedCols().Items(k)->IndexPos);
  MTable.MappedCols().Items(Idx)->IndexPos = highest + 1;
  MTable.CalcIndexCols(TKeyChoice::kcAsMarked);
}

void TDC_DataMapper::RemoveIndexForCustom(int Index, TDCTable& MTable) {
  if (Index < 0 || Index >= MTable.MappedCols().Count())
    return;
  const int removed = MTable.MappedCols().Items(Index)->IndexPos;
  MTable.MappedCols().Items(Index)->IndexPos = -1;
  // Closes the gap the column leaves: with A at 1, B at 2 and C at 3, removing B moves C to 2 and
  // leaves A alone. The column itself must be in the key; DoUnMapCol checks that before it calls.
  for (int k = 0; k < MTable.MappedCols().Count(); ++k)
    if (MTable.MappedCols().Items(k)->IndexPos > removed)
      --MTable.MappedCols().Items(k)->IndexPos;
  MTable.CalcIndexCols(TKeyChoice::kcAsMarked);
}

// Drops the custom flag and the key's name only; the positions marked on the columns and the
// calculated key list stay as they are.
void TDC_DataMapper::NoIndex(TDCTable& MTable) {
  MTable.HasCustomIndex = false;
  MTable.IndexName.clear();
}

int TDC_DataMapper::CustomIndexColsSelected(const TDCTable& MTable) const {
  int count = 0;
  for (int k = 0; k < MTable.MappedCols().Count(); ++k)
    count += MTable.MappedCols().Items(k)->IndexPos >= 0 ? 1 : 0;
  return count;
}

// Makes a named key or index of the source table the key of the pair. Only tables are searched, so
// for a source view the method returns without a change.
void TDC_DataMapper::SetIndexTo(const std::string& AIndexName, TDCTable& MTable) {
  auto* table = dynamic_cast<TBaseTable*>(FindSchemaTable(MTable.SrcTable, MTable.SrcOwner, false, false, nullptr));
  if (!table)
    return;
  // Wipes the marks of the former key so that they cannot mix with the new ones. It also sets
  // HasCustomIndex, which is why that flag is reset once the index is found.
  ClearIndexForCustom(MTable);
  TCustomList& list = table->GetIndexList();
  for (int k = 0; k < list.Count(); ++k) {
    const auto* index = dynamic_cast<const TConstraintObject*>(list.Get(k));
    if (!index || index->DisplayName() != AIndexName)
      continue;
    MTable.IndexName = AIndexName;
    MTable.HasCustomIndex = false;
    int position = 1;
    for (const std::string& name : ConstraintColumns(*index, *table))
      for (int c = 0; c < MTable.MappedCols().Count(); ++c)
        if (MTable.MappedCols().Items(c)->SrcCol == name) {
          // The position advances only when a mapped column is found, so there are no gaps: for an
          // index over A, B and C with B not mapped, A gets 1 and C gets 2.
          MTable.MappedCols().Items(c)->IndexPos = position++;
          break;
        }
    break;
  }
  MTable.CalcIndexCols();
}

// Lists the source table's keys and indexes as quoted names joined by commas, such as
// "PK_A","IX_B". These are the same display names SetIndexTo compares with. The text is empty for
// a view or an unknown table.
std::string TDC_DataMapper::GetIndexList(const TDCTable& MTable) const {
  auto* table = dynamic_cast<TBaseTable*>(FindSchemaTable(MTable.SrcTable, MTable.SrcOwner, false, false, nullptr));
  if (!table)
    return {};
  std::string out;
  TCustomList& list = table->GetIndexList();
  for (int k = 0; k < list.Count(); ++k) {
    const auto* index = dynamic_cast<const TConstraintObject*>(list.Get(k));
    if (!index)
      continue;
    if (!out.empty())
      out += ',';
    out += "\"" + index->DisplayName() + "\"";
  }
  return out;
}

void TDC_DataMapper::SetSrcMapNotAvail() {
  for (int k = 0; k < FProject->MappedTables().Count(); ++k) {
    FProject->MappedTables().Items(k)->SrcNotAvail = true;
    // An earlier result no longer stands for a table whose source is unavailable, so its state
    // goes back to not started.
    FProject->MappedTables().Items(k)->CompareState = TCompareState::csNotStarted;
  }
}

void TDC_DataMapper::MarkAllAsSelected() {
  for (int k = 0; k < FProject->MappedTables().Count(); ++k) {
    FProject->MappedTables().Items(k)->SetSelected(true);
    FProject->MappedTables().Items(k)->Include = true;
  }
}

// Needs both schemas. With WithUpdate the existing pairs are refreshed first, and a failure there
// ends the call before the candidate list is touched.
bool TDC_DataMapper::Map(bool WithUpdate) {
  if (!FSource->Schema || !FTarget->Schema)
    return false;
  if (WithUpdate && !UpdateMapped())
    return false;
  const bool rebuild = FProject->UpdateModeType() == TDataCompareProjectType::dcptAdaptive && MayRebuildMap();
  // During a run the candidates are reloaded only with AutoNTSTable or a permitted rebuild;
  // otherwise the existing list is kept as it is.
  if (!Running || FProject->AutoNTSTable() || rebuild) {
    LoadUnmappedTables();
    if (WantsAutoMapTables())
      AutoMapTables(/*Force=*/false);
  }
  const TBaseDataMapOptions* options = FProject->Options() ? FProject->Options()->DataMapOptions() : nullptr;
  // Views come after the automatic mapping, so this call leaves them as candidates and does not
  // pair them.
  if (options && options->IncludeViews)
    LoadUnmappedViews();
  FProject->Undefined = false;
  return true;
}

int TDC_DataMapper::NumMappedSelected() const { return FProject->MappedTables().ActiveCount(); }
int TDC_DataMapper::NumNotIncluded() const {
  int count = 0;
  for (int k = 0; k < FProject->MappedTables().Count(); ++k)
    count += FProject->MappedTables().Items(k)->Include ? 0 : 1;
  return count;
}
int TDC_DataMapper::NumUnavailSrc() const {
  int count = 0;
  for (int k = 0; k < FProject->MappedTables().Count(); ++k)
    count += FProject->MappedTables().Items(k)->SrcNotAvail ? 1 : 0;
  return count;
}
int TDC_DataMapper::NumUnavailTgt() const {
  int count = 0;
  for (int k = 0; k < FProject->MappedTables().Count(); ++k)
    count += FProject->MappedTables().Items(k)->TgtNotAvail ? 1 : 0;
  return count;
}
int TDC_DataMapper::NumUnmappedObjects() const { return FProject->UnMappedTables().Count(); }
// Tables that are not included are passed over, so the number covers only those that take part and
// have no key to pair rows by.
int TDC_DataMapper::NumNoKey() const {
  int count = 0;
  for (int k = 0; k < FProject->MappedTables().Count(); ++k) {
    const TDCTable& table = *FProject->MappedTables().Items(k);
    count += table.Include && table.IndexCols().empty() ? 1 : 0;
  }
  return count;
}

} // namespace orv
