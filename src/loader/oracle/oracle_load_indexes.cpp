// Indexes of the loaded tables, clusters and views with their columns, storage, partitioning and
// domain settings; an index that enforces a key constraint goes to that constraint.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/text_compare.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"

#include <algorithm>
#include <map>
#include <set>

namespace orv {

using enum TOracleVersion;

// Strips one pair of enclosing double quotes: "HR" in quotes becomes HR, and a name without quotes
// comes back unchanged. The length test keeps a lone quote character from counting as both the
// opening and the closing one.
std::string RawOracleName(const std::string& Name) {
  if (Name.size() >= 2 && Name.front() == '"' && Name.back() == '"')
    return Name.substr(1, Name.size() - 2);
  return Name;
}

// An empty filter admits every owner. Otherwise the quotes are removed first, because the filter
// holds raw names, and the comparison respects letter case.
bool TOracleLoad::InSchemaFilter(const std::string& Owner) const {
  if (FSchemaFilterNames.empty())
    return true;
  const std::string raw = RawOracleName(Owner);
  return std::find(FSchemaFilterNames.begin(), FSchemaFilterNames.end(), raw) !=
         FSchemaFilterNames.end();
}

// Builds extra conditions that bring in the indexes behind loaded key constraints even where the
// ordinary object filter would miss them. If anything fails, an alert is added and an empty text
// returned, so LoadIndexes carries on with the ordinary filter alone.
std::string TOracleLoad::GetExtraIndexList(const std::string& OwnerColumn,
                                           const std::string& NameColumn) {
  try {
    // Owner to index names, both as the catalog spells them; the sets keep them once, sorted
    // with letter case ignored.
    const auto before = [](const std::string& A, const std::string& B) {
      // Names that differ only in letter case compare equal at first and are then ordered by their
      // exact text. So "Emp" and "EMP" sort next to each other but both survive, as they may be
      // two different quoted names.
      const int order = CompareText(A, B);
      return order != 0 ? order < 0 : A < B;
    };
    std::map<std::string, std::set<std::string, decltype(before)>, decltype(before)> names(before);
    for (const auto& [key, item] : Constraints) {
      auto* constraint = dynamic_cast<TOracleConstraint*>(item);
      if (!constraint || constraint->IndexName.empty())
        continue;
      // Without a schema filter every constraint's index is asked for: the object filter's
      // exclusions (system schemas, name patterns) must not take a loaded key's index away.
      if (!FSchemaFilterNames.empty() && !constraint->IndexOwner.empty() &&
          InSchemaFilter(constraint->IndexOwner))
        continue;
      // Creates the owner's set on first use and returns the existing one afterwards; the set
      // drops repeated index names.
      names.try_emplace(RawOracleName(constraint->IndexOwner), before)
          .first->second.insert(RawOracleName(constraint->IndexName));
    }
    db::TDbConnection& db = *FPhysicalConnect->DB();
    std::string text;
    constexpr size_t kMaxInList = 1000; // ORA-01795
    for (const auto& [owner, indexes] : names) {
      std::vector<std::string> literals;
      for (const std::string& name : indexes)
        literals.push_back(db.QuoteLiteral(name));
      // Splits an owner's names into lists the server accepts. With 2500 names the starts are 0,
      // 1000 and 2000, which gives two lists of 1000 and one of 500, each in a condition of its
      // own.
      for (size_t start = 0; start < literals.size(); start += kMaxInList) {
        std::string in_list;
        for (size_t i = start; i < std::min(literals.size(), start + kMaxInList); ++i)
          in_list += (in_list.empty() ? "" : ", ") + literals[i];
        // Each condition begins with Or, for example Or (inds.owner = 'HR' And inds.index_name In
        // ('EMP_PK')), so the text is only valid behind an existing condition. Without any names
        // it stays empty.
        text += (text.empty() ? "" : "\r\n") + ("Or (" + OwnerColumn + " = " +
                                                db.QuoteLiteral(owner) + " And " + NameColumn +
                                                " In (" + in_list + "))");
      }
    }
    return text;
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Extra Index List");
    return {};
  }
}

static TIndexType IndexTypeOf(const std::string& Text) {
  static const std::map<std::string, TIndexType> kTypes = {
      {"NORMAL/REV", TIndexType::itReverse},
      {"BITMAP", TIndexType::itBitmap},
      {"FUNCTION-BASED NORMAL", TIndexType::itFunction},
      {"FUNCTION-BASED NORMAL/REV", TIndexType::itFunctionReverse},
      {"FUNCTION-BASED BITMAP", TIndexType::itFunctionBitmap},
      {"CLUSTER", TIndexType::itCluster},
      {"IOT - TOP", TIndexType::itIOT},
      {"DOMAIN", TIndexType::itDomain},
      {"XMLINDEX", TIndexType::itXML}};
  // Unlisted texts, plain "NORMAL" among them, are taken as an ordinary index.
  const auto found = kTypes.find(Text);
  return found == kTypes.end() ? TIndexType::itIndex : found->second;
}

static TPartitionType IndexPartitionOf(const std::string& Text, bool Sub) {
  // RANGE is accepted only at the top level; as a subpartition type it falls through to ptNone.
  if (!Sub && Text == "RANGE")
    return TPartitionType::ptRange;
  if (Text == "HASH")
    return TPartitionType::ptHash;
  if (Text == "SYSTEM")
    return TPartitionType::ptSystem;
  if (Text == "LIST")
    return TPartitionType::ptList;
  return TPartitionType::ptNone;
}

/// A second constraint on the same index gets a copy of its own, columns included, so that
/// its USING INDEX clause names them.
static std::unique_ptr<TOracleIndex> CopyIndex(const TOracleIndex& Source, TOracleVersion V) {
  std::unique_ptr<TOracleIndex> copy;
  // The same version test as in LoadIndexes, so the copy has the class of its source.
  if (V >= svo11i)
    copy = std::make_unique<TOracle11Index>();
  else
    copy = std::make_unique<TOracleIndex>();
  copy->Assign(&Source);
  // The owning object and the columns are set here explicitly, next to Assign. The columns become
  // new objects, so source and copy share none of them.
  copy->InTableView = Source.InTableView;
  for (TObject* item : Source.Columns()) {
    auto column = std::make_unique<TOracleConstraintCol>();
    column->Assign(dynamic_cast<TPersistent*>(item));
    copy->Columns().Add(std::move(column));
  }
  return copy;
}

// Reads each index with its consecutive column rows, finds the table, cluster or view it belongs
// to, and then hands it to the key constraint it enforces, puts it in the owner's index list or
// drops it. Those owners and the key constraints have to be loaded first. A second query then adds
// the join columns of the bitmap indexes that were kept.
bool TOracleLoad::LoadIndexes() {
  TOracleSchema& schema = OraSchema();
  const TOracleVersion version = FPhysicalConnect->ServerVersion();
  try {
    // Computed from the Constraints map, so it yields nothing useful unless LoadConstraints has
    // filled that map.
    const std::string extra = GetExtraIndexList("inds.owner", "inds.index_name");
    TGeneralQuery& q = OpenLines(OracleIndexesQuery(
        version, ObjFilter("inds.index_name", "inds.owner", "index"), extra));
    TOracleCatalogRow row(*this, q);
    std::vector<TOracleIndex*> bitmaps;
    uint32_t counter = 0;
    while (!q.Eof()) {
      if (counter % 10 == 0 && CancelProcess("Loading Indexes", counter, 500)) {
        q.Close();
        return false;
      }
      ++counter;
      std::unique_ptr<TOracleIndex> index;
      if (version >= svo11i)
        index = std::make_unique<TOracle11Index>();
      else
        index = std::make_unique<TOracleIndex>();
      index->IndexOwner = row.Quoted(0, "Index owner is null");
      index->SetIndexName(row.Quoted(1, "Index name is null"));
      index->IndexType = IndexTypeOf(row.Text(2, "Index type is null"));
      index->OwnerOwner = row.Quoted(3);
      index->OwnerName = row.Quoted(4);
      index->OwnerType = row.Is(5, "CLUSTER") ? TIndexOwner::ioCluster
                         : row.Is(5, "VIEW")  ? TIndexOwner::ioView
                                              : TIndexOwner::ioTable;
      index->SysName = row.Is(6, "Y");
      index->IsUnique = row.Is(7, "UNIQUE");
      index->Unusable = row.Is(8, "UNUSABLE");
      index->Compressed = row.Is(9, "ENABLED");
      // Here and in the storage settings below, the fallback is the object's own current value, so
      // a null in the catalog leaves the default of the index class in place.
      index->CompressionKey = row.Int(10, index->CompressionKey);
      index->IndexGroup = row.Text(11, {}, index->IndexGroup);
      index->MappedTablespace = GetUserTablespace(index->OwnerOwner);
      index->DomainOwner = row.Quoted(12);
      index->DomainName = row.Quoted(13);
      index->DomainParams = row.Text(14);
      index->LastColumn = row.Text(15);
      index->IniTrans = row.Int(22, index->IniTrans);
      index->MaxTrans = row.Int(23, index->MaxTrans);
      index->InitialExtent = StorageValue(row.Text(24, {}, index->InitialExtent));
      index->NextExtent = StorageValue(row.Text(25, {}, index->NextExtent));
      index->MinExtent = StorageValue(row.Text(26, {}, index->MinExtent));
      index->MaxExtent = StorageValue(row.Text(27, {}, index->MaxExtent));
      index->PCTIncrease = StorageValue(row.Text(28, {}, index->PCTIncrease));
      index->PCTFree = row.Int(29, index->PCTFree);
      index->PCTThreshold = row.Int(30, index->PCTThreshold);
      index->Freelists = row.Int(31, index->Freelists);
      index->FreelistGroups = row.Int(32, index->FreelistGroups);
      index->Logging = row.Is(33, "YES");
      index->BufferPool = row.Text(34, {}, index->BufferPool);
      index->Degree = row.Text(35, {}, index->Degree);
      index->Instances = row.Text(36, {}, index->Instances);
      index->Visible = row.Is(37, "VISIBLE");
      index->Partitioned = row.Is(38, "YES");
      if (index->Partitioned) {
        index->PartitionType = IndexPartitionOf(row.Text(39), false);
        index->PartitionCount = row.Int(40, index->PartitionCount);
        index->PartitionSubType = IndexPartitionOf(row.Text(41), true);
        index->PartitionSubCount = row.Int(42, index->PartitionSubCount);
        index->PartitionInterval = row.Text(43);
        index->PartitionLocal = row.Is(44, "LOCAL");
        // Has to come after column 11 was read into IndexGroup: a local index gives that value up,
        // while a partitioned index that is not local keeps it.
        if (index->PartitionLocal)
          index->IndexGroup.clear();
      }
      // Begins on the row that supplied the settings above and stops at the first row of another
      // index. Every later continue in the outer loop relies on this having moved the query on.
      while (!q.Eof() && row.Quoted(1) == index->IndexName() && row.Quoted(0) == index->IndexOwner) {
        auto column = std::make_unique<TOracleConstraintCol>();
        column->TableOwner = row.Quoted(16, "Index column table owner is null");
        column->TableName = row.Quoted(17, "Index column table name is null");
        column->ColName = row.Quoted(18, "Index column name is null");
        column->ColPos = row.Int(19, 0, "Index column position not set");
        // Only the text ASC gives ascending order; any other value, null included, counts as
        // descending.
        column->SortDir = row.Is(20, "ASC") ? TSortDirection::sdAsc : TSortDirection::sdDesc;
        // A non-empty text in column 21 replaces the column name and is stored as it stands,
        // without quotes.
        if (!row.Text(21).empty())
          column->ColName = row.Text(21);
        index->Columns().Add(std::move(column));
        q.Next();
      }

      const std::string parent_key = index->OwnerOwner + "." + index->OwnerName;
      TObject* parent = nullptr;
      if (index->OwnerType == TIndexOwner::ioCluster) {
        // Clusters are searched one by one by display name, whereas tables and views are found
        // through their dictionaries.
        for (TObject* item : schema.Clusters())
          if (auto* candidate = dynamic_cast<TOracleCluster*>(item);
              candidate && candidate->DisplayName() == parent_key)
            parent = candidate;
      } else {
        parent = index->OwnerType == TIndexOwner::ioView ? schema.Views().GetDict(parent_key)
                                                         : schema.Tables().GetDict(parent_key);
      }
      auto* table = dynamic_cast<TOracleTable*>(parent);
      auto* cluster = dynamic_cast<TOracleCluster*>(parent);
      auto* view = dynamic_cast<TOracleView*>(parent);
      // The owner is not loaded, so the index is dropped; its rows are already used up.
      if (!table && !cluster && !view)
        continue;
      TObject* nested_column = nullptr;
      // Looks for an index on exactly one column whose name is registered as a nested-table
      // column. The match decides further down whether the constraint behind the index is removed.
      if (table && schema.NestedTables().Count() > 0 && index->Columns().Count() == 1) {
        const std::string name = dynamic_cast<TOracleConstraintCol*>(index->Columns().Get(0))->ColName;
        for (TObject* item : schema.NestedTables())
          if (auto* column = dynamic_cast<TColumn*>(item); column && column->ColName == name)
            nested_column = item;
      }
      index->InTableView = dynamic_cast<TBaseObject*>(parent);

      TBaseObject* owner_object = dynamic_cast<TBaseObject*>(parent);
      // Stays usable after index is moved, as long as one of the branches below has given the
      // object a new owner.
      TOracleIndex* raw = index.get();
      TOracleConstraint* first_owner = nullptr;
      bool discarded = false;
      // A cluster gets no list here, so the loop below does not run for it.
      TBaseList* constraints = table ? &table->Constraints() : view ? &view->Constraints() : nullptr;
      const std::string index_key = index->IndexOwner + "." + index->IndexName();
      // The index i is advanced inside the body, because deleting an entry moves the next one into
      // its place and that one must not be skipped.
      for (int i = 0; constraints && i < constraints->Count();) {
        auto* constraint = dynamic_cast<TOracleConstraint*>(constraints->Get(i));
        // Matches on the quoted owner and name together, so an index of the same name in another
        // schema is not taken.
        if (!constraint || constraint->IndexOwner + "." + constraint->IndexName != index_key) {
          ++i;
          continue;
        }
        if (table && table->IOTType != TIOTType::itOff) {
          // The key of an index-organised table is the table itself.
          constraint->IndexName = constraint->ConstraintName;
          discarded = true;
          break;
        }
        // Copies are made while index still owns the original; the first matching constraint
        // receives the original only after the loop.
        if (first_owner) {
          constraint->SetIndexed(CopyIndex(*raw, version));
          ++i;
          continue;
        }
        const std::string registered = constraint->ConstraintName + "." + owner_object->GetOwner();
        if (nested_column && Constraints.contains(registered)) {
          // The map entry goes before the constraint leaves the table's list, so the map is not
          // left with a pointer to a removed object.
          Constraints.erase(registered);
          constraints->Delete(i);
          discarded = true;
          continue;
        }
        first_owner = constraint;
        ++i;
      }
      bool kept = false;
      // Suppose the filter names only HR. An index in schema APP that enforces an HR key goes to
      // that constraint, while an APP index that enforces nothing is dropped. Without a filter the
      // latter joins its owner's list.
      if (first_owner) {
        first_owner->SetIndexed(std::move(index));
        kept = true;
      } else if (!discarded && InSchemaFilter(raw->IndexOwner)) {
        TBaseList& list = view ? view->Indexes() : dynamic_cast<TBaseColumnObject*>(parent)->Indexes();
        list.Add(std::move(index));
        kept = true;
      }
      if (!kept)
        continue;
      // Only kept indexes are registered, since the map holds plain pointers and a dropped index
      // is destroyed at the end of the pass. Copies made for further constraints are not entered.
      Indexes.emplace(index_key, raw);
      if (raw->IndexType == TIndexType::itBitmap)
        bitmaps.push_back(raw);
    }

    // The join columns of bitmap join indexes.
    if (!bitmaps.empty()) {
      // The loop below goes on using q and row for this second result, so the first one must be
      // read to its end before this call.
      OpenLines(OracleBitmapJoinQuery(ObjFilter("inds.index_name", "inds.index_owner", "index")));
      // Stops as soon as every remembered bitmap index has received its columns, even if rows are
      // left.
      while (!q.Eof() && !bitmaps.empty()) {
        if (counter % 10 == 0 && CancelProcess("Loading Indexes", counter, 500)) {
          q.Close();
          return false;
        }
        ++counter;
        const std::string owner = row.Text(0, "Index owner is null");
        const std::string name = row.Text(1, "Index name is null");
        const auto found = std::find_if(bitmaps.begin(), bitmaps.end(), [&](TOracleIndex* Index) {
          // The indexes hold quoted names, so the raw names from the row are quoted before the
          // comparison.
          return Index->IndexOwner == Quoted(owner) && Index->IndexName() == Quoted(name);
        });
        // Rows of an index that was not kept, or is not in the list any more, are passed over.
        if (found == bitmaps.end()) {
          q.Next();
          continue;
        }
        // The pointer is copied out because the list entry is erased after the loop, while the
        // index itself lives on with its owner.
        TOracleIndex* bitmap = *found;
        while (!q.Eof() && row.Quoted(0) == bitmap->IndexOwner && row.Quoted(1) == bitmap->IndexName()) {
          auto column = std::make_unique<TOracleConstraintCol>();
          column->InTableOwner = row.Quoted(2);
          column->InTableName = row.Quoted(3);
          column->InColName = row.Quoted(4);
          column->OutTableOwner = row.Quoted(5);
          column->OutTableName = row.Quoted(6);
          column->OutColName = row.Quoted(7);
          bitmap->BitmapColumns().Add(std::move(column));
          q.Next();
        }
        // Removed once its run of rows is read, which shortens later searches and lets the outer
        // loop end early. This relies on the rows of an index standing together.
        bitmaps.erase(found);
      }
    }
    q.Close();
    return !CancelProcess("Loading Indexes", 100, 100);
  } catch (const std::exception& e) {
    return FailStep(e, "Load Indexes");
  }
}

} // namespace orv
