/*
 * Draws random MariaDB schemas, writes them out as SQL statements, and changes a copy of a schema
 * the way migrations do. Generate() fills tables first, then the views, routines, triggers and
 * other objects over them; Mutate() copies a schema, applies random edits and notes some of them
 * in FEdits; Statements() turns the model into text in an order the server can run. FNames numbers
 * the names, so NewName() gives each a number of its own. Two conventions hold throughout: a
 * table's first column is its id and keeps its place, and a primary key stands first in Indexes.
 */
#include "mariadb_schema_gen.h"

#include "support/hostile_names.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace orv::test {

// Wraps an identifier in backticks and doubles each backtick inside it, which the server reads
// back as one. ColumnInUse() also searches for names in this quoted form, so the text of a clause
// and the search must both come from here.
std::string GenQuote(const std::string& Name) {
  std::string quoted = "`";
  for (char c : Name) {
    quoted += c;
    if (c == '`')
      quoted += c;
  }
  return quoted + "`";
}

// Writes a string literal: it's becomes 'it''s', and a backslash is doubled. The doubled backslash
// is read as one only while NO_BACKSLASH_ESCAPES is off; Statements() therefore emits tables and
// their literals outside the stretches where it changes sql_mode.
std::string GenLiteral(const std::string& Text) {
  std::string quoted = "'";
  for (char c : Text) {
    quoted += c;
    if (c == '\'' || c == '\\')
      quoted += c;
  }
  return quoted + "'";
}

namespace {

// The values index the rows of kTypes, and kKindCount is the bound for the draw in NewColumn(). A
// new kind goes before kKindCount and needs a row at the same position in kTypes.
enum TKind {
  kInt, kDecimal, kBit, kString, kText, kBinary, kBlob, kDate, kTime, kDateTime, kYear, kEnum,
  kJson, kUuid, kGeometry, kKindCount
};

// One row for each TKind, in the enum's order. Code elsewhere tests these texts directly, such as
// "tinyint(1)", "inet6" or a leading "varchar", and DrawDefault() picks defaults by them, so
// changing a spelling here also changes what those tests find.
const std::vector<std::vector<std::string>> kTypes = {
    {"tinyint(3)", "tinyint(1)", "smallint(6)", "mediumint", "int", "int(10)", "int(11) unsigned",
     "bigint(20)", "bigint unsigned", "int(5) zerofill", "int(11)"},
    {"decimal(10,2)", "decimal(5,0)", "float", "double", "float(7,3)", "double(12,4)"},
    {"bit(1)", "bit(8)"},
    {"char(10)", "varchar(17)", "varchar(40)", "varchar(255)", "varchar(300)"},
    {"tinytext", "text", "mediumtext", "longtext"},
    {"binary(8)", "varbinary(20)", "varbinary(255)"},
    {"tinyblob", "blob", "mediumblob", "longblob"},
    {"date"},
    {"time", "time(3)"},
    {"datetime", "datetime(6)", "timestamp", "timestamp(3)"},
    {"year"},
    {"enum('a','b','c d','it''s')", "set('x','y','z')", "enum('on','off')"},
    {"json"},
    {"uuid", "inet6"},
    {"point", "geometry"},
};

// Each entry brings its own leading blank because ColumnText() appends it straight to the type.
// The three empty entries make three draws in seven leave the column with the table's character
// set.
const std::vector<std::string> kCharsets = {
    "", "", "", " CHARACTER SET latin1", " CHARACTER SET utf8mb4 COLLATE utf8mb4_bin",
    " COLLATE utf8mb4_unicode_ci", " CHARACTER SET utf8mb3 COLLATE utf8mb3_general_ci"};

// Names that break careless quoting; a number keeps each one apart.
const std::vector<std::string> kDecorations = {
    "",        "",       "",        "",         "a b ",    " lead ", "it's ", "dq\"",
    "back`",   "cr\r",   "\xC3\xB1" "and\xC3\xBA ", "na\xC3\xAFve\xE2\x82\xAC", "semi;", "bs\\",
    "dash--",  "\xE6\x97\xA5\xE6\x9C\xAC", "Upper", "lf\n", "Mixed-Case-", "hy-phen-", "CamelCase"};

const std::vector<std::string> kReserved = {"order", "select", "key", "group", "from"};


// ZEROFILL counts too, because the server makes such a column unsigned by itself. DrawDefault()
// offers -3 only where this is false.
bool Unsigned(const std::string& Type) { return Type.find("unsigned") != std::string::npos || Type.find("zerofill") != std::string::npos; }

// Kinds that AddIndex() leaves out of ordinary indexes. Text and blob kinds stay in, since
// NeedsPrefix() gives them a prefix.
bool Keyable(const TGenColumn& C) {
  return C.Kind != kJson && C.Kind != kGeometry && C.Kind != kBit;
}

// A key part longer than the smallest row format takes (767 bytes) gets a prefix.
bool NeedsPrefix(const TGenColumn& C) {
  if (C.Kind == kText || C.Kind == kBlob)
    return true;
  // The length is read from the type text: varchar(255) gives 255 and needs a prefix, as at four
  // bytes a character it could take 1020 bytes, while varchar(40) gives 40 and goes in whole. The
  // npos test comes before stoi, so a type without parentheses is not parsed.
  const std::size_t open = C.Type.find('(');
  return (C.Type.rfind("varchar", 0) == 0 || C.Type.rfind("varbinary", 0) == 0) &&
         open != std::string::npos && std::stoi(C.Type.substr(open + 1)) >= 150;
}

// Whether a foreign key of the table has the column.
bool KeyColumn(const TGenTable& T, const std::string& Column) {
  // Column2 is empty for a key over one column, which matches no real column name. Checks,
  // generated columns and ColumnInUse() rely on this to keep off columns that referential actions
  // may change.
  for (const TGenForeignKey& fk : T.ForeignKeys)
    if (fk.Column == Column || fk.Column2 == Column)
      return true;
  return false;
}

// Whether a foreign key references the table's columns that the index leads with.
bool ReferencedIndex(const TGenSchema& Schema, const TGenTable& T, const TGenIndex& Index) {
  // Only the first column is compared, so for a key over two columns an index counts as referenced
  // as soon as it leads with the first of them. That errs towards leaving an index alone in
  // ChangeIndex().
  for (const TGenTable& other : Schema.Tables)
    for (const TGenForeignKey& fk : other.ForeignKeys)
      if (fk.RefTable == T.Name && !Index.Parts.empty() && Index.Parts[0].Column == fk.RefColumn)
        return true;
  return false;
}

// Whether the index leads with the key's columns, in its order.
bool LeadsWithKey(const TGenIndex& Index, const TGenForeignKey& Key) {
  // A FULLTEXT or SPATIAL index cannot serve a foreign key, so it does not count even when its
  // column matches. For a key over (a, b), an index over (a, b, c) passes, while (b, a) and (a) do
  // not. A primary key may pass as well; MutateKeyIndexes() excludes it itself.
  if (Index.Kind == "FULLTEXT" || Index.Kind == "SPATIAL" || Index.Parts.empty() || Index.Parts[0].Column != Key.Column)
    return false;
  return Key.Column2.empty() || (Index.Parts.size() > 1 && Index.Parts[1].Column == Key.Column2);
}

// Removes leading blanks only, and a name made of nothing else comes back empty. AddView() treats
// that empty result as a reason to give up the view.
std::string Trimmed(const std::string& Name) {
  const std::size_t at = Name.find_first_not_of(' ');
  return at == std::string::npos ? std::string() : Name.substr(at);
}

} // namespace

// The pointer leads into the Tables vector, so it is good only until a table is added or removed.
// An unknown name gives null, and the comparison is exact, including case.
TGenTable* TGenSchema::Table(const std::string& Name) {
  for (TGenTable& table : Tables)
    if (table.Name == Name)
      return &table;
  return nullptr;
}

// NewName() puts the hostile part last, behind kHostileMark, so cutting at the first mark leaves
// the decorated stem and number. Without a mark, find() gives npos and the whole name is returned.
std::string WithoutHostilePart(const std::string& Name) { return Name.substr(0, Name.find(kHostileMark)); }

// Builds a tail that would run a statement, and in half the draws a client shell command too, if a
// script ever wrote it outside its quotes. The same control character separates the pieces,
// because each one that a reader takes for a line break would start a new command. The choices
// come from FHostile and not from Draw().
std::string TMariaDBSchemaGenerator::HostilePart(bool Ascii) {
  // Not CR LF: out of binary mode the client drops its CR even inside quotes, and binary mode
  // reads no client commands; CR and LF alone are among the rest.
  const auto drawn = [](bool OnlyAscii) {
    // Tests only the first byte of the break's text: below 0x80 it passes as ASCII. The two
    // filtered lists are built once, on the first call, and kept in statics.
    std::vector<hostile::TBreak> list;
    for (const hostile::TBreak& b : hostile::EveryControl())
      if (b.Text != "\r\n" && (!OnlyAscii || static_cast<unsigned char>(b.Text[0]) < 0x80))
        list.push_back(b);
    return list;
  };
  static const std::vector<hostile::TBreak> every = drawn(false);
  static const std::vector<hostile::TBreak> ascii = drawn(true);
  const std::vector<hostile::TBreak>& controls = Ascii ? ascii : every;
  const std::string& c = controls[FHostile() % controls.size()].Text;
  const std::string shell = FHostile() % 2 == 0 ? "\\! touch " + std::string(kHostileMarker) + c : std::string();
  // "-- ." ends it: the server keeps no name that ends in a blank.
  return std::string(1, kHostileMark) + c + shell + "DROP TABLE canary;" + c + "-- .";
}

// The counter goes up on each call, so two names differ in their number even when stem and
// decoration agree. With the counter at 7, stem "c" and decoration "a b " the result is "a b c7";
// the reserved branch drops the stem and gives "order_7". Names are unique over the generator's
// life, so a dropped table's name does not come back.
std::string TMariaDBSchemaGenerator::NewName(const std::string& Stem) {
  ++FNames;
  const std::string hostile = HostileChance(15) ? HostilePart() : std::string();
  if (Chance(4))
    return kReserved[Draw(static_cast<uint32_t>(kReserved.size()))] + "_" + std::to_string(FNames) + hostile;
  const std::string& decoration = kDecorations[Draw(static_cast<uint32_t>(kDecorations.size()))];
  return decoration + Stem + std::to_string(FNames) + hostile;
}

