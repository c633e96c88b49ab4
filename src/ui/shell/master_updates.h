#pragma once
// TMasterUpdates: the main window's update side: the automatic and the manual version check,
// the "Update Now" action that stages the published package and hands it to orvupdate, and
// the window's close once the updater has started.

#include "app/web/update_client.h"

#include <QtCore/QObject>

#include <memory>
#include <string>

class QAction;

namespace orv {
class TMainThreadQueue;
class TManagePreferences;
} // namespace orv

namespace orv::ui {

class TfMainWindow;

class TMasterUpdates : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kContacting = "Contacting SQL Larch website to collect the latest update information";
  static constexpr const char* kServiceUnavailable = "The update service is not available right now.";
  static constexpr const char* kPreparing = "Preparing to run update.";

  /// Without a queue there is no update client: the actions stay hidden and say so.
  TMasterUpdates(TfMainWindow& Window, TMainThreadQueue* Queue, TManagePreferences* Preferences);
  ~TMasterUpdates() override;

  /// The automatic check (the window's posted update-check message): refreshes "Update Now"
  /// and, when automatic checks are on and one is due, checks quietly.
  void CheckAndShowVersionState();
  /// "Check for Updates".
  void CheckUpdatesExecute();
  /// "Update Now": close the tabs, dim, stage, start the updater, close the window.
  void UpdateExecute();
  /// Shows, hides and explains "Update Now" from the last known state; toasts when asked.
  void RefreshUpdateAction(bool ShowToast, const std::string& Message, bool OnlyIfAvailable);
  /// Automatic checks were switched on: the next automatic check is due at once.
  void MakeNextCheckDue();

  TUpdateClient* Client() const { return FClient.get(); }
  /// How the updater is started; tests name their own program folder.
  TUpdaterStartOptions StartOptions;

private:
  QAction* UpdateAction() const;

  TfMainWindow& FWindow;
  TManagePreferences* FPreferences = nullptr;
  std::unique_ptr<TUpdateClient> FClient;
};

} // namespace orv::ui
