#pragma once
// The main window on a project folder of its own, with the script views' services replaced,
// for the script tab's tests: snapshot projects offscreen and live projects on the test
// servers.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/schema/schema_compare.h"
#include "ui/script/script_services.h"
#include "ui/script/std_data_display_form.h"
#include "ui/script/svr_sync_form.h"
#include "ui/shell/master_form.h"
#include "ui/support/master_window_test.h"
#include "ui/shell/master_forms.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv::ui::test_script {

using orv::test::TSettingsHome;

struct TRecordingServices : TScriptViewServices {
  std::vector<std::string> Toasts, Reveals, Questions;
  bool Yes = true;
  int Prints = 0;
  bool LastAutoSend = false;
  void Toast(const std::string& Text, int) override { Toasts.push_back(Text); }
  void MessageBox(QWidget*, const std::string& Title, const std::string& Text) override {
    Toasts.push_back(Title + ": " + Text);
  }
  bool AskYesNo(QWidget*, const std::string& Text) override {
    Questions.push_back(Text);
    return Yes;
  }
  /// The file a save dialog chooses; empty: the dialog is cancelled.
  std::string SaveAnswer;
  std::string SaveFileName(QWidget*, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&) override {
    return SaveAnswer;
  }
  void Reveal(const std::string& File) override { Reveals.push_back(File); }
  /// Set: the printer fails with this reason.
  std::string PrintError;
  bool Print(TSynEdit&, bool AutoSend, std::string& Error) override {
    ++Prints;
    LastAutoSend = AutoSend;
    Error = PrintError;
    return PrintError.empty();
  }
  std::string ClipPlain;
  /// Set: the clipboard refuses the text with this reason.
  std::string ClipboardError;
  void SetClipboard(const std::string& Plain, const std::string&) override {
    if (!ClipboardError.empty())
      throw std::runtime_error(ClipboardError);
    ClipPlain = Plain;
  }
};

class ScriptTabFixture : public test::TMasterWindowTest {
protected:
  void SetUp() override {
    SetScriptViewServices(&FServices);
    Crypto::SetPasswordKeyText(std::string("script-tab-test-key"));
    ASSERT_NO_FATAL_FAILURE(TMasterWindowTest::SetUp());
  }
  void TearDown() override {
    TMasterWindowTest::TearDown();
    SetScriptViewServices(nullptr);
    Crypto::SetPasswordKeyText(std::nullopt);
  }
  void Start() { StartMaster(1100, 800); }
  void Pump() { TMasterWindowTest::Pump(1); }
  TTabManager& Tabs() { return *FMaster->Tabs(); }
  TProjectListItem* Entry(const std::string& Name, const std::string& File,
                          TProjectType Type = TProjectType::ptSchemaCompare) {
    return AddEntry(Name, File, Type);
  }
  /// A schema comparison of the two example snapshots, saved in the project folder.
  std::string SnapshotProject(const std::string& Name) {
    const std::filesystem::path examples = std::filesystem::path(ORV_SOURCE_DIR) / "examples";
    return SaveSnapshotProject(TProjectType::ptSchemaCompare, Name, examples / "source.xml", examples / "target.xml");
  }
  /// Runs the entry's comparison tab to its end, then opens its script tab and waits for the
  /// script. The script tab's form, or nil.
  TfSvrSync* OpenScriptTab(TProjectListItem& Entry, TTabItem** ScriptTab = nullptr) {
    // An entry whose direction is switched opens its tab in the normal direction, and the tab
    // switches again once its comparison has loaded: the script is made after that.
    const bool switched = Entry.SwitchActive;
    TTabItem* run = Tabs().RunProjectTab(Entry, false);
    if (!run)
      return nullptr;
    // The comparison's tab makes the script of what it checked, as the Script button does.
    auto* form = dynamic_cast<TfSchemaCompare*>(run->Form.get());
    if (!form || !PumpUntil([form, switched, &Entry] {
          return !form->CommandRunning() && (!switched || Entry.SwitchActive);
        }))
      return nullptr;
    EXPECT_NE(Entry.ItemStatus, TItemStatus::psLoadFailed) << Entry.AlertMsg;
    form->Script();
    TTabItem* tab = Tabs().FindActiveTab(&Entry, {TTabType::ttScript});
    if (!tab)
      return nullptr;
    if (ScriptTab)
      *ScriptTab = tab;
    if (TTabBarItem* bar = Tabs().FindTab(tab))
      FTagAtOpen = bar->Tag;
    auto* script = dynamic_cast<TfSvrSync*>(tab->Form.get());
    if (!script)
      return nullptr;
    EXPECT_TRUE(PumpUntil([script] { return !script->Pending(); })) << "the script arrives";
    return script;
  }

  TRecordingServices FServices;
  int FTagAtOpen = -1;
};

} // namespace orv::ui::test_script
