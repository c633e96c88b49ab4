// Column definitions, defaults and legacy bindings, base and 2005-and-later writers.

#include "core/alert_list.h"
#include "sqlsvr_fixture.h"

#include "script/sqlserver/sqlsvr_column_script.h"

#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_udt.h"
#include "mapping/mapping_services.h"
#include "model/constraint_col.h"
#include "model/data_map.h"
#include "model/map_list.h"
#include "model/map_name.h"
#include "model/sqlserver/sql_index.h"

namespace orv::test {
namespace {

// These tests build column models in memory, run the column writers on them and compare the
// resulting T-SQL with literal expected text. The fixture owns one table named [dbo].[T];
// AddColumn puts a column in it, Writer makes a script writer for that column at a chosen level,
// and Line runs Describe and returns the first script line. Options are set on the shared Fx
// before a writer is made, and flags that belong to one run are set on the writer itself. The
// table owns its columns, so the raw pointers handed to tests end with the table or with a clear
// of its column list.
class TSQLSvrColumns : public ::testing::Test {
protected:
  void SetUp() override {
    Table = std::make_unique<TSQL2017Table>();
    Table->SetOwner("dbo");
    Table->SetName("T");
  }
  // Size is the raw stored size, in bytes for national types, so 40 on an nvarchar column is
  // written as (20). BaseType starts out equal to the declared type; a test of a user-defined type
  // has to overwrite it afterwards.
  TSQL2025Column* AddColumn(const std::string& Name, const std::string& Type, int Size = 4,
                            bool Nullable = false) {
    auto column = std::make_unique<TSQL2025Column>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->BaseType = Type;
    column->SetRawSize(Size);
    column->Nullable = Nullable;
    // The back pointer is what ties the column to its owner and table name. Without it a writer
    // has no table to name, as the loose column in the legacy binding test shows.
    column->InTable = Table.get();
    // Taken before the move, because the unique_ptr is empty once the table's list has the column.
    TSQL2025Column* raw = column.get();
    Table->Columns().Add(std::move(column));
    return raw;
  }
  template <class TWriter = TSQLSvr2005ColumnScript>
  std::unique_ptr<TWriter> Writer(TColumn* Column, int Level = 2017) {
    auto writer = Fx.Writer<TWriter>(Column);
    writer->GenScriptAs = Level;
    return writer;
  }
  // Each call makes a fresh writer, so flags a test sets on its own writer never carry over into
  // this result, while changes to the column or to Fx options do.
  template <class TWriter = TSQLSvr2005ColumnScript> std::string Line(TColumn* Column, int Level = 2017) {
    auto writer = Writer<TWriter>(Column, Level);
    // A non-fatal check, since GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value. The emptiness test that follows then keeps a failed run from indexing into
    // an empty script.
    EXPECT_TRUE(writer->Describe());
    return writer->Script().Empty() ? std::string() : writer->Script()[0];
  }

