#pragma once
// TfDataWizard: walks a data compare project through its options inside the project editor:
// the kind of project, the adaptive, editing, run and storage options, the two connections
// (the editor's own card, lent for the while) and the table selection (the editor's page, lent
// too), ending with Finish or Cancel. Cancel puts back every setting the wizard may change,
// the data map option "Include Views" with them.

#include "ui/data/data_wizard_rules.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orv {
class TDataCompareProject;
} // namespace orv

namespace orv::ui {

class TfDataSelection;

class TfDataWizard : public QWidget {
public:
  explicit TfDataWizard(QWidget* Parent = nullptr);
  ~TfDataWizard() override;

  // ---- Set by the editor ----
  /// Whether both connection frames are complete; nullptr: there is no target frame.
  std::function<bool()> ConnectionComplete;
  /// Places the editor's connection frames on the lent connection card.
  std::function<void()> PositionConnectCard;
  /// The wizard's end (the editor's message 15029): (1, 1) or (1, 2) after Finish, (0, 0)
  /// after Cancel.
  std::function<void(int WParam, int LParam)> Ended;
  /// Called when the wizard goes.
  std::function<void()> OnDestroyed;
  /// The editor's layout: called on a resize while the connection card shows, to place the
  /// frames on it again.
  std::function<void()> ConfigMainPosition;
  /// The width of the editor's project panel, which chooses between the full card and the
  /// centred 800 px band; without it the wizard's own width.
  std::function<int()> ProjectPanelWidth;

  /// Backs the project up, loads the controls from it and shows the first card.
  void InitForm(TDataCompareProject* Project, TfDataSelection* Selection);
  void SelectFirstCard();
  void SetFirstFocus();
  /// The connection card takes the place of card 5 until it is taken back.
  void LendConnectCard(QWidget* Card);
  QWidget* TakeConnectCard();
  /// The table selection page sits on the table card until it is taken back.
  void LendTables(QWidget* Page);

  void Next();
  void Previous();
  void ChooseType(TDataCompareProjectType Type);
  void UseDefaults();
  void Finish();
  void Cancel();
  /// The action update step: on the connection card Next waits for both frames.
  void UpdateActions();

  int CurrentCard() const;
  /// The scroll box of option card Card (0 to 4); nullptr for another card.
  QWidget* OptionBox(int Card) const;
  TDataCompareProjectType ChosenType() const { return FDataCompareStyle; }
  TDataWizardControls Controls() const;

  QStackedWidget* Cards = nullptr;
  QPushButton* bFinish = nullptr;
  QPushButton* bCancel = nullptr;
  QPushButton* bNext = nullptr;
  QPushButton* bUseDefaults = nullptr;
  QPushButton* bPrevious = nullptr;
  QPushButton* bAdaptiveSelect = nullptr;
  QPushButton* bSemiAdaptiveSelect = nullptr;
  QPushButton* bPersistSelect = nullptr;
  QButtonGroup* rgAutoTableCol = nullptr;
  QCheckBox* cbAddCols = nullptr;
  QLabel* lHint = nullptr;
  QCheckBox* cbReload = nullptr;
  QCheckBox* cbHideMapping = nullptr;
  QCheckBox* cbIncludeViews = nullptr;
  QCheckBox* cbDesign = nullptr;
  QCheckBox* cbAddTables = nullptr;
  QCheckBox* cbStopComp = nullptr;
  QCheckBox* cbIgnoreMisCol = nullptr;
  QCheckBox* cbRemInSrc = nullptr;
  QCheckBox* cbRemDiff = nullptr;
  QCheckBox* cbRemInTgt = nullptr;
  QCheckBox* cbSaveIdentical = nullptr;
  QCheckBox* cbSaveInSrc = nullptr;
  QCheckBox* cbSaveDiff = nullptr;
  QCheckBox* cbSaveInTgt = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Placed by hand: the option cards' layouts take their margins from the editor's project
  // panel's width, another widget's, which no layout follows.
  void resizeEvent(QResizeEvent* Event) override;

private:
  void BuildForm();
  /// Places each option card's box in its card: the whole card or the centred band.
  void PlaceOptionBoxes();
  QWidget* AddOptionCard(const char* Name, const char* Heading, QVBoxLayout*& Body);
  void ShowCard(int Card);
  void CardChanged();
  void SetControls(const TDataWizardControls& C);
  void SaveForm();
  void UpdateHint();
  void MarkChosenType();
  bool IncludeViewsOption() const;
  void SetIncludeViewsOption(bool Value);

  TDataCompareProject* FProject = nullptr;
  TfDataSelection* FSelection = nullptr;
  TDataCompareProjectType FDataCompareStyle = TDataCompareProjectType::dcptAdaptive;
  std::unique_ptr<TDataWizardBackup> FBackup;
  QWidget* FConnectCard = nullptr;
  QWidget* FConnectPlaceholder = nullptr;
  QWidget* cTables = nullptr;
  QWidget* FTypePanels[3] = {nullptr, nullptr, nullptr};
  static constexpr int kOptionCards = 5;
  QWidget* FOptionBoxes[kOptionCards] = {};
  bool FEnded = false;
};

} // namespace orv::ui
