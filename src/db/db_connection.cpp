/*
 * Holds what drivers share: version parsing, one-call statements, a capped notice list under its
 * own lock, and the handover of the single server line between queries.
 */
#include "db/db_connection.h"

#include "db/db_error.h"

#include <cctype>
#include <utility>

namespace orv::db {

TServerVersion ParseServerVersion(std::string_view Text) {
  std::size_t pos = 0;
  while (pos < Text.size() && !std::isdigit(static_cast<unsigned char>(Text[pos])))
    ++pos;
  TServerVersion version;
  auto read_number = [&](int& Value) {
    bool any = false;
    Value = 0;
    while (pos < Text.size() && std::isdigit(static_cast<unsigned char>(Text[pos]))) {
      // Digits past the cap are skipped but still consumed, so Value cannot overflow: "12345678"
      // gives 123456 and pos ends after the last digit.
      if (Value < 100000)
        Value = Value * 10 + (Text[pos] - '0');
      ++pos;
      any = true;
    }
    return any;
  };
  if (!read_number(version.Major))
    return {};
  // The dot counts only with a digit behind it: "16.00.4095" gives 16 and 0, while "15." keeps
  // minor 0.
  if (pos + 1 < Text.size() && Text[pos] == '.' &&
      std::isdigit(static_cast<unsigned char>(Text[pos + 1]))) {
    ++pos;
    read_number(version.Minor);
  }
  return version;
}

TDbConnection::~TDbConnection() = default;

std::int64_t TDbConnection::ExecSQL(const std::string& Sql, std::vector<TDbValue> Params) {
  std::unique_ptr<TDbQuery> query = CreateQuery();
  query->SetSQL(Sql);
  for (TDbValue& value : Params)
    query->AddParam(std::move(value));
  return query->ExecSQL();
}

std::string TDbConnection::QuoteIdentifier(std::string_view Name) const {
  return QuoteIdentifierFor(Dialect(), Name);
}

std::string TDbConnection::QuoteLiteral(std::string_view Value) const {
  return QuoteLiteralFor(Dialect(), Value);
}

std::vector<std::string> TDbConnection::TakeNotices() {
  std::lock_guard lock(FNoticeLock);
  // Taking and emptying the list under one lock means no notice is lost or handed out twice.
  return std::exchange(FNotices, {});
}

void TDbConnection::AddNotice(std::string Text) {
  std::lock_guard lock(FNoticeLock);
  // A chatty procedure must not fill memory while nobody asks.
  constexpr std::size_t kMaxNotices = 1000;
  if (FNotices.size() < kMaxNotices)
    FNotices.push_back(std::move(Text));
}

void TDbConnection::CheckConnected() const {
  if (!Connected())
    throw EDbError(TDbErrorInfo{.Message = "not connected", .Server = FServerName});
}

void TDbConnection::ClaimLine(TDbQuery* Query) {
  if (!FSingleLine)
    return;
  if (FLineHolder != nullptr && FLineHolder != Query) {
    TDbQuery* holder = FLineHolder;
    // Cleared before Detach, so if that throws, the old query is no longer recorded as holder and
    // the new claim is not made.
    FLineHolder = nullptr;
    holder->Detach();
  }
  FLineHolder = Query;
}

void TDbConnection::DropLine() noexcept {
  TDbQuery* holder = std::exchange(FLineHolder, nullptr);
  if (holder != nullptr)
    holder->Abandon();
}

void TDbConnection::ReleaseLine(TDbQuery* Query) noexcept {
  // A query that already lost the line may release late; the comparison keeps it from freeing
  // another query's claim.
  if (FLineHolder == Query)
    FLineHolder = nullptr;
}

} // namespace orv::db
