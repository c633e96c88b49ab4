#pragma once
// Utility::Helper: checking, pretty-printing and reading JSON and XML texts shown in the data
// and detail views and returned by the web service, and two small text helpers.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace orv::Utility::Helper {

/// True when S is not empty and parses as a JSON value.
bool IsValidJson(std::string_view S);
/// S re-printed with 3 spaces of indentation and CR LF line ends, members in their order;
/// S unchanged when it is not JSON.
std::string FormatJson(std::string_view S);
/// True when Value is an object and Path ("a.b[2].c") finds a value.
bool JsonPathExists(const nlohmann::ordered_json& Value, std::string_view Path);
/// The Boolean at Path; false when Value is no object or the path is absent. Throws
/// std::runtime_error naming the path when the value there is no Boolean.
bool JsonReadBool(const nlohmann::ordered_json& Value, std::string_view Path);
/// The string at Path with LF as CR LF; empty when Value is no object or the path is absent.
/// Throws std::runtime_error naming the path when the value there is no string.
std::string JsonReadText(const nlohmann::ordered_json& Value, std::string_view Path);

/// True when S, trimmed, has at least 6 characters, starts with "<" and contains ">".
bool LooksLikeXml(std::string_view S);
/// True when S, trimmed, starts with "<" and parses as a well-formed XML document.
bool IsValidXml(std::string_view S);
/// S parsed and written again with its white space kept; S unchanged when it does not parse.
std::string ReserializeXml(std::string_view S);
/// S as indented XML for display (declaration, stylesheet line, two blanks per level, CR LF
/// line ends, no escaping); empty without a root element, S unchanged when it does not parse.
std::string FormatXml(std::string_view S);
/// S with its HTML character references decoded when it looks like XML; else S unchanged.
std::string DecodeXmlText(std::string_view S);

/// "<br>" and "</br>" (any case) as CR LF, then the first "<a" ... "</a>" link removed.
std::string HtmlToPlainText(std::string_view S);
/// The zero-based position of the first digit Value in Order (non-digits skipped) when Order is
/// longer than Value; otherwise, or when there is none, Value.
int DigitPosition(std::string_view Order, int Value);

} // namespace orv::Utility::Helper
