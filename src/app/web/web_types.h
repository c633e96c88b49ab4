#pragma once
// The vocabulary of web-service requests: request kinds, the message an event reports, and the
// packet of fields that goes with every request.

#include <cstdint>
#include <string>

namespace orv {

enum class TWebActionType {
  watErrMsg,
  watVerCheck,
  watFeedback,
  watGetProduct,
  watSendProduct,
  watSendEmail,
  watTesting
};

enum class TLarchWebDirection { wdNone, wdSend, wdReceive, wdError, wdException };

/// What an event reports about one request.
struct TLarchWebMsg {
  TLarchWebDirection Direction = TLarchWebDirection::wdNone;
  int64_t ContentLength = 0;
  int64_t ByteCount = 0;
  bool IsAbort = false;
  bool IsComplete = false;
  /// The HTTP status; -1 when the request failed to start or the reply did not parse, -2 on a
  /// transport failure.
  int StatusCode = 0;
  std::string StatusText;
  std::string Content;
  /// Reply headers, name and value joined by "|", the pairs by ",".
  std::string Headers;
  TWebActionType Action = TWebActionType::watTesting;
};

/// The fields sent with every request.
class TLarchInfoPacket {
public:
  /// Ident is the lower-case hex SHA-256 of ClientSecret (64 characters); an empty secret
  /// leaves it empty.
  explicit TLarchInfoPacket(const std::string& ClientSecret);

  std::string Version;
  std::string Ident;
  std::string Comment;
  std::string Email;
};

/// The action code of a request kind, appended to the endpoint (lower case); empty for kinds
/// that send nothing.
std::string WebActionCode(TWebActionType Action);

} // namespace orv
