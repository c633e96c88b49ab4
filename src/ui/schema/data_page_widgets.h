#pragma once
// TDataPageWidgets: the data page's widgets and its display steps (grid, editor, search bar,
// status line), which TDataPage drives; kept apart from the page's commands.

#include "ui/schema/data_page.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>


#include "core/base_object.h"
#include "core/diagnostics.h"
#include "exec/data_rows.h"
#include "model/base_schema.h"
#include "model/connection.h"
#include "project/base_project.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/schema/data_completion.h"
#include "ui/schema/data_grid_model.h"
#include "ui/schema/data_page_texts.h"
#include "ui/schema/script_files.h"
#include "ui/schema/zoom_detail.h"
#include "ui/theme/color_list.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtCore/QCoreApplication>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QThread>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace orv::ui {


/// The least height the splitter leaves the results area.
inline constexpr int kResultsMinHeight = 60;

/// The results grid's property holding the text it paints while it has no rows.
inline constexpr const char* kGridEmptyListText = "EmptyListText";

enum class TDataDisplayMode { ddmNone, ddmData, ddmMsg };

// Whether the editor holds no text, without copying out a large file it may hold.
inline bool PageEditorEmpty(TSynEdit& Editor) { return Editor.LineCount() <= 1 && Editor.LineText(0).empty(); }

inline QString PageQ(const std::string& S) {
  return QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size()));
}

/// The standard set-up of the results grid (a grid with sorting and hot rows), applied again
/// by the details panel with each layout.
void ApplyDataGridSetup(QTableView& Grid);

// The saved settings the page reads and writes, with their defaults when no layout is bound.
struct TDataPageSettings {
  int32_t FilterRows = 1000;
  bool ActiveRowFilter = true;
  bool SizeToData = true;
  bool AppendClip = false;
  bool IncHead = false;
  int32_t GridSplitHeight = 273;
};


/// The page's widgets and its display steps.
class TDataPageWidgets : public QObject {
public:
  explicit TDataPageWidgets(TDataPage& Page);

  TDataPage& P;
  TProjectListItem* PMItem = nullptr;
  TBaseProject* Project = nullptr;
  const TSchema* Schema = nullptr;
  TViewLayout* Layout = nullptr;
  TColorList* Colors = nullptr;
  TDataPageSettings Own;
  std::string CompData;
  bool HasZoomFormat = false;
  /// Document tabs have no completion.
  bool CompletionEnabled = true;
  bool DataDisplayIsActive = false;
  std::function<void(TfZoomDetail&)> PresentZoom;
  TDataCompletion* Completion = nullptr;
  /// A large script file held in the editor runs from disk through these.
  QPointer<TScriptFiles> Files;
  bool HoldsLargeFile() const { return Files && Files->HoldsLargeFile(); }
  void DeleteTempRunScript() {
    if (Files)
      Files->DeleteTempRunScript();
  }

  QSplitter* Split;
  TSynEdit* DataSQL;
  QWidget* Results;
  QLabel* ResultsCaption;
  QPlainTextEdit* Msg;
  QTableView* Grid;
  TDataGridModel* Model;
  QWidget* Base;
  QPushButton *Refresh, *Actions, *ApplyLimit, *DataSearch, *DataFind, *Layer, *Cancel;
  QLineEdit *Rows, *DataSearchEdit;
  QWidget* DataSearchPanel;
  QLabel *Count, *NumRows;
  QProgressBar* PB;
  QMenu *DataActions, *Layers;
  QAction *CopyCell, *CopyRow, *IncHeader, *ClearClip, *Append, *AutoSize;
  QTimer* MsgTimer;

  // ---- settings ----
  int32_t& FilterRows() { return Layout ? Layout->FilterRows : Own.FilterRows; }
  bool SizeToData() const { return Layout ? Layout->SizeToData : Own.SizeToData; }
  bool LimiterOn() const { return !ApplyLimit->isChecked(); }
  void RestoreLayout();
  void StoreTicks();

  // ---- display ----
  void ShowResults();
  void ShowDataDisplay(TDataDisplayMode Mode);
  void UpdateRowCount(int CountRows, bool Clear);
  void SetStatusMsg(const std::string& Text);
  void LimiterLook();
  void GenerateDataHeader(bool DoResize);
  void UpdateData(bool DoResize);
  void BestSizeForHeaders();
  void BestSizeForData();
  void RebuildLayers(int Sets);

  // ---- loads ----
  TBaseConnection* SourceConnection() const;
  /// The dialect that quotes names: the schema's, else the source connection's.
  TLoadType Dialect() const;
  void InitDataDisplay(const std::string& Msg, int DataItem);
  void SetDataListEvents(TDataRows& Rows);
  void LoadEnded();
  void DataLoadDone(TDataRows& Rows);
  void AddMessage(const std::string& Text);
  void CloseDataSearch();
  void ToggleDataSearch(bool Toggle);
  std::vector<int> SelectedRows() const;

  // ---- cell marks ----
  /// Whether the cell at grid Row and Column is marked: it was the focused column's cell when
  /// its row was selected (or when the focus came to it in a selected row) and the row has not
  /// left the selection since. A marked cell of a selected row is painted in the grid's
  /// focused-selection colour, whether or not the grid has the focus.
  bool CellMarked(int Row, int Column) const;
  /// The marks of each row record shown; a freed node (the grid emptied) releases its marks.
  std::unordered_map<const TRowData*, std::set<int>> CellMarks;
  void MarkCell(const QModelIndex& Cell);
  void SelectionChanged(const QItemSelection& Selected, const QItemSelection& Deselected);

  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

} // namespace orv::ui