// Sets Default, OnUpdate and sometimes Invisible from the column's kind, type and nullability, so
// those must be final before the call. Default holds SQL text and not a value: "NULL" is the
// keyword, "''" is the empty string, and an empty Default means no DEFAULT clause. Generated and
// AUTO_INCREMENT columns end with none.
void TMariaDBSchemaGenerator::DrawDefault(TGenColumn& C) {
  C.Default.clear();
  C.OnUpdate = false;
  if (!C.Generated.empty() || C.AutoIncrement)
    return;
  // The candidates are picked uniformly, so an entry listed twice is twice as likely. Expressions
  // stand in parentheses, which the server needs for a default that is not a literal or one of its
  // special functions.
  std::vector<std::string> values;
  switch (C.Kind) {
  case kInt:
    if (C.Type == "tinyint(1)")
      values = {"1", "0"};
    else
      values = {"0", "7", "(1 + 2)"};
    if (!Unsigned(C.Type))
      values.push_back("-3");
    break;
  case kDecimal: values = {"0", "2"}; break;
  case kBit: values = {"b'1'"}; break;
  case kString:
    values = {"''", "'x'", "'it''s'", "'a\\\\b'", "'caf\xC3\xA9'", "(concat('a','b'))", "''", "(uuid())"};
    break;
  case kText: values = {"''", "'t'"}; break;
  case kBinary: values = {"''", "'ab'"}; break;
  case kBlob: values = {"''", "'x'"}; break;
  case kDate: values = {"'2020-01-02'", "(curdate())"}; break;
  case kTime: values = {"'12:34:56'"}; break;
  case kDateTime: {
    // The precision must match the column's: datetime(6) gives current_timestamp(6), and plain
    // timestamp gives current_timestamp(). ColumnText() reuses the same text for ON UPDATE.
    const std::string now = C.Type.find("(") != std::string::npos
                                ? "current_timestamp" + C.Type.substr(C.Type.find('('))
                                : "current_timestamp()";
    values = {now, "'2021-02-03 04:05:06'", now};
    break;
  }
  case kYear: values = {"2024"}; break;
  case kEnum:
    // The default must be a member of the list: a set takes 'x,y', the on/off enum 'off' and the
    // other enum 'b'. New enum or set types in kTypes need a matching choice here.
    values = {C.Type.rfind("set", 0) == 0 ? "'x,y'" : C.Type.find("'on'") != std::string::npos ? "'off'" : "'b'"};
    break;
  case kJson: values = {"'[]'"}; break;
  case kUuid:
    if (C.Type == "inet6")
      values = {"'::1'"};
    break;
  default: break;
  }
  // NULL is offered only to a nullable column, which is why callers that change Nullable do so
  // before drawing again. A kind without candidates, such as a NOT NULL geometry, ends below with
  // no default.
  if (C.Nullable)
    values.push_back("NULL");
  if (values.empty() || Chance(25)) {
    // The server keeps no invisible NOT NULL column without a default.
    if (!C.Nullable)
      C.Invisible = false;
    return;
  }
  C.Default = values[Draw(static_cast<uint32_t>(values.size()))];
  // A literal that ends its line and runs SQL and a shell command where a script wrote it
  // outside its quotes; the widths that hold it.
  const bool wide = C.Kind == kText || C.Type == "varchar(40)" || C.Type == "varchar(255)" || C.Type == "varchar(300)";
  // Only a string literal is replaced, which the leading quote tells apart from expressions and
  // NULL. The ASCII form is used because the column may carry any character set of kCharsets, and
  // each of them can hold ASCII.
  if (wide && C.Default.front() == '\'' && HostileChance(20))
    C.Default = GenLiteral("d" + HostilePart(/*Ascii=*/true));
  // A UUID is 36 characters: as the default of a narrower column every strict insert that
  // leaves the column out fails, a schema no one keeps.
  if (C.Default == "(uuid())" && (C.Type == "char(10)" || C.Type == "varchar(17)"))
    C.Default = "(concat('a','b'))";
  // Restricted to current_timestamp defaults, since ON UPDATE takes that function and ColumnText()
  // writes Default again behind it.
  if (C.Kind == kDateTime && C.Default.rfind("current_timestamp", 0) == 0 && Chance(50))
    C.OnUpdate = true;
}

// Draws a column for the table as it stands so far; the table itself is not changed, so the caller
// decides whether and where to insert it. Kind, type and nullability are settled first, a
// generated column may then replace them, and only after that is the default drawn.
TGenColumn TMariaDBSchemaGenerator::NewColumn(const TGenTable& Table, bool AllowGenerated) {
  TGenColumn c;
  c.Name = NewName("c");
  c.Kind = static_cast<int>(Draw(kKindCount));
  // Aria and MyISAM refuse a table with a BIT and a virtual column ("Incorrect information in
  // file"): BIT goes to InnoDB tables.
  if (c.Kind == kBit && Table.Engine != "InnoDB")
    c.Kind = kInt;
  const auto& types = kTypes[c.Kind];
  c.Type = types[Draw(static_cast<uint32_t>(types.size()))];
  // Text-like kinds get a character set in 30 of 100 draws, and even then the draw may pick an
  // empty entry.
  if ((c.Kind == kString || c.Kind == kText || c.Kind == kEnum) && Chance(30))
    c.Charset = kCharsets[Draw(static_cast<uint32_t>(kCharsets.size()))];
  c.Nullable = c.Kind == kGeometry ? Chance(30) : Chance(70);
  if (AllowGenerated && Chance(12)) {
    // Pointers into Table.Columns, which stay good because the table is const here. Generated
    // columns are not taken as bases, so one never builds on another.
    std::vector<const TGenColumn*> bases;
    // Not the auto-increment column, nor a char one (its padding makes concat() depend on
    // the SQL mode).
    // Nor a foreign key's column: the server refuses a generated column over a column that
    // referential actions change.
    for (const TGenColumn& other : Table.Columns) {
      const bool referencing = KeyColumn(Table, other.Name);
      if (other.Generated.empty() && !other.AutoIncrement && !referencing &&
          (other.Kind == kInt || other.Type.rfind("varchar", 0) == 0))
        bases.push_back(&other);
    }
    if (!bases.empty()) {
      const TGenColumn& base = *bases[Draw(static_cast<uint32_t>(bases.size()))];
      // Kind and Type are overwritten together, because later steps such as DrawDefault() and
      // AddIndex() go by both. The new types have room for the result: a varchar(300) base with
      // '-x' added is at most 302 characters, within varchar(400).
      c.Stored = Chance(50);
      c.Nullable = true;
      c.Charset.clear();
      if (base.Kind == kInt) {
        c.Kind = kInt;
        c.Type = "bigint(20)";
        c.Generated = GenQuote(base.Name) + " + 1";
      } else {
        c.Kind = kString;
        c.Type = "varchar(400)";
        c.Generated = "concat(" + GenQuote(base.Name) + ",'-x')";
      }
    }
  }
  DrawDefault(c);
  if (Chance(20))
    c.Comment = Chance(50) ? "note it's" : "n\xC3\xB6te\\ \"q\" ;";
  if (HostileChance(8))
    c.Comment = "note" + HostilePart();
  // An invisible column must be nullable or have a default, because an insert that does not name
  // it has to find a value. This comes after DrawDefault(), whose result it needs.
  if (c.Generated.empty() && c.Kind != kGeometry && Chance(5))
    c.Invisible = c.Nullable || !c.Default.empty();
  // The bound lies below each default DrawDefault() gives an integer, the lowest being -3, so a
  // row of defaults passes. The rename in MutateOnce() writes this same clause again with the new
  // name and must stay in step with it.
  if (c.Kind == kInt && c.Generated.empty() && Chance(10))
    c.Check = GenQuote(c.Name) + " > -100";
  return c;
}

// Adds one plain or unique index over one or two columns, or nothing when no column can be keyed.
// The columns are drawn with repetition, so an index meant to have two may end with one.
void TMariaDBSchemaGenerator::AddIndex(TGenTable& T) {
  std::vector<const TGenColumn*> keyable;
  // Only InnoDB keys a generated column.
  for (const TGenColumn& c : T.Columns)
    if (Keyable(c) && (c.Generated.empty() || T.Engine == "InnoDB"))
      keyable.push_back(&c);
  if (keyable.empty())
    return;
  TGenIndex index;
  index.Name = NewName("ix");
  // The unique keys of a partitioned table hold its partitioning column.
  index.Kind = Chance(30) && T.Partition.empty() ? "UNIQUE" : "INDEX";
  const int parts = Chance(25) ? 2 : 1;
  // The server refuses an index that names a column twice. The first draw always succeeds, so the
  // index has at least one part.
  std::set<std::string> used;
  for (int i = 0; i < parts; ++i) {
    const TGenColumn& c = *keyable[Draw(static_cast<uint32_t>(keyable.size()))];
    if (!used.insert(c.Name).second)
      continue;
    TGenIndex::TPart part;
    part.Column = c.Name;
    // Ten characters where a prefix is needed, otherwise now and then five on a string that would
    // fit whole, and 0 for the full column. The shortest string type has 10 characters, so a
    // prefix of 5 is shorter than any of them.
    part.Prefix = NeedsPrefix(c) ? 10 : (c.Kind == kString && Chance(15) ? 5 : 0);
    part.Desc = Chance(15);
    index.Parts.push_back(part);
  }
  if (Chance(20))
    index.Comment = HostileChance(20) ? "ix note" + HostilePart() : "ix note";
  T.Indexes.push_back(index);
}

