#pragma once
// The column table of a PostgreSQL catalog kind: each result column is declared once, with the
// select-list expression that yields it, its result name and the row member it fills. The
// query's select list and the row reader are both made from the table.

#include "model/postgres/pg_catalog_reader.h"
#include "model/postgres/pg_contracts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace orv {

namespace PostgreSQL::Columns {

template <class T> T ReadValue(const TPostgreSQLResultRow& Row, const std::string& Name) {
  if constexpr (std::is_same_v<T, uint64_t>)
    return Row.Oid(Name);
  else if constexpr (std::is_same_v<T, int32_t>)
    return Row.Int32(Name);
  else if constexpr (std::is_same_v<T, int64_t>)
    return Row.Int64(Name);
  else if constexpr (std::is_same_v<T, bool>)
    return Row.Bool(Name);
  else if constexpr (std::is_same_v<T, char>)
    return Row.Code(Name);
  else {
    static_assert(std::is_same_v<T, std::string>, "a catalog column is an oid, a number, a "
                                                  "Boolean, a code or a text");
    return Row.Text(Name);
  }
}

} // namespace PostgreSQL::Columns

/// The row member a catalog column fills, read by the typed read of the member's type.
template <class TRow> class TPostgreSQLCatalogMember {
public:
  template <class T>
  TPostgreSQLCatalogMember(T TRow::*Member) // NOLINT: tables list bare member pointers
      : FMember(Member), FRead(&ReadAs<T>) {}

  void Read(TRow& Record, const TPostgreSQLResultRow& Row, const std::string& Name) const {
    FRead(Record, FMember, Row, Name);
  }

private:
  using TStored = std::variant<uint64_t TRow::*, int32_t TRow::*, int64_t TRow::*, bool TRow::*,
                               char TRow::*, std::string TRow::*>;
  template <class T>
  static void ReadAs(TRow& Record, const TStored& Member, const TPostgreSQLResultRow& Row,
                     const std::string& Name) {
    Record.*std::get<T TRow::*>(Member) = PostgreSQL::Columns::ReadValue<T>(Row, Name);
  }

  TStored FMember;
  void (*FRead)(TRow&, const TStored&, const TPostgreSQLResultRow&, const std::string&);
};

template <class TRow> struct TPostgreSQLCatalogColumn {
  /// The result column's name, which the reader looks up.
  std::string Name;
  /// The select-list expression; empty when it is the name itself. An expression that is not
  /// "<alias>.<Name>" gets " as <Name>".
  std::string Expression;
  TPostgreSQLCatalogMember<TRow> Member;
  /// With a capability, Expression is used only on servers that have it, Fallback otherwise.
  std::optional<TPostgreSQLCapability> Capability = std::nullopt;
  std::string Fallback = {};
};

template <class TRow> using TPostgreSQLCatalogColumns = std::vector<TPostgreSQLCatalogColumn<TRow>>;

namespace PostgreSQL::Columns {

/// "expression as name", or the expression alone when it already yields that name.
std::string SelectItem(const std::string& Expression, const std::string& Name);

/// The comma-separated select list of Columns for a server with Capabilities.
template <class TRow>
std::string SelectList(const TPostgreSQLCatalogColumns<TRow>& Columns,
                       TPostgreSQLCapabilitySet Capabilities = {}) {
  std::string list;
  for (const TPostgreSQLCatalogColumn<TRow>& column : Columns) {
    if (!list.empty())
      list += ", ";
    const bool fallback = column.Capability && !Capabilities.Contains(*column.Capability);
    list += SelectItem(fallback ? column.Fallback : column.Expression, column.Name);
  }
  return list;
}

/// A row filled from Row through Columns; throws EPostgreSQLCatalogRow as the typed reads do.
template <class TRow>
TRow ReadRow(const TPostgreSQLCatalogColumns<TRow>& Columns, const TPostgreSQLResultRow& Row) {
  TRow record;
  for (const TPostgreSQLCatalogColumn<TRow>& column : Columns)
    column.Member.Read(record, Row, column.Name);
  return record;
}

/// A decoded record whose row part is Row; its decoded members keep their defaults.
template <class TDecoded, class TRow> TDecoded Embedded(const TRow& Row) {
  static_assert(std::is_base_of_v<TRow, TDecoded>, "a decoded record embeds its row");
  TDecoded record;
  static_cast<TRow&>(record) = Row;
  return record;
}

/// Embedded for a row that is given up: its texts move into the record.
template <class TDecoded, class TRow>
  requires(!std::is_lvalue_reference_v<TRow>)
TDecoded Embedded(TRow&& Row) {
  static_assert(std::is_base_of_v<TRow, TDecoded>, "a decoded record embeds its row");
  TDecoded record;
  static_cast<TRow&>(record) = std::move(Row);
  return record;
}

} // namespace PostgreSQL::Columns

} // namespace orv
