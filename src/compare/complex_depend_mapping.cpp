// The mapping stage of TComplexDependAnalysis: referenced names become dependency rows, and the
// model's own links (types, defaults, rules, keys, triggers, sequences, partitions, roles) too.

#include "compare/complex_depend_analysis.h"

#include "core/base_list.h"
#include "core/hash_lookup3.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/foreign_key.h"
#include "model/role.h"
#include "model/sequence.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_schema.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/udt.h"

#include <fmt/format.h>

namespace orv {

// Turns the names collected from definitions, and the links the model itself holds, into
// TDependency rows in DependList, which must exist before anything here runs. MapDependencies
// either hands an Extra list to MapExtra and returns, or goes through references, tables and types
// in that order and then sorts the rows. A referenced name is tried as it stands, then through
// fallbacks that depend on FCvtTo, and last among the UDTs. AddObjectDependency and
// AddNamedDependency catch their own exceptions into FErrMsg, so one row that cannot be built does
// not end the mapping.
std::int32_t TComplexDependAnalysis::GetDependID(std::int32_t ID, const std::string& Name) const {
  if (FCvtTo != TLoadType::ltOracle || ID != 0)
    return ID;
  // The name is folded to upper case first, so "hr.Emp" and "HR.EMP" get the same id. The cast
  // keeps all 32 bits, so the id can be negative.
  return static_cast<std::int32_t>(Hash::Lookup3Utf16(AnsiUpperCase(Name), 0));
}

// A name with a dot anywhere counts as qualified and comes back unchanged. Under Oracle "EMP" with
// owner "hr" gives "HR.EMP"; only the owner is folded here, since AddReferenceNames has already
// upper-cased the name.
std::string TComplexDependAnalysis::QualifyName(const std::string& Name,
                                                const std::string& Owner) const {
  if (Name.find('.') != std::string::npos)
    return Name;
  return NameForOwner(Owner) + "." + Name;
}

std::string TComplexDependAnalysis::NameForOwner(const std::string& Owner) const {
  return FCvtTo == TLoadType::ltOracle ? AnsiUpperCase(Owner) : Owner;
}

// Resolves an Oracle name whose last part is a member of the object wanted, by dropping that part.
// For "PKG.PROC" used by an object of HR it looks for "PKG", then "HR.PKG", then any entry whose
// bare name is PKG. It is the fallback after the whole name was not found, so it never tries the
// full name itself.
TBaseObject* TComplexDependAnalysis::FindOracleName(const std::string& Name,
                                                    const std::string& Owner,
                                                    const TDependNameList& Names) const {
  if (FCvtTo != TLoadType::ltOracle || Name.empty())
    return nullptr;
  const std::size_t dot = Name.rfind('.');
  // A dot in first place leaves no prefix to search for, as happens when QualifyName meets an
  // empty owner.
  if (dot == std::string::npos || dot == 0)
    return nullptr;
  const std::string prefix = Name.substr(0, dot);
  if (TBaseObject* found = Names.Find(prefix))
    return found;
  if (prefix.find('.') == std::string::npos && !Owner.empty())
    if (TBaseObject* found = Names.Find(NameForOwner(Owner) + "." + prefix))
      return found;
  // The last part of the prefix: "HR.PKG" gives "PKG", and a prefix without a dot is taken whole.
  const std::string bare = prefix.substr(prefix.rfind('.') == std::string::npos
                                             ? 0
                                             : prefix.rfind('.') + 1);
  // An entry of the referencing object's owner wins even when others come before it; otherwise the
  // first entry of that name serves. For owner SALES, the entries HR.PKG and SALES.PKG give
  // SALES.PKG.
  TBaseObject* first = nullptr;
  for (const TDependNameList::TEntry& entry : Names.Entries()) {
    if (!entry.Object || !SameText(entry.Object->GetName(), bare))
      continue;
    if (!Owner.empty() && SameText(entry.Object->GetOwner(), Owner))
      return entry.Object;
    if (!first)
      first = entry.Object;
  }
  return first;
}

// A dotted name is compared with display names and a bare one with the type's own name, so a bare
// name takes the first type so called, whoever owns it. Case is ignored in both.
TBaseObject* TComplexDependAnalysis::FindUDTByName(const std::string& Name,
                                                   const TBaseList* UDTs) const {
  if (!UDTs)
    return nullptr;
  const bool dotted = Name.find('.') != std::string::npos;
  for (TObject* item : *UDTs) {
    auto* udt = dynamic_cast<TBaseObject*>(item);
    if (udt && SameText(dotted ? udt->DisplayName() : udt->GetName(), Name))
      return udt;
  }
  return nullptr;
}

bool TComplexDependAnalysis::AddObjectDependency(TBaseObject& A, TBaseObject& B, TDepType Type) {
  try {
    const bool sql_server = FCvtTo == TLoadType::ltSQLServer;
    // On SQL Server an id of -1 on either side yields no row. The false result also tells
    // MapDependencies not to remember the match.
    if (sql_server && (A.ID() == -1 || B.ID() == -1))
      return false;
    // A self-reference needs both id and name to agree. Two objects that share an id under
    // different names still get a row, and IgnoreID below marks it as one whose ids cannot tell
    // the sides apart.
    if (sql_server && A.ID() == B.ID() && A.DisplayName() == B.DisplayName())
      return false;
    auto row = std::make_unique<TDependency>();
    row->ReferencingID = GetDependID(A.ID(), A.DisplayName());
    row->ReferencingName = NameForList(A);
    row->ReferencingObject = &A;
    row->ReferencedID = GetDependID(B.ID(), B.DisplayName());
    row->ReferencedName = NameForList(B);
    row->ReferencedObject = &B;
    row->DependType = Type;
    row->IgnoreID = sql_server && A.ID() == B.ID();
    DependList->Add(std::move(row));
    return true;
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Save Dep 1: {}", e.what());
    return false;
  }
}

// Serves links for which only an id and a name are at hand, so ReferencedObject is not assigned.
// On SQL Server equal ids alone drop the row, without the name comparison of AddObjectDependency;
// a foreign key from a table to itself therefore gives none.
void TComplexDependAnalysis::AddNamedDependency(TBaseObject& A, std::int32_t ID,
                                                const std::string& Name, TDepType Type) {
  try {
    if (FCvtTo == TLoadType::ltSQLServer && (A.ID() == -1 || ID == -1 || A.ID() == ID))
      return;
    auto row = std::make_unique<TDependency>();
    row->ReferencingID = GetDependID(A.ID(), A.DisplayName());
    row->ReferencingName = A.DisplayName();
    row->ReferencingObject = &A;
    row->ReferencedID = GetDependID(ID, Name);
    row->ReferencedName = Name;
    row->DependType = Type;
    DependList->Add(std::move(row));
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Save Dep 2: {}", e.what());
  }
}

// Names has to be the list that fits the kind of object in Extra, because each kind looks up
// something different in it. An item of another kind, or a name without a match, is passed over
// and the result is still true.
bool TComplexDependAnalysis::MapExtra(TDependNameList& Names, const TBaseList& Extra) {
  for (TObject* item : Extra) {
    if (auto* sequence = dynamic_cast<TBaseSequence*>(item)) {
      // Types of the sys schema are built in, so a sequence based on one depends on no user
      // object.
      if (SameText(sequence->UserType, "sys"))
        continue;
      if (TBaseObject* match =
              Names.Find(fmt::format("{}.{}", sequence->UserType, sequence->SysType)))
        AddObjectDependency(*sequence, *match, TDepType::dtUDT);
    } else if (auto* scheme = dynamic_cast<TPartitionScheme*>(item)) {
      if (TBaseObject* match = Names.Find(scheme->FunctionName))
        AddObjectDependency(*scheme, *match, TDepType::dtStd);
    } else if (auto* role = dynamic_cast<TRole*>(item)) {
      if (TBaseObject* match = Names.Find(role->DefaultSchema))
        AddObjectDependency(*role, *match, TDepType::dtStd);
      const TStringList& users = role->Users();
      for (int index = 0; index < users.Count(); ++index)
        if (TBaseObject* match = Names.Find(users[index]))
          AddObjectDependency(*role, *match, TDepType::dtStd);
    }
  }
  return true;
}

bool TComplexDependAnalysis::MapDependencies(TReferenceList* References, TDependNameList* Names,
                                             const TBaseList* Tables, const TBaseList* UDTs,
                                             const TBaseList* Extra) {
  try {
    // With Extra given, the other arguments are ignored and the sort at the end is not reached. A
    // null Names counts as success.
    if (Extra)
      return !Names || MapExtra(*Names, *Extra);
    const bool oracle = FCvtTo == TLoadType::ltOracle;
    // These hold the last reference that produced a row, not the last one read. A name without a
    // match leaves them alone, so in the run A, B, A with B unknown the second A still takes the
    // short way.
    std::string previous;
    TBaseObject* last_from = nullptr;
    TBaseObject* last_to = nullptr;
    if (References && Names) {
      for (const TReference& reference : *References) {
        TBaseObject* from = reference.Object;
        if (!from)
          continue;
        const std::string owner = from->GetOwner();
        const std::string& name = reference.Name;
        const std::string lookup = oracle ? QualifyName(name, owner) : name;
        if (last_from && lookup == previous) {
          // The same name as the last one: its match serves, once per referencing object.
          const bool other = oracle ? from->DisplayName() != last_from->DisplayName()
                                    : from->ID() != last_from->ID();
          if (last_to && other && AddObjectDependency(*from, *last_to, TDepType::dtStd))
            last_from = from;
          continue;
        }
        TBaseObject* match = Names->Find(lookup);
        if (!match && oracle)
          match = FindOracleName(lookup, owner, *Names);
        // A bare SQL Server name falls back to the dbo schema: "Orders" is looked up again as
        // "dbo.Orders".
        if (!match && !oracle && name.find('.') == std::string::npos) {
          if (FCvtTo == TLoadType::ltSQLServer)
            match = Names->Find("dbo." + name);
          // A bare MySQL name is one of the referencing object's own database.
          else if (!owner.empty())
            match = Names->Find(owner + "." + name);
        }
        // A MySQL reference comes qualified by its database, whose dots and the name's look
        // alike: the parts after each dot are tried in turn, the longest first.
        for (std::size_t dot = name.find('.'); !match && FCvtTo == TLoadType::ltMySQL && dot != std::string::npos;
             dot = name.find('.', dot + 1))
          match = Names->Find(name.substr(dot + 1));
        // Types are searched only after every name list attempt has failed, so a listed object
        // wins over a type of the same name.
        if (!match)
          match = FindUDTByName(lookup, UDTs);
        if (match && AddObjectDependency(*from, *match, TDepType::dtStd)) {
          previous = lookup;
          last_from = from;
          last_to = match;
        }
      }
    }
    // From here the rows come from links in the model and need no name lookup. The table is the
    // referencing side, except for triggers, where the trigger refers to its table.
    if (Tables) {
      for (TObject* item : *Tables) {
        auto* table = dynamic_cast<TBaseTable*>(item);
        if (!table)
          continue;
        for (TObject* col_item : table->Columns()) {
          auto* column = dynamic_cast<TColumn*>(col_item);
          if (!column)
            continue;
          if (column->UDT)
            AddNamedDependency(*table, column->UDT->ID(), column->UDT->DisplayName(),
                               TDepType::dtUDT);
          // A default needs both an id and a name to be linked, while a rule is linked on its id
          // alone.
          if (column->DefaultID != 0 && !column->GetDefaultName().empty())
            AddNamedDependency(*table, column->DefaultID,
                               column->GetDefaultOwner() + "." + column->GetDefaultName(),
                               TDepType::dtDefault);
          if (column->RuleID != 0)
            AddNamedDependency(*table, column->RuleID,
                               column->RuleOwner + "." + column->RuleName, TDepType::dtRule);
        }
        for (TObject* fk_item : table->ForeignKeys()) {
          auto* key = dynamic_cast<TForeignKey*>(fk_item);
          if (key && key->RefTable)
            AddNamedDependency(*table, key->RefTable->ID(), key->RefTable->DisplayName(),
                               TDepType::dtFK);
        }
        for (TObject* trigger_item : table->Triggers())
          if (auto* trigger = dynamic_cast<TBaseObject*>(trigger_item))
            AddObjectDependency(*trigger, *table, TDepType::dtTrigger);
      }
    }
    // This choice reads FCvtFrom, whereas the row builders and the name lookups go by FCvtTo.
    if (FCvtFrom == TLoadType::ltSQLServer && UDTs) {
      for (TObject* item : *UDTs) {
        auto* udt = dynamic_cast<TUDT*>(item);
        if (!udt)
          continue;
        if (udt->DefaultID != 0)
          AddNamedDependency(*udt, udt->DefaultID,
                             udt->GetDefaultOwner() + "." + udt->GetDefaultName(),
                             TDepType::dtDefault);
        if (udt->RuleID != 0)
          AddNamedDependency(*udt, udt->RuleID, udt->RuleOwner + "." + udt->RuleName,
                             TDepType::dtRule);
      }
    }
    SortDependencyIDList(*DependList);
    return true;
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Process Dependencies: {}", e.what());
    return false;
  }
}

// Adds a row from a role to each schema it owns, pairing them by comparing the schema's Principal
// with the role's display name, case included. Schemas owned by dbo are left out, in any case of
// letters. Without a TSQLSvrSchema nothing is added.
void TComplexDependAnalysis::AddRoleDependencies() {
  auto* sql = dynamic_cast<TSQLSvrSchema*>(FSchema);
  if (!sql)
    return;
  for (TObject* schema_item : sql->Schemas()) {
    auto* schema_object = dynamic_cast<TBaseObject*>(schema_item);
    if (!schema_object)
      continue;
    for (TObject* role_item : sql->Roles()) {
      auto* role = dynamic_cast<TBaseObject*>(role_item);
      if (!role || schema_object->Principal() != role->DisplayName() ||
          LowerCaseAscii(schema_object->Principal()) == "dbo")
        continue;
      auto row = std::make_unique<TDependency>();
      row->ReferencingID = role->ID();
      row->ReferencingName = role->DisplayName();
      row->ReferencingObject = role;
      // Negated, so that schema ids do not meet object ids.
      row->ReferencedID = -schema_object->ID();
      row->ReferencedName = schema_object->DisplayName();
      row->ReferencedObject = schema_object;
      row->DependType = TDepType::dtRole;
      DependList->Add(std::move(row));
    }
  }
}

} // namespace orv
