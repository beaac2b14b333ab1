// The run commands and the windows open when they start, in the frame
// offscreen with the real engines on a copy of the example project: the
// windows the user has open stay open, and those a command covered are back
// as they were, the active one active again.
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "common/gui/data_grid.h"
#include "common/gui/window_helpers.h"
#include "results/result_graph_window.h"
#include "summaries/summary_window.h"

namespace quelda {
namespace {

QMdiSubWindow* SubOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

// What a command left posted (queued calls, then deletions) runs, as the
// event loop runs it once the command returns: a window the command closed
// is gone afterwards.
void RunPostedEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RunWindows : public test::AppFixture {
 protected:
  // A frame, shown, with a copy of the example deck open in a project.
  void Open(Frame& f) {
    dir = MakeProject(QStringLiteral("Example%1").arg(++opened_));
    const QString deck = dir + "/EXAMPLE.QLC";
    for (const char* name : {"EXAMPLE.QLC", "EXAMPLE.AS1"}) {
      ASSERT_TRUE(QFile::copy(QUELDA_SOURCE_DIR "/examples/Example/" + QString(name), dir + "/" + name));
      QFile::setPermissions(dir + "/" + name, QFile::ReadOwner | QFile::WriteOwner);
    }
    f.show();
    ASSERT_EQ(f.Load({"QueldaC", deck}), Frame::StartResult::Running);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, 10000));
    messages.clear();
  }
  // The summary table, maximised, behind the active home screen.
  static QMdiSubWindow* TableBehindHome(Frame& f) {
    f.Home()->mnuSummaryTable->trigger();
    QMdiSubWindow* table = SubOf(f.ChildWindow(2));
    if (!table) return nullptr;
    table->showMaximized();
    f.ShowHome();
    return table;
  }
  QString dir;
  int opened_ = 0;
};

// Check File and Simulate All Files started from the home screen with the
// summary table maximised behind it: when the command ends the table is
// maximised still and the home screen active.
TEST_F(RunWindows, ACommandGivesBackTheWindowsItCovered) {
  const struct {
    const char* name;
    QAction* HomeScreen::*item;
  } commands[] = {{"Check File", &HomeScreen::mnuCheckFile}, {"Simulate All Files", &HomeScreen::mnuRebuildAll}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    Frame f;
    Open(f);
    QPointer<QMdiSubWindow> table = TableBehindHome(f);
    ASSERT_TRUE(table);
    QTRY_COMPARE(f.mdiArea()->activeSubWindow(), f.HomeSubWindow());
    ASSERT_TRUE(table->isMaximized());
    const QRect geometry = table->geometry();
    answers = {QMessageBox::No, QMessageBox::No, QMessageBox::No};
    (f.Home()->*c.item)->trigger();
    ASSERT_TRUE(table);
    // The error table a check may bring up is closed by the user.
    if (QWidget* errors = f.ChildWindow(6)) SubOf(errors)->close();
    f.ShowHome();
    QTRY_COMPARE(f.mdiArea()->activeSubWindow(), f.HomeSubWindow());
    EXPECT_TRUE(table->isVisible());
    QTRY_VERIFY(table->isMaximized());
    EXPECT_EQ(table->geometry(), geometry);
  }
}

// Run Simulation redraws an open result graph window and leaves it open.
TEST_F(RunWindows, RunSimulationLeavesTheResultGraphWindowOpen) {
  Frame f;
  Open(f);
  f.Home()->mnuBuildFile->trigger();
  auto* table = qobject_cast<SummaryTableWindow*>(f.ChildWindow(2));
  ASSERT_TRUE(table) << LastText().toStdString();
  DataGrid* entries = table->GridOf(SummaryTableWindow::Grid::Entries);
  bool chosen = false;
  for (int k = 1; k < entries->Rows() && !chosen; ++k)
    if (entries->CellText(k, 0) == "EXAMPLE") table->ClickCell(SummaryTableWindow::Grid::Entries, k, 0), chosen = true;
  for (int k = 1; k < entries->Cols() && !chosen; ++k)
    if (entries->CellText(0, k) == "EXAMPLE") table->ClickCell(SummaryTableWindow::Grid::Entries, 0, k), chosen = true;
  ASSERT_TRUE(chosen);
  table->cmdGraph->click();
  QPointer<QWidget> graphs = f.ChildWindow(3);
  ASSERT_TRUE(graphs);
  QPointer<QMdiSubWindow> sub = SubOf(graphs);
  ASSERT_TRUE(sub);
  f.ShowHome();
  answers = {QMessageBox::Yes, QMessageBox::Yes};
  f.Home()->mnuBuildFile->trigger();
  RunPostedEvents();
  ASSERT_TRUE(graphs);
  ASSERT_TRUE(sub);
  EXPECT_EQ(f.ChildWindow(3), graphs.data());
  EXPECT_TRUE(sub->isVisible());
  EXPECT_EQ(sub->windowTitle(), "Graphics [ " + dir + "/EXAMPLE.QLC ]");
}

// Convert All unloads the input windows only: the summary table stays.
TEST_F(RunWindows, ConvertAllLeavesTheSummaryTableOpen) {
  Frame f;
  Open(f);
  f.Home()->mnuSummaryTable->trigger();
  QPointer<QWidget> table = f.ChildWindow(2);
  ASSERT_TRUE(table);
  f.ShowHome();
  f.Home()->mnuConvertAll->trigger();
  ASSERT_TRUE(QFile::exists(dir + "/New/EXAMPLEP.p2c"));
  RunPostedEvents();
  ASSERT_TRUE(table);
  EXPECT_EQ(f.ChildWindow(2), table.data());
  EXPECT_EQ(f.project().childWindowOpen[2], -1);
  EXPECT_TRUE(SubOf(table)->isVisible());
}

}  // namespace
}  // namespace quelda
