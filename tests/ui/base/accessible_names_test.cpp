// The names every window gets for assistive tools: a label before a field in its layout names
// the field, a button without words is named by its hint, and hints keep their line breaks.

#include "ui/base/accessible_names.h"
#include "ui/support/a11y_audit.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(AccessibleNamesTest, LabelsNameTheFieldsTheyStandBeforeWhenTheWindowShows) {
  QWidget window;
  auto* grid = new QGridLayout(&window);
  auto* server = new QLineEdit(&window);
  auto* port = new QLineEdit(&window);
  auto* named = new QLineEdit(&window);
  named->setAccessibleName("Own name");
  auto* lonely = new QLineEdit(&window);
  grid->addWidget(new QLabel("Server:", &window), 0, 0);
  grid->addWidget(server, 0, 1);
  grid->addWidget(new QLabel("Port:", &window), 1, 0);
  auto* row = new QHBoxLayout;
  row->addWidget(port);
  row->addStretch();
  grid->addLayout(row, 1, 1);
  grid->addWidget(new QLabel("Other:", &window), 2, 0);
  grid->addWidget(named, 2, 1);
  grid->addWidget(lonely, 3, 1);
  auto* column = new QVBoxLayout;
  auto* kind = new QComboBox(&window);
  column->addWidget(new QLabel("Kind:", &window));
  column->addWidget(kind);
  grid->addLayout(column, 4, 0, 1, 2);
  auto* browse = new QPushButton("...", &window);
  browse->setToolTip("Choose the file\rin a dialog");
  grid->addWidget(browse, 5, 0);
  auto* count = new QPushButton(" 4", &window);
  grid->addWidget(count, 5, 1);
  window.show();

  EXPECT_EQ(test::AccessibleNameOf(server), "Server:");
  EXPECT_EQ(test::AccessibleNameOf(port), "Port:");
  EXPECT_EQ(test::AccessibleNameOf(named), "Own name");
  EXPECT_EQ(test::AccessibleNameOf(kind), "Kind:");
  EXPECT_EQ(browse->toolTip(), "Choose the file\nin a dialog") << "the hint keeps its line break";
  EXPECT_EQ(test::AccessibleNameOf(browse), "Choose the file");
  // What is left the audit names: the field with no label and the count without a hint.
  const auto faults = test::A11yFaults(&window);
  ASSERT_EQ(faults.size(), 2u) << test::DescribeA11yFaults(faults);
  EXPECT_EQ(faults[0].Path, "QWidget/QLineEdit");
  EXPECT_EQ(faults[0].Fault, "input without a name");
  EXPECT_EQ(faults[1].Fault, "button without a name (reads \"4\")");
  // A hint given later names the button then.
  count->setToolTip("Rows that differ");
  EXPECT_EQ(test::AccessibleNameOf(count), "Rows that differ");
  count->setToolTip("Rows that match");
  EXPECT_EQ(test::AccessibleNameOf(count), "Rows that match") << "a later hint replaces the one it gave";
}

// The buttons Qt puts inside a line edit have no caption and no hint: the clear button is read
// as "Clear", an added action by its text.
TEST(AccessibleNamesTest, ALineEditsClearButtonAndActionsAreNamed) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->addWidget(new QLabel("Search:", &window));
  auto* search = new QLineEdit(&window);
  search->setClearButtonEnabled(true);
  search->setText("orders"); // the clear button shows only over a text
  QAction* go = search->addAction(QIcon(), QLineEdit::LeadingPosition);
  go->setText("&Find next");
  column->addWidget(search);
  window.show();
  QStringList names;
  for (QAbstractButton* button : search->findChildren<QAbstractButton*>())
    names << QString::fromStdString(test::AccessibleNameOf(button));
  names.sort();
  EXPECT_EQ(names, (QStringList{"Clear", "Find next"}));
  const auto faults = test::A11yFaults(&window);
  EXPECT_TRUE(faults.empty()) << test::DescribeA11yFaults(faults);
}

} // namespace
} // namespace orv::ui
