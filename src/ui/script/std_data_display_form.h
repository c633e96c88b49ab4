#pragma once
// TfStdDataDisplay: the script runner tab. The upper half is the SQL editor with the script
// (text in memory, or a file paged by the line store), with its search box, menus and status
// line; the lower half, shown once a script runs, is the result list, filled from the
// runner's records in throttled passes. The run itself, loading and saving are the
// window-free TStdDataDisplay, whose observer this form is.

#include "exec/result_view.h"
#include "exec/std_data_display.h"
#include "ui/base/window_events.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSplitter;
class QTimer;
class QToolButton;
class QAction;

namespace orv {
class TPreferences;
class TMainThreadQueue;
}

namespace orv::ui {

class TSynEdit;
class TRowList;
class TfReplaceDlg;
class TScriptViewServices;

class TfStdDataDisplay : public QWidget, public TRunViewObserver {
  Q_OBJECT
public:
  /// Item may be nil; Service runs the scripts (the controller's interactive command).
  TfStdDataDisplay(TProjectListItem* Item, TInteractService& Service, TMainThreadQueue* Queue,
                   QWidget* Parent = nullptr);
  ~TfStdDataDisplay() override;

  static constexpr int kFlushEvent = 0x8075;
  static constexpr int kFlushTimerId = 1171;
  /// Its tab was selected: the editor takes the focus (PMSelected).
  static constexpr TWindowMessage kSelectedMessage = wmPMSelected;
  /// The script to the clipboard (ScriptCopy).
  static constexpr TWindowMessage kCopyMessage = wmCopyScript;

  void FormInit(TProjectListItem* APMItem, TBaseProject* AProject, TPreferences* ASystemSettings);
  /// The window-free runner: run control, loading, saving.
  TStdDataDisplay& Runner() { return FRun; }
  TSynEdit& Editor() const { return *FEditor; }
  TRowList& ResultView() const { return *FResultView; }
  TResultListModel& ResultModel() { return FModel; }

  // Loading and saving (the runner's, with the editor).
  void Load(TSchema* ASchema, const std::string& Script);
  void LoadFromFile(TSchema* ASchema, const std::string& Filename);
  void SaveScript(const std::string& FName);
  void RunQuery(TBaseProject* AProject, bool UseTempCon);
  bool ThreadRunning() const { return FRun.ThreadRunning(); }
  bool Running() const { return FRun.Running(); }
  void SetCancelCmd(bool Value) { FRun.SetCancelCmd(Value); }
  void SetStop(bool Value) { FRun.SetStop(Value); }
  /// The editor (message 11037 after its tab was selected).
  void PMSelected();
  /// Message 11104: the script to the clipboard.
  void ScriptCopy();
  void PrintScript(bool AutoSend);
  void SetAllColors();
  void ShowOnlySQL();
  void ShowSQLAndMore(int Style);
  bool BothPanesShown() const;
  /// Switch Window Focus (F7).
  void SwitchFocus();
  QAction* SwitchFocusAction() const { return FSwitchAction; }
  bool IsSyncStyle = true;
  QWidget* SyncForm = nullptr;
  /// Told when a run ends (the script tab enables its actions).
  std::function<void()> OnScriptDone;
  /// Told when a close that waited for a run or a save happens.
  std::function<void()> OnCloseNow;

  // Closing: stores the editor settings; refused (and remembered) while a run or a save goes.
  bool CloseQuery();
  /// The editor's font size and search and display marks into the project entry.
  void StoreEditorSettings();
  bool ClosePending() const { return FClosePending; }

  // Editor commands.
  void SearchEditor(bool Backwards);
  void ToggleComment();
  void IncreaseTextSize();
  void DecreaseTextSize();
  void ResetTextSize();
  void ToggleWordWrap();
  void ToggleSpecialChars();
  /// Copies the selection (Mode 1) or everything as RTF and text; false when refused.
  bool PrepExporter(int Mode, std::string* Rtf = nullptr);
  void CopyAsRtf();
  void ShowReplace();
  bool IsEditingCommand(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text) const;

  // The result list.
  void FlushResultRows();
  void ScheduleResultFlush(bool Invalidate);
  void RebuildResultView();
  void FilterErrors(bool ApplyFilter);
  void SetOnlyErrors(bool Value);
  void SearchResults(bool Backwards);
  void GotoRecordLine(int ViewIndex);
  void StopAutoFollow();
  void SaveGridToFile(const std::string& Filename, TSaveStyle Style, bool IncHeader, bool ErrorsOnly);
  void SaveResultsAs(TSaveStyle Style);
  void CopySelectedResults();
  std::string EmptyText() const;
  void UpdateStatusLine();

  /// The tick clock of the result list (ms); tests replace it.
  void SetTickClock(std::function<uint64_t()> Clock);

  // Read by tests and the script tab.
  QLabel* StatusLabel() const { return FStatusLabel; }
  QLineEdit* SearchBox() const { return FSearch; }
  QLabel* NotFoundLabel() const { return FNotFound; }
  QLineEdit* ResultSearchBox() const { return FResultSearch; }
  QLabel* ErrorCountLabel() const { return FErrorCount; }
  QWidget* ResultPanel() const { return FResultPanel; }
  QToolButton* OnlyErrorsButton() const { return FOnlyErrors; }
  QTimer* NotFoundTimer() const { return FNotFoundTimer; }
  QTimer* ResultFindTimer() const { return FResultFindTimer; }
  QTimer* FlushTimer() const { return FFlushTimer; }
  QTimer* LoadTimer() const { return FLoadTimer; }
  bool WordWrap() const { return FWordWrap; }
  bool ShowSpecial() const { return FShowSpecial; }
  bool CaseSensitive = false;
  bool WholeWords = false;
  bool WrapSearch = false;
  bool RegEx = false;
  bool AutoLocate = false;
  /// Whether the results box shows "not found".
  bool ResultNotFound() const { return FResultNotFound; }
  bool EditorNotFound() const { return FEditorNotFound; }
  QMenu* EditorMenu() const { return FEditorMenu; }
  /// The search options of the editor's search box and of the results' search box.
  QMenu* SearchMenu() const { return FSearchMenu; }
  QMenu* ResultSearchMenu() const { return FResultSearchMenu; }
  /// The Actions menu of the results.
  QMenu* ActionsMenu() const { return FActionsMenu; }

