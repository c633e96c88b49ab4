// Schema-name mapping of PostgreSQL catalog names and SQL text.

#include "compare/postgres/pg_schema_mapping.h"

#include "model/map_list.h"
#include "model/postgres/pg_identifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace orv {
namespace {

using namespace PostgreSQL::SchemaMapping;

/// The mapped text, or "<error class>: <message>" for what the mapping throws.
std::string Outcome(const std::function<std::string()>& Map) {
  // Returning the error as text lets a table row expect an exception just as it expects a mapped
  // string. Exceptions of other types pass through and fail the test.
  try {
    return Map();
  } catch (const EPostgreSQLSchemaMapping& e) {
    return std::string("EPostgreSQLSchemaMapping: ") + e.what();
  } catch (const EPostgreSQLIdentifier& e) {
    return std::string("EPostgreSQLIdentifier: ") + e.what();
  }
}

// Builds an active map with one item per pair. Type applies to all the items, and tests that need
// a single different property change it on the finished map.
std::unique_ptr<TMapList> Map(std::initializer_list<std::pair<const char*, const char*>> Entries,
                              TMapType Type = TMapType::mtSchema) {
  auto map = std::make_unique<TMapList>();
  map->SetActive(true);
  for (const auto& [source, target] : Entries) {
    // The map keeps ownership of the item; the pointer is used only to fill it in.
    TMapItem* item = map->Add();
    item->ObjectType = Type;
    item->SetSourceName(source);
    item->SetTargetName(target);
  }
  return map;
}

TEST(PostgreSQLSchemaMappingTest, QualifiedNames) {
  const auto map = Map({{"a", "x"}, {"public", "sales"}});
  struct TCase {
    const char* Name;
    const char* Expected;
  };
  const TCase cases[] = {{"a", "x"},           {"a.t", "x.t"},         {"ab.t", "ab.t"},
                         {"A.t", "A.t"},       {"public.orders", "sales.orders"},
                         {"Public.orders", "Public.orders"},            {"publication", "publication"},
                         {"a.b.c", "x.b.c"},   {"", ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(MapQualifiedName(c.Name, map.get()), c.Expected);
  }
}

TEST(PostgreSQLSchemaMappingTest, MapsThatLeaveEverythingAlone) {
  // Each of these maps yields no usable schema entry for its own reason: switched off, entries for
  // tables instead of schemas, or pairs with one name missing. A null map is accepted too and
  // behaves the same.
  auto inactive = Map({{"public", "sales"}});
  inactive->SetActive(false);
  const auto tables_only = Map({{"public", "sales"}}, TMapType::mtTable);
  const auto one_sided = Map({{"public", ""}, {"", "sales"}});
  // Holds plain pointers, so the maps above must live until the loop has ended.
  const std::vector<const TMapList*> maps = {nullptr, inactive.get(), tables_only.get(),
                                             one_sided.get()};
  for (const TMapList* map : maps) {
    // Unchanged, even the unterminated dollar quote: nothing is scanned without entries.
    EXPECT_EQ(MapDefinitionSchemas("SELECT public.t $x$", map), "SELECT public.t $x$");
    EXPECT_EQ(MapDefinitionSchemasQuoted("public.t", map), "public.t");
    EXPECT_EQ(MapQualifiedName("public.t", map), "public.t");
  }
}

TEST(PostgreSQLSchemaMappingTest, DefinitionTexts) {
  // public and Public are separate entries, to show that quoted names keep their case and unquoted
  // ones fold. The other targets each need quotes for a different reason: an upper-case letter, a
  // reserved word, a leading digit, a dash, and a quote that must be doubled, so a"b is written as
  // "a""b".
  const auto map = Map({{"public", "sales"}, {"Public", "Upper"}, {"q", "Sales"}, {"r", "order"},
                        {"d", "2024data"}, {"h", "a-b"}, {"z", "a\"b"}});
  struct TCase {
    const char* Label;
    const char* Text;
    const char* Expected;
    // Null means that the quoting variant is not run for this row. That variant puts quotes around
    // each mapped name, even one like sales that does not need them.
    const char* ExpectedQuoted;
  };
  // A name is rewritten when a dot follows it, with or without white space between, or when it is
  // the first name after SCHEMA. Comments and ordinary literals stay as they are, but a literal
  // cast to regclass or regproc holds an object name and is mapped, and dollar-quoted bodies are
  // scanned like code. In public.q.t both qualifiers are mapped, giving sales."Sales".t.
  // Unterminated comments, literals and identifiers pass unchanged, while an unterminated dollar
  // quote throws.
  const TCase cases[] = {
      {"qualified", "SELECT * FROM public.t", "SELECT * FROM sales.t", "SELECT * FROM \"sales\".t"},
      {"white space before the dot", "x public . t", "x sales . t", "x \"sales\" . t"},
      {"unqualified word stays", "SELECT public FROM t", "SELECT public FROM t", nullptr},
      {"line comment", "-- public.t\nSELECT 1", "-- public.t\nSELECT 1", nullptr},
      {"nested block comment", "/* a /* public.t */ public.t */ public.t",
       "/* a /* public.t */ public.t */ sales.t", nullptr},
      {"unterminated block comment", "/* public.t", "/* public.t", nullptr},
      {"plain literal", "SELECT 'public.t'", "SELECT 'public.t'", nullptr},
      {"regclass literal", "SELECT 'public.t'::regclass", "SELECT 'sales.t'::regclass",
       "SELECT '\"sales\".t'::regclass"},
      {"pg_catalog.REGCLASS cast with spaces", "'public.t' :: pg_catalog.REGCLASS",
       "'sales.t' :: pg_catalog.REGCLASS", nullptr},
      {"escape string is left", "E'public.t'::regclass", "E'public.t'::regclass", nullptr},
      {"a word ending in e is no escape prefix", "namE'public.t'::regclass",
       "namE'sales.t'::regclass", nullptr},
      {"other casts leave the literal", "'public.t'::text", "'public.t'::text", nullptr},
      {"regclassx is no object cast", "'public.t'::regclassx", "'public.t'::regclassx", nullptr},
      {"quoted name inside a literal", "'\"public\".t'::regclass", "'sales.t'::regclass",
       "'\"sales\".t'::regclass"},
      {"regproc literal with an apostrophe", "'public.f''x'::regproc", "'sales.f''x'::regproc", nullptr},
      {"dollar body", "AS $$ SELECT public.f() $$", "AS $$ SELECT sales.f() $$", nullptr},
      {"tagged and nested dollar bodies", "$fn$ x $in$ public.g $in$ public.h $fn$",
       "$fn$ x $in$ sales.g $in$ sales.h $fn$", nullptr},
      {"dollar sign in a word", "a$b public.t", "a$b sales.t", nullptr},
      {"lone dollar", "$1 + public.f($2)", "$1 + sales.f($2)", nullptr},
      {"create schema", "CREATE SCHEMA IF NOT EXISTS public", "CREATE SCHEMA IF NOT EXISTS sales",
       "CREATE SCHEMA IF NOT EXISTS \"sales\""},
      {"set schema", "ALTER TABLE t SET SCHEMA public", "ALTER TABLE t SET SCHEMA sales", nullptr},
      {"only the first name after SCHEMA", "ALTER SCHEMA public RENAME TO public",
       "ALTER SCHEMA sales RENAME TO public", nullptr},
      {"quoted Public maps exactly", "\"Public\".t", "\"Upper\".t", "\"Upper\".t"},
      {"unquoted Public folds to public", "Public.t, PUBLIC.u", "sales.t, sales.u", nullptr},
      {"quoted public", "\"public\".t", "sales.t", "\"sales\".t"},
      {"quoted name that is no schema", "\"other\".t", "\"other\".t", nullptr},
      {"every qualifier of a chain", "public.q.t", "sales.\"Sales\".t", "\"sales\".\"Sales\".t"},
      {"reserved target", "r.t", "\"order\".t", "\"order\".t"},
      {"digit-first target", "d.t", "\"2024data\".t", nullptr},
      {"dash target", "h.t", "\"a-b\".t", nullptr},
      {"quote in the target", "z.t", "\"a\"\"b\".t", nullptr},
      {"unterminated literal", "SELECT 'public.t", "SELECT 'public.t", nullptr},
      {"unterminated identifier", "SELECT \"public.t", "SELECT \"public.t", nullptr},
      {"cast to a qualified type after AS", "CAST(x AS public.mood)", "CAST(x AS sales.mood)", nullptr},
      {"relation in FROM with an alias", "SELECT o.id FROM public.orders o JOIN public.c c ON true",
       "SELECT o.id FROM sales.orders o JOIN sales.c c ON true", nullptr},
      {"unicode white space before the dot", "\"public\"\u00a0.t", "sales\u00a0.t", nullptr},
      {"unaliased qualifier is still rewritten", "SELECT public.id FROM t",
       "SELECT sales.id FROM t", nullptr},
      {"dollar-quote error", "AS $fn$ SELECT public.f()",
       "EPostgreSQLSchemaMapping: Unterminated PostgreSQL dollar quote during schema mapping",
       nullptr},
      {"nested dollar-quote error", "$a$ $b$ x $a$",
       "EPostgreSQLSchemaMapping: Unterminated PostgreSQL dollar quote during schema mapping",
       nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Both functions are called through Outcome, so the dollar-quote rows can state their error in
    // the same column as a mapped text.
    EXPECT_EQ(Outcome([&] { return MapDefinitionSchemas(c.Text, map.get()); }), c.Expected);
    if (c.ExpectedQuoted) {
      EXPECT_EQ(Outcome([&] { return MapDefinitionSchemasQuoted(c.Text, map.get()); }),
                c.ExpectedQuoted);
    }
  }
}

// An alias spelled like a mapped schema cannot be told from it in "alias.column": rewriting it
// would corrupt the definition, so the mapping refuses instead.
TEST(PostgreSQLSchemaMappingTest, AliasNamedLikeAMappedSchemaIsRefused) {
  // Both spellings are mapped so that an unquoted alias, which folds to public, and the quoted
  // "Public" are each caught by an entry of their own.
  const auto map = Map({{"public", "sales"}, {"Public", "Upper"}});
  struct TCase {
    const char* Text;
    // The alias as the message repeats it, in the spelling and with the quotes of the SQL text:
    // PUBLIC is reported as PUBLIC although it matches the entry public.
    const char* Alias;
  };
  // Covers aliases with and without AS, after a join and after a comma. The last row has a column
  // alias and no qualified name at all, and is refused as well.
  const TCase refused[] = {
      {"SELECT public.id FROM t AS public", "public"},
      {"SELECT public.id FROM t public", "public"},
      {"SELECT 1 FROM a.t x JOIN b.u PUBLIC ON true", "PUBLIC"},
      {"SELECT 1 FROM a, b \"Public\"", "\"Public\""},
      {"SELECT x AS public FROM t", "public"},
  };
  for (const TCase& c : refused) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Outcome([&] { return MapDefinitionSchemas(c.Text, map.get()); }),
              std::string("EPostgreSQLSchemaMapping: PostgreSQL schema mapping cannot tell the alias ") +
                  c.Alias + " from the mapped schema of the same name");
  }
  // Near misses that must not be refused: a keyword after the table instead of an alias, aliases
  // that match no entry, and public used only as a qualifier. "PUBLIC" in quotes keeps its case
  // and so equals neither public nor Public.
  for (const char* fine : {"SELECT 1 FROM t WHERE public.f(x)", "SELECT 1 FROM t p", "FROM t \"public2\"",
                           "SELECT 1 FROM t AS \"PUBLIC\"", "SELECT 1 FROM public.t; SELECT public.f()"}) {
    SCOPED_TRACE(fine);
    EXPECT_NO_THROW(MapDefinitionSchemas(fine, map.get()));
  }
}

TEST(PostgreSQLSchemaMappingTest, ZeroByteInATargetName) {
  const auto map = Map({{"public", "a"}});
  // Map takes C strings, which would end at the zero byte, so the name is set afterwards with an
  // explicit length of 3. The expected message shows the byte as a backslash and a 0.
  map->GetItem(0)->SetTargetName(std::string("a\0b", 3));
  EXPECT_EQ(Outcome([&] { return MapDefinitionSchemas("public.t", map.get()); }),
            "EPostgreSQLIdentifier: PostgreSQL identifier cannot contain a zero byte: \"a\\0b\"");
}

TEST(PostgreSQLSchemaMappingTest, DeepNestingIsBoundedByTheTextNotTheStack) {
  const auto map = Map({{"public", "sales"}});
  std::string text;
  // Deep enough that a scanner calling itself once per nested body would need 20000 levels of
  // calls.
  const int depth = 20000;
  // Each level has its own tag and the tags are closed in reverse order, so the bodies truly nest.
  // With a depth of 2 the text would be $t0$ $t1$ public.t $t1$ $t0$.
  for (int level = 0; level < depth; ++level)
    text += "$t" + std::to_string(level) + "$ ";
  text += "public.t";
  for (int level = depth - 1; level >= 0; --level)
    text += " $t" + std::to_string(level) + "$";
  const std::string mapped = MapDefinitionSchemas(text, map.get());
  // The spaces belong to the innermost opening and closing tags, so finding them around the name
  // shows that the deepest body was reached.
  EXPECT_NE(mapped.find(" sales.t "), std::string::npos);
  // public has six letters and sales five, so exactly one character is lost if the single name is
  // mapped and all the tags survive.
  EXPECT_EQ(mapped.size(), text.size() - 1) << "public became sales, nothing else changed";
}

} // namespace
} // namespace orv
