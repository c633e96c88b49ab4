#pragma once
// TPostgreSQLDefinitionNormalizer: brings the two forms in which PostgreSQL reports an array of
// character-varying literals cast to text[] to one form, so that equal check clauses compare
// equal whatever the server version wrote.

#include <memory>
#include <string>

namespace orv {

class TPostgreSQLDefinitionNormalizer {
public:
  /// Compiles both expressions; throws std::runtime_error when PCRE2 refuses one.
  TPostgreSQLDefinitionNormalizer();
  ~TPostgreSQLDefinitionNormalizer();
  TPostgreSQLDefinitionNormalizer(const TPostgreSQLDefinitionNormalizer&) = delete;
  TPostgreSQLDefinitionNormalizer& operator=(const TPostgreSQLDefinitionNormalizer&) = delete;

  /// (ARRAY['a'::character varying, ...])::text[] rewritten as
  /// ARRAY[('a'::character varying)::text, ...]; text without a match unchanged. Throws
  /// std::runtime_error when matching fails, so that a failure never reads as equal text.
  std::string Normalize(const std::string& AValue) const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

/// Normalize through one shared normaliser.
std::string NormalizePostgreSQLDefinition(const std::string& AValue);

} // namespace orv