// Adds new columns to T for the key instead of reusing existing ones, then the key, and in about
// half the draws an index for it. It does nothing for a table that is not InnoDB, is partitioned
// or has no suitable earlier parent, so callers that need a key must check ForeignKeys afterwards.
// T may be a table not yet in Schema.
void TMariaDBSchemaGenerator::AddForeignKey(TGenTable& T, TGenSchema& Schema) {
  if (T.Engine != "InnoDB" || !T.Partition.empty())
    return;
  // A parent keyed by its first column, or by a primary key over two integer columns.
  const auto keyed_by_two = [](const TGenTable& P) {
    // Only a primary key can qualify, and without prefixes, since a foreign key cannot reference
    // part of a column's value.
    if (P.Indexes.empty() || P.Indexes[0].Kind != "PRIMARY" || P.Indexes[0].Parts.size() != 2)
      return false;
    for (const TGenIndex::TPart& part : P.Indexes[0].Parts)
      if (part.Prefix)
        return false;
    return true;
  };
  std::vector<const TGenTable*> parents;
  // Stopping at T itself means a key refers to a table earlier in the vector, and Statements() can
  // create tables in that order with the checks on. A table under construction in NewTable() is
  // not in the vector, so there each existing table is considered.
  for (const TGenTable& p : Schema.Tables) {
    if (&p == &T)
      break; // only tables made before
    // Relies on the key being at Indexes[0]: it must be primary or unique over exactly the first
    // column, whole. A table whose engine changed during the current Mutate() is not taken, even
    // when it is InnoDB now.
    if (p.Engine == "InnoDB" && p.Partition.empty() && !p.Indexes.empty() && !FEngineChanged.contains(p.Name) &&
        (((p.Indexes[0].Kind == "PRIMARY" || p.Indexes[0].Kind == "UNIQUE") && p.Indexes[0].Parts.size() == 1 &&
          p.Indexes[0].Parts[0].Column == p.Columns[0].Name && p.Indexes[0].Parts[0].Prefix == 0) ||
         keyed_by_two(p)))
      parents.push_back(&p);
  }
  if (parents.empty())
    return;
  const TGenTable* chosen = parents[Draw(static_cast<uint32_t>(parents.size()))];
  // Keys over two columns are the rarer parents: taken when there is one, often.
  for (const TGenTable* p : parents)
    if (keyed_by_two(*p) && Chance(50))
      chosen = p;
  const TGenTable& parent = *chosen;
  // The referencing column copies the parent's type text, because InnoDB wants integer columns of
  // the same size and sign on both sides. A bigint(20) parent so gives a bigint(20) child column.
  const auto type_of = [&](const std::string& Column) {
    for (const TGenColumn& c : parent.Columns)
      if (c.Name == Column)
        return c.Type;
    return std::string("int");
  };
  TGenForeignKey fk;
  fk.Name = NewName("fk");
  fk.RefTable = parent.Name;
  fk.RefColumn = parent.Indexes[0].Parts[0].Column;
  if (parent.Indexes[0].Parts.size() == 2)
    fk.RefColumn2 = parent.Indexes[0].Parts[1].Column;
  // Runs once for a key over one column and twice for one over two; the pointer comparison at the
  // end tells which side of the key the new column belongs to. The columns start nullable, so ON
  // DELETE SET NULL is allowed for them.
  for (const std::string* ref : {&fk.RefColumn, &fk.RefColumn2}) {
    if (ref->empty())
      continue;
    TGenColumn c;
    c.Name = NewName("ref");
    c.Kind = kInt;
    c.Type = type_of(*ref);
    c.Nullable = true;
    T.Columns.push_back(c);
    (ref == &fk.RefColumn ? fk.Column : fk.Column2) = c.Name;
  }
  // The texts go into the CREATE statement as they are, hence the leading blanks. OnDelete may
  // also hold an ON UPDATE rule, despite its name.
  const char* actions[] = {"", " ON DELETE CASCADE", " ON DELETE SET NULL", " ON DELETE RESTRICT",
                           " ON UPDATE CASCADE"};
  fk.OnDelete = actions[Draw(5)];
  // The key's column in the primary key, which the key may stand on: first in it, or after
  // the AUTO_INCREMENT column, which InnoDB keys first.
  if (fk.Column2.empty() && !T.Indexes.empty() && T.Indexes[0].Kind == "PRIMARY" && Chance(20)) {
    TGenIndex& pk = T.Indexes[0];
    // With a single-column key, the last column of T is the one just added. It must become NOT
    // NULL to stand in the primary key, and for the same reason a SET NULL rule is cleared further
    // down.
    T.Columns.back().Nullable = false;
    // Keys that reference the table stand on the primary key's leading columns.
    bool referenced = false;
    // Putting the new column first would change what the primary key leads with and leave keys
    // that reference it without their index. In that case, or with AUTO_INCREMENT, the column goes
    // to the end.
    for (const TGenTable& other : Schema.Tables)
      for (const TGenForeignKey& other_fk : other.ForeignKeys)
        referenced = referenced || other_fk.RefTable == T.Name;
    if (!T.Columns[0].AutoIncrement && !referenced && Chance(50))
      pk.Parts.insert(pk.Parts.begin(), {fk.Column});
    else
      pk.Parts.push_back({fk.Column});
    if (fk.OnDelete == " ON DELETE SET NULL")
      fk.OnDelete.clear();
  }
  T.ForeignKeys.push_back(fk);
  // Without an index of its own the server makes one named after the key.
  if (Chance(55))
    AddKeyIndex(T, fk);
}

// Adds an index that can carry the key: the key's columns come first and in order, and one integer
// column may follow. Key is a reference into T.ForeignKeys in some calls, so this must not change
// that vector.
void TMariaDBSchemaGenerator::AddKeyIndex(TGenTable& T, const TGenForeignKey& Key) {
  TGenIndex index;
  index.Kind = Chance(25) ? "UNIQUE" : "INDEX";
  // Named after its first column as frameworks name it, or a name of its own.
  index.Name = Chance(35) ? Key.Column : NewName("kx");
  // Taking the column's name can collide with an index already named so, for instance after a
  // second call for the same key. A fresh name from NewName() carries a new number and ends the
  // collision.
  for (const TGenIndex& other : T.Indexes)
    if (other.Name == index.Name)
      index.Name = NewName("kx");
  index.Parts.push_back({Key.Column});
  if (!Key.Column2.empty())
    index.Parts.push_back({Key.Column2});
  // Leading with the key's columns, and one more.
  std::vector<const TGenColumn*> more;
  // Plain integer columns outside the key, so that an added part needs no prefix and the index
  // names no column twice.
  for (const TGenColumn& c : T.Columns)
    if (c.Kind == kInt && c.Generated.empty() && c.Name != Key.Column && c.Name != Key.Column2)
      more.push_back(&c);
  if (!more.empty() && Chance(35))
    index.Parts.push_back({more[Draw(static_cast<uint32_t>(more.size()))]->Name});
  T.Indexes.push_back(index);
  // Another index of the same leading column.
  if (!more.empty() && Chance(30)) {
    TGenIndex beside;
    beside.Kind = "INDEX";
    beside.Name = NewName("kx");
    beside.Parts.push_back({Key.Column});
    beside.Parts.push_back({more[Draw(static_cast<uint32_t>(more.size()))]->Name});
    // Skips an index with the same two leading columns as the first. If the first is (ref, c4), a
    // second (ref, c4) is dropped and (ref, c6) is kept; if the first has only ref, the comparison
    // is with an empty name and the second is added.
    if (beside.Parts[1].Column != (index.Parts.size() > 1 ? index.Parts[1].Column : std::string()))
      T.Indexes.push_back(beside);
  }
}

// Adds a named table check over one integer or string column, or nothing when none qualifies. In
// NewTable() it has to run after the foreign keys, as the columns they add are left out by looking
// at T.ForeignKeys.
void TMariaDBSchemaGenerator::AddCheck(TGenTable& T) {
  // Not a foreign key's column: its referential actions rule checks out.
  std::vector<const TGenColumn*> candidates;
  for (const TGenColumn& c : T.Columns) {
    const bool referencing = KeyColumn(T, c.Name);
    if ((c.Kind == kInt || c.Kind == kString) && c.Generated.empty() && !c.AutoIncrement && !referencing)
      candidates.push_back(&c);
  }
  if (candidates.empty())
    return;
  const TGenColumn& c = *candidates[Draw(static_cast<uint32_t>(candidates.size()))];
  TGenCheck check;
  check.Name = NewName("ck");
  // Kept beside the clause so that ColumnInUse() can find the column without reading SQL. A check
  // over more columns must list each of them here, or a drop or rename would leave the clause
  // pointing at a missing name.
  check.Columns = {c.Name};
  check.Clause = c.Kind == kInt ? GenQuote(c.Name) + " >= -1000 or " + GenQuote(c.Name) + " is null"
                                : GenQuote(c.Name) + " <> 'bad'";
  T.Checks.push_back(check);
}

// Draws options, character set and comment again from nothing. The options depend on the engine,
// so this has to run after Engine is set and again when it changes. Options carries no blank at
// either end and TableText() adds one, while the Charset texts start with their own.
void TMariaDBSchemaGenerator::DrawTableOptions(TGenTable& T) {
  T.Options.clear();
  if (T.Engine == "InnoDB") {
    const char* formats[] = {"", "", "ROW_FORMAT=DYNAMIC", "ROW_FORMAT=COMPACT", "ROW_FORMAT=REDUNDANT",
                             "ROW_FORMAT=COMPRESSED KEY_BLOCK_SIZE=8"};
    T.Options = formats[Draw(6)];
    // The separator goes in only when a row format was drawn: "ROW_FORMAT=DYNAMIC
    // STATS_PERSISTENT=0", or just "STATS_PERSISTENT=0".
    if (Chance(20))
      T.Options += std::string(T.Options.empty() ? "" : " ") + "STATS_PERSISTENT=" + (Chance(50) ? "0" : "1");
  } else if (T.Engine == "Aria") {
    if (Chance(40))
      T.Options = "ROW_FORMAT=PAGE";
    if (Chance(30))
      T.Options += std::string(T.Options.empty() ? "" : " ") + "TRANSACTIONAL=0";
  } else {
    if (Chance(40))
      T.Options = "ROW_FORMAT=DYNAMIC";
    if (Chance(30))
      T.Options += std::string(T.Options.empty() ? "" : " ") + "PACK_KEYS=1";
  }
  if (Chance(20))
    T.Options += std::string(T.Options.empty() ? "" : " ") + "CHECKSUM=1";
  const char* charsets[] = {"", "", " DEFAULT CHARSET=latin1",
                            " DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci",
                            " DEFAULT CHARSET=utf8mb3"};
  T.Charset = charsets[Draw(5)];
  const char* comments[] = {"", "", "", "table it's", ("t\xC3\xA4" "ble \\ \"x\""), "line\nbreak"};
  T.Comment = comments[Draw(6)];
  if (HostileChance(15))
    T.Comment = "table" + HostilePart();
}

// Puts the key over the first column in before the rest, because AddForeignKey() looks for it at
// Indexes[0]. Foreign keys follow the indexes and may still extend the primary key, and the check
// comes last.
void TMariaDBSchemaGenerator::AddKeys(TGenTable& T, TGenSchema& Schema) {
  const bool auto_increment = T.Columns[0].AutoIncrement;
  // An AUTO_INCREMENT column needs a key over it: the primary key, or only a unique or a plain
  // index (with the column leading it, or second behind another in Aria and MyISAM).
  if (auto_increment && !FForKeys && Chance(45)) {
    // While FForKeys is set this branch is not taken, so an AUTO_INCREMENT table then gets a
    // primary key that another table can reference.
    TGenIndex key;
    key.Kind = Chance(50) ? "UNIQUE" : "INDEX";
    key.Name = NewName("ak");
    key.Parts.push_back({T.Columns[0].Name});
    T.Columns[0].Nullable = false;
    // At most one more column joins, and only in a plain index. A UNIQUE key keeps the single
    // first column, the form AddForeignKey() accepts in a parent.
    for (const TGenColumn& c : T.Columns)
      if (&c != &T.Columns[0] && c.Kind == kInt && c.Generated.empty() && key.Kind == "INDEX" && Chance(40)) {
        if (T.Engine != "InnoDB" && Chance(50))
          key.Parts.insert(key.Parts.begin(), {c.Name});
        else
          key.Parts.push_back({c.Name});
        break;
      }
    T.Indexes.push_back(key);
  } else if (auto_increment || Chance(85)) {
    TGenIndex pk;
    pk.Kind = "PRIMARY";
    pk.Parts.push_back({T.Columns[0].Name});
    T.Columns[0].Nullable = false;
    // The first plain integer column after the id joins the primary key. This is what makes
    // parents for keys over two columns, so it is more frequent while FForKeys is set.
    if (!auto_increment && T.Partition.empty() && Chance(FForKeys ? 45 : 25))
      for (TGenColumn& c : T.Columns)
        if (&c != &T.Columns[0] && c.Kind == kInt && c.Generated.empty()) {
          // Primary key columns are NOT NULL, so a NULL default drawn earlier has to go as well;
          // other defaults stay.
          c.Nullable = false;
          if (c.Default == "NULL")
            c.Default.clear();
          // The server keeps no invisible NOT NULL column without a default.
          if (c.Default.empty())
            c.Invisible = false;
          pk.Parts.push_back({c.Name});
          break;
        }
    T.Indexes.push_back(pk);
  }
  for (int i = static_cast<int>(Draw(3)); i > 0; --i)
    AddIndex(T);
  for (const TGenColumn& c : T.Columns) {
    // At most one FULLTEXT index for a table: the loop stops at the first column that gets one.
    if ((c.Kind == kString || c.Kind == kText) && c.Generated.empty() && T.Partition.empty() &&
        Chance(12)) {
      TGenIndex ft;
      ft.Kind = "FULLTEXT";
      ft.Name = NewName("ft");
      ft.Parts.push_back({c.Name});
      T.Indexes.push_back(ft);
      break;
    }
  }
  // A SPATIAL index needs a NOT NULL column, so nullable geometry columns are passed over. Here
  // too the first hit ends the loop.
  for (const TGenColumn& c : T.Columns)
    if (c.Kind == kGeometry && !c.Nullable && Chance(50)) {
      TGenIndex sp;
      sp.Kind = "SPATIAL";
      sp.Name = NewName("sp");
      sp.Parts.push_back({c.Name});
      T.Indexes.push_back(sp);
      break;
    }
  if (FForKeys || Chance(45))
    AddForeignKey(T, Schema);
  if (FForKeys && Chance(40))
    AddForeignKey(T, Schema);
  if (Chance(25))
    AddCheck(T);
}