  TSqlSvrFixture Fx;
  std::unique_ptr<TSQL2017Table> Table;
};

// Each row gives the text after the three-space indent. Size -1 becomes (max) in the later writer,
// but in the base writer the largest fixed size: 8000 for varchar and varbinary, 4000 for
// nvarchar. An nvarchar size of 80 bytes is written as 40 characters. A datetime2 scale of 7 is
// left out, while 3 is written as (3).
TEST_F(TSQLSvrColumns, TypesAndSizesByWriter) {
  struct TCase {
    const char* Type;
    int Size;
    int Scale;
    const char* Base;
    const char* Later;
  };
  const TCase cases[] = {
      {"varchar", -1, -1, "[c] [varchar] (8000) NOT NULL", "[c] [varchar] (max) NOT NULL"},
      {"nvarchar", -1, -1, "[c] [nvarchar] (4000) NOT NULL", "[c] [nvarchar] (max) NOT NULL"},
      {"varbinary", -1, -1, "[c] [varbinary] (8000) NOT NULL", "[c] [varbinary] (max) NOT NULL"},
      {"nvarchar", 80, -1, "[c] [nvarchar] (40) NOT NULL", "[c] [nvarchar] (40) NOT NULL"},
      {"int", 4, -1, "[c] [int] NOT NULL", "[c] [int] NOT NULL"},
      {"datetime2", 8, 7, nullptr, "[c] [datetime2] NOT NULL"},
      {"datetime2", 8, 3, nullptr, "[c] [datetime2] (3) NOT NULL"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + std::to_string(c.Size));
    // Destroys the previous row's column, so every row works on a table with just one column and
    // no pointer from an earlier round may be used.
    Table->Columns().Clear();
    TSQL2025Column* column = AddColumn("c", c.Type, c.Size);
    column->Scale = c.Scale;
    // A null Base marks a type for which only the later writer has an expected text.
    if (c.Base) {
      EXPECT_EQ(Line<TSQLSvrColumnScript>(column), std::string("   ") + c.Base);
    }
    EXPECT_EQ(Line(column), std::string("   ") + c.Later);
  }
  TSQL2025Column* vector = AddColumn("v", "vector", 0);
  // The vector length comes from VectorDims, not from the raw size, which is 0 here and yet gives
  // (3).
  vector->VectorDims = 3;
  EXPECT_EQ(Line(vector), "   [v] [vector] (3) NOT NULL");
}

// Checks where each clause stands in relation to the others, since the whole line is compared. It
// goes from identity, replication and row GUID through collation, sparse, mask, generation and
// encryption to computed columns.
TEST_F(TSQLSvrColumns, AttributesInOrderAndTheAlterForm) {
  TSQL2025Column* id = AddColumn("I'd", "int");
  id->Identity = true;
  id->IdentitySettings = "(1, 1)";
  id->NotForReplication = true;
  EXPECT_EQ(Line(id), "   [I'd] [int] IDENTITY (1, 1) NOT FOR REPLICATION NOT NULL");
  auto writer = Writer(id);
  // The alter form drops IDENTITY and NOT FOR REPLICATION and also the leading indent, leaving
  // name, type and nullability.
  writer->AsAlter = true;
  EXPECT_EQ(writer->DescribeAsAlter(), "[I'd] [int] NOT NULL");

  TSQL2025Column* guid = AddColumn("g", "uniqueidentifier", 16, true);
  guid->GUIDCol = true;
  guid->NotForReplication = true;
  EXPECT_EQ(Line(guid), "   [g] [uniqueidentifier] NOT FOR REPLICATION NULL ROWGUIDCOL");
  // At level 2006 the same column loses both NOT FOR REPLICATION and ROWGUIDCOL; only its type and
  // nullability remain.
  EXPECT_EQ(Line(guid, 2006), "   [g] [uniqueidentifier] NULL");

  // Sizes of national types are kept in bytes.
  TSQL2025Column* name = AddColumn("n", "nvarchar", 40);
  name->Collation = "Latin1_General_CI_AS";
  name->IsSparse = true;
  name->Nullable = true;
  name->IsMasked = true;
  // The function text goes between single quotes as it stands, so its inner double quotes come out
  // unchanged.
  name->MaskFunction = "partial(1,\"X\",0)";
  EXPECT_EQ(Line(name), "   [n] [nvarchar] (20) COLLATE Latin1_General_CI_AS SPARSE MASKED WITH "
                        "(FUNCTION='partial(1,\"X\",0)') NULL");

  TSQL2025Column* start = AddColumn("ValidFrom", "datetime2", 8);
  start->Scale = 7;
  start->GenAlwaysType = 1;
  start->IsHidden = true;
  EXPECT_EQ(Line(start), "   [ValidFrom] [datetime2] GENERATED ALWAYS AS ROW START HIDDEN NOT NULL");
  auto stripped = Writer(start);
  // This switch removes both the GENERATED ALWAYS clause and HIDDEN. DescribeAdditional returns
  // only what follows the type, hence the leading space and no column name in the expected text.
  stripped->FStopAdvancedAdditional = true;
  EXPECT_EQ(stripped->DescribeAdditional(false, false), " NOT NULL");

  // Every generated-always kind, and an Always Encrypted column.
  const std::pair<int, const char*> generated[] = {
      {2, "ROW END"},
      {7, "transaction_id START"},
      {8, "transaction_id END"},
      {9, "sequence_number START"},
      {10, "sequence_number END"},
  };
  for (const auto& [kind, words] : generated) {
    SCOPED_TRACE(words);
    TSQL2025Column* period = AddColumn("g" + std::to_string(kind), "bigint", 8);
    period->GenAlwaysType = kind;
    EXPECT_EQ(Line(period), "   [g" + std::to_string(kind) + "] [bigint] GENERATED ALWAYS AS " +
                                words + " NOT NULL");
  }
  TSQL2025Column* secret = AddColumn("ssn", "char", 11);
  // The key name is an identifier inside brackets, so its closing bracket is doubled: CEK]1
  // becomes [CEK]]1]. The algorithm is a quoted string instead.
  secret->ColEncKey = "CEK]1";
  secret->EncType = 1;
  secret->EncName = "AEAD_AES_256_CBC_HMAC_SHA_256";
  EXPECT_EQ(Line(secret), "   [ssn] [char] (11) ENCRYPTED WITH (COLUMN_ENCRYPTION_KEY=[CEK]]1],"
                          "ENCRYPTION_TYPE=DETERMINISTIC,ALGORITHM='AEAD_AES_256_CBC_HMAC_SHA_256') "
                          "NOT NULL");
  // EncType 1 gave DETERMINISTIC above and 2 gives RANDOMIZED. FStopEncCode drops the whole
  // ENCRYPTED WITH clause, but only for the writer it is set on, so the later Line call still
  // shows it.
  secret->EncType = 2;
  auto no_key = Writer(secret);
  no_key->FStopEncCode = true;
  EXPECT_EQ(no_key->DescribeAdditional(false, false), " NOT NULL");
  EXPECT_NE(Line(secret).find("ENCRYPTION_TYPE=RANDOMIZED"), std::string::npos);

  TSQL2025Column* computed = AddColumn("total", "int");
  // A computed column is written as AS plus its expression, and the declared int type does not
  // appear at all.
  computed->Computed = true;
  computed->SetComputedValue("([a]*[b])");
  computed->Persisted = true;
  EXPECT_EQ(Line(computed), "   [total] AS ([a]*[b]) PERSISTED NOT NULL");
}

// The names carry a double quote, a closing bracket and an apostrophe to show that escaping
// depends on where a name lands. In brackets only the closing bracket is doubled, so a]b becomes
// [a]]b] and a'b stays [a'b]; inside an N'...' literal the apostrophe is doubled, giving N'a''b'.
TEST_F(TSQLSvrColumns, DefaultsInlineAndAsStatementsWithHostileNames) {
  Table->SetOwner("a\"b");
  TSQL2025Column* column = AddColumn("a]b", "int");
  column->DefaultValue = "(0)";
  column->SetDefaultName("a'b");
  EXPECT_EQ(Line(column), "   [a]]b] [int] NOT NULL CONSTRAINT [a'b] DEFAULT (0)");

  Fx.Script().AddNotExistCheck = true;
  auto writer = Writer(column);
  // In this form the statement goes into the writer's Script and the return value is empty, so the
  // text has to be read from Script.
  EXPECT_EQ(writer->DescribeDefault(2), "");
  EXPECT_EQ(Text(writer->Script()),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'a''b' AND schema_id = "
            "SCHEMA_ID(N'a\"b') )\r\n"
            "ALTER TABLE [a\"b].[T] ADD CONSTRAINT [a'b] DEFAULT (0) FOR [a]]b]\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));

  // An unnamed default has no name to look up in sys.objects, so no IF NOT EXISTS guard is written
  // although AddNotExistCheck is still on, and the CONSTRAINT part is left out too.
  column->SetDefaultName("");
  auto unnamed = Writer(column);
  unnamed->DescribeDefault(2);
  EXPECT_EQ(Text(unnamed->Script()), "ALTER TABLE [a\"b].[T] ADD DEFAULT (0) FOR [a]]b]\r\nGO\r\n");
  EXPECT_EQ(Line(column), "   [a]]b] [int] NOT NULL DEFAULT (0)");

  Fx.Options.GetTableOptions()->IgnoreDefaults = true;
  EXPECT_EQ(Line(column), "   [a]]b] [int] NOT NULL");
}

// Three columns share one bound default. The bindings go to PostScript, apart from the column line
// in Script, and each object name is bracketed first and then escaped for the literal: b'c gives
// N'[dbo].[T].[b''c]' and d]e gives N'[dbo].[T].[d]]e]'.
TEST_F(TSQLSvrColumns, LegacyBindingsQuotedAndHintedOnce) {
  std::vector<TSQL2025Column*> columns;
  for (const char* name : {"a", "b'c", "d]e"}) {
    TSQL2025Column* column = AddColumn(name, "int");
    column->DefaultValue = "[d'f]";
    column->SetDefaultName("d'f");
    column->SetDefaultOwner("dbo");
    columns.push_back(column);
  }
  // Only the middle column has a rule, so the rules heading falls between two default bindings.
  // The third column's default must still follow without a second defaults heading.
  columns[1]->RuleName = "r]1";
  columns[1]->RuleOwner = "dbo";
  bool hintDone = false;
  TStringList post;
  for (TSQL2025Column* column : columns) {
    auto writer = Writer(column);
    writer->ShowHints = true;
    // Each column has its own writer, so the flag that the defaults heading was written is passed
    // in before Describe and read back after it. Without this hand-over the heading would appear
    // three times.
    writer->FDefaultHintDone = hintDone;
    ASSERT_TRUE(writer->Describe());
    hintDone = writer->FDefaultHintDone;
    EXPECT_EQ(writer->Script().Count(), 1);
    AppendList(post, writer->PostScript());
  }
  EXPECT_EQ(Text(post),
            "-- Legacy Defaults\r\n"
            "exec sp_bindefault N'[dbo].[d''f]', N'[dbo].[T].[a]'\r\nGO\r\n"
            "exec sp_bindefault N'[dbo].[d''f]', N'[dbo].[T].[b''c]'\r\nGO\r\n"
            "-- Legacy Rules\r\n"
            "exec sp_bindrule N'[dbo].[r]]1]', N'[dbo].[T].[b''c]'\r\nGO\r\n"
            "exec sp_bindefault N'[dbo].[d''f]', N'[dbo].[T].[d]]e]'\r\nGO\r\n");
  ExpectRunnableTSql(Text(post));

  // Neither binding on the first Azure level.
  auto azure = Writer(columns[1], 2006);
  // The middle column is used because it has both a default and a rule, so an empty PostScript
  // shows that neither was written.
  ASSERT_TRUE(azure->Describe());
  EXPECT_TRUE(azure->PostScript().Empty());

  // A column that belongs to no table cannot be bound: it is named in an alert, nothing is
  // written for it, and the rest of the script goes on.
  TSQL2025Column loose;
  loose.ColName = "z";
  loose.SetDataType("int");
  loose.BaseType = "int";
  loose.DefaultValue = "[d'f]";
  loose.SetDefaultName("d'f");
  TAlertList alerts;
  auto lone = Writer(&loose);
  lone->SetAlerts(&alerts);
  EXPECT_EQ(lone->DescribeLegacyDefault(true), "");
  EXPECT_TRUE(lone->Script().Empty());
  EXPECT_TRUE(lone->PostScript().Empty());
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_NE(alerts.Items(0)->Msg.find("Column without a table z"), std::string::npos) << alerts.Items(0)->Msg;
}

// Covers the select-list forms for types that are read as text, each aliased back to the column's
// own name so that the result set keeps its column names, and then the XML schema collection a
// column depends on.
TEST_F(TSQLSvrColumns, SelectListCastsAndDependencies) {
  TSQL2025Column* place = AddColumn("p", "geography", -1);
  EXPECT_EQ(Writer(place)->DescribeColName(true), "   [p].ToString() AS [p]");
  TSQL2025Column* bag = AddColumn("bag", "xml", -1);
  bag->IsColumnSet = true;
  // For a column set the indent ends up inside the parentheses of the CAST, whereas the casts
  // below have it in front.
  EXPECT_EQ(Writer(bag)->CastColToString(), "CAST(   [bag] AS nvarchar(max)) AS [bag]");
  TSQL2025Column* clr = AddColumn("h", "Point", -1);
  auto point = std::make_unique<TSQL2005UDT>();
  point->SetName("Point");
  point->UDTType = TUDTType::utCLRType;
  clr->UDTType = 0;
  // The column only borrows the type object; the local unique_ptr keeps ownership and must stay
  // alive while the writer reads it.
  clr->UDT = point.get();
  EXPECT_EQ(Writer(clr)->CastColToString(), "   CAST([h] AS nvarchar(max)) AS [h]");
  TSQL2025Column* when = AddColumn("w", "datetimeoffset", 10);
  EXPECT_EQ(Writer(when)->CastColToString(), "   CAST([w] as varchar(50)) AS [w]");
  TSQL2025Column* doc = AddColumn("x", "xml", -1);
  doc->CollectionID = 5;
  doc->CollectionName = "C'1";
  doc->CollectionOwner = "dbo";
  doc->IsXMLDocument = true;
  doc->Nullable = true;
  EXPECT_EQ(Line(doc), "   [x] [xml] (DOCUMENT [dbo].[C'1]) NULL");
  TStringList depends;
  Writer(doc)->GetDependentItems(depends, false);
  ASSERT_EQ(depends.Count(), 1);
  // The dependency entry brackets the owner but leaves the collection name bare, unlike the column
  // line, where both are bracketed.
  EXPECT_EQ(depends[0], "[dbo].C'1");
}

// A column of a user-defined type shows its base type in braces, with the size for sized
// types, in the schema view only.
TEST_F(TSQLSvrColumns, BaseTypeOfAUserTypeInBracesForDisplay) {
  struct TCase {
    const char* Name;
    const char* BaseType;
    int UDTType;
    bool Computed;
    TGenScriptMode Mode;
    const char* Expected;
  };
  const TCase cases[] = {
      {"sized base type", "nvarchar", 0, false, TGenScriptMode::gsmDisplay, " { nvarchar(50) }"},
      {"unsized base type", "int", 0, false, TGenScriptMode::gsmDisplay, " { int }"},
      {"no user type", "nvarchar", -1, false, TGenScriptMode::gsmDisplay, ""},
      {"computed", "nvarchar", 0, true, TGenScriptMode::gsmDisplay, ""},
      {"in a script", "nvarchar", 0, false, TGenScriptMode::gsmScripter, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSQL2025Column* column = AddColumn("Phone", "PhoneType", 50);
    // Replaces the PhoneType that AddColumn stored as base type, so the column is declared with
    // the user type and resolves to a built-in one. UDTType 0 marks a user type here and -1 none.
    column->BaseType = c.BaseType;
    column->UDTType = c.UDTType;
    column->Computed = c.Computed;
    column->SetRawSize(100); // as loaded: bytes, of two-byte characters here
    auto writer = Writer<TSQLSvrColumnScript>(column);
    writer->GenScriptMode = c.Mode;
    EXPECT_EQ(writer->DescribeBaseDataType(), c.Expected);
  }
}

// Collation by writer, table kind, option and mode: the base writer shows a collation in the
// schema view only where it differs from the database's; the 2005 writer, with collation
// ignored, still names one for an indexed character column of a memory-optimised or
// system-versioned table (the target database's when it differs), since such a column needs it.
TEST_F(TSQLSvrColumns, CollationByTableKindOptionAndMode) {
  struct TCase {
    const char* Name;
    bool Later;
    bool Ignore;
    TGenScriptMode Mode;
    int TableKind; // 0 plain, 1 memory-optimised, 2 system-versioned, 3 of the 2000 model
    bool Indexed;
    const char* Expected;
  };
  // The ignored rows for the later writer show that both conditions are needed: an index on a
  // plain table brings no collation, nor does a memory-optimised table without an index.
  const TCase cases[] = {
      {"base, script", false, false, TGenScriptMode::gsmScripter, 0, false,
       "   [n] [nvarchar] (20) COLLATE Latin1_General_CI_AS NOT NULL"},
      {"base, display, database's own", false, false, TGenScriptMode::gsmDisplay, 0, false,
       "   [n] [nvarchar] (20) NOT NULL"},
      {"base, ignored", false, true, TGenScriptMode::gsmScripter, 0, false,
       "   [n] [nvarchar] (20) NOT NULL"},
      {"later, plain", true, false, TGenScriptMode::gsmScripter, 0, false,
       "   [n] [nvarchar] (20) COLLATE Latin1_General_CI_AS NOT NULL"},
      {"later, ignored, plain", true, true, TGenScriptMode::gsmScripter, 0, true,
       "   [n] [nvarchar] (20) NOT NULL"},
      {"later, ignored, memory, indexed", true, true, TGenScriptMode::gsmScripter, 1, true,
       "   [n] [nvarchar] (20) COLLATE Latin1_General_BIN2 NOT NULL"},
      {"later, ignored, versioned, indexed", true, true, TGenScriptMode::gsmScripter, 2, true,
       "   [n] [nvarchar] (20) COLLATE Latin1_General_BIN2 NOT NULL"},
      {"later, ignored, memory, not indexed", true, true, TGenScriptMode::gsmScripter, 1, false,
       "   [n] [nvarchar] (20) NOT NULL"},
      {"later, 2000 table", true, false, TGenScriptMode::gsmScripter, 3, false,
       "   [n] [nvarchar] (20) COLLATE Latin1_General_CI_AS NOT NULL"},
      {"later, 2000 table, ignored", true, true, TGenScriptMode::gsmScripter, 3, false,
       "   [n] [nvarchar] (20) NOT NULL"},
  };
  // The column has the source database's collation and the target's differs, so BIN2 in an
  // expected line can only have come from the target, and the display row can leave the collation
  // out as the database's own.
  Fx.Source->SetDatabaseCollation("Latin1_General_CI_AS");
  Fx.Target->SetDatabaseCollation("Latin1_General_BIN2");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TSQLTable> holder;
    if (c.TableKind == 3)
      holder = std::make_unique<TSQL2000Table>();
    else
      holder = std::make_unique<TSQL2017Table>();
    holder->SetOwner("dbo");
    holder->SetName("T");
    // Both properties are set from the one kind: 1 gives a memory-optimised table with
    // TemporalType 0, and 2 gives TemporalType 2 without memory optimisation.
    if (auto* modern = dynamic_cast<TSQL2008Table*>(holder.get())) {
      modern->IsMemoryOpt = c.TableKind == 1;
      modern->TemporalType = c.TableKind == 2 ? 2 : 0;
    }
    auto owned = std::make_unique<TSQL2025Column>();
    TSQL2025Column* column = owned.get();
    column->ColName = "n";
    column->SetDataType("nvarchar");
    column->BaseType = "nvarchar";
    column->SetRawSize(40);
    column->Collation = "Latin1_General_CI_AS";
    column->InTable = holder.get();
    holder->Columns().Add(std::move(owned));
    if (c.Indexed) {
      auto index = std::make_unique<TSQL2008Index>();
      index->IndexType = TIndexType::itIndex;
      index->SetIndexName("IX");
      index->InTableView = holder.get();
      auto key = std::make_unique<TConstraintCol>();
      // The index key refers to the column by name alone, so it has to match the ColName set
      // above.
      key->ColName = "n";
      index->Columns().Add(std::move(key));
      holder->Indexes().Add(std::move(index));
    }
    Fx.Options.GetTableOptions()->IgnoreCollation = c.Ignore;
    std::unique_ptr<TSQLSvrColumnScript> writer;
    if (c.Later)
      writer = Writer<TSQLSvr2005ColumnScript>(column);
    else
      writer = Writer<TSQLSvrColumnScript>(column);
    writer->GenScriptMode = c.Mode;
    ASSERT_TRUE(writer->Describe());
    EXPECT_EQ(writer->Script()[0], c.Expected);
  }
}

// A default's value passes through the project's name map, named or not: an unnamed default
// calling a mapped function must call it by its mapped name, or the target's column would call
// the source's function. The schema view shows the value as loaded.
TEST_F(TSQLSvrColumns, DefaultValuesNameTheMappedOwner) {
  InstallMappingServices();
  Fx.Source->SetFuncMapList(NewDataMapList(TProcessStyle::psSQLServer, Fx.Source.get()));
  TMapName names;
  TMapNameItem* pair = names.Add();
  pair->SrcName = "sales";
  pair->TgtName = "m'1";
  // The function map list must already be set on the source, since the name pair is put into that
  // very list. The same pair is also entered in the TMapList that is passed to the writer.
  HandNamesToDataMap(Fx.Source->GetFuncMapList(), &names, "");
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("sales");
  item->SetTargetName("m'1");
  TSQL2025Column* column = AddColumn("c", "int");
  column->DefaultValue = "([sales].[NextId]())";
  const auto line = [&](const std::string& Name, TGenScriptMode Mode) {
    column->SetDefaultName(Name);
    // Built directly, because the fixture's Writer helper has no parameter for a name map. The map
    // and the column are passed as pointers and outlive this local writer.
    TSQLSvr2005ColumnScript writer(Fx.Source.get(), Fx.Target.get(), column, &map,
                                   Fx.Manager.get());
    writer.GenScriptMode = Mode;
    writer.GenScriptAs = 2017;
    writer.SetOptions(&Fx.Options);
    EXPECT_TRUE(writer.Describe());
    return writer.Script()[0];
  };
  // The mapped owner m'1 keeps its single apostrophe because it is a bracketed identifier in the
  // default expression, not part of a string literal.
  EXPECT_EQ(line("DF", TGenScriptMode::gsmScripter),
            "   [c] [int] NOT NULL CONSTRAINT [DF] DEFAULT ([m'1].[NextId]())");
  EXPECT_EQ(line("", TGenScriptMode::gsmScripter),
            "   [c] [int] NOT NULL DEFAULT ([m'1].[NextId]())");
  EXPECT_EQ(line("", TGenScriptMode::gsmDisplay),
            "   [c] [int] NOT NULL DEFAULT ([sales].[NextId]())");
}

// A new definition in ALTER COLUMN carries no mask and no generation clause (the server takes
// neither there: masks change by ADD/DROP MASKED, and a period column's generation cannot
// change), while its collation, encryption and nullability stay.
TEST_F(TSQLSvrColumns, AlterFormLeavesOutMaskAndGeneration) {
  TSQL2025Column* name = AddColumn("n", "nvarchar", 40);
  name->Collation = "Latin1_General_CI_AS";
  name->IsMasked = true;
  name->MaskFunction = "default()";
  auto masked = Writer(name);
  masked->AsAlter = true;
  EXPECT_EQ(masked->DescribeAsAlter(), "[n] [nvarchar] (20) COLLATE Latin1_General_CI_AS NOT NULL");
  // The mask is still there in the ordinary column line, so leaving it out belongs to the alter
  // form and the column model is not changed.
  EXPECT_NE(Line(name).find("MASKED WITH (FUNCTION='default()')"), std::string::npos);

  TSQL2025Column* from = AddColumn("ValidFrom", "datetime2", 8);
  from->Scale = 7;
  from->GenAlwaysType = 1;
  from->IsHidden = true;
  // Encryption is set together with the period clauses so that one expected text shows both
  // effects: GENERATED ALWAYS and HIDDEN go, ENCRYPTED WITH stays.
  from->ColEncKey = "CEK";
  from->EncType = 1;
  from->EncName = "AEAD_AES_256_CBC_HMAC_SHA_256";
  auto period = Writer(from);
  period->AsAlter = true;
  EXPECT_EQ(period->DescribeAsAlter(),
            "[ValidFrom] [datetime2] ENCRYPTED WITH (COLUMN_ENCRYPTION_KEY=[CEK],ENCRYPTION_TYPE="
            "DETERMINISTIC,ALGORITHM='AEAD_AES_256_CBC_HMAC_SHA_256') NOT NULL");
}

} // namespace
} // namespace orv::test