  // TRunViewObserver
  void ShowToast(const std::string& Text) override;
  void ErrorLabelChanged(const std::string& Text) override;
  void RunningChanged(bool Running) override;
  void RowsChanged() override;
  void TabBusy(TProjectListItem* Item, TTabType Type, bool Busy) override;
  void ProjectManagerAlert(TProjectListItem* Item, const std::string& Text) override;
  void ScriptDone() override;
  void CloseNow() override;
  void MessageBox(const std::string& Title, const std::string& Text) override;
  TAnswer AskYesNoCancel(const std::string& Title, const std::string& Text) override;
  std::string AskSaveFileName(const std::string& InitialFolder, const std::string& SuggestedName) override;
  bool EditorText(std::string& Text) override;
  bool SelectedText(std::string& Text) override;
  void StateChanged() override;
  void ScriptLoaded() override;
  void SetEditorReadOnly(bool ReadOnly) override;
  void MarkSaved() override;
  bool OnlyErrorsShown() const override;

  /// Told of tab busy marks and project-manager texts (the script tab passes them on).
  std::function<void(TProjectListItem*, TTabType, bool)> OnTabBusy;
  std::function<void(TProjectListItem*, const std::string&)> OnProjectManagerAlert;

  /// The status picture of a message row ("circle-xmark" for errors, "circle-check" otherwise)
  /// drawn in Colour, 16 pixels square; kept after first use. Null without the picture.
  const QImage& StatusIcon(bool Error, const QColor& Colour);

protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Placed by hand: no geometry; the result list is rebuilt for its new width.
  void resizeEvent(QResizeEvent* Event) override;

private:
  void BuildActionBar(QWidget* Bar);
  void BuildResultPanel();
  void BuildMenus();
  void ApplyEditorSettings();
  void ShowEditorSearchResult(bool Found);
  void SetResultFindNotFound(bool Value);
  void SetStatusText(const std::string& Text, const std::string& Hint, bool ShowProgress);
  void AddResultViewRow(int32_t ListIndex, int32_t SourceIndex);
  int32_t ResultRowHeight(const TRowData& Row) const;
  int DefaultRowHeight() const;
  void PaintResultRow(QPainter& P, int32_t Index, const QRect& R, bool Focused, bool Selected,
                      bool Hot, bool Odd);
  void UpdateResultEmptyText();
  void UpdateSwitchEnabled();
  bool HandleFormKey(QKeyEvent* Key);
  void UpdateErrorVisibility();

  TProjectListItem* FItem;
  TBaseProject* FProject = nullptr;
  TPreferences* FSystemSettings = nullptr;
  TMainThreadQueue* FQueue;
  TStdDataDisplay FRun;
  TResultListModel FModel;
  TScriptViewServices* FServices;

  TSynEdit* FEditor = nullptr;
  QSplitter* FSplit = nullptr;
  QWidget* FActionBar = nullptr;
  QLabel* FStatusLabel = nullptr;
  QProgressBar* FStatusProgress = nullptr;
  QLineEdit* FSearch = nullptr;
  QLabel* FNotFound = nullptr;
  QWidget* FResultPanel = nullptr;
  QToolButton* FActions = nullptr;
  QToolButton* FOnlyErrors = nullptr;
  QLineEdit* FResultSearch = nullptr;
  QLabel* FErrorCount = nullptr;
  QProgressBar* FRunProgress = nullptr;
  TRowList* FResultView = nullptr;
  QLabel* FEmptyPanel = nullptr;
  QMenu* FEditorMenu = nullptr;
  QMenu* FActionsMenu = nullptr;
  QMenu* FSearchMenu = nullptr;
  QMenu* FResultSearchMenu = nullptr;
  QAction* FSwitchAction = nullptr;
  QAction* FWordWrapAction = nullptr;
  QAction* FSpecialAction = nullptr;
  QAction* FCaseAction = nullptr;
  QAction* FWholeAction = nullptr;
  QAction* FRegExAction = nullptr;
  QAction* FWrapAction = nullptr;
  QAction* FAutoLocateAction = nullptr;
  QTimer* FNotFoundTimer = nullptr;
  QTimer* FResultFindTimer = nullptr;
  QTimer* FFlushTimer = nullptr;
  QTimer* FLoadTimer = nullptr;
  TfReplaceDlg* fSearchReplace = nullptr;
  bool FIsReplaceLast = false;
  bool IsReplaceActiveForTab = false;
  uint16_t RepOptions = 0;
  bool FWordWrap = false;
  bool FShowSpecial = false;
  bool FEditorNotFound = false;
  bool FResultNotFound = false;
  bool FResultFlushPosted = false;
  bool FResultInvalidatePending = false;
  bool FResultViewProgrammaticScroll = false;
  bool FClosePending = false;
  bool FDestroying = false;
  bool FRecolourQueued = false;
  int FLastResultViewWidth = 0;
  int FDefaultRowHeight = 24;
  // The two status pictures as last drawn, and their colours.
  QImage FStatusIcons[2];
  QRgb FStatusIconColours[2] = {0, 0};
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace orv::ui