// Builds a table aside and returns it, so Schema only serves to look up parents. The order
// matters: the engine and partitioning decide which columns fit, the columns decide the keys, and
// the options follow the engine.
TGenTable TMariaDBSchemaGenerator::NewTable(TGenSchema& Schema) {
  TGenTable t;
  t.Name = NewName("t");
  const uint32_t engine = Draw(10);
  // While FForKeys is set the engine is InnoDB and partitioning is left out, since AddForeignKey()
  // refuses a table otherwise. In other cases the ten draws split into seven InnoDB, two Aria and
  // one MyISAM.
  t.Engine = FForKeys || engine < 7 ? "InnoDB" : engine < 9 ? "Aria" : "MyISAM";
  TGenColumn id;
  id.Name = Chance(60) ? "id" : NewName("id");
  id.Kind = kInt;
  const char* id_types[] = {"int(11)", "int(10) unsigned", "bigint(20)", "int"};
  id.Type = id_types[Draw(4)];
  // The id is the column the rest of the code counts on at Columns[0]: primary keys, partitions
  // and view filters name it, and the mutations draw their column from position 1 on.
  id.Nullable = false;
  id.AutoIncrement = Chance(40);
  t.Columns.push_back(id);
  if (!FForKeys && Chance(12)) {
    // TableText() replaces @ID@ with the quoted name of the first column when it writes the table.
    // Each pattern names it exactly once.
    const char* partitions[] = {
        "PARTITION BY HASH (@ID@) PARTITIONS 3", "PARTITION BY KEY (@ID@) PARTITIONS 2",
        "PARTITION BY RANGE (@ID@) (PARTITION p0 VALUES LESS THAN (100), PARTITION p1 VALUES LESS THAN MAXVALUE)",
        "PARTITION BY LIST (@ID@) (PARTITION la VALUES IN (1,2,3), PARTITION lb VALUES IN (4,5))"};
    t.Partition = partitions[Draw(4)];
  }
  // One to six columns are tried, but a partitioned table skips the JSON and geometry ones without
  // drawing a replacement, so it may keep only its id.
  for (int i = 1 + static_cast<int>(Draw(6)); i > 0; --i) {
    TGenColumn c = NewColumn(t, true);
    // Partitioned tables keep plain types: their keys and engines refuse many.
    if (!t.Partition.empty() && (c.Kind == kGeometry || c.Kind == kJson))
      continue;
    t.Columns.push_back(c);
  }
  DrawTableOptions(t);
  AddKeys(t, Schema);
  return t;
}

// Adds a view over a table or over an earlier view, which keeps Views in an order the server can
// create. It gives up without adding one when no column was picked or two would have the same
// exposed name, so callers cannot count on a new view.
void TMariaDBSchemaGenerator::AddView(TGenSchema& Schema) {
  TGenView v;
  v.Name = NewName("v");
  const bool on_view = !Schema.Views.empty() && Chance(35);
  if (on_view) {
    const TGenView& base = Schema.Views[Draw(static_cast<uint32_t>(Schema.Views.size()))];
    v.From = base.Name;
    // A view on a view selects the names the base exposes, which are its aliases where it has
    // them, without leading blanks. For a base column " lead c5" without alias, the name to select
    // is "lead c5".
    for (const auto& [column, alias] : base.Columns)
      if (Chance(70))
        v.Columns.emplace_back(Trimmed(alias.empty() ? column : alias), Chance(30) ? NewName("a") : "");
  } else {
    if (Schema.Tables.empty())
      return;
    const TGenTable& base = Schema.Tables[Draw(static_cast<uint32_t>(Schema.Tables.size()))];
    v.From = base.Name;
    for (const TGenColumn& c : base.Columns)
      if (!c.Invisible && Chance(60))
        v.Columns.emplace_back(c.Name, Chance(30) ? NewName("a") : "");
    if (Chance(30))
      v.Where = GenQuote(base.Columns[0].Name) + " > 0";
  }
  if (v.Columns.empty())
    return;
  // The server keeps a view column's name without its leading blanks: two that meet so are one.
  std::set<std::string> names;
  // Column names are compared without regard to case, so "Upper" and "upper" would clash. The
  // lowered copy serves only this test; the view keeps its names as drawn.
  for (const auto& [column, alias] : v.Columns) {
    std::string exposed = Trimmed(alias.empty() ? column : alias);
    std::transform(exposed.begin(), exposed.end(), exposed.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!names.insert(exposed).second || exposed.empty())
      return;
  }
  const char* heads[] = {"", "", "ALGORITHM=MERGE ", "SQL SECURITY INVOKER ", "ALGORITHM=TEMPTABLE "};
  v.Head = heads[Draw(5)];
  // The server takes a check option only on a view it can update, which a TEMPTABLE view is not.
  if (v.Head != "ALGORITHM=TEMPTABLE " && !on_view && Chance(20))
    v.Tail = " WITH CASCADED CHECK OPTION";
  Schema.Views.push_back(v);
}

// No value means the object is created under the session's own mode, in 55 of 100 draws. The empty
// string is a mode too, with each option off, so test for presence and not for emptiness.
std::optional<std::string> TMariaDBSchemaGenerator::DrawSqlMode() {
  if (Chance(55))
    return std::nullopt;
  const char* modes[] = {"", "STRICT_ALL_TABLES", "ANSI_QUOTES,PIPES_AS_CONCAT", "NO_BACKSLASH_ESCAPES",
                         "TRADITIONAL", "REAL_AS_FLOAT,IGNORE_SPACE,NO_ENGINE_SUBSTITUTION"};
  return std::string(modes[Draw(6)]);
}

// Adds one of four routine shapes. The mutation of routines in MutateOnce() looks for pieces of
// these texts, such as the literal 'it''s;', a digit at the end or the closing END, so a new
// wording here has to keep something it can change.
void TMariaDBSchemaGenerator::AddRoutine(TGenSchema& Schema) {
  TGenObject o;
  o.Name = NewName("r");
  o.SqlMode = DrawSqlMode();
  const std::string table = Schema.Tables.empty() ? "dual_missing" : Schema.Tables[Draw(static_cast<uint32_t>(Schema.Tables.size()))].Name;
  switch (Draw(4)) {
  case 0:
    o.Kind = "PROCEDURE";
    o.Text = "CREATE PROCEDURE " + GenQuote(o.Name) +
             "(IN a INT, OUT b VARCHAR(20))\nBEGIN\n  SELECT COUNT(*) INTO b FROM " + GenQuote(table) +
             ";\n  SET b = CONCAT(b, 'it''s;', a);\nEND";
    break;
  case 1:
    o.Kind = "PROCEDURE";
    o.Text = "CREATE PROCEDURE " + GenQuote(o.Name) + "() COMMENT 'proc note' SQL SECURITY INVOKER SELECT " +
             std::to_string(Draw(100)) + " AS n";
    break;
  case 2:
    o.Kind = "FUNCTION";
    // The factor is 1 to 9 and ends the text, which lets a mutation change the result by adding a
    // digit: x * 5 becomes x * 51.
    o.Text = "CREATE FUNCTION " + GenQuote(o.Name) + "(x INT) RETURNS INT DETERMINISTIC RETURN x * " +
             std::to_string(1 + Draw(9));
    break;
  default:
    o.Kind = "FUNCTION";
    o.Text = "CREATE FUNCTION " + GenQuote(o.Name) +
             "(s VARCHAR(20)) RETURNS VARCHAR(40) CHARSET utf8mb4 READS SQL DATA\nBEGIN\n  DECLARE y VARCHAR(40) DEFAULT 'a\\\\b';\n  RETURN CONCAT(s, y, '\"q\"');\nEND";
    break;
  }
  Schema.Objects.push_back(o);
}

// Adds a trigger to a drawn table, unless that table already has one of the same timing. The
// timing is found by searching the other triggers' text with a blank on each side, as the text
// below writes it.
void TMariaDBSchemaGenerator::AddTrigger(TGenSchema& Schema) {
  if (Schema.Tables.empty())
    return;
  TGenTable& t = Schema.Tables[Draw(static_cast<uint32_t>(Schema.Tables.size()))];
  const char* timings[] = {"BEFORE INSERT", "AFTER UPDATE", "BEFORE DELETE", "AFTER INSERT"};
  const std::string timing = timings[Draw(4)];
  for (const TGenObject& o : Schema.Objects)
    if (o.Kind == "TRIGGER" && o.Table == t.Name && o.Text.find(" " + timing + " ") != std::string::npos)
      return;
  TGenObject o;
  o.Kind = "TRIGGER";
  o.Name = NewName("tr");
  o.Table = t.Name;
  std::string body = "SET @orv_last = 'it''s'";
  // Only a BEFORE INSERT trigger may assign to NEW here, and it assigns the column to itself, so
  // the rows stay as they are. Recording the column makes ColumnInUse() hold it against drops and
  // renames.
  if (timing == "BEFORE INSERT")
    for (const TGenColumn& c : t.Columns)
      if (c.Kind == kInt && c.Generated.empty() && !c.AutoIncrement) {
        o.Column = c.Name;
        body = "SET NEW." + GenQuote(c.Name) + " = NEW." + GenQuote(c.Name);
        break;
      }
  if (Chance(40))
    body = "BEGIN\n  " + body + ";\n  SET @orv_n = 1;\nEND";
  o.Text = "CREATE TRIGGER " + GenQuote(o.Name) + " " + timing + " ON " + GenQuote(t.Name) +
           " FOR EACH ROW " + body;
  o.SqlMode = DrawSqlMode();
  Schema.Objects.push_back(o);
}

// Adds a sequence, an event or a grant. Only the grant sets Table, so it goes with its table in
// DropTable() while the other two stay.
void TMariaDBSchemaGenerator::AddUncompared(TGenSchema& Schema) {
  TGenObject o;
  switch (Draw(3)) {
  case 0:
    o.Kind = "SEQUENCE";
    o.Name = NewName("seq");
    o.Text = "CREATE SEQUENCE " + GenQuote(o.Name) + " START WITH " + std::to_string(1 + Draw(50)) + " INCREMENT BY 2";
    break;
  case 1:
    o.Kind = "EVENT";
    o.Name = NewName("ev");
    o.Text = "CREATE EVENT " + GenQuote(o.Name) + " ON SCHEDULE EVERY 1 DAY DO SET @orv_e = 1";
    break;
  default:
    if (Schema.Tables.empty())
      return;
    o.Kind = "GRANT";
    o.Table = Schema.Tables[Draw(static_cast<uint32_t>(Schema.Tables.size()))].Name;
    // A label for the model and not an SQL identifier; the text quotes the table's name instead.
    // The @ROLE@ in the text is passed on as it stands by Statements().
    o.Name = "grant on " + o.Table;
    o.Text = "GRANT SELECT ON " + GenQuote(o.Table) + " TO @ROLE@";
    break;
  }
  Schema.Objects.push_back(o);
}

