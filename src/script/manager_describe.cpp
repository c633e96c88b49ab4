#include "script/manager_describe.h"

#include "compare/depend_sorter.h"
#include "core/line_text.h"
#include "core/text_compare.h"

#include <ctime>

namespace orv {

void ApplyHintMode(TBaseScript& Writer, THintMode Mode) {
  Writer.ShowHints = Mode == THintMode::hmAsComment;
  Writer.ShowPrint = Mode == THintMode::hmAsPrint;
}

void HandRunSettings(const TScriptManager& Manager, TBaseScript& Writer) {
  if (Manager.Options())
    Writer.SetOptions(Manager.Options());
  Writer.BasicMode = Manager.BasicMode;
  Writer.GenScriptMode = Manager.GenScriptMode;
  Writer.GenScriptAs = Manager.GenScriptAs;
  Writer.SetDependentList(Manager.DependentList());
  Writer.SetAlerts(Manager.Alerts());
}

void PrepareItemWriter(TBaseScript& Writer, THintMode Mode) {
  Writer.IncludeTriggerinTable = true;
  ApplyHintMode(Writer, Mode);
  Writer.ScriptWithMapping = true;
}

std::string MainText(TBaseScript& Writer) {
  Writer.MergeAllStrs();
  return Writer.ScriptAsText();
}

TBaseObject* RequireSchemaObject(TBasicObject* Object) {
  auto* object = dynamic_cast<TBaseObject*>(Object);
  if (!object)
    throw std::runtime_error("cannot use DescribeStd on a non tbaseobject");
  return object;
}

// ---- Script header -------------------------------------------------------------------------

static std::string ReplaceAllText(std::string Text, const std::string& Token,
                                  const std::string& Value) {
  const std::string lower_token = LowerCaseAscii(Token);
  std::size_t at = 0;
  while (true) {
    const std::string lower = LowerCaseAscii(Text);
    at = lower.find(lower_token, at);
    if (at == std::string::npos)
      return Text;
    Text.replace(at, Token.size(), Value);
    at += Value.size();
  }
}

std::string HeaderCommentLines(const std::string& Comments, const std::string& Server,
                               const std::string& Database, const std::string& Stamp) {
  TStringList lines;
  AppendLines(lines, Comments);
  std::string result;
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = ReplaceAllText(lines[i], "%action%", "Update");
    line = ReplaceAllText(line, "%applyserver%", Server);
    line = ReplaceAllText(line, "%applydatabase%", Database);
    line = ReplaceAllText(line, "%timestamp%", Stamp);
    // The values, and the template itself (read from a project file), stay on the line.
    result += CommentLine(line) + "\r\n";
  }
  return result;
}

std::string HeaderTimestamp(const std::function<std::string()>& Own,
                            const std::atomic<std::string (*)()>& Shared) {
  if (Own)
    return Own();
  if (std::string (*shared)() = Shared.load())
    return shared();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

// ---- Foreign keys --------------------------------------------------------------------------

void ProtectCreateForeignKeys(TScriptManager& Manager, TBasicObject* Table) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !Manager.DependSortCreate())
    return;
  for (TObject* item : table->ForeignKeys())
    Manager.DependSortCreate()->AddCreateProtectedItem(dynamic_cast<TBasicObject*>(item), table,
                                                       TDescription::tdCreateRefFK);
}

void ProtectDropForeignKeys(TScriptManager& Manager, TBasicObject* Table, TDescription Row) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !Manager.DependSortDrop())
    return;
  for (TObject* item : table->ForeignKeys())
    Manager.DependSortDrop()->AddDropProtectedItem(dynamic_cast<TBasicObject*>(item), table, Row);
}

} // namespace orv
