#pragma once
// TGeneralQuery: the query of every physical connection — catalog reads and the row query of
// script runs — with typed accessors that turn a null into the caller's default.

#include "core/rtti.h"
#include "db/db_connection.h"
#include "db/db_query.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv {

/// A catalog query named a column by name that its select list does not have.
class EFieldNotFound : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

class TGeneralQuery {
public:
  explicit TGeneralQuery(std::unique_ptr<db::TDbQuery> Query);
  ~TGeneralQuery();

  db::TDbQuery& Query() { return *FQuery; }
  void SetSQL(std::string Sql) {
    EndServed();
    FQuery->SetSQL(std::move(Sql));
  }
  const std::string& SQL() const { return FQuery->SQL(); }
  /// Binds the next "?" of the statement.
  void AddParam(db::TDbValue Value) { FQuery->AddParam(std::move(Value)); }
  void ClearParams() { FQuery->ClearParams(); }
  void Open() { FQuery->Open(); }
  bool Next() { return FQuery->Next(); }
  bool Eof() const { return FQuery->Eof(); }
  void Close() noexcept {
    FQuery->Close();
    EndServed();
  }
  bool Active() const { return FQuery->Active(); }
  int64_t ExecSQL() {
    EndServed();
    return FQuery->ExecSQL();
  }
  /// Reads the rows of Rows, a query run on Session whose every row is read already, in place
  /// of a statement of its own, until the next Close() or statement; Session is kept as long.
  void Serve(std::unique_ptr<db::TDbQuery> Rows, std::unique_ptr<db::TDbConnection> Session);
  int FieldCount() const { return FQuery->FieldCount(); }

  // By position, from 0 in select-list order; a position out of range counts as null.
  bool FieldIsNull(int FieldNumber) const;
  int32_t FieldAsInt(int FieldNumber, int32_t NullValue) const;
  int64_t FieldAsInt64(int FieldNumber, int32_t NullValue) const;
  double FieldAsFloat(int FieldNumber, double NullValue) const;
  TDateTime FieldAsDateTime(int FieldNumber, TDateTime NullValue) const;
  /// With AutoTrim the result, default included, loses surrounding blanks and control characters.
  std::string FieldAsString(int FieldNumber, const std::string& NullValue, bool AutoTrim) const;
  /// NullValue out of range; a Boolean field's value; otherwise whether the integer value is 1.
  bool IsField(int FieldNumber, bool NullValue) const;

  // By column name, case ignored. A name the result does not have throws EFieldNotFound:
  // "Expected to locate the field by name but not found: <name>".
  bool FieldByNameAsBool(std::string_view FName, bool NullValue) const;
  int32_t FieldByNameAsInt(std::string_view FName, int32_t NullValue) const;
  std::string FieldByNameAsString(std::string_view FName, const std::string& NullValue) const;

private:
  int Require(std::string_view FName) const;
  /// Back to the query's own statements after Serve.
  void EndServed() noexcept;
  std::unique_ptr<db::TDbQuery> FQuery;
  /// While rows are served: the query's own, and the session of the served one.
  std::unique_ptr<db::TDbQuery> FOwnQuery;
  std::unique_ptr<db::TDbConnection> FServedSession;
};

/// Closes the queries it is given when the scope ends, whichever way it ends: the extra
/// queries of a catalog read, made on demand (a pointer still empty is skipped).
class TQueryCloser {
public:
  template <class... TQueries>
  explicit TQueryCloser(const TQueries&... Queries) : FQueries{&Queries...} {
    static_assert(sizeof...(TQueries) <= kMaxQueries);
  }
  TQueryCloser(const TQueryCloser&) = delete;
  TQueryCloser& operator=(const TQueryCloser&) = delete;
  ~TQueryCloser() {
    for (const std::unique_ptr<TGeneralQuery>* query : FQueries)
      if (query && *query)
        (*query)->Close();
  }

private:
  static constexpr std::size_t kMaxQueries = 4;
  std::array<const std::unique_ptr<TGeneralQuery>*, kMaxQueries> FQueries;
};

} // namespace orv
