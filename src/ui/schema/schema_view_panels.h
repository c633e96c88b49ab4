#pragma once
// TfSchemaViewPanels: the hidden holder of the schema view tab's item filter panel (pSettings:
// the filter header and the filter manager's type, owner and text-filter panels), its group list
// (pGroupInfo with vGroupInfo, the objects of the group selected in the tree), the object
// actions, print and custom-tab drop-downs, and the saved view filter files "DVF_<project>.xml".
// (Formerly TfSInfoItem in sinfo_item.h, the name older notes and reports use.)

#include "project/project_types.h"
#include "ui/theme/color_targets.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace orv {
class TBaseProject;
class TFilterList;
class TProjectListItem;
} // namespace orv

namespace orv::ui {

class TfDropPanelHolder;

/// What the item filter panel asks of its schema view tab.
struct TSchemaViewPanelsHost {
  /// The filters are to be applied again (the drop-down closed, a filter file was loaded).
  std::function<void()> FilterClosed;
  /// A group list row was clicked (or Enter pressed on it): go to the object of that name.
  std::function<void(const std::string& Name)> GoToObject;
  /// The case button was pressed or released: the tab's case-sensitive command.
  std::function<void(bool Pressed)> CaseSensitive;
  /// The client height of the tab, which sizes the filter drop-down.
  std::function<int()> ClientHeight;
  /// The client width of the tab: the drop-down is never wider than 60 % of it.
  std::function<int()> ClientWidth;
  // The buttons of the other drop-downs.
  std::function<void()> GenerateDependsList;
  std::function<void()> GenerateStarViewList;
  std::function<void()> GenerateArticles;
  /// tpaSCSource prints the schema tree, tpaSCSelectedObject the current object.
  std::function<void(TTabPrintAction Report)> PrintReport;
};

/// The rows of a group list: row 0 the heading, then one row per entry.
class TGroupInfoModel : public QAbstractListModel {
public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : FCount; }
  QVariant data(const QModelIndex& Index, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  /// The list the rows read (not owned; nullptr: every row shows "Error Loading").
  void SetList(const std::vector<std::string>* List);
  const std::vector<std::string>* List() const { return FList; }
  /// The node count the tab gives; rows beyond the list show "Error Loading".
  void SetCount(int Count);

private:
  const std::vector<std::string>* FList = nullptr;
  int FCount = 0;
};

/// The group list: a heading row painted large, plain lines for the objects the filter hides,
/// and hot-tracked object names that go to their object when clicked or on Enter.
class TGroupInfoView : public QTreeView, public TColorGrid {
  Q_OBJECT
public:
  explicit TGroupInfoView(QWidget* Parent);
  TGroupInfoModel* Rows() const { return FRows; }
  /// The text of row Row as shown.
  std::string RowText(int Row) const;
  /// Whether row Row goes to an object (a click or Enter on it).
  bool IsObjectRow(int Row) const;
  /// Clicks and Enter on an object row.
  std::function<void(const std::string& Name)> OnObject;
  int HotRow() const { return FHotRow; }
  /// The look changed (style or application palette): the colours are to be looked up again.
  std::function<void()> OnLookChanged;

  TGridColors& GridColors() override { return FColors; }
  void GridColorsChanged() override;
  /// The colours the rows paint with (from the colour list; the palette without one).
  struct TPaintColors {
    QColor HeaderBack, HeaderText, NormalBack, NormalText, OddBack, HotText, FocusBack, FocusText;
  };
  const TPaintColors& PaintColors() const { return FPaint; }
  void SetPaintColors(const TPaintColors& Colors);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  void GoTo(const QModelIndex& Index);
  void SetHotRow(int Row);

  TGroupInfoModel* FRows = nullptr;
  TGridColors FColors;
  TPaintColors FPaint;
  int FHotRow = -1;
};

class TfSchemaViewPanels : public QWidget {
  Q_OBJECT
public:
  explicit TfSchemaViewPanels(QWidget* Owner);
  /// Takes the panels it lent to the tab with it, wherever they stand.
  ~TfSchemaViewPanels() override;

