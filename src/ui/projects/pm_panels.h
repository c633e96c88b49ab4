#pragma once
// The inline strips of the project list (a project's passwords, a group's new name) and the
// "Project History" pane. They store nothing: the typed values and the chosen history entry
// go to the project manager through their events. The placements are plain functions.

#include "ui/projects/pm_layout.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class QPushButton;

namespace orv {
class THistoryList;
class TProjectGroup;
class TProjectList;
class TProjectListItem;
} // namespace orv

namespace orv::ui {

/// Left, top, width, height of the children of the password strip.
struct TPMBox {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  friend bool operator==(const TPMBox&, const TPMBox&) = default;
};

struct TPasswordPanelLayout {
  int32_t Height = 46;
  TPMBox Name, Detail, SrcLabel, SrcEdit, TgtLabel, TgtEdit, Accept, Cancel;
};
/// The strip of width AWidth for the sides asked for (at least one); AServer2Shown: the
/// second server text is not empty.
TPasswordPanelLayout PasswordPanelLayout(int32_t AWidth, int32_t ABoundsHeight, bool AAskSource,
                                         bool AAskTarget, bool AServer2Shown);

struct TGroupRenameLayout {
  TPMBox Title, Edit, Accept, Cancel;
};
TGroupRenameLayout GroupRenameLayout(int32_t AWidth, int32_t AHeight, int32_t ATitleWidth,
                                     int32_t ATitleHeight);

/// Where the password strip goes over a row (client coordinates of the list).
TPMBox PasswordPromptPlacement(const TPMItemLayout& ALayout, int32_t AClientWidth,
                               int32_t AClientHeight, bool AAskSource, bool AAskTarget);
/// Where the rename strip goes over a group row; ANameWidth: the drawn name's width.
TPMBox GroupRenamePlacement(const TPMRect& AGroupNameRect, int32_t ARowTop, int32_t ANameWidth);

class TPasswordPanel : public QFrame {
  Q_OBJECT
public:
  explicit TPasswordPanel(QWidget* AOwner);
  /// Shows the strip for a project; a re-show for the same project keeps what was typed.
  void ShowForItem(TProjectListItem* AItem, QWidget* AParent, const QRect& ABounds,
                   const std::string& AServer1, const std::string& AServer2);
  void HidePanel();
  TProjectListItem* Item() const { return FItem; }
  void Accept();
  void Cancel();

  std::function<void(TPasswordPanel&, TProjectListItem*, const std::string&, const std::string&)> OnAccept;
  std::function<void(TPasswordPanel&, TProjectListItem*)> OnCancel;

  QLabel* FlName = nullptr;
  QLabel* FlDetail = nullptr;
  QLabel* FSrcLabel = nullptr;
  QLabel* FTgtLabel = nullptr;
  QLineEdit* FSrcEdit = nullptr;
  QLineEdit* FTgtEdit = nullptr;
  QToolButton* FbAccept = nullptr;
  QToolButton* FbCancel = nullptr;

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  TProjectListItem* FItem = nullptr;
};

class TGroupRenamePanel : public QFrame {
  Q_OBJECT
public:
  explicit TGroupRenamePanel(QWidget* AOwner);
  void ShowForGroup(TProjectGroup* AGroup, int32_t AGroupIndex, QWidget* AParent, const QRect& ABounds);
  void HidePanel();
  TProjectGroup* Group() const { return FGroup; }
  int32_t GroupIndex() const { return FGroupIndex; }
  void Accept();
  void Cancel();

  std::function<void(TGroupRenamePanel&, TProjectGroup*, int32_t, const std::string&)> OnAccept;
  std::function<void(TGroupRenamePanel&, TProjectGroup*, int32_t)> OnCancel;

  QLabel* FTitleLabel = nullptr;
  QLineEdit* FNameEdit = nullptr;
  QToolButton* FAcceptButton = nullptr;
  QToolButton* FCancelButton = nullptr;

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  TProjectGroup* FGroup = nullptr;
  int32_t FGroupIndex = -1;
};

/// "Run %d %s" with "time" pluralised by the count.
std::string HistoryRunHint(int32_t AFrequency);

class TfHistoryPanel : public QWidget {
  Q_OBJECT
public:
  explicit TfHistoryPanel(QWidget* AOwner);
  /// Most recent first; none or an empty list shows "No History".
  void ShowHistory(THistoryList* AHistoryList);
  void HistoryFocus();
  void RunFocused();
  void ClickFocused();
  void ClearList();
  int RowCount() const;
  /// The hint of a cell, as the tree shows it.
  std::string CellHint(int ARow, int AColumn) const;

  TProjectList* FProjectList = nullptr;
  QWidget* FFocusTarget = nullptr;
  std::function<void(TfHistoryPanel&, int32_t, bool, bool)> OnRunHistory;
  std::function<void(TfHistoryPanel&, TProjectListItem*)> OnFocusNode;
  /// Reads Alt at the time of a run; the window's keyboard unless set.
  std::function<bool()> AltDown;

  QTreeView* vHistory = nullptr;
  QPushButton* bClearList = nullptr;
  QPushButton* bRunHistory = nullptr;
  QCheckBox* cbAutoExecHistory = nullptr;

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  int FocusedRow() const;
  THistoryList* FCurrentHistoryList = nullptr;
  QStandardItemModel* FModel = nullptr;
};

} // namespace orv::ui