// Gives two to five tables, in half the cases two more made for foreign keys, and then the objects
// over them. Views, routines and triggers come after the table drop, so they are drawn over tables
// that still exist.
TGenSchema TMariaDBSchemaGenerator::Generate() {
  TGenSchema schema;
  for (int i = 2 + static_cast<int>(Draw(4)); i > 0; --i)
    schema.Tables.push_back(NewTable(schema));
  // Half the schemas hold a parent and a child of one or two foreign keys over it, with the
  // indexes the keys stand on.
  if (Chance(50)) {
    // The flag changes what NewTable() and AddKeys() draw and must be cleared again, or later
    // tables, including those a mutation adds, would all be InnoDB without partitions.
    FForKeys = true;
    schema.Tables.push_back(NewTable(schema));
    schema.Tables.push_back(NewTable(schema));
    FForKeys = false;
  }
  // A migration dropped a referenced table under foreign_key_checks=0.
  if (Chance(30)) {
    // The reference stays good through AddForeignKey(), which changes the table's own vectors but
    // not Tables. The call may add nothing, for example on an Aria table; the drop then finds
    // another key or does nothing.
    TGenTable& last = schema.Tables.back();
    if (last.ForeignKeys.empty())
      AddForeignKey(last, schema);
    DropReferencedTable(schema);
  }
  for (int i = static_cast<int>(Draw(4)); i > 0; --i)
    AddView(schema);
  for (int i = static_cast<int>(Draw(3)); i > 0; --i)
    AddRoutine(schema);
  for (int i = static_cast<int>(Draw(3)); i > 0; --i)
    AddTrigger(schema);
  for (int i = static_cast<int>(Draw(3)); i > 0; --i)
    AddUncompared(schema);
  return schema;
}

// ---- Statements ----------------------------------------------------------------------------

static std::string ColumnText(const TGenColumn& C) {
  // A column's definition in the order the server's grammar takes it. For a generated column the
  // NULL, DEFAULT and AUTO_INCREMENT parts are left out whatever its fields hold; comment,
  // visibility and check are written for both sorts.
  std::string text = GenQuote(C.Name) + " " + C.Type + C.Charset;
  if (!C.Generated.empty()) {
    text += " GENERATED ALWAYS AS (" + C.Generated + (C.Stored ? ") STORED" : ") VIRTUAL");
  } else {
    text += C.Nullable ? " NULL" : " NOT NULL";
    if (!C.Default.empty())
      text += " DEFAULT " + C.Default;
    // Default is current_timestamp with its precision whenever OnUpdate is set, as DrawDefault()
    // sets both together. Code that changes Default alone must clear OnUpdate too.
    if (C.OnUpdate)
      text += " ON UPDATE " + C.Default;
    if (C.AutoIncrement)
      text += " AUTO_INCREMENT";
  }
  if (!C.Comment.empty())
    text += " COMMENT " + GenLiteral(C.Comment);
  if (C.Invisible)
    text += " INVISIBLE";
  if (!C.Check.empty())
    text += " CHECK (" + C.Check + ")";
  return text;
}

static std::string TableText(const TGenTable& T) {
  // Columns, indexes, foreign keys and checks are gathered first, so the commas can go between
  // them without knowing which groups are empty.
  std::vector<std::string> items;
  for (const TGenColumn& c : T.Columns)
    items.push_back(ColumnText(c));
  for (const TGenIndex& index : T.Indexes) {
    // A part over c5 with a prefix of 10 in descending order comes out as the quoted c5 followed
    // by (10) DESC. FULLTEXT and SPATIAL indexes take no direction, so Desc is ignored for them.
    std::string parts;
    for (const TGenIndex::TPart& part : index.Parts)
      parts += (parts.empty() ? "" : ", ") + GenQuote(part.Column) +
               (part.Prefix ? "(" + std::to_string(part.Prefix) + ")" : "") +
               (part.Desc && index.Kind != "FULLTEXT" && index.Kind != "SPATIAL" ? " DESC" : "");
    // The kinds become PRIMARY KEY, KEY, UNIQUE KEY, FULLTEXT KEY or SPATIAL KEY. The primary key
    // has no name of its own, so one set in the model is not written.
    std::string text = index.Kind == "PRIMARY" ? "PRIMARY KEY" : index.Kind == "INDEX" ? "KEY" : index.Kind + " KEY";
    if (!index.Name.empty() && index.Kind != "PRIMARY")
      text += " " + GenQuote(index.Name);
    text += " (" + parts + ")";
    if (!index.Comment.empty())
      text += " COMMENT " + GenLiteral(index.Comment);
    items.push_back(text);
  }
  for (const TGenForeignKey& fk : T.ForeignKeys)
    items.push_back("CONSTRAINT " + GenQuote(fk.Name) + " FOREIGN KEY (" + GenQuote(fk.Column) +
                    (fk.Column2.empty() ? "" : ", " + GenQuote(fk.Column2)) + ") REFERENCES " +
                    GenQuote(fk.RefTable) + " (" + GenQuote(fk.RefColumn) +
                    (fk.RefColumn2.empty() ? "" : ", " + GenQuote(fk.RefColumn2)) + ")" + fk.OnDelete);
  for (const TGenCheck& check : T.Checks)
    items.push_back("CONSTRAINT " + GenQuote(check.Name) + " CHECK (" + check.Clause + ")");
  std::string text = "CREATE TABLE " + GenQuote(T.Name) + " (\n  ";
  for (std::size_t i = 0; i < items.size(); ++i)
    text += (i ? ",\n  " : "") + items[i];
  text += "\n) ENGINE=" + T.Engine;
  if (!T.Options.empty())
    text += " " + T.Options;
  text += T.Charset;
  if (!T.Comment.empty())
    text += " COMMENT=" + GenLiteral(T.Comment);
  if (!T.Partition.empty()) {
    // Works on a copy, so the model keeps @ID@. The text must contain it: the position is used
    // without a test, and 4 is its length.
    std::string partition = T.Partition;
    const std::size_t at = partition.find("@ID@");
    partition.replace(at, 4, GenQuote(T.Columns[0].Name));
    text += "\n" + partition;
  }
  return text;
}

static std::string ViewText(const TGenView& V) {
  // An alias is written only when there is one. Head ends with a blank and Tail begins with one,
  // so both can be empty without leaving a gap to fix.
  std::string columns;
  for (const auto& [column, alias] : V.Columns)
    columns += (columns.empty() ? "" : ", ") + GenQuote(column) + (alias.empty() ? "" : " AS " + GenQuote(alias));
  return "CREATE " + V.Head + "VIEW " + GenQuote(V.Name) + " AS SELECT " + columns + " FROM " +
         GenQuote(V.From) + (V.Where.empty() ? "" : " WHERE " + V.Where) + V.Tail;
}

// Writes the schema as statements to run one after the other in a single session, since some of
// them set session variables for those that follow. Tables come in vector order, parents before
// children, then views in the order they were made, then the other objects by kind.
std::vector<std::string> TGenSchema::Statements() const {
  std::vector<std::string> statements;
  // A dangling key is made as a migration leaves it: with the checks off.
  bool dangling = false;
  for (const TGenTable& table : Tables)
    for (const TGenForeignKey& fk : table.ForeignKeys)
      dangling = dangling || fk.Dangling;
  if (dangling)
    statements.push_back("SET foreign_key_checks = 0");
  for (const TGenTable& table : Tables)
    statements.push_back(TableText(table));
  if (dangling)
    statements.push_back("SET foreign_key_checks = 1");
  for (const TGenView& view : Views)
    statements.push_back(ViewText(view));
  // The kinds are written in this fixed order, whatever order the objects were added in. An object
  // with a kind missing from the list would not be written.
  for (const char* kind : {"PROCEDURE", "FUNCTION", "TRIGGER", "SEQUENCE", "EVENT", "GRANT"})
    for (const TGenObject& object : Objects) {
      if (object.Kind != kind)
        continue;
      // The server stores the mode in force when a routine or trigger is created. It is set just
      // for that statement and then put back to the default, or the next object would be stored
      // under it too.
      if (object.SqlMode)
        statements.push_back("SET SESSION sql_mode = " + GenLiteral(*object.SqlMode));
      statements.push_back(object.Text);
      if (object.SqlMode)
        statements.push_back("SET SESSION sql_mode = DEFAULT");
    }
  return statements;
}

// Names the uncommon traits a schema has, so that a run over many schemas can tell which of them
// it met. The set holds each label once, however many tables have the trait.
std::set<std::string> TGenSchema::Features() const {
  std::set<std::string> features;
  for (const TGenTable& t : Tables) {
    bool primary = false, ai_unique = false, ai_plain = false;
    for (const TGenIndex& index : t.Indexes) {
      primary = primary || index.Kind == "PRIMARY";
      // Any position in the index counts, not only the first, because Aria and MyISAM allow the
      // AUTO_INCREMENT column behind another. The two results matter only for a table without a
      // primary key.
      for (const TGenIndex::TPart& part : index.Parts)
        if (t.Columns[0].AutoIncrement && part.Column == t.Columns[0].Name) {
          ai_unique = ai_unique || index.Kind == "UNIQUE";
          ai_plain = ai_plain || index.Kind == "INDEX";
        }
    }
    if (!primary)
      features.insert("no primary key");
    if (!primary && ai_unique)
      features.insert("auto-increment by a unique key");
    if (!primary && ai_plain)
      features.insert("auto-increment by a plain key");
    for (const TGenForeignKey& fk : t.ForeignKeys) {
      if (fk.Dangling)
        features.insert("dangling foreign key");
      if (!fk.Column2.empty())
        features.insert("composite foreign key");
      bool named = false;
      // Without an index that leads with the key's columns, the server makes one itself and names
      // it after the key. A primary key that leads with them counts as an index here.
      for (const TGenIndex& index : t.Indexes)
        named = named || LeadsWithKey(index, fk);
      features.insert(named ? "named key index" : "server-named key index");
      for (const TGenIndex& index : t.Indexes)
        if (index.Kind == "PRIMARY")
          for (const TGenIndex::TPart& part : index.Parts)
            if (part.Column == fk.Column)
              features.insert("foreign key in the primary key");
    }
    if (t.Engine == "MyISAM")
      features.insert("MyISAM");
    // The hostile part contains hyphens and letters of both cases, so judging the full name would
    // give each hostile table the hyphenated and mixed-case labels. "Mixed-Case-t5" earns both by
    // itself.
    const std::string name = WithoutHostilePart(t.Name);
    if (name != t.Name)
      features.insert("hostile table name");
    if (name.find('-') != std::string::npos)
      features.insert("hyphenated table name");
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isupper(c); }) &&
        std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::islower(c); }))
      features.insert("mixed-case table name");
  }
  for (const TGenObject& o : Objects)
    if (o.SqlMode && (o.Kind == "TRIGGER" || o.Kind == "PROCEDURE" || o.Kind == "FUNCTION"))
      features.insert(o.Kind == "TRIGGER" ? "trigger with a sql_mode" : "routine with a sql_mode");
  return features;
}

