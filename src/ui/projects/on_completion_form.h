#pragma once
// TfOnCompletion: the "On Comp&letion" page of the project editor: whether the project's
// completion steps run, the log file, and the ordered steps, each with a settings panel that
// drops down from its row (file, report, e-mail, next project, bulk export, script).

#include "ui/projects/project_page.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace orv {
class TCompleteItem;
class TOnCompletion;
class TPreferences;
class TProjectListItem;
} // namespace orv

namespace orv::ui {

class TDropDownPanel;
class TKivoDropPanel;
class TSynEdit;

class TfOnCompletion : public QWidget, public TProjectPage {
  Q_OBJECT
public:
  explicit TfOnCompletion(QWidget* Parent = nullptr);
  ~TfOnCompletion() override;

  /// Binds the page to the project (nil: an empty page); drops steps without a kind.
  void Load(TBaseProject* AProject, TProjectListItem* ACurPMItem, TPreferences* ASystemSettings);
  void UpdateProject(TBaseProject* Project) override { Load(Project, CurPMItem, FSystemSettings); }
  void Load() override { Load(FProject, CurPMItem, FSystemSettings); }
  void NowShow() override {}
  void GoSetFocus() override;
  void SetAllColors() override;
  TBaseProject* Project() const { return FProject; }
  TOnCompletion* List() const;

  // The page's handlers, public for the editor and the tests.
  void bAddObjClick();
  void bOvrObjClick();
  void bDelRowObjClick();
  void bDelAllObjClick();
  void bReSortClick();
  void cbActiveClick();
  void cbLogActionChange();
  void bLogFolderClick();
  /// Opens the settings panel of the focused step (a click in "Details").
  void ChangeValue();
  /// Moves the step at From onto the row To (drag and drop).
  void MoveRow(int From, int To);
  /// Closes the open drop-down as a click elsewhere would: its values are stored.
  void CloseDropDown();
  void cbAddAttachDropDown();
  void bAddAttachClick();
  void bRemoveClick();
  /// Inserts a macro-list entry's macro at the caret of the panel's name edit.
  void InsertMacro(QLineEdit* Edit, int Row);
  /// The step whose panel is open; nil for the log file panel or none.
  TCompleteItem* Editing() const { return FEditing; }
  /// The settings panel now dropped down, or nil.
  QWidget* OpenPanel() const;
  bool IsDropped() const;
  /// Selects the kind entry of that ActionID in the kind list; false when not offered.
  bool SelectKind(int32_t ActionID);
  void FocusRow(int Row);
  void RefreshGrid();
  /// Keeps the address edit's text as the text of the kind chosen in cbTo (its exit).
  void HoldAddress();

  /// The project editor's key handler (tab switching); keys with exactly Alt go to it.
  std::function<void(QKeyEvent*)> PPFormKeyDown;
  TProjectListItem* CurPMItem = nullptr;
  TPreferences* SystemSettings() const { return FSystemSettings; }

  QCheckBox* cbActive = nullptr;
  QPushButton* bReSort = nullptr;
  QComboBox* cbType = nullptr;
  QPushButton* bAddObj = nullptr;
  QPushButton* bOvrObj = nullptr;
  QPushButton* bDelRowObj = nullptr;
  QComboBox* cbLogAction = nullptr;
  QPushButton* bLogFolder = nullptr;
  QPushButton* bDelAllObj = nullptr;
  QTreeWidget* VTComplete = nullptr;
  TKivoDropPanel* dpEditText = nullptr;
  QLabel* lTxtTitle = nullptr;
  TDropDownPanel* DropPanel = nullptr;
  // File panel.
  QWidget* pFile = nullptr;
  QWidget* pReport = nullptr;
  QComboBox* cbPrint = nullptr;
  QLineEdit* eFilename = nullptr;
  QListWidget* lbRandom = nullptr;
  QWidget* pErrorLine = nullptr;
  QComboBox* cbOnError = nullptr;
  QSpinBox* eThreshold = nullptr;
  QCheckBox* cbHideTab = nullptr;
  // E-mail panel.
  QWidget* pEmail = nullptr;
  QComboBox* cbTo = nullptr;
  QLineEdit* eAddress = nullptr;
  QLineEdit* eSubject = nullptr;
  QPlainTextEdit* eBody = nullptr;
  QComboBox* cbAddAttach = nullptr;
  QPushButton* bAddAttach = nullptr;
  QListWidget* lbListAttach = nullptr;
  QPushButton* bRemove = nullptr;
  QCheckBox* cbEmailDiff = nullptr;
  QComboBox* cbEmailState = nullptr;
  // Next-project panel.
  QWidget* pProject = nullptr;
  QComboBox* cbProject = nullptr;
  QComboBox* cbNextError = nullptr;
  QSpinBox* spThProjError = nullptr;
  // Bulk export panel.
  QWidget* pBulkExport = nullptr;
  QComboBox* cbExportStyle = nullptr;
  QLineEdit* eExportFolder = nullptr;
  QListWidget* lbExportRandom = nullptr;
  QCheckBox* cbSideBySide = nullptr;
  QCheckBox* cbHTML = nullptr;
  // Script panel.
  QWidget* pExecScript = nullptr;
  TSynEdit* mExecScript = nullptr;
  QCheckBox* cbOnSrc = nullptr;
  QCheckBox* bExecAlways = nullptr;
  QLineEdit* eExecWait = nullptr;
  QComboBox* cbExecStyle = nullptr;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  // Placed by hand: the grid's column widths follow the form's width (no control is placed).
  void resizeEvent(QResizeEvent* Event) override;

private:
  void BuildHeader();
  void BuildPanels();
  QWidget* BuildFilePanel();
  QWidget* BuildEmailPanel();
  QWidget* BuildProjectPanel();
  QWidget* BuildBulkPanel();
  QWidget* BuildScriptPanel();
  void FillKinds();
  void ValidateOnCom();
  void ShowReSort();
  void SetActiveCaption();
  void SetLogHint();
  void ShowTextEdit(const std::string& Title, QWidget* Panel, QSize Size);
  void ShowLogInfo();
  void SetPrintList(int32_t Kind, int32_t PrintAction);
  void StoreFilePanel();
  void StoreEmailPanel();
  void StoreOpenPanel();
  void WarnColons(const std::string& Text);
  int FocusedStep() const;
  void SizeColumns();

  TBaseProject* FProject = nullptr;
  TPreferences* FSystemSettings = nullptr;
  TCompleteItem* FEditing = nullptr;
  QWidget* FOpenPanel = nullptr;
  std::string FHoldTo;
  std::string FHoldCC;
  std::string FHoldBCC;
  int FHeldKind = 0;
  int TextEditNode = -1;
  bool FClosing = false;
  bool FFillingEmail = false;
};

} // namespace orv::ui
