/*
 * Builds the query that reads domains, enums, composite and range types from the server, and turns
 * its result rows into typed values. One column table drives both the select list and the row
 * reader, so SQL expressions and row fields stay paired. The server assembles the CREATE text and
 * the JSON parts; here the JSON is parsed, checked and written again in compact ASCII, so texts
 * that differ only in spacing or escapes come out the same. Data flows from UserTypeCatalogQuery
 * through UserTypeRowFromResult to UserTypeFromRow, which decodes the kind and drops parts foreign
 * to it.
 */
#include "model/postgres/pg_type_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"

#include "model/model_text.h"

#include "core/rtti.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

namespace orv {

using TJson = nlohmann::ordered_json;

std::string TPostgreSQLUserType::KindName() const {
  switch (Kind) {
  case TPostgreSQLUserTypeKind::pgutDomain: return "domain";
  case TPostgreSQLUserTypeKind::pgutEnum: return "enum";
  case TPostgreSQLUserTypeKind::pgutComposite: return "composite";
  case TPostgreSQLUserTypeKind::pgutRange: return "range";
  }
  return "unknown";
}

namespace PostgreSQL::TypeCatalog {

namespace {

void AppendEscapedCodeUnit(std::string& Out, uint32_t Unit) {
  static const char kHex[] = "0123456789ABCDEF";
  Out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    Out += kHex[(Unit >> shift) & 0xF];
}

/// Decodes one UTF-8 sequence at Pos (advancing it); nlohmann has validated the text already.
uint32_t NextCodePoint(const std::string& Text, size_t& Pos) {
  // The cast matters where char is signed: byte 0xC3 would otherwise be negative and pass for
  // ASCII in the tests below.
  const auto lead = static_cast<unsigned char>(Text[Pos++]);
  // The lead byte tells how many continuation bytes follow and how many of its own bits count. For
  // the bytes C3 A9, extra is 1, the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  uint32_t code = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : extra == 1 ? lead & 0x1F
                                                                                  : lead;
  // The size test ends the loop on a sequence that is cut short, instead of reading past the text.
  for (; extra > 0 && Pos < Text.size(); --extra)
    code = (code << 6) | (static_cast<unsigned char>(Text[Pos++]) & 0x3F);
  return code;
}

void WriteString(std::string& Out, const std::string& Value) {
  Out += '"';
  // The loop has no step of its own, because NextCodePoint moves pos past the sequence it reads.
  for (size_t pos = 0; pos < Value.size();) {
    const uint32_t code = NextCodePoint(Value, pos);
    if (code == '"' || code == '\\') {
      Out += '\\';
      Out += static_cast<char>(code);
    } else if (code < 0x20 || (code > 0x7F && code <= 0xFFFF)) {
      AppendEscapedCodeUnit(Out, code);
    } else if (code > 0xFFFF) {
      const uint32_t v = code - 0x10000;
      AppendEscapedCodeUnit(Out, 0xD800 + (v >> 10));
      AppendEscapedCodeUnit(Out, 0xDC00 + (v & 0x3FF));
    } else {
      Out += static_cast<char>(code);
    }
  }
  Out += '"';
}

// Recurses through arrays and objects and appends to Out without any blanks. Object members keep
// the order they were parsed in, since ordered_json does not sort keys; two objects with the same
// members in another order therefore stay different texts.
void WriteCompact(std::string& Out, const TJson& Value) {
  if (Value.is_string())
    return WriteString(Out, Value.get_ref<const std::string&>());
  if (Value.is_array()) {
    Out += '[';
    bool first = true;
    for (const TJson& item : Value) {
      if (!first)
        Out += ',';
      first = false;
      WriteCompact(Out, item);
    }
    Out += ']';
    return;
  }
  if (Value.is_object()) {
    Out += '{';
    bool first = true;
    for (const auto& [key, item] : Value.items()) {
      if (!first)
        Out += ',';
      first = false;
      WriteString(Out, key);
      Out += ':';
      WriteCompact(Out, item);
    }
    Out += '}';
    return;
  }
  // Strings, arrays and objects have returned by now, so what is left are plain tokens such as
  // numbers, booleans and null, which hold no text to escape.
  Out += Value.dump();
}

// The rules and error texts for one kind of JSON array, so that one checker serves all of them.
// NotObject is also the switch: when it is null, the elements must be strings and Invalid and
// Duplicate are not read; otherwise NotString is not read.
struct TArrayShape {
  const char* NotArray;
  const char* NotObject; // nullptr: the elements are strings
  const char* NotString;
  const char* Invalid;
  const char* Duplicate;
  // Whether each object must also carry a boolean member "validated".
  bool NeedsValidated;
};

// Repeated labels are not looked for: CheckElement returns for strings before it reaches the name
// set.
constexpr TArrayShape kEnumLabels = {"PostgreSQL enum labels must be a JSON array", nullptr,
                                     "PostgreSQL enum labels must contain only strings", nullptr,
                                     nullptr, false};
// The duplicate text ends in a colon and a space because the name found twice is appended to it.
constexpr TArrayShape kDomainConstraints = {
    "PostgreSQL domain constraints must be a JSON array",
    "PostgreSQL domain constraints must contain only objects", nullptr,
    "PostgreSQL domain constraint metadata is invalid",
    "Duplicate PostgreSQL domain constraint name: ", true};
constexpr TArrayShape kCompositeAttributes = {
    "PostgreSQL composite attributes must be a JSON array",
    "PostgreSQL composite attributes must contain only objects", nullptr,
    "PostgreSQL composite attribute metadata is invalid",
    "Duplicate PostgreSQL composite attribute name: ", false};

// A missing key and a value of another type both give false, so callers need no separate test for
// presence.
bool HasString(const TJson& Object, const char* Key) {
  auto it = Object.find(Key);
  return it != Object.end() && it->is_string();
}

// Names gathers the names seen so far in one array, so the caller passes the same set for all its
// elements and a new one for the next array. Members other than the required ones are accepted
// unchecked.
void CheckElement(const TJson& Element, const TArrayShape& Shape, std::set<std::string>& Names) {
  if (!Shape.NotObject) {
    if (!Element.is_string())
      throw EConvertError(Shape.NotString);
    return;
  }
  if (!Element.is_object())
    throw EConvertError(Shape.NotObject);
  bool valid = HasString(Element, "name") && HasString(Element, "definition");
  if (Shape.NeedsValidated) {
    auto it = Element.find("validated");
    valid = valid && it != Element.end() && it->is_boolean();
  }
  if (!valid)
    throw EConvertError(Shape.Invalid);
  // Indexing a const JSON object requires that the key exists, so this line has to stay below the
  // check that throws on a missing name.
  const std::string& name = Element["name"].get_ref<const std::string&>();
  // The comparison is exact, so "a" and "A" count as two names.
  if (!Names.insert(name).second)
    throw EConvertError(Shape.Duplicate + name);
}

// Parses, checks each element, and only then writes, so a bad element throws before any output is
// made. The text [ "a", "b" ] becomes ["a","b"], with the elements in their given order.
std::string Normalize(const std::string& Text, const TArrayShape& Shape) {
  if (ModelText::Trimmed(Text).empty())
    return "[]";
  // A text that does not parse at all counts as no array.
  TJson parsed = TJson::parse(Text, nullptr, /*allow_exceptions=*/false);
  // JSON null is no array either: it throws, while a blank text has already returned "[]" above.
  if (parsed.is_discarded() || !parsed.is_array())
    throw EConvertError(Shape.NotArray);
  std::set<std::string> names;
  for (const TJson& element : parsed)
    CheckElement(element, Shape, names);
  std::string out;
  WriteCompact(out, parsed);
  return out;
}

const std::string kLF = "pg_catalog.chr(10)";

// Refers to the aliases n and t, so it fits only into a query that joins pg_namespace and pg_type
// under these names.
std::string QualifiedTypeName() { return Sql::QuotedName("n.nspname", "t.typname"); }

// Gives an SQL expression that yields a COLLATE clause only when the collation is set and differs
// from the one the type has by itself. The coalesce covers a left join that found no type row,
// where comparing with null would hide the clause. The else branch yields '' because a null would
// wipe out the whole concatenated text.
std::string CollatePart(const std::string& Collation, const std::string& TypeCollation,
                        const std::string& SchemaExpr, const std::string& NameExpr) {
  return "case when " + Collation + " <> 0 and " + Collation + " <> coalesce(" + TypeCollation +
         ", 0) then ' COLLATE ' || " + Sql::QuotedName(SchemaExpr, NameExpr) + " else '' end";
}

// The attributes of the composite type t, as their own FROM clause.
const std::string kAttributesFrom =
    " from pg_catalog.pg_attribute ca "
    "join pg_catalog.pg_type cat on cat.oid = ca.atttypid "
    "left join pg_catalog.pg_collation aco on aco.oid = ca.attcollation "
    "left join pg_catalog.pg_namespace acn on acn.oid = aco.collnamespace "
    "where ca.attrelid = t.typrelid and ca.attnum > 0 and not ca.attisdropped";

// Uses the aliases that kAttributesFrom sets up, so the two go together. The CREATE text and the
// JSON attributes both take this expression and thus describe an attribute alike.
std::string AttributeDefinition() {
  return "pg_catalog.format_type(ca.atttypid, ca.atttypmod) || " +
         CollatePart("ca.attcollation", "cat.typcollation", "acn.nspname", "aco.collname");
}

// Tied to the outer row through t.oid. Type 'c' keeps check constraints only; NOT NULL is taken
// from t.typnotnull instead. The CREATE text and the JSON column share this clause, so they list
// the same constraints.
const std::string kDomainChecksFrom = " from pg_catalog.pg_constraint dc "
                                      "where dc.contypid = t.oid and dc.contype = 'c'";

// In SQL one null operand makes a whole || chain null, so the optional default and the constraint
// list are wrapped in coalesce; string_agg over no rows is null too. Each optional part brings its
// own leading space, which is why the constraints are joined with ''. A full result reads like
// CREATE DOMAIN app.qty AS integer DEFAULT 1 NOT NULL CONSTRAINT qty_check CHECK (VALUE > 0).
std::string DomainDefinition() {
  return "'CREATE DOMAIN ' || " + QualifiedTypeName() +
         " || ' AS ' || pg_catalog.format_type(t.typbasetype, t.typtypmod) || " +
         CollatePart("t.typcollation", "bt.typcollation", "tcn.nspname", "tco.collname") +
         " || coalesce(' DEFAULT ' || t.typdefault, '') || "
         "case when t.typnotnull then ' NOT NULL' else '' end || "
         "coalesce((select pg_catalog.string_agg(' CONSTRAINT ' || "
         "pg_catalog.quote_ident(dc.conname) || ' ' || "
         "pg_catalog.pg_get_constraintdef(dc.oid, true), '' order by dc.conname)" +
         kDomainChecksFrom + "), '')";
}

// Labels are ordered by enumsortorder and not by oid, since a label added later with ADD VALUE ...
// BEFORE sorts ahead of older ones. An enum without labels gives empty parentheses.
std::string EnumDefinition() {
  return "'CREATE TYPE ' || " + QualifiedTypeName() +
         " || ' AS ENUM (' || coalesce((select pg_catalog.string_agg("
         "pg_catalog.quote_literal(en.enumlabel), ', ' order by en.enumsortorder) "
         "from pg_catalog.pg_enum en where en.enumtypid = t.oid), '') || ')'";
}

// Attributes follow attnum; kAttributesFrom has already left out system columns and dropped ones.
// A type without attributes gives AS ().
std::string CompositeDefinition() {
  return "'CREATE TYPE ' || " + QualifiedTypeName() +
         " || ' AS (' || coalesce((select pg_catalog.string_agg("
         "pg_catalog.quote_ident(ca.attname) || ' ' || " +
         AttributeDefinition() + ", ', ' order by ca.attnum)" + kAttributesFrom + "), '') || ')'";
}

// Subtype and operator class stand outside any coalesce, so a null in them makes the whole
// definition null. For each optional clause, a null name makes the inner concatenation null and
// coalesce turns that into no clause.
std::string RangeDefinition(bool Multiranges) {
  std::string sql =
      "'CREATE TYPE ' || " + QualifiedTypeName() +
      " || ' AS RANGE (SUBTYPE = ' || pg_catalog.format_type(rg.rngsubtype, null) || "
      "', SUBTYPE_OPCLASS = ' || " +
      Sql::QuotedName("opn.nspname", "opc.opcname") + " || coalesce(', COLLATION = ' || " +
      Sql::QuotedName("rcn.nspname", "rco.collname") + ", '') || coalesce(', CANONICAL = ' || " +
      Sql::FunctionNameByOid("rg.rngcanonical::pg_catalog.oid") +
      ", '') || coalesce(', SUBTYPE_DIFF = ' || " +
      Sql::FunctionNameByOid("rg.rngsubdiff::pg_catalog.oid") + ", '')";
  // The aliases mr and mrn exist only when UserTypeCatalogQuery adds their joins, so both places
  // must go by the same capability.
  if (Multiranges)
    sql += " || coalesce(', MULTIRANGE_TYPE_NAME = ' || " +
           Sql::QuotedName("mrn.nspname", "mr.typname") + ", '')";
  return sql + " || ')'";
}


// There is no else branch: any other typtype would give null. A further kind needs a branch here,
// a place in the where clause of UserTypeCatalogQuery and a case in UserTypeKindFromCode.
std::string DefinitionExpression(bool Multiranges) {
  return "case t.typtype when 'd' then " + DomainDefinition() + " when 'e' then " +
         EnumDefinition() + " when 'c' then " + CompositeDefinition() + " when 'r' then " +
         RangeDefinition(Multiranges) + " end";
}

using R = TPostgreSQLUserTypeRow;

// Made on first use: the expressions are built from the texts above.
const TPostgreSQLCatalogColumns<R>& UserTypeColumns() {
  // Each entry holds the result column, its SQL expression and the field it belongs to. Parts that
  // do not apply to a row's kind come back as '', '[]' or false. The last entry also names the
  // capability it depends on and a second text that does without multiranges.
  static const TPostgreSQLCatalogColumns<R> columns = {
      {"oid", "t.oid", &R::Oid},
      {"schema_name", "n.nspname", &R::SchemaName},
      {"type_name", "t.typname", &R::Name},
      {"owner_name", "o.rolname", &R::OwnerName},
      {"type_kind", "t.typtype", &R::KindCode},
      {"base_type",
       "case t.typtype when 'd' then pg_catalog.format_type(t.typbasetype, t.typtypmod) "
       "when 'r' then pg_catalog.format_type(rg.rngsubtype, null) else '' end",
       &R::BaseType},
      {"enum_labels",
       "case when t.typtype = 'e' then coalesce((select pg_catalog.json_agg(en.enumlabel "
       "order by en.enumsortorder)::pg_catalog.text from pg_catalog.pg_enum en "
       "where en.enumtypid = t.oid), '[]') else '[]' end",
       &R::EnumLabels},
      {"domain_default", "case when t.typtype = 'd' then coalesce(t.typdefault, '') else '' end",
       &R::DomainDefault},
      {"domain_not_null", "(t.typtype = 'd' and t.typnotnull)", &R::DomainNotNull},
      {"domain_constraints",
       "case when t.typtype = 'd' then coalesce((select pg_catalog.json_agg("
       "pg_catalog.json_build_object('name', dc.conname, 'definition', "
       "pg_catalog.pg_get_constraintdef(dc.oid, true), 'validated', dc.convalidated) "
       "order by dc.conname)::pg_catalog.text" +
           kDomainChecksFrom + "), '[]') else '[]' end",
       &R::DomainConstraints},
      {"composite_attributes",
       "case when t.typtype = 'c' then coalesce((select pg_catalog.json_agg("
       "pg_catalog.json_build_object('name', ca.attname, 'definition', " +
           AttributeDefinition() + ") order by ca.attnum)::pg_catalog.text" + kAttributesFrom +
           "), '[]') else '[]' end",
       &R::CompositeAttributes},
      {"definition", DefinitionExpression(/*Multiranges=*/true), &R::Definition,
       TPostgreSQLCapability::pgcMultiranges, DefinitionExpression(/*Multiranges=*/false)},
  };
  return columns;
}

} // namespace

// Capabilities must describe the server that will run the query, because a server without
// multiranges has no rngmultitypid column.
std::string UserTypeCatalogQuery(TPostgreSQLCapabilitySet Capabilities) {
  const bool multiranges = Capabilities.Contains(TPostgreSQLCapability::pgcMultiranges);
  // Tables that matter to one kind only are left joined: an enum has no pg_range row, and an inner
  // join would drop it from the result.
  std::string sql =
      "select " + Columns::SelectList(UserTypeColumns(), Capabilities) + " "
      "from pg_catalog.pg_type t "
      "join pg_catalog.pg_namespace n on n.oid = t.typnamespace "
      "join pg_catalog.pg_roles o on o.oid = t.typowner "
      "left join pg_catalog.pg_type bt on bt.oid = t.typbasetype "
      "left join pg_catalog.pg_collation tco on tco.oid = t.typcollation "
      "left join pg_catalog.pg_namespace tcn on tcn.oid = tco.collnamespace "
      "left join pg_catalog.pg_class tr on tr.oid = t.typrelid "
      "left join pg_catalog.pg_range rg on rg.rngtypid = t.oid "
      "left join pg_catalog.pg_opclass opc on opc.oid = rg.rngsubopc "
      "left join pg_catalog.pg_namespace opn on opn.oid = opc.opcnamespace "
      "left join pg_catalog.pg_collation rco on rco.oid = rg.rngcollation "
      "left join pg_catalog.pg_namespace rcn on rcn.oid = rco.collnamespace ";
  if (multiranges)
    sql += "left join pg_catalog.pg_type mr on mr.oid = rg.rngmultitypid "
           "left join pg_catalog.pg_namespace mrn on mrn.oid = mr.typnamespace ";
  // Every table has a row type with typtype 'c' as well; relkind 'c' keeps just the composite
  // types created on their own. The oid comes last in the sort to settle the order fully.
  return sql +
         "where (t.typtype in ('d', 'e', 'r') or (t.typtype = 'c' and tr.relkind = 'c')) and " +
         Sql::SystemSchemaClauses("n") + "and " +
         Sql::NotExtensionMember("pg_type", "t.oid", "'e'") +
         "order by n.nspname, t.typname, t.oid";
}

// Row has to come from UserTypeCatalogQuery, since the same column table is used to read it back.
TPostgreSQLUserTypeRow UserTypeRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(UserTypeColumns(), Row);
}

// Accepts the same four codes as the query's where clause. Anything else throws, including the
// '\0' of a row that was never filled.
TPostgreSQLUserTypeKind UserTypeKindFromCode(char Code) {
  switch (Code) {
  case 'd': return TPostgreSQLUserTypeKind::pgutDomain;
  case 'e': return TPostgreSQLUserTypeKind::pgutEnum;
  case 'c': return TPostgreSQLUserTypeKind::pgutComposite;
  case 'r': return TPostgreSQLUserTypeKind::pgutRange;
  default:
    throw std::out_of_range("Unsupported PostgreSQL user type kind code: " + CodeText(Code));
  }
}

TPostgreSQLUserType UserTypeFromRow(const TPostgreSQLUserTypeRow& Row) {
  // Each kind keeps only its own parts; the others read as a type of no such parts would.
  const TPostgreSQLUserTypeRow none;
  // The row becomes the base part of the result first; the lines below then replace the fields
  // that depend on the kind.
  auto type = Columns::Embedded<TPostgreSQLUserType>(Row);
  // Must come before the flags, which read type.Kind. An unknown code throws here, before any JSON
  // is parsed.
  type.Kind = UserTypeKindFromCode(Row.KindCode);
  const bool is_enum = type.Kind == TPostgreSQLUserTypeKind::pgutEnum;
  const bool is_domain = type.Kind == TPostgreSQLUserTypeKind::pgutDomain;
  const bool is_composite = type.Kind == TPostgreSQLUserTypeKind::pgutComposite;
  // Only the text that belongs to the kind is parsed. An enum row with malformed DomainConstraints
  // does not throw; it simply gets "[]" there.
  type.EnumLabels = is_enum ? NormalizeEnumLabels(Row.EnumLabels) : none.EnumLabels;
  type.DomainDefault = is_domain ? Row.DomainDefault : none.DomainDefault;
  type.DomainNotNull = is_domain ? Row.DomainNotNull : none.DomainNotNull;
  type.DomainConstraints =
      is_domain ? NormalizeDomainConstraints(Row.DomainConstraints) : none.DomainConstraints;
  type.CompositeAttributes = is_composite ? NormalizeCompositeAttributes(Row.CompositeAttributes)
                                          : none.CompositeAttributes;
  return type;
}

// Label order is kept, as it is part of what the enum means.
std::string NormalizeEnumLabels(const std::string& Text) { return Normalize(Text, kEnumLabels); }

// An object such as {"name":"c1","definition":"CHECK (VALUE > 0)","validated":true} passes;
// without "validated", or with it as a string, it throws.
std::string NormalizeDomainConstraints(const std::string& Text) {
  return Normalize(Text, kDomainConstraints);
}

// Here "name" and "definition" are enough, and a name used twice throws with that name in the
// message.
std::string NormalizeCompositeAttributes(const std::string& Text) {
  return Normalize(Text, kCompositeAttributes);
}

} // namespace PostgreSQL::TypeCatalog

} // namespace orv
