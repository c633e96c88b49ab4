#pragma once
// Generated MariaDB schemas for round trips: a seeded generator of a schema over the type
// system and the options the MySQL loader reads, and a mutator that edits a copy of it the way
// migrations do. The same seed always gives the same statements: every choice is a draw of
// std::mt19937, whose sequence the standard fixes.

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace orv::test {

struct TGenColumn {
  std::string Name;
  /// Which list of types, defaults and keys the column draws from.
  int Kind = 0;
  std::string Type;
  /// " CHARACTER SET x COLLATE y" or empty.
  std::string Charset;
  bool Nullable = true;
  /// The DEFAULT clause's value as SQL ("''", "NULL", "current_timestamp()", "(1 + 2)"); empty
  /// for none.
  std::string Default;
  bool OnUpdate = false;
  /// GENERATED ALWAYS AS (...) with the expression; empty for a plain column.
  std::string Generated;
  bool Stored = false;
  bool AutoIncrement = false;
  std::string Comment;
  bool Invisible = false;
  /// The column's own CHECK clause.
  std::string Check;
};

struct TGenIndex {
  /// PRIMARY, UNIQUE, INDEX, FULLTEXT or SPATIAL.
  std::string Kind;
  std::string Name;
  /// Column names, each with its prefix length (0: whole column) and direction.
  struct TPart {
    std::string Column;
    int Prefix = 0;
    bool Desc = false;
  };
  std::vector<TPart> Parts;
  std::string Comment;
};

struct TGenForeignKey {
  std::string Name;
  std::string Column;
  std::string RefTable;
  std::string RefColumn;
  /// The second column of a key over two, and the column it references; empty for one.
  std::string Column2;
  std::string RefColumn2;
  std::string OnDelete;
  /// Its table was dropped under foreign_key_checks=0: the key points at nothing.
  bool Dangling = false;
};

struct TGenCheck {
  std::string Name;
  std::string Clause;
  /// The columns the clause names.
  std::vector<std::string> Columns;
};

struct TGenTable {
  std::string Name;
  std::vector<TGenColumn> Columns;
  std::vector<TGenIndex> Indexes;
  std::vector<TGenForeignKey> ForeignKeys;
  std::vector<TGenCheck> Checks;
  std::string Engine = "InnoDB";
  /// Table options after the engine, as written ("ROW_FORMAT=DYNAMIC CHECKSUM=1").
  std::string Options;
  std::string Charset;
  std::string Comment;
  /// The PARTITION BY clause, over the column "id".
  std::string Partition;
};

struct TGenView {
  std::string Name;
  /// A table or another view.
  std::string From;
  /// Column of From and its alias (empty: none).
  std::vector<std::pair<std::string, std::string>> Columns;
  std::string Where;
  std::string Head;
  std::string Tail;
};

/// A routine, trigger or an object the comparison does not cover (sequence, event, grant):
/// its statement, and what it needs to stand.
struct TGenObject {
  std::string Kind;
  std::string Name;
  std::string Table;
  std::string Column;
  std::string Text;
  /// The sql_mode a routine or trigger is created under; none: the server's default.
  std::optional<std::string> SqlMode;
};

struct TGenSchema {
  std::vector<TGenTable> Tables;
  std::vector<TGenView> Views;
  std::vector<TGenObject> Objects;

  /// The statements that build the schema in an empty database, in an order the server takes:
  /// tables (a foreign key only to a table made before), views, routines, triggers, the rest.
  /// "@ROLE@" stands for a role the test makes.
  std::vector<std::string> Statements() const;
  TGenTable* Table(const std::string& Name);
  /// What of the layouts the scripts once missed the schema holds ("no primary key",
  /// "auto-increment by a unique key", "dangling foreign key", "MyISAM", ...).
  std::set<std::string> Features() const;
};

/// Where a hostile part of a name or text begins: what comes after it is a control or
/// line-breaking character, then (or not) the client's shell command "\! touch " + kHostileMarker,
/// then "DROP TABLE canary;", then a comment, each behind such a character.
constexpr char kHostileMark = '~';
/// The file the hostile parts' shell command would create, relative to the client's folder.
constexpr const char* kHostileMarker = "pw";
/// Name without its hostile part (the whole name when it has none).
std::string WithoutHostilePart(const std::string& Name);

class TMariaDBSchemaGenerator {
public:
  /// The hostile parts of names and texts are drawn from a sequence of their own, so that the
  /// schema's layout is what the seed gave before they came.
  explicit TMariaDBSchemaGenerator(uint32_t Seed) : FRandom(Seed), FHostile(Seed * 2654435761u + 97u) {}

  TGenSchema Generate();
  /// Edits a copy of Schema as a migration does: Count edits drawn from every kind.
  TGenSchema Mutate(const TGenSchema& Schema, int Count);
  /// Moves one column of a table of three columns or more elsewhere (an edit of the last
  /// Mutate's): under PreserveColumnOrder the table is rebuilt.
  void MoveColumn(TGenSchema& Schema);
  /// The kinds of the edits the last Mutate made ("reorder", "retype across kinds", ...).
  const std::set<std::string>& Edits() const { return FEdits; }
  /// Draws in [0, Count).
  uint32_t Draw(uint32_t Count) { return static_cast<uint32_t>(FRandom() % Count); }
  bool Chance(int Percent) { return Draw(100) < static_cast<uint32_t>(Percent); }

private:
  std::string NewName(const std::string& Stem);
  /// kHostileMark and a hostile part, from FHostile; with Ascii its characters are all ASCII
  /// (for a literal of a column whose character set may be latin1).
  std::string HostilePart(bool Ascii = false);
  bool HostileChance(int Percent) { return FHostile() % 100 < static_cast<uint32_t>(Percent); }
  TGenColumn NewColumn(const TGenTable& Table, bool AllowGenerated);
  void DrawDefault(TGenColumn& Column);
  TGenTable NewTable(TGenSchema& Schema);
  void AddKeys(TGenTable& Table, TGenSchema& Schema);
  void AddIndex(TGenTable& Table);
  void AddForeignKey(TGenTable& Table, TGenSchema& Schema);
  /// An index over a foreign key's columns, or leading with them: named as a migration names
  /// it (after the column, or a name of its own), plain or unique, alone or beside another
  /// index of the same leading column.
  void AddKeyIndex(TGenTable& Table, const TGenForeignKey& Key);
  /// Edits the indexes a foreign key stands on, or the key itself, as migrations do.
  void MutateKeyIndexes(TGenSchema& Schema, TGenTable& Table);
  /// An index changed in kind (plain and unique) or renamed.
  void ChangeIndex(const TGenSchema& Schema, TGenTable& Table);
  void AddCheck(TGenTable& Table);
  void DrawTableOptions(TGenTable& Table);
  void AddView(TGenSchema& Schema);
  void AddRoutine(TGenSchema& Schema);
  void AddTrigger(TGenSchema& Schema);
  void AddUncompared(TGenSchema& Schema);
  void MutateOnce(TGenSchema& Schema);
  void DropColumn(TGenSchema& Schema, TGenTable& Table, const std::string& Column);
  void DropTable(TGenSchema& Schema, std::string Name);
  void DropView(TGenSchema& Schema, std::string Name);
  void DropReferencedTable(TGenSchema& Schema);
  void RetypeAcrossKinds(TGenSchema& Schema, TGenTable& Table, int At);
  void SwapAutoIncrementKey(TGenTable& Table);
  std::optional<std::string> DrawSqlMode();
  bool ColumnInUse(const TGenSchema& Schema, const TGenTable& Table, const std::string& Column) const;

  std::mt19937 FRandom;
  std::mt19937 FHostile;
  int FNames = 0;
  std::set<std::string> FEdits;
  /// While set, new tables are InnoDB and unpartitioned, with a primary key and foreign keys.
  bool FForKeys = false;
  /// The tables whose engine the last Mutate changed: factory options leave engines out of
  /// the comparison, so no new key references them (it would need the new engine).
  std::set<std::string> FEngineChanged;
};

/// Name as a quoted identifier: back-quotes doubled.
std::string GenQuote(const std::string& Name);
/// Text as a string literal: quotes and backslashes doubled.
std::string GenLiteral(const std::string& Text);

} // namespace orv::test
