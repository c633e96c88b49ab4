#pragma once
// TfProjectOptions: the "Project &Options" page: every option of the project's option set in
// a two-column grid, built by walking the published properties of the option objects (so each
// option class of each dialect shows without code of its own), with the help of the focused
// option, a filter, and loading, saving, reverting and making the global defaults.

#include "core/rtti.h"
#include "ui/projects/project_page.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QPushButton;
class QTreeView;

namespace orv {
class TBaseOptions;
class TOptions;
class TPreferences;
class TProjectListItem;
} // namespace orv

namespace orv::ui {

class TDropDownPanel;
class TKivoDropPanel;
class TOptionsModel;

/// One row of the grid: an option, or a group of them.
struct TOptionDisplay {
  std::string Name;
  std::string HelpText;
  bool BoolResult = false;
  int32_t IntResult = 0;
  std::string StrResult;
  TTypeKind Kind = TTypeKind::tkUnknown;
  const TPropInfo* Prop = nullptr;
  TObject* SourceItem = nullptr;
  std::string OptionsList;
  std::string LinkedList;
  TOptionDisplay* Parent = nullptr;
  std::vector<std::unique_ptr<TOptionDisplay>> Children;
  bool IsGroup() const { return Kind == TTypeKind::tkClass; }
  bool IsString() const;
};

class TfProjectOptions : public QWidget, public TProjectPage {
  Q_OBJECT
public:
  explicit TfProjectOptions(QWidget* Parent = nullptr);
  ~TfProjectOptions() override;

  void UpdateProject(TBaseProject* Project) override { ActiveProject = Project; }
  TBaseProject* ActiveProject = nullptr;
  TProjectListItem* ProjectListItem = nullptr;
  TPreferences* SystemSettings = nullptr;
  TOptions* Options() const { return FOptions; }
  /// A set of another type empties the grid first.
  void SetOptions(TOptions* Value);
  void Load() override;
  /// Builds the grid when it is empty (expanded after a reset).
  void NowShow() override;
  void Reset() override;
  void GoSetFocus() override;
  void SetAllColors() override;
  /// Cancels an open in-place editor.
  void Leaving();

  /// The grid of Root's options alone (an option object outside any set), expanded.
  void BuildFrom(TObject& Root);
  /// The rows of Object's published properties under Parent (nil: the top level).
  void AddOptionProperties(TObject& Object, TOptionDisplay* Parent);
  /// The "Value" text of a row.
  static std::string ValueText(const TOptionDisplay& Row);
  /// A click in "Value" (or Space) on the focused row.
  void ChangeValue();
  /// Writes the row's value into its option; with linking, its linked options follow.
  void ApplyOptionValue(TOptionDisplay& Row, bool WithLinking);
  void ApplyLinkedOptions(const std::string& LinkedList, bool SwitchedOn);
  /// Rows whose "Option" text holds Text (case ignored) stay; empty shows every row.
  void FilterOptions(const std::string& Text);
  /// The row of that property name, first in tree order; nil when none.
  TOptionDisplay* FindRow(const std::string& Name) const;
  /// Puts the focus on a row.
  void FocusRow(const TOptionDisplay* Row);
  TOptionDisplay* FocusedRow() const;
  /// Top-level rows by name.
  std::vector<std::string> GroupNames() const;
  bool IsRowShown(const TOptionDisplay* Row) const;
  /// The in-place choice of an Integer row with a value list.
  void ChooseValue(TOptionDisplay& Row, int Index);
  /// Ends the text editor panel as its close does: the text goes into the row.
  void CloseTextEditor(const std::string& Text);

  void LoadOptionsFrom(const std::string& FileName);
  void SaveOptionsTo(const std::string& FileName);
  void Revert();
  void MakeGlobalDefault();

  /// The file for "Load Options" (false) or "Save Options" (true); empty: cancelled.
  std::function<std::string(bool Save)> AskFileName;
  /// The answer to "Create New Global Options".
  std::function<bool()> ConfirmGlobalDefault;

  QTreeView* VT = nullptr;
  QLineEdit* bFind = nullptr;
  /// bFind's clear button: shown once Enter has filtered.
  QAction* FFindClear = nullptr;
  QPlainTextEdit* mHelp = nullptr;
  QPushButton* bLoadOptions = nullptr;
  QPushButton* bSaveOptions = nullptr;
  QPushButton* bRevert = nullptr;
  QPushButton* bMakeDefault = nullptr;
  TKivoDropPanel* dpEditText = nullptr;
  QLabel* lTxtTitle = nullptr;
  QPlainTextEdit* eTxt = nullptr;
  TDropDownPanel* DropPanel = nullptr;
  TOptionDisplay* TextEditNode = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void Rebuild(bool Expand);
  void ShowTextEditor(const std::string& Title, const std::string& Text);
  void ExpandAll();
  void RepaintValues();
  void SyncTimeoutsToConnection();
  std::string ProjectFolder() const;

  TOptions* FOptions = nullptr;
  int FLastOptionType = -1;
  bool FOptwasReset = false;
  std::vector<std::unique_ptr<TOptionDisplay>> FRows;
  TOptionsModel* FModel = nullptr;
  std::string FFileName;
};

} // namespace orv::ui
