#pragma once
// TSchemaComparePrint: the schema compare tab's reports. It owns the Print button's drop-down
// panel of six reports and two options ("Only Checked", "Ignore Filters"), the tab's Print
// menu with the same items, and the report writer of the source's dialect; a report button
// queues a print request with a copy of the results rows and asks the tab manager for the
// print tab, whose browser shows the report. What it needs of the tab is
// TSchemaComparePrintHost.

#include "project/project_types.h"

#include <functional>
#include <memory>

class QAction;
class QKeySequence;
class QMenu;
class QToolButton;
class QWidget;

namespace orv {
class TBasePrint;
class TCompareRows;
class TPreferences;
class TResult;
class TSchemaCompareProject;
} // namespace orv

namespace orv::ui {

class TDropDownPanel;
class TFormActions;

/// What the reports ask of the schema compare tab they belong to.
class TSchemaComparePrintHost {
public:
  virtual ~TSchemaComparePrintHost() = default;
  /// The tab's project; nil before the tab has one.
  virtual TSchemaCompareProject* PrintProject() const = 0;
  /// The tab waits for a load or a refresh: the Print button drops nothing.
  virtual bool PrintPending() const = 0;
  /// The tab has no project yet, or a load, a refresh, a switch or a snapshot runs on it: no
  /// report now.
  virtual bool PrintBlocked() const = 0;
  virtual const TCompareRows& PrintRows() const = 0;
  /// The focused row, nil when none has the focus.
  virtual const TResult* PrintFocusedRow() const = 0;
  /// Hands the request to the tab manager's print tab; throws when the tabs refuse it. False
  /// when the tab has no print tab to ask.
  virtual bool SendPrintRequest(const TPrintData& Request) = 0;
};

class TSchemaComparePrint {
public:
  /// Makes the actions through Actions, which the tab's keys and menus read.
  TSchemaComparePrint(TSchemaComparePrintHost& Host, TFormActions& Actions);
  ~TSchemaComparePrint();
  TSchemaComparePrint(const TSchemaComparePrint&) = delete;
  TSchemaComparePrint& operator=(const TSchemaComparePrint&) = delete;

  /// The Print button (made by AddButton on the tab's tool bar), the panel and the menu, all
  /// under Root.
  void Build(QWidget* Root, const std::function<QToolButton*(const char* Name, QAction* Action)>& AddButton);
  /// The report writer of the project's source dialect; none for PostgreSQL, without a
  /// source schema, or when it cannot be made (the user is told).
  void MakeWriter(TPreferences* Preferences);
  void DropWriter();
  /// The report of one button: the request, with a copy of the rows, goes to the print tab.
  void Print(TTabPrintAction Report);
  /// Takes the panel away when it is down.
  void CloseDrop();

  QWidget* Panel() const { return FPanel; }
  QMenu* Menu() const { return FMenu; }
  TBasePrint* Writer() const { return FWriter.get(); }

private:
  QAction* AddAction(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Key,
                     std::function<void()> Handler);

  TSchemaComparePrintHost& FHost;
  TFormActions& FActions;
  QWidget* FPanel = nullptr;
  TDropDownPanel* FDrop = nullptr;
  QMenu* FMenu = nullptr;
  std::unique_ptr<TBasePrint> FWriter;
};

} // namespace orv::ui
