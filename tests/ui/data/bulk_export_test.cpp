// The bulk export dialog over the tab, offscreen: its rows, the check-all and check-none of a
// kind's header, a cell's flag, the files written in order, a failed table told, and Cancel.

#include "core/preferences.h"
#include "ui/data/bulk_data_export.h"
#include "ui/widgets/vt_header_view.h"
#include "ui/data/data_tab_fixture.h"
#include "ui/data/summary_rules.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Runs the tab's bulk export command, which returns only when its dialog has ended, so each test
// hands its steps to RunBulk as a callback that runs while the dialog is open. The tests replace
// the form's folder question with a lambda and act through the dialog's own click handlers. What
// came of it is then read from the model, from the files in FOut and from the toasts on screen.
// Steps that leave the dialog open would keep RunBulk from returning.
class BulkExportTest : public DataCompareTabTest {
protected:
  /// Runs Bulk Export; Act is called once the dialog shows, and ends it.
  void RunBulk(const std::function<void(TfBulkDataExport&)>& Act) {
    bool seen = false;
    QTimer poll;
    // A zero interval fires whenever the event loop has nothing else to handle, so the dialog is
    // caught soon after it shows; ticks before that return and try again.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      TfBulkDataExport* dialog = FForm->BulkDialog();
      if (!dialog || !dialog->isVisible())
        return;
      // Stopped before Act runs, because Act may process events itself, as the resizing test does;
      // a timer still running would then call Act a second time from inside the first.
      poll.stop();
      seen = true;
      Act(*dialog);
    });
    poll.start();
    FForm->ExportCommand(dekBulk);
    // Stops the timer also when no dialog ever showed. The check of seen then fails the test,
    // which would otherwise pass without having run its steps.
    poll.stop();
    EXPECT_TRUE(seen);
  }

  // A folder that does not exist gives an empty list, so a test that expects no files need not
  // create it. The names are sorted because a directory iterator promises no order.
  std::vector<std::string> FilesIn(const fs::path& Folder) {
    std::vector<std::string> names;
    if (fs::is_directory(Folder))
      for (const auto& entry : fs::directory_iterator(Folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Only the path is set here; the tests that export create the folder themselves.
  fs::path FOut = FHome.Root() / "bulk";
};

TEST_F(BulkExportTest, TheChosenKindsOfEveryTableAreWrittenAndTheEndIsToasted) {
  TfDataCompare& form = Open(ComparedProject());
  fs::create_directories(FOut);
  form.AskBulkFolder = [&](const std::string&) { return FOut.string(); };
  // Leftover toasts are closed first, since the checks below take the last visible one as this
  // export's result.
  orv::test::CloseAllToasts();
  RunBulk([&](TfBulkDataExport& dialog) {
    TBulkExportModel& rows = *dialog.Model();
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), "Export All");
    EXPECT_EQ(rows.data(rows.index(0, 2), Qt::DisplayRole).toString(), "people");
    EXPECT_EQ(rows.data(rows.index(0, 5), Qt::DisplayRole).toString(), "2");
    EXPECT_EQ(rows.data(rows.index(0, 7), Qt::CheckStateRole).toInt(), Qt::Checked) << "every kind starts chosen";
    // Where those header clicks land, the header shows the check-all picture (the checked
    // box's blue) and the check-none one.
    QHeaderView* header = dialog.Grid()->header();
    const QImage picture = header->viewport()->grab().toImage();
    // Counts the blue pixels in the strip from Left up to, but not including, Left + Width,
    // clipped to the picture so that a column partly scrolled out reads no pixel outside it.
    const auto blue_in = [&](int Left, int Width) {
      int count = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = std::max(Left, 0); x < std::min(Left + Width, picture.width()); ++x) {
          const QColor pixel = picture.pixelColor(x, y);
          // A pixel counts when its three channel distances from the blue add up to less than 40.
          // (0x30, 0x70, 0xC0) gives 2 + 5 + 8 = 15 and counts; white gives 209 + 138 + 55 = 402
          // and does not.
          count += std::abs(pixel.red() - 0x2E) + std::abs(pixel.green() - 0x75) + std::abs(pixel.blue() - 0xC8) < 40;
        }
      return count;
    };
    // In each kind's section the first 16 pixels hold the check-all picture and the next 18 the
    // check-none one. For a section starting at 300 these are 300 to 315 and 316 to 333.
    for (int column : {4, 5, 6, 7}) {
      EXPECT_GT(blue_in(header->sectionViewportPosition(column), 16), 20) << "check-all of column " << column;
      EXPECT_EQ(blue_in(header->sectionViewportPosition(column) + 16, 18), 0) << "check-none of column " << column;
    }
    // A column without boxes shows no blue at all, so the counts above come from the pictures and
    // not from the header's background.
    EXPECT_EQ(blue_in(header->sectionViewportPosition(3), header->sectionSize(3)), 0);
    // The second argument is the x position inside the section: 20 falls in the check-none strip,
    // while the 4 used further down falls in the check-all strip.
    dialog.HeaderClicked(7, 20); // clears "Export All" on every row
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(rows.data(rows.index(row, 7), Qt::CheckStateRole).toInt(), Qt::Unchecked) << row;
    dialog.CellClicked(0, 5); // people: no different rows
    EXPECT_EQ(rows.data(rows.index(0, 5), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    dialog.HeaderClicked(6, 4); // sets "In Target" everywhere: it was already
    EXPECT_EQ(rows.data(rows.index(2, 6), Qt::CheckStateRole).toInt(), Qt::Checked);
    dialog.ExportClicked();
  });
  Pump();
  // Column 7 is a choice of its own: clearing it left the kinds in columns 4 to 6 chosen, so
  // orders still gets its three files. The people table gets none, its box in column 5 having been
  // cleared.
  EXPECT_EQ(FilesIn(FOut), (std::vector<std::string>{"sales_orders_Diff.csv", "sales_orders_InSrc.csv",
                                                      "sales_orders_InTgt.csv"}));
  const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "Bulk Data Export complete");
  orv::test::CloseAllToasts();
}

