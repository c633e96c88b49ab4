#pragma once
// The schema compare tab's display options (pDisplay), dropped down under its Display button:
// the grouping, the sort and its direction, the date column, the layout's saving options and
// the layout commands. The panel shows and edits the tab's compare layout; what each change
// does to the results tree is the tab's, reached through the events below.

#include <QtWidgets/QFrame>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;

namespace orv {
class TCompareLayout;
}

namespace orv::ui {

class TCompareDisplayOptions : public QFrame {
public:
  static constexpr int kHeight = 265;
  explicit TCompareDisplayOptions(QWidget* Parent = nullptr);

  /// Shows the layout's grouping and sort; nothing when CurrentStyle is outside the groupings.
  /// The events stay quiet meanwhile.
  void SetDisplayGroup(int CurrentStyle, TCompareLayout* Layout);
  TCompareLayout* Layout() const { return FLayout; }
  /// Shows a sort made elsewhere (a Ctrl+click on a column header): the key and the direction,
  /// the events quiet.
  void ShowSort(int Key, bool Desc);

  /// A grouping was chosen (0 none, 1 by object, 2 by difference); the list closed.
  std::function<void(int)> OnGroup;
  std::function<void()> OnGroupClosed;
  /// A sort key (0 "Default" to 9) and its direction were chosen.
  std::function<void(int Key, bool Desc)> OnSort;
  /// The date column was switched; the layout already holds the new state.
  std::function<void()> OnShowModDate;
  /// Save Display Layout, with the layout's AutoSave on for the call.
  std::function<void()> OnSaveLayout;
  /// Save as Default: the tab makes its layout the default for new projects.
  std::function<void()> OnMakeDefault;
  /// Revert to Default (20), Use New Style (21), Use V5 Style (22).
  std::function<void(int Style)> OnStyle;
  /// Reset: the layout's columns and splitter are automatic again; the tab applies it.
  std::function<void()> OnReset;

  QComboBox* cbGroup = nullptr;
  QComboBox* cbSort = nullptr;
  QCheckBox* cbDesc = nullptr;
  QCheckBox* cbShowModDate = nullptr;
  QCheckBox* cbAutoSave = nullptr;
  QCheckBox* cbSaveSort = nullptr;
  QPushButton* bSaveLayout = nullptr;
  QPushButton* bMakeDefault = nullptr;
  QPushButton* bRevert = nullptr;
  QPushButton* bReset = nullptr;
  QPushButton* bNewStyle = nullptr;
  QPushButton* bV5Style = nullptr;
  QToolButton* bHelp = nullptr;

  /// Every separator line of the panel takes the colour layout's "Grid.Normal" background as
  /// its pen; nothing without a colour layout.
  void SetAllColors();
  /// The same for every separator line inside Root, through nested panels.
  static void ColourSeparators(QWidget* Root);

  /// Save Display Layout's click.
  void SaveLayoutClick();
  /// Reset's click.
  void ResetClick();

private:
  void SortChosen();

  TCompareLayout* FLayout = nullptr;
  bool FPauseGroupChange = false;
};

} // namespace orv::ui