// ---- Mutations -----------------------------------------------------------------------------

bool TMariaDBSchemaGenerator::ColumnInUse(const TGenSchema& Schema, const TGenTable& T,
                                          const std::string& Column) const {
  // Tells whether something other than an ordinary index depends on the column, so that a drop,
  // rename or retype has to leave it alone. Secondary indexes are left out on purpose of the
  // count: DropColumn() and the rename adjust them. The first column is in use by definition.
  if (T.Columns[0].Name == Column)
    return true;
  // Searching with the backticks keeps c1 from being found inside c11.
  for (const TGenColumn& c : T.Columns)
    if (!c.Generated.empty() && c.Generated.find(GenQuote(Column)) != std::string::npos)
      return true;
  for (const TGenCheck& check : T.Checks)
    if (std::find(check.Columns.begin(), check.Columns.end(), Column) != check.Columns.end())
      return true;
  if (KeyColumn(T, Column))
    return true;
  for (const TGenIndex& index : T.Indexes)
    if (index.Kind == "PRIMARY")
      for (const TGenIndex::TPart& part : index.Parts)
        if (part.Column == Column)
          return true;
  for (const TGenView& view : Schema.Views)
    if (view.From == T.Name)
      for (const auto& [name, alias] : view.Columns)
        if (name == Column)
          return true;
  for (const TGenObject& o : Schema.Objects)
    if (o.Table == T.Name && o.Column == Column)
      return true;
  return false;
}

// Takes the column out of the indexes, then removes indexes left without parts, which would write
// an empty column list, and then the column. The caller must have asked ColumnInUse() first, as
// checks, keys and views are not adjusted here.
void TMariaDBSchemaGenerator::DropColumn(TGenSchema&, TGenTable& T, const std::string& Column) {
  for (auto& index : T.Indexes)
    index.Parts.erase(std::remove_if(index.Parts.begin(), index.Parts.end(),
                                     [&](const TGenIndex::TPart& P) { return P.Column == Column; }),
                      index.Parts.end());
  T.Indexes.erase(std::remove_if(T.Indexes.begin(), T.Indexes.end(),
                                 [](const TGenIndex& I) { return I.Parts.empty(); }),
                  T.Indexes.end());
  T.Columns.erase(std::remove_if(T.Columns.begin(), T.Columns.end(),
                                 [&](const TGenColumn& C) { return C.Name == Column; }),
                  T.Columns.end());
}

// Removes the view and, through recursion, each view built on it. Name is taken by value because
// callers pass the name of an element that the erase destroys.
void TMariaDBSchemaGenerator::DropView(TGenSchema& Schema, std::string Name) {
  Schema.Views.erase(std::remove_if(Schema.Views.begin(), Schema.Views.end(),
                                    [&](const TGenView& V) { return V.Name == Name; }),
                     Schema.Views.end());
  // The dependants' names are copied before the recursion, which erases from the vector this loop
  // reads.
  std::vector<std::string> dependants;
  for (const TGenView& view : Schema.Views)
    if (view.From == Name)
      dependants.push_back(view.Name);
  for (const std::string& dependant : dependants)
    DropView(Schema, dependant);
}

// Removes a table with what hangs on it: foreign keys that reference it, views over it and views
// over those, its triggers and grants. Name is by value for the same reason as in DropView(). The
// columns that carried the removed keys stay in their tables.
void TMariaDBSchemaGenerator::DropTable(TGenSchema& Schema, std::string Name) {
  // Keys already marked Dangling are kept, which is how DropReferencedTable() makes them outlive
  // the table.
  for (TGenTable& table : Schema.Tables)
    table.ForeignKeys.erase(std::remove_if(table.ForeignKeys.begin(), table.ForeignKeys.end(),
                                           [&](const TGenForeignKey& F) { return F.RefTable == Name && !F.Dangling; }),
                            table.ForeignKeys.end());
  Schema.Tables.erase(std::remove_if(Schema.Tables.begin(), Schema.Tables.end(),
                                     [&](const TGenTable& T) { return T.Name == Name; }),
                      Schema.Tables.end());
  std::vector<std::string> views;
  for (const TGenView& view : Schema.Views)
    if (view.From == Name)
      views.push_back(view.Name);
  for (const std::string& view : views)
    DropView(Schema, view);
  Schema.Objects.erase(std::remove_if(Schema.Objects.begin(), Schema.Objects.end(),
                                      [&](const TGenObject& O) { return O.Table == Name; }),
                       Schema.Objects.end());
}

// Moves one column of a random table to a truly different place and notes the edit. It tries up to
// four tables, since one with fewer than three columns has nothing to swap behind its id.
void TMariaDBSchemaGenerator::MoveColumn(TGenSchema& S) {
  for (uint32_t tries = 0; tries < 4 && !S.Tables.empty(); ++tries) {
    TGenTable& t = S.Tables[Draw(static_cast<uint32_t>(S.Tables.size()))];
    if (t.Columns.size() < 3)
      continue;
    const std::size_t at = 1 + Draw(static_cast<uint32_t>(t.Columns.size() - 1));
    TGenColumn c = t.Columns[at];
    t.Columns.erase(t.Columns.begin() + static_cast<std::ptrdiff_t>(at));
    // After the erase, inserting at the old index would restore the old order, so the target moves
    // by one. With three columns and at = 1, two are left; a draw of 1 becomes 2, the end, and for
    // at = 2 a draw of 2 becomes 1.
    std::size_t to = 1 + Draw(static_cast<uint32_t>(t.Columns.size()));
    if (to == at)
      to = to == 1 ? 2 : to - 1;
    t.Columns.insert(t.Columns.begin() + static_cast<std::ptrdiff_t>(to), c);
    FEdits.insert("reorder");
    return;
  }
}

// A migration that dropped a table under foreign_key_checks=0 leaves the keys that referenced
// it pointing at nothing.
void TMariaDBSchemaGenerator::DropReferencedTable(TGenSchema& S) {
  // A table referenced by several keys is listed once for each and is so more likely to be drawn.
  // Self-references are left out, because they would vanish with the table and leave nothing
  // dangling.
  std::vector<std::string> referenced;
  for (const TGenTable& table : S.Tables)
    for (const TGenForeignKey& fk : table.ForeignKeys)
      if (!fk.Dangling && fk.RefTable != table.Name)
        referenced.push_back(fk.RefTable);
  if (referenced.empty())
    return;
  const std::string name = referenced[Draw(static_cast<uint32_t>(referenced.size()))];
  // Marking has to come before DropTable(), which would otherwise remove these keys. The mark also
  // makes Statements() switch foreign_key_checks off around the tables.
  for (TGenTable& table : S.Tables)
    for (TGenForeignKey& fk : table.ForeignKeys)
      if (fk.RefTable == name)
        fk.Dangling = true;
  // The keys of the table itself go with it; so do the views, grants and triggers over it.
  for (TGenTable& table : S.Tables)
    if (table.Name == name)
      table.ForeignKeys.clear();
  DropTable(S, name);
  FEdits.insert("dangling foreign key");
}

// A column of another kind, as a migration retypes it: the server copies the table for it.
void TMariaDBSchemaGenerator::RetypeAcrossKinds(TGenSchema&, TGenTable& T, int At) {
  // The caller has checked that nothing but an index may depend on the column; an indexed one is
  // refused here. At must be a position in T.Columns.
  TGenColumn& c = T.Columns[static_cast<std::size_t>(At)];
  for (const TGenIndex& index : T.Indexes)
    for (const TGenIndex::TPart& part : index.Parts)
      if (part.Column == c.Name)
        return; // its key parts would need another prefix
  const int kinds[] = {kInt, kDecimal, kString, kText, kDate, kDateTime};
  const int kind = kinds[Draw(6)];
  if (kind == c.Kind)
    return;
  c.Kind = kind;
  c.Type = kTypes[static_cast<std::size_t>(kind)][Draw(static_cast<uint32_t>(kTypes[static_cast<std::size_t>(kind)].size()))];
  // Character set and check belong to the old kind: a text column's COLLATE or an integer's ">
  // -100" may not suit the new one. Nullable is set before DrawDefault(), which reads it.
  c.Charset.clear();
  c.Check.clear();
  c.Nullable = true;
  DrawDefault(c);
  FEdits.insert("retype across kinds");
}

// The key over an AUTO_INCREMENT column changes kind: the primary key gives way to a unique
// key, or a primary key comes beside the unique or plain one.
void TMariaDBSchemaGenerator::SwapAutoIncrementKey(TGenTable& T) {
  // Each way leaves a key over the AUTO_INCREMENT column in place. Without a primary key one is
  // inserted at the front, where AddForeignKey() looks for it, and the existing keys stay.
  const auto pk = std::find_if(T.Indexes.begin(), T.Indexes.end(), [](const TGenIndex& I) { return I.Kind == "PRIMARY"; });
  if (pk == T.Indexes.end()) {
    TGenIndex key;
    key.Kind = "PRIMARY";
    key.Parts.push_back({T.Columns[0].Name});
    T.Indexes.insert(T.Indexes.begin(), key);
    FEdits.insert("auto-increment key");
    return;
  }
  // A primary key over more columns is left as it is. The single one only changes its kind, so its
  // column stays keyed, and it now needs a name because TableText() writes one for a unique key.
  if (pk->Parts.size() != 1)
    return;
  pk->Kind = "UNIQUE";
  pk->Name = NewName("ak");
  FEdits.insert("auto-increment key");
}

// Renames an index or switches it between plain and unique, half and half. Indexes that a foreign
// key references are left out, since turning a parent's unique key into a plain one would change
// what the key stands on.
void TMariaDBSchemaGenerator::ChangeIndex(const TGenSchema& S, TGenTable& T) {
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < T.Indexes.size(); ++i)
    if ((T.Indexes[i].Kind == "INDEX" || T.Indexes[i].Kind == "UNIQUE") && !ReferencedIndex(S, T, T.Indexes[i]))
      candidates.push_back(i);
  if (candidates.empty())
    return;
  TGenIndex& index = T.Indexes[candidates[Draw(static_cast<uint32_t>(candidates.size()))]];
  if (Chance(50)) {
    index.Name = NewName("rx");
    FEdits.insert("index renamed");
    return;
  }
  // The unique keys of a partitioned table hold its partitioning column.
  if (index.Kind == "INDEX" && !T.Partition.empty())
    return;
  index.Kind = index.Kind == "INDEX" ? "UNIQUE" : "INDEX";
  FEdits.insert("index kind");
}

