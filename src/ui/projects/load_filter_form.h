#pragma once
// TfLoadFilter: the lower page of Map & Filter, the editor of a project's two load filters:
// the object filter (name patterns and whole object families kept out of the load) and the
// column filter (column name patterns). Every change is written into the project at once.

#include "ui/projects/project_page.h"

#include <QtWidgets/QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orv {
class TPreferences;
}

namespace orv::ui {

/// The 36 family tokens of the object filter, in the order offered.
const std::vector<std::string>& LoadFilterFamilies();

class TfLoadFilter : public QWidget, public TProjectPage {
  Q_OBJECT
public:
  explicit TfLoadFilter(QWidget* Parent = nullptr);

  void UpdateProject(TBaseProject* Project) override { FProject = Project; }
  TBaseProject* CurrentProject() const { return FProject; }
  TPreferences* SystemSettings = nullptr;
  /// Throws std::logic_error "Edit Project nil at mapping load" without a project.
  void Load() override;
  void NowShow() override;

  /// Both texts of the project from the two lists.
  void StoreFilters();
  /// The entries of a list box in order.
  static std::vector<std::string> Entries(const QListWidget* List);

  QCheckBox* cbActive = nullptr;
  QWidget* pObjectFilter = nullptr;
  QComboBox* cbNewObj = nullptr;
  QPushButton* bAddObj = nullptr;
  QPushButton* bAddAll = nullptr;
  QListWidget* lbObjList = nullptr;
  QPushButton* bOvrObj = nullptr;
  QPushButton* bDelRowObj = nullptr;
  QPushButton* bDelAllObj = nullptr;
  QWidget* pColFilter = nullptr;
  QLineEdit* eNewCol = nullptr;
  QPushButton* bAddCol = nullptr;
  QListWidget* lbColList = nullptr;
  QPushButton* bOvrCol = nullptr;
  QPushButton* bDelRowCol = nullptr;
  QPushButton* bDelAllCol = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Placed by hand: nothing; the resize is only traced.
  void resizeEvent(QResizeEvent* Event) override;

private:
  QWidget* BuildObjectPanel();
  QWidget* BuildColumnPanel();
  void ActiveClicked();
  void EnableFilterPanels();
  void ClearFilters();
  void FillFamilyList();
  void AddObject();
  void AddAllObjects();
  void ReplaceObject();
  void AddColumn();
  void ReplaceColumn();
  /// Removes the selected row; MoveSelection keeps a row selected at the same place.
  void DeleteRow(QListWidget* List, bool MoveSelection);

  TBaseProject* FProject = nullptr;
  QWidget* FHeader = nullptr;
};

} // namespace orv::ui
