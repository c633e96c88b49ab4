#pragma once
// Recorded statements and their answers, as the fixture files of the recorded driver hold them.

#include "db/db_error.h"
#include "db/db_query.h"
#include "db/db_value.h"
#include "db/field_type.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::db {

/// One statement and what the server answered. In the file (JSON, a list of these):
///   {"sql": "...", "params": [...], "columns": [{"name": "id", "type": "ftInteger",
///    "size": 0, "precision": 0, "scale": 0}], "rows": [[...], ...], "rows_affected": n,
///    "error": {"message": "...", "code": n, "sqlstate": "...", "connection_lost": false}}
/// Only "sql" is required. Values are JSON null, true/false, numbers and strings; bytes are
/// {"hex": "0aff"}; a date-time parameter is {"datetime": "2024-01-31 13:45:00.000000"}.
struct TFixtureEntry {
  std::string Sql{};
  std::vector<TDbValue> Params{};
  std::vector<TFieldDef> Columns{};
  std::vector<TDbRow> Rows{};
  std::int64_t RowsAffected = -1;
  std::optional<TDbErrorInfo> Error{};
};

/// The entries of a fixture text. Throws EDbError naming Origin and the entry for text that is
/// not such a list, an unknown column type, or a row whose width differs from the columns.
std::vector<TFixtureEntry> ParseFixture(std::string_view Json, const std::string& Origin);

/// ParseFixture of a file's content; throws EDbError naming the file when it cannot be read.
std::vector<TFixtureEntry> LoadFixtureFile(const std::filesystem::path& Path);

/// The fixture text of Entries, indented, one entry per statement in the order given.
std::string FixtureToJson(const std::vector<TFixtureEntry>& Entries);

/// Sql with leading and trailing white space removed and every run of white space made one
/// blank: the form in which statements are matched against a fixture.
std::string NormalizeStatement(std::string_view Sql);

/// Params as text for messages: [1, 'a', null].
std::string DescribeParams(const std::vector<TDbValue>& Params);

} // namespace orv::db