// Makes one edit around a foreign key of T: to its index, to its rule or to the key itself. A
// table without a usable key gets one instead, if AddForeignKey() finds a parent. Dangling keys
// are passed over.
void TMariaDBSchemaGenerator::MutateKeyIndexes(TGenSchema& S, TGenTable& T) {
  std::vector<std::size_t> keys;
  for (std::size_t i = 0; i < T.ForeignKeys.size(); ++i)
    if (!T.ForeignKeys[i].Dangling)
      keys.push_back(i);
  if (keys.empty()) {
    AddForeignKey(T, S);
    if (!T.ForeignKeys.empty())
      FEdits.insert("foreign key added");
    return;
  }
  TGenForeignKey& key = T.ForeignKeys[keys[Draw(static_cast<uint32_t>(keys.size()))]];
  // Indexes that could serve the key, without the primary key, whose kind and name are not for
  // changing here. One is drawn if there are several; none means the server's own index carries
  // the key.
  std::vector<std::size_t> under;
  for (std::size_t i = 0; i < T.Indexes.size(); ++i)
    if (T.Indexes[i].Kind != "PRIMARY" && LeadsWithKey(T.Indexes[i], key))
      under.push_back(i);
  TGenIndex* index = under.empty() ? nullptr : &T.Indexes[under[Draw(static_cast<uint32_t>(under.size()))]];
  // Edits 0, 1, 2 and 6 need an index to work on and turn into 3, which adds one, when there is
  // none. Edits 4 and 5 work without.
  uint32_t edit = Draw(7);
  // A key whose index the server made gets one of its own first.
  if (!index && (edit <= 2 || edit == 6))
    edit = 3;
  switch (edit) {
  case 0: // changed in kind
    if (index) {
      index->Kind = index->Kind == "INDEX" ? "UNIQUE" : "INDEX";
      FEdits.insert("key index kind");
    }
    break;
  case 1: // renamed, or named after its column
    if (index) {
      // If the index already has the column's name it gets a new one, so the edit changes
      // something. The loop after it replaces a name that another index holds.
      index->Name = Chance(50) && index->Name != key.Column ? key.Column : NewName("kx");
      for (const TGenIndex& other : T.Indexes)
        if (&other != index && other.Name == index->Name)
          index->Name = NewName("kx");
      FEdits.insert("key index renamed");
    }
    break;
  case 2: // dropped: the server makes its own when no other index serves the key
    if (index) {
      T.Indexes.erase(T.Indexes.begin() + (index - T.Indexes.data()));
      FEdits.insert("key index dropped");
    }
    break;
  case 3: // another added
    AddKeyIndex(T, key);
    FEdits.insert("key index added");
    break;
  case 4: { // the key's rule changes, and its index with it
    const char* actions[] = {"", " ON DELETE CASCADE", " ON DELETE SET NULL", " ON UPDATE CASCADE"};
    key.OnDelete = actions[Draw(4)];
    // SET NULL needs columns that take a NULL.
    for (const TGenColumn& c : T.Columns)
      if ((c.Name == key.Column || c.Name == key.Column2) && !c.Nullable && key.OnDelete == " ON DELETE SET NULL")
        key.OnDelete.clear();
    if (index && Chance(50))
      index->Kind = index->Kind == "INDEX" ? "UNIQUE" : "INDEX";
    FEdits.insert("foreign key changed");
    break;
  }
  case 5: { // the key goes, its index stays; another comes
    // The position comes from the key's address in the vector. The reference is dead after the
    // erase and must not be used below.
    T.ForeignKeys.erase(T.ForeignKeys.begin() + (&key - T.ForeignKeys.data()));
    AddForeignKey(T, S);
    FEdits.insert("foreign key dropped and added");
    break;
  }
  default: { // the index's other columns change
    if (!index)
      break;
    const std::size_t lead = key.Column2.empty() ? 1 : 2;
    std::vector<const TGenColumn*> more;
    for (const TGenColumn& c : T.Columns)
      if (c.Kind == kInt && c.Generated.empty() && c.Name != key.Column && c.Name != key.Column2)
        more.push_back(&c);
    // LeadsWithKey() has shown that the index has at least this many parts, so the resize only
    // cuts. For a key over one column, (ref, c4) becomes (ref) and may then get another integer
    // column, which can by chance be c4 again.
    index->Parts.resize(lead);
    if (!more.empty())
      index->Parts.push_back({more[Draw(static_cast<uint32_t>(more.size()))]->Name});
    FEdits.insert("key index columns");
    break;
  }
  }
}

// Returns a changed copy and leaves Schema alone. Both sets are cleared first, so FEdits describes
// this call only. Count is the number of attempts: an edit whose conditions fail changes nothing,
// and the key and index edits below come on top.
TGenSchema TMariaDBSchemaGenerator::Mutate(const TGenSchema& Schema, int Count) {
  FEdits.clear();
  FEngineChanged.clear();
  TGenSchema copy = Schema;
  for (int i = 0; i < Count; ++i)
    MutateOnce(copy);
  // Migrations edit the indexes under foreign keys and the keys beside them often: a table
  // with keys gets such an edit in a good share of the pairs.
  if (Chance(65)) {
    // Pointers into copy.Tables, good for the whole loop because MutateKeyIndexes() changes tables
    // but adds and removes none. One table may be drawn several times.
    std::vector<TGenTable*> keyed;
    for (TGenTable& table : copy.Tables)
      if (!table.ForeignKeys.empty())
        keyed.push_back(&table);
    if (!keyed.empty())
      for (int i = 1 + static_cast<int>(Draw(3)); i > 0; --i)
        MutateKeyIndexes(copy, *keyed[Draw(static_cast<uint32_t>(keyed.size()))]);
  }
  if (!copy.Tables.empty() && Chance(25))
    ChangeIndex(copy, copy.Tables[Draw(static_cast<uint32_t>(copy.Tables.size()))]);
  return copy;
}