  TBaseProject* Project = nullptr;
  /// The tab's filter list; not owned.
  TFilterList* SchemaFilter = nullptr;
  /// Its project name names the saved file.
  TProjectListItem* CurPMItem = nullptr;
  TSchemaViewPanelsHost Host;

  // ---- pSettings ----
  QWidget* pSettings = nullptr;
  QWidget* pTop = nullptr;
  QWidget* pBase = nullptr;
  QWidget* pFilter = nullptr;
  QWidget* pFilterResults = nullptr;
  QWidget* pOwner = nullptr;
  QComboBox* cbFilterAction = nullptr;
  QCheckBox* cbPersist = nullptr;
  QPushButton* bClearAll = nullptr;
  QToolButton* bLoadFilter = nullptr;
  QToolButton* bSaveFilter = nullptr;
  QToolButton* bCase = nullptr;

  // ---- The group list ----
  QWidget* pGroupInfo = nullptr;
  TGroupInfoView* vGroupInfo = nullptr;

  // ---- The other drop-downs ----
  QWidget* dpActions = nullptr;
  QPushButton* bDepend = nullptr;
  QPushButton* bStarView = nullptr;
  QPushButton* bArticles = nullptr;
  QWidget* dpPrint = nullptr;
  QPushButton* bSchemaTree = nullptr;
  QPushButton* bCurrentObject = nullptr;
  /// Display settings the tab parents but binds to no button.
  QWidget* pDisplay = nullptr;

  /// The filter manager; nil before the first InitFilterMgr.
  TfDropPanelHolder* FilterTree() const { return fFilterTree; }

  /// Makes and wires the filter manager on first use; every call fills its types (no compare
  /// results) and owners from the project, shows the list's header and rows and sizes the panel.
  void InitFilterMgr();
  void DisplayFilterMgr();
  /// Shows the list's header values and rebuilds the filter rows; without a list Exclude shows.
  void SetFilterHeader();
  /// Writes the quick filter row; false without a filter manager. On an empty list the display
  /// action becomes Include first.
  bool SetRemoteTextFilter(const std::string& FilterValue, int FilterType, int FilterOper, bool IsCase);
  /// The quick filter's value; empty when there is none.
  std::string GetRemoteFilter() const;
  /// The search box emptied: every filter goes, as with "Clear All Filters".
  void RemoteClearAll();
  /// The "Clear All Filters" button: every row goes and the display action shows Exclude.
  void bClearAllClick();
  /// Presses or releases the case button and makes every row follow it.
  void SetCaseState(bool Pressed);
  void SetRegExState(bool Active);
  /// The filter drop-down opened / closed.
  void pSettingsDrop();
  void pSettingsClose();
  /// Something in the panel changed the list since it dropped down.
  bool FilterChanged() const;
  void ResizeSettings();
  void SetAllColors();

  /// The group list reads List (the tab's, not owned) and shows Count rows.
  void SetGroupList(const std::vector<std::string>* List) { FGroupList = List; }
  void ShowGroupRows(int Count);

  /// Reads a saved filter file into the tab's list and applies it; a file that does not read is
  /// toasted naming it, and the list stays as it was.
  bool LoadFilterFile(const std::string& FileName);
  /// Writes the tab's list through a temporary file; a failure is toasted naming the file.
  bool SaveFilterFile(const std::string& FileName);
  std::string ProposedFilterName() const;

  /// The open and save dialogs (filter "XML|*.xml"); empty cancels. Tests put their own.
  std::function<std::string()> AskOpenFile;
  std::function<std::string(const std::string& Proposed)> AskSaveFile;

private:
  void BuildSettings();
  void BuildGroupInfo();
  void BuildDropDowns();
  QPushButton* AddDropButton(QWidget* Panel, const char* Name, const char* Caption, const char* Hint,
                             std::function<void()>* Call);

  TfDropPanelHolder* fFilterTree = nullptr;
  const std::vector<std::string>* FGroupList = nullptr;
  /// The panels lent to the tab (re-parented into its drop-downs and details area).
  std::vector<QPointer<QWidget>> FLent;
  bool FFilterChanged = false;
  std::string FSaveName;
};

} // namespace orv::ui
