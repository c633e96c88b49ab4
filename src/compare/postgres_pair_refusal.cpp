/*
 * Decides whether a pair of schemas would have to be converted before comparison and, if so, words
 * the refusal; any other pair gives nullopt.
 */
#include "compare/postgres_pair_refusal.h"

#include "model/mysql/mysql_schema.h"
#include "model/schema.h"

#include <fmt/format.h>

namespace orv {

static bool NeedsConversion(const TSchema &Source, const TSchema &Target) {
  if (Source.GetSchemaType() != Target.GetSchemaType())
    return true;
  // The test runs one way: source level 2 against target level 1 needs conversion, 1 against 2
  // does not.
  if (Source.SchemaLevel() > Target.SchemaLevel())
    return true;
  // Two MySQL schemas must agree in exact class and SchemaVersion, whichever side is newer.
  const auto *my_source = dynamic_cast<const TMySQLSchema *>(&Source);
  const auto *my_target = dynamic_cast<const TMySQLSchema *>(&Target);
  if (my_source && my_target)
    return &Source.ClassType() != &Target.ClassType() ||
           my_source->SchemaVersion != my_target->SchemaVersion;
  return false;
}

std::optional<std::string> PostgresPairRefusal(const TSchema &Source,
                                               const TSchema &Target) {
  if (!NeedsConversion(Source, Target))
    return std::nullopt;
  return fmt::format(
      "A {} source cannot be compared with a {} target: the source schema must "
      "be converted first, and PostgreSQL schemas do not convert to another "
      "dialect",
      Source.ClassName(), Target.ClassName());
}

} // namespace orv