TEST_F(BulkExportTest, AFailedTableIsToldWithItsReasonAndTheOthersAreStillWritten) {
  auto project = ComparedProject();
  // Items that are not a TDC_Result come back null and are passed over. Deleting the result file
  // behind orders before the form opens is what makes that one table fail.
  for (int i = 0; i < project->DataCompareResults()->Count(); ++i)
    if (auto* result = project->DataCompareResults()->As<TDC_Result>(i); result->SrcName == "orders")
      fs::remove(result->Filename);
  TfDataCompare& form = Open(project);
  fs::create_directories(FOut);
  form.AskBulkFolder = [&](const std::string&) { return FOut.string(); };
  orv::test::CloseAllToasts();
  // Nothing but Export is clicked, so RunBulk returning also shows that the dialog ends by itself
  // after a failed table.
  RunBulk([](TfBulkDataExport& dialog) { dialog.ExportClicked(); });
  Pump();
  const std::vector<std::string> files = FilesIn(FOut);
  EXPECT_NE(std::find(files.begin(), files.end(), "hr_people_Diff.csv"), files.end());
  const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_THAT(toasts.back(), StartsWith("Export failed with "));
  EXPECT_THAT(toasts.back(), HasSubstr("orders"));
  orv::test::CloseAllToasts();
}

TEST_F(BulkExportTest, CancelAndAnUnchosenFolderWriteNothing) {
  TfDataCompare& form = Open(ComparedProject());
  // An empty string stands for a folder question that was cancelled.
  form.AskBulkFolder = [&](const std::string&) { return std::string(); };
  orv::test::CloseAllToasts();
  RunBulk([](TfBulkDataExport& dialog) {
    dialog.ExportClicked(); // no folder: the dialog stays
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Plan().CurExportActive);
    // The refused export left the dialog open, so it has to be cancelled here for the export
    // command to return.
    dialog.CancelClicked();
  });
  Pump();
  EXPECT_TRUE(FilesIn(FOut).empty());
  EXPECT_TRUE(orv::test::VisibleToastTexts().empty());
}