// Draws a table and one of 33 edits. The reference t points into S.Tables, so a case that adds or
// drops a table must not use t afterwards. Many cases do nothing when the drawn column or table
// does not allow the edit.
void TMariaDBSchemaGenerator::MutateOnce(TGenSchema& S) {
  if (S.Tables.empty()) {
    S.Tables.push_back(NewTable(S));
    return;
  }
  TGenTable& t = S.Tables[Draw(static_cast<uint32_t>(S.Tables.size()))];
  // Gives a column other than the first, or -1 when there is no other; each case therefore tests
  // at > 0. With four columns the result is 1, 2 or 3.
  const auto column_index = [&]() -> int {
    return t.Columns.size() > 1 ? 1 + static_cast<int>(Draw(static_cast<uint32_t>(t.Columns.size() - 1))) : -1;
  };
  // A column that may be dropped, renamed or retyped without breaking something that names it. It
  // may still be in a secondary index, which the cases handle themselves.
  const auto plain = [&](int At) {
    const TGenColumn& c = t.Columns[At];
    return c.Generated.empty() && !c.AutoIncrement && !ColumnInUse(S, t, c.Name);
  };
  switch (Draw(33)) {
  case 0: { // add a column, anywhere but first
    TGenColumn c = NewColumn(t, true);
    if (!t.Partition.empty() && (c.Kind == kGeometry || c.Kind == kJson))
      break;
    // The position lies between 1 and the current size, so the new column can go to the end but
    // not before the id.
    t.Columns.insert(t.Columns.begin() + 1 + Draw(static_cast<uint32_t>(t.Columns.size())), c);
    break;
  }
  case 1: { // drop
    const int at = column_index();
    if (at > 0 && plain(at))
      DropColumn(S, t, t.Columns[at].Name);
    break;
  }
  case 2: { // retype within its kind
    const int at = column_index();
    if (at > 0 && plain(at)) {
      TGenColumn& c = t.Columns[at];
      const auto& types = kTypes[c.Kind];
      c.Type = types[Draw(static_cast<uint32_t>(types.size()))];
      // The column may sit in indexes whose prefixes were chosen for the old type, so each part is
      // fitted to the new one.
      bool in_spatial = false;
      for (TGenIndex& index : t.Indexes)
        for (TGenIndex::TPart& part : index.Parts)
          if (part.Column == c.Name) {
            in_spatial = in_spatial || index.Kind == "SPATIAL";
            // From varchar(40) to varchar(255) a whole part gets a prefix of 10. From varchar(255)
            // to char(10) the prefix of 10 is dropped below, as it is not shorter than the column,
            // while varchar(17) keeps it.
            if (NeedsPrefix(c) && !part.Prefix)
              part.Prefix = 10;
            if (c.Kind != kString && c.Kind != kText && c.Kind != kBlob && c.Kind != kBinary)
              part.Prefix = 0;
            // A prefix no longer than the column itself.
            if (const std::size_t open = c.Type.find('(');
                part.Prefix && !NeedsPrefix(c) && open != std::string::npos && std::stoi(c.Type.substr(open + 1)) <= part.Prefix)
              part.Prefix = 0;
          }
      if (in_spatial)
        c.Nullable = false;
      DrawDefault(c);
      FEdits.insert("retype");
    }
    break;
  }
  case 3: { // reorder
    const int at = column_index();
    if (at > 0 && t.Columns.size() > 2) {
      TGenColumn c = t.Columns[at];
      t.Columns.erase(t.Columns.begin() + at);
      t.Columns.insert(t.Columns.begin() + 1 + Draw(static_cast<uint32_t>(t.Columns.size())), c);
      FEdits.insert("reorder");
    }
    break;
  }
  case 4: { // rename
    const int at = column_index();
    if (at > 0 && plain(at)) {
      const std::string old_name = t.Columns[at].Name;
      const std::string new_name = NewName("rn");
      // The column's own check and its index parts follow the new name; other places that could
      // mention it were ruled out by plain(). The old name was copied beforehand, as the
      // comparison below needs it.
      t.Columns[at].Name = new_name;
      if (!t.Columns[at].Check.empty())
        t.Columns[at].Check = GenQuote(new_name) + " > -100";
      for (TGenIndex& index : t.Indexes)
        for (TGenIndex::TPart& part : index.Parts)
          if (part.Column == old_name)
            part.Column = new_name;
    }
    break;
  }
  case 5: { // default
    const int at = column_index();
    if (at > 0)
      DrawDefault(t.Columns[at]);
    break;
  }
  case 6: { // nullability
    const int at = column_index();
    if (at > 0 && plain(at) && t.Columns[at].Kind != kGeometry) {
      TGenColumn& c = t.Columns[at];
      // Flipping comes before DrawDefault(), which then offers no NULL to a NOT NULL column. An
      // invisible column left without a default becomes visible, as it could not be filled
      // otherwise.
      c.Nullable = !c.Nullable;
      if (!c.Nullable && c.Default == "NULL")
        DrawDefault(c);
      FEdits.insert("nullability");
      if (c.Invisible && !c.Nullable && c.Default.empty())
        c.Invisible = false;
    }
    break;
  }
  case 7: { // column comment
    const int at = column_index();
    if (at > 0)
      t.Columns[at].Comment = t.Columns[at].Comment.empty() ? "new note" : "";
    break;
  }
  case 8: AddIndex(t); break;
  case 9: {
    // The server keeps an AUTO_INCREMENT column only with a key over it.
    const auto holds_auto_increment = [&](const TGenIndex& Index) {
      // InnoDB needs the column first in the key; the other engines also accept it further back. A
      // table without AUTO_INCREMENT has no such key to protect.
      if (!t.Columns[0].AutoIncrement)
        return false;
      for (const TGenIndex::TPart& part : Index.Parts)
        if (part.Column == t.Columns[0].Name && (&part == &Index.Parts[0] || t.Engine != "InnoDB"))
          return true;
      return false;
    };
    // With one such key it may not be dropped. With two, say a primary key and a unique key over
    // the id, the unique one may go.
    int auto_increment_keys = 0;
    for (const TGenIndex& index : t.Indexes)
      auto_increment_keys += holds_auto_increment(index) && index.Kind != "FULLTEXT" ? 1 : 0;
    std::vector<std::size_t> droppable;
    for (std::size_t i = 0; i < t.Indexes.size(); ++i)
      if (t.Indexes[i].Kind != "PRIMARY" && !(holds_auto_increment(t.Indexes[i]) && auto_increment_keys < 2))
        droppable.push_back(i);
    if (!droppable.empty())
      t.Indexes.erase(t.Indexes.begin() + droppable[Draw(static_cast<uint32_t>(droppable.size()))]);
    break;
  }
  case 10: { // primary key dropped or added
    if (t.Columns[0].AutoIncrement) {
      SwapAutoIncrementKey(t);
      break;
    }
    // The primary key stays while a foreign key references the table or the table is partitioned.
    // A new one goes to the front of Indexes, and the id it covers is NOT NULL from the start.
    bool referenced = false;
    for (const TGenTable& other : S.Tables)
      for (const TGenForeignKey& fk : other.ForeignKeys)
        referenced = referenced || fk.RefTable == t.Name;
    const auto pk = std::find_if(t.Indexes.begin(), t.Indexes.end(),
                                 [](const TGenIndex& I) { return I.Kind == "PRIMARY"; });
    if (pk != t.Indexes.end()) {
      if (!referenced && t.Partition.empty())
        t.Indexes.erase(pk);
    } else {
      TGenIndex key;
      key.Kind = "PRIMARY";
      key.Parts.push_back({t.Columns[0].Name});
      t.Indexes.insert(t.Indexes.begin(), key);
    }
    break;
  }
  case 11:
    if (!t.ForeignKeys.empty() && Chance(50))
      t.ForeignKeys.erase(t.ForeignKeys.begin() + Draw(static_cast<uint32_t>(t.ForeignKeys.size())));
    else
      AddForeignKey(t, S);
    break;
  case 12:
    if (!t.Checks.empty() && Chance(50))
      t.Checks.erase(t.Checks.begin() + Draw(static_cast<uint32_t>(t.Checks.size())));
    else
      AddCheck(t);
    break;
  case 13: t.Comment = t.Comment.empty() ? "changed it's" : ""; break;
  case 14: {
    // DrawTableOptions() replaces the character set as well, so in half the draws the old one is
    // put back and only the options and the comment change.
    const std::string charset = t.Charset;
    DrawTableOptions(t);
    if (Chance(50))
      t.Charset = charset;
    break;
  }
  case 15: { // engine; only InnoDB keys a generated column or has BIT beside one
    // Collects the reasons why the table must keep its engine: keys from it or to it, partitions,
    // a BIT column, an indexed generated column, or an AUTO_INCREMENT column that leads no index.
    bool linked = !t.ForeignKeys.empty() || !t.Partition.empty();
    for (const TGenColumn& c : t.Columns)
      linked = linked || c.Kind == kBit;
    for (const TGenIndex& index : t.Indexes)
      for (const TGenIndex::TPart& part : index.Parts)
        for (const TGenColumn& c : t.Columns)
          linked = linked || (c.Name == part.Column && !c.Generated.empty());
    for (const TGenTable& other : S.Tables)
      for (const TGenForeignKey& fk : other.ForeignKeys)
        linked = linked || fk.RefTable == t.Name;
    // InnoDB takes an AUTO_INCREMENT column only as the first part of a key.
    if (t.Columns[0].AutoIncrement) {
      bool leads = false;
      for (const TGenIndex& index : t.Indexes)
        leads = leads || (index.Kind != "FULLTEXT" && index.Parts[0].Column == t.Columns[0].Name);
      linked = linked || !leads;
    }
    if (!linked) {
      const char* engines[] = {"InnoDB", "Aria", "MyISAM"};
      const std::string engine = t.Engine;
      // The draw may give the same engine, and only a real change bars the table as a parent for
      // the rest of this Mutate(). The options are drawn again in either case, since
      // ROW_FORMAT=PAGE, for one, belongs to Aria.
      t.Engine = engines[Draw(3)];
      if (t.Engine != engine)
        FEngineChanged.insert(t.Name);
      DrawTableOptions(t);
    }
    break;
  }
  case 16: { // column character set
    const int at = column_index();
    if (at > 0 && plain(at) && (t.Columns[at].Kind == kString || t.Columns[at].Kind == kText))
      t.Columns[at].Charset = kCharsets[Draw(static_cast<uint32_t>(kCharsets.size()))];
    break;
  }
  case 17: // partitioning changed
    if (!t.Partition.empty()) {
      // Only a table already partitioned changes, to HASH with 2 to 4 partitions or KEY with 4.
      // Both keep the @ID@ that TableText() replaces.
      t.Partition = Chance(50) ? "PARTITION BY HASH (@ID@) PARTITIONS " + std::to_string(2 + Draw(3))
                               : "PARTITION BY KEY (@ID@) PARTITIONS 4";
    }
    break;
  case 18: S.Tables.push_back(NewTable(S)); break;
  case 19:
    if (S.Tables.size() > 1)
      DropTable(S, t.Name);
    break;
  case 20: { // renamed: the old one goes, a copy comes under a new name
    bool referenced = false;
    for (const TGenTable& other : S.Tables)
      for (const TGenForeignKey& fk : other.ForeignKeys)
        referenced = referenced || fk.RefTable == t.Name;
    if (referenced)
      break;
    // The copy has to be taken before DropTable(), which destroys the table t refers to. Foreign
    // keys get new names because InnoDB keeps those unique in the whole database. The views,
    // triggers and grants of the old table go with it and are not carried over.
    TGenTable renamed = t;
    renamed.Name = NewName("t");
    for (TGenIndex& index : renamed.Indexes)
      if (index.Kind != "PRIMARY")
        index.Name = NewName("ix");
    for (TGenForeignKey& fk : renamed.ForeignKeys)
      fk.Name = NewName("fk");
    for (TGenCheck& check : renamed.Checks)
      check.Name = NewName("ck");
    DropTable(S, t.Name);
    S.Tables.push_back(renamed);
    break;
  }
  case 21:
    // With views present, 40 draws in 100 toggle a filter, 24 drop a view and 36 add one; without
    // any, a view is added.
    if (!S.Views.empty() && Chance(40)) {
      TGenView& v = S.Views[Draw(static_cast<uint32_t>(S.Views.size()))];
      v.Where = v.Where.empty() ? "1 = 1" : "";
    } else if (!S.Views.empty() && Chance(40)) {
      DropView(S, S.Views[Draw(static_cast<uint32_t>(S.Views.size()))].Name);
    } else {
      AddView(S);
    }
    break;
  case 22: {
    std::vector<std::size_t> routines;
    for (std::size_t i = 0; i < S.Objects.size(); ++i)
      if (S.Objects[i].Kind == "PROCEDURE" || S.Objects[i].Kind == "FUNCTION")
        routines.push_back(i);
    if (!routines.empty() && Chance(60)) {
      TGenObject& o = S.Objects[routines[Draw(static_cast<uint32_t>(routines.size()))]];
      // Half the draws drop the routine. Otherwise the first pattern that fits its text is
      // changed: a digit is added to a closing number, the quoted literal is altered, or a
      // statement goes in before the last END. The 8 is the length of the literal replaced.
      if (Chance(50)) {
        S.Objects.erase(S.Objects.begin() + (&o - S.Objects.data()));
      } else if (std::isdigit(static_cast<unsigned char>(o.Text.back()))) {
        o.Text += "1";
      } else if (const std::size_t at = o.Text.find("'it''s;'"); at != std::string::npos) {
        o.Text.replace(at, 8, "'its;'");
      } else if (const std::size_t end = o.Text.rfind("END"); end != std::string::npos) {
        o.Text.insert(end, "  SET @orv_changed = 1;\n");
      }
    } else {
      AddRoutine(S);
    }
    break;
  }
  case 23: {
    std::vector<std::size_t> triggers;
    for (std::size_t i = 0; i < S.Objects.size(); ++i)
      if (S.Objects[i].Kind == "TRIGGER")
        triggers.push_back(i);
    if (!triggers.empty() && Chance(60)) {
      TGenObject& o = S.Objects[triggers[Draw(static_cast<uint32_t>(triggers.size()))]];
      // A changed trigger is one whose body sets a literal; those with a Column assign to NEW and
      // are left as they are. The 7 is the length of the literal, and after one change it is no
      // longer found.
      if (Chance(50)) {
        S.Objects.erase(S.Objects.begin() + (&o - S.Objects.data()));
      } else if (o.Column.empty()) {
        const std::size_t at = o.Text.find("'it''s'");
        if (at != std::string::npos)
          o.Text.replace(at, 7, "'changed'");
      }
    } else {
      AddTrigger(S);
    }
    break;
  }
  case 24: {
    std::vector<std::size_t> uncompared;
    for (std::size_t i = 0; i < S.Objects.size(); ++i)
      if (S.Objects[i].Kind == "SEQUENCE" || S.Objects[i].Kind == "EVENT" || S.Objects[i].Kind == "GRANT")
        uncompared.push_back(i);
    if (!uncompared.empty() && Chance(50))
      S.Objects.erase(S.Objects.begin() + uncompared[Draw(static_cast<uint32_t>(uncompared.size()))]);
    else
      AddUncompared(S);
    break;
  }
  case 26: DropReferencedTable(S); break;
  case 27: {
    const int at = column_index();
    if (at > 0 && plain(at))
      RetypeAcrossKinds(S, t, at);
    break;
  }
  case 28: { // a routine or trigger created again under another sql_mode
    std::vector<std::size_t> programs;
    for (std::size_t i = 0; i < S.Objects.size(); ++i)
      if (S.Objects[i].Kind == "PROCEDURE" || S.Objects[i].Kind == "FUNCTION" || S.Objects[i].Kind == "TRIGGER")
        programs.push_back(i);
    if (programs.empty())
      break;
    TGenObject& o = S.Objects[programs[Draw(static_cast<uint32_t>(programs.size()))]];
    // The same mode may be drawn again, so the edit is noted only when it differs. No mode and an
    // empty mode compare as different.
    const std::optional<std::string> mode = DrawSqlMode();
    if (mode != o.SqlMode)
      FEdits.insert("sql_mode");
    o.SqlMode = mode;
    break;
  }
  case 29:
  case 30: MutateKeyIndexes(S, t); break;
  case 31: ChangeIndex(S, t); break;
  default: { // a column's own check; not on a foreign key's column
    // Draw values without a case of their own, 25 and 32, come here. The check is removed if there
    // is one and added if not, in the same wording NewColumn() uses, so the rename can rewrite it.
    const int at = column_index();
    const bool referencing = at > 0 && KeyColumn(t, t.Columns[at].Name);
    if (at > 0 && !referencing && t.Columns[at].Kind == kInt && t.Columns[at].Generated.empty())
      t.Columns[at].Check = t.Columns[at].Check.empty() ? GenQuote(t.Columns[at].Name) + " > -100" : "";
    break;
  }
  }
}

} // namespace orv::test
