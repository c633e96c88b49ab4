#pragma once
// TfMapping: the upper page of Map & Filter. It lists the schemas of both databases, fetched
// through the controller, beside the project's schema map, and lets the user pair them by
// clicking, by matching names, or with rows whose side is "<New>"; "Apply Filter Schema"
// makes the mapped source schemas restrict the load.

#include "app/control_types.h"
#include "ui/projects/project_page.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItemModel;

namespace orv {
class TBaseConnection;
class TControlUnit;
class TMapItem;
class TMapList;
class TTabCommandPort;
} // namespace orv

namespace orv::ui {

class TMapTableModel;

/// A list of the mapping page that draws its status text over itself after it paints.
class TMappingList : public QTreeView {
  Q_OBJECT
public:
  using QTreeView::QTreeView;
  /// The text drawn over the list ("<br>" a line break); empty: nothing.
  std::function<QString()> StatusText;

  /// Typing in a list focuses the first row whose name starts with the typed text, in any case.
  void keyboardSearch(const QString& Search) override;

protected:
  void paintEvent(QPaintEvent* Event) override;
};

class TfMapping : public QWidget, public TProjectPage {
  Q_OBJECT
public:
  explicit TfMapping(QWidget* Parent = nullptr);
  ~TfMapping() override;

  void UpdateProject(TBaseProject* Project) override { FProject = Project; }
  TBaseProject* CurrentProject() const { return FProject; }
  TBaseConnection* SourceConnect = nullptr;
  TBaseConnection* TargetConnect = nullptr;
  /// Where the schema-name commands go: the controller, or a test's port when set.
  TControlUnit* Control = nullptr;
  TTabCommandPort* Commands = nullptr;
  /// The keys held now, asked of the window system (not of the event being handled).
  std::function<Qt::KeyboardModifiers()> HeldModifiers = [] {
    return QGuiApplication::queryKeyboardModifiers();
  };

  /// Throws std::logic_error "Edit Project nil at mapping load" without a project.
  void Load() override;
  void NowShow() override;
  void Reset() override { Reset(/*Full=*/true); }
  void Reset(bool Full);
  void SetAllColors() override;
  /// The editor changed the map: the rows follow its count again.
  void UpdateMapping();
  void CompleteSchemaList(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                          const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);

  // The gestures, also reachable from tests.
  void GetData();
  void SourceClick();
  void TargetClick();
  void SelectTargetByName(const std::string& Name);
  /// 0 the whole focused row, 1 its source, 2 its target.
  void RemoveMapPart(int Part);
  void MatchAll();
  void AddNewRow();
  void RemoveAll();
  void ClearTarget();
  void RestoreUnusedListItems();

  bool IsLoaded() const { return FIsLoaded; }
  const std::vector<std::string>& SrcList() const { return FSrcList; }
  const std::vector<std::string>& TargetList() const { return FTargetList; }
  std::string SourceError, TargetError;
  /// The status text over a list (VTSource or VTTarget; nothing for VTMap).
  QString StatusTextOf(const QTreeView* List) const;
  /// Rows of a list not hidden, by their names upper-cased.
  std::vector<std::string> VisibleNames(const QTreeView* List) const;
  /// The map rows as "SOURCE>TARGET".
  std::vector<std::string> MapRows() const;
  int MapRowCount() const;

  QCheckBox* cbActive = nullptr;
  QCheckBox* cbFilter = nullptr;
  QCheckBox* cbAutoAdd = nullptr;
  QPushButton* bAllMatch = nullptr;
  QPushButton* bAddNew = nullptr;
  QPushButton* bRemove = nullptr;
  QPushButton* bSetNew = nullptr;
  TMappingList* VTSource = nullptr;
  TMappingList* VTMap = nullptr;
  TMappingList* VTTarget = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  TMappingList* MakeList(const char* Name, const char* Title, const char* Hint);
  void ActiveClicked();
  void ActiveChanged(bool Checked);
  void SyncMapWithLists();
  void ListDoubleClick(QTreeView* List);
  static void SetHotColour(QTreeView& List);
  void MapClick(int Column);
  void MapDoubleClick(int Column);
  void FillList(QTreeView* List, const std::vector<std::string>& Names);
  void SetMapCount(int Count);
  TMapList* Map() const;
  /// The focused map row's item; nil without one or past the count.
  TMapItem* FocusedItem() const;
  int FocusedRow(const QTreeView* List) const;
  bool IsSchemaCompare() const;
  void StartNames(TConnectSide Side);
  bool ShiftOrCtrlDown() const;

  TBaseProject* FProject = nullptr;
  std::vector<std::string> FSrcList, FTargetList;
  QStandardItemModel* FSourceModel = nullptr;
  QStandardItemModel* FTargetModel = nullptr;
  TMapTableModel* FMapModel = nullptr;
  bool FIsLoaded = false;
  bool FSourceLoading = false;
  bool FTargetLoading = false;
  bool FSourceEmpty = false;
  bool FTargetEmpty = false;
  int FLoadCount = 0;
  bool FDestroying = false;
};

} // namespace orv::ui
