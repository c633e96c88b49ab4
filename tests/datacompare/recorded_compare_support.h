#pragma once
// Data comparisons over recorded rows (SQL Server and Oracle have no server here): a mapped
// table built by hand, readers over recorded connections, and the script cut by our splitter.

#include "datacompare/data_script_engine.h"
#include "datacompare/dc_engine.h"
#include "datacompare/sql_data_reader.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "db/recorded_connection.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "sqltext/script_exec.h"

#include "../core/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

/// One mapped column: name, base type and type text on both sides.
struct TColumnSpec {
  std::string Name;
  std::string Base;
  std::string Type;
  bool Key = false;
};

inline TDCTable& AddMappedTable(TDataCompareProject& Project, const std::string& Owner, const std::string& Name,
                                const std::vector<TColumnSpec>& Columns) {
  TDCTable& table = *Project.MappedTables().Add();
  table.SrcOwner = table.TgtOwner = Owner;
  table.SrcTable = table.TgtTable = Name;
  table.SetSelected(true);
  for (const TColumnSpec& spec : Columns) {
    TDCColumn& column = *table.MappedCols().Add();
    column.SrcCol = column.TgtCol = spec.Name;
    column.SrcBaseType = column.TgtBaseType = spec.Base;
    column.SetSrcType(spec.Type);
    column.SetTgtType(spec.Type);
    column.Selected = true;
    column.IndexPos = spec.Key ? 0 : -1;
  }
  table.CalcIndexCols();
  return table;
}

inline db::TFieldDef Field(std::string Name, db::TFieldType Type, std::string Native = {}) {
  db::TFieldDef def;
  def.Name = std::move(Name);
  def.DataType = Type;
  def.NativeType = std::move(Native);
  return def;
}

inline db::TDbCell Cell(std::string Data) { return db::TDbCell{false, std::move(Data)}; }
inline db::TDbCell NullCell() { return db::TDbCell{true, {}}; }

/// A recorded connection answering the probe, the row total and the full query of a table.
inline std::unique_ptr<db::TRecordedConnection> RecordedSide(const std::string& Dialect, const std::string& Probe,
                                                             const std::string& CountSql,
                                                             std::vector<db::TDbValue> CountParams,
                                                             const std::string& Full,
                                                             const std::vector<db::TFieldDef>& Fields,
                                                             const std::vector<db::TDbRow>& Rows) {
  auto connection = std::make_unique<db::TRecordedConnection>();
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpRecorded;
  params.Options["dialect"] = Dialect;
  connection->Open(params);
  db::TFixtureEntry probe{Probe, {}, Fields, {}};
  if (!Rows.empty())
    probe.Rows.push_back(Rows.front());
  db::TFixtureEntry count{CountSql, std::move(CountParams), {Field("rows", db::TFieldType::ftLargeint)}, {}};
  count.Rows.push_back({Cell(std::to_string(Rows.size()))});
  db::TFixtureEntry full{Full, {}, Fields, Rows};
  connection->AddEntries({probe, count, full});
  return connection;
}

inline std::string AlertsTextOf(const TAlertList& Alerts) {
  std::string text;
  for (int k = 0; k < Alerts.Count(); ++k)
    text += Alerts.Items(k)->Msg + "\n";
  return text;
}

/// The script file's text as UTF-8: a SQL Server or Oracle script is UTF-16LE with a byte-order
/// mark (Utf16), a MySQL or PostgreSQL script UTF-8 without one.
inline std::string ReadScript(const std::filesystem::path& File, bool Utf16 = true) {
  std::ifstream in(File, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!Utf16) {
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE")) << "no byte-order mark";
    return bytes;
  }
  EXPECT_TRUE(bytes.starts_with("\xFF\xFE")) << "a byte-order mark";
  std::string text;
  for (size_t k = 2; k + 1 < bytes.size(); k += 2) {
    const unsigned unit = static_cast<unsigned char>(bytes[k]) | (static_cast<unsigned char>(bytes[k + 1]) << 8);
    // The scripts of these tests hold characters of the BMP only.
    if (unit < 0x80) {
      text += static_cast<char>(unit);
    } else if (unit < 0x800) {
      text += static_cast<char>(0xC0 | (unit >> 6));
      text += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (unit >> 12));
      text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return text;
}

/// The batches our splitter cuts the script into, and its errors.
struct TSplit {
  std::vector<std::string> Batches;
  std::vector<std::string> Errors;
};

inline TSplit SplitScript(const std::filesystem::path& File, TProcessStyle Lang) {
  TSplit split;
  TScriptExec2 splitter;
  splitter.Lang = Lang;
  splitter.OnRunScript = [&](TScriptExec2&, const std::string& Script, bool, bool&, int32_t, std::string&) {
    split.Batches.push_back(Script);
  };
  splitter.OnScriptError = [&](TScriptExec2&, const std::string& Msg, const std::string&, bool&, int32_t) {
    split.Errors.push_back(Msg);
  };
  splitter.OnPrint = [](TScriptExec2&, const std::string&, bool, bool&, int32_t) {};
  splitter.LoadFromFile(File);
  splitter.ProcessScript();
  splitter.Finish();
  return split;
}

} // namespace orv::test