TEST_F(BulkExportTest, TheDialogsTextsWidthsSortAndStartFolder) {
  TfDataCompare& form = Open(ComparedProject());
  std::string start;
  form.AskBulkFolder = [&](const std::string& Start) {
    start = Start;
    return std::string();
  };
  RunBulk([&](TfBulkDataExport& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Bulk Data Export");
    auto* info = dialog.findChild<QLabel*>("lInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_THAT(info->text().toStdString(), StartsWith("Bulk Export saves the data from each Table or View"));
    auto* format = dialog.findChild<QComboBox*>("cbFormat");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->currentText().toStdString(), "CSV");
    EXPECT_EQ(format->itemText(1).toStdString(), "HTML");
    auto* side = dialog.findChild<QCheckBox*>("cbSideBySide");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->text().toStdString(), "Use Side by Side Style");
    EXPECT_EQ(side->toolTip().toStdString(), "Use the side by side format to export data");
    EXPECT_EQ(dialog.findChild<QPushButton*>("bExport")->toolTip().toStdString(), "Export all selected items");
    // Fixed widths; owner and name share the rest.
    QTreeView* grid = dialog.Grid();
    // Columns 1 and 2 are left out because their widths depend on the space that remains.
    const std::pair<int, int> widths[] = {{0, 45}, {3, 85}, {4, 100}, {5, 100}, {6, 100}, {7, 100}};
    for (const auto& [column, width] : widths)
      EXPECT_EQ(grid->columnWidth(column), width) << column;
    // A click beside a kind's boxes widens a narrow column to 112.
    grid->setColumnWidth(5, 80);
    // The boxes take 16 + 18 = 34 pixels, so x = 50 lies beside them and changes the width instead
    // of the checks.
    dialog.HeaderClicked(5, 50);
    EXPECT_EQ(grid->columnWidth(5), 112);
    // Names sort case-insensitively, a second click the other way; "Export All" does not order.
    TBulkExportModel& rows = *dialog.Model();
    // The names are lowered before they are compared, as std::is_sorted on plain strings would put
    // "Zebra" before "apple".
    auto names = [&] {
      std::vector<std::string> shown;
      for (int row = 0; row < rows.rowCount(); ++row)
        shown.push_back(rows.data(rows.index(row, 2), Qt::DisplayRole).toString().toLower().toStdString());
      return shown;
    };
    dialog.HeaderClicked(2, 40);
    std::vector<std::string> sorted = names();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    dialog.HeaderClicked(2, 40);
    std::vector<std::string> reversed = names();
    EXPECT_TRUE(std::is_sorted(reversed.rbegin(), reversed.rend()));
    dialog.HeaderClicked(7, 60);
    // A click beside the boxes of column 7 must leave the rows as the second name click ordered
    // them.
    EXPECT_EQ(names(), reversed);
    dialog.ExportClicked(); // the folder dialog opens at the script folder; no folder chosen
    dialog.CancelClicked();
  });
  ASSERT_NE(FManager->Preferences()->LarchFolders(), nullptr);
  EXPECT_EQ(start, FManager->Preferences()->LarchFolders()->ScriptFolder);
}

TEST_F(BulkExportTest, TheShownDialogTakesItsSizeFromTheResultsPanelAsTheTabResizes) {
  TfDataCompare& form = Open(ComparedProject());
  struct Case {
    int Width;
    int Height;
  };
  const Case cases[] = {{1400, 900}, {900, 600}};
  RunBulk([&](TfBulkDataExport& dialog) {
    EXPECT_NE(qobject_cast<TVTHeaderView*>(dialog.Grid()->header()), nullptr) << "headers in the header colours";
    EXPECT_NE(qobject_cast<TVTHeaderView*>(form.Tree()->header()), nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
      form.Widget()->resize(c.Width, c.Height);
      // Resizing posts layout events, and handling those can post more, so several rounds run
      // before the geometry is read.
      for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
      const QWidget* info = form.Widget()->findChild<QWidget*>("pInfo");
      ASSERT_NE(info, nullptr);
      const int panel_top = info->geometry().top();
      // The panel reaches from the top of pInfo to the tab's bottom. With a top of 100 and a tab
      // height of 900 it is 800 high, and its centre lies at 100 + 400 = 500.
      const TPanelPlace place = BulkDialogPlace(c.Width, c.Height - panel_top);
      EXPECT_EQ(dialog.size(), QSize(place.Width, place.Height));
      // The dialog's centre goes through global coordinates, so the comparison holds whether or
      // not the dialog is a child of the tab. The two pixels of tolerance allow for halves rounded
      // differently.
      const QPoint centre = form.Widget()->mapFromGlobal(dialog.mapToGlobal(dialog.rect().center()));
      EXPECT_NEAR(centre.x(), c.Width / 2, 2) << "centred in the panel";
      EXPECT_NEAR(centre.y(), panel_top + (c.Height - panel_top) / 2, 2);
    }
    dialog.CancelClicked();
  });
  Pump();
}

} // namespace
} // namespace orv::ui
