#pragma once
// The statement splitter that a physical connection runs scripts through. The full splitter
// belongs to script execution, above the loaders; it installs itself here at start-up. Until
// then a plain splitter stands in: batches end at lines that hold only the batch separator,
// and, outside SQL Server, at semicolons outside quotes and comments.

#include "core/core_types.h"

#include <functional>
#include <memory>
#include <string>

namespace orv {

ORV_ENUM(TScriptExecMode, semScriptBatch, semAdHocQuery)

class TScriptSplitter {
public:
  /// One batch: its text and whether it returns rows; set Continue false to stop; ErrMsg
  /// receives the batch's error text.
  std::function<void(const std::string& Script, bool Select, bool& Continue, int64_t RowsProcessed,
                     std::string& ErrMsg)>
      OnRunScript;
  std::function<void(const std::string& Statement, bool InIfBlock, bool& Continue,
                     int64_t RowsProcessed)>
      OnPrint;
  std::function<void(const std::string& ErrorMsg, const std::string& Statement, bool& Continue,
                     int64_t RowsProcessed)>
      OnScriptError;

  TScriptExecMode ExecutionMode = TScriptExecMode::semScriptBatch;
  TProcessStyle Lang = TProcessStyle::psSQLServer;
  int MaxDMLBuffer = 4 * 1024 * 1024;
  /// The batch separator word; empty: no line separates batches.
  std::string ExecDelimiter = "go";
  bool IsFinished = false;
  bool Cancel = false;

  virtual ~TScriptSplitter();
  virtual void Load(const std::string& Text) { FText = Text; }
  /// Reads a script file; its encoding follows the byte-order mark.
  virtual void LoadFromFile(const std::string& FileName);
  /// Cuts the script into batches and raises OnRunScript per batch, until Continue is false or
  /// Cancel is set.
  virtual void ProcessScript();
  virtual void Finish() { FText.clear(); }

protected:
  std::string FText;
};

using TScriptSplitterFactory = std::unique_ptr<TScriptSplitter> (*)();
/// Installs the full splitter; call once at start-up.
void SetScriptSplitterFactory(TScriptSplitterFactory Factory);
std::unique_ptr<TScriptSplitter> NewScriptSplitter();

} // namespace orv
