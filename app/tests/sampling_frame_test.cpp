// The distribution editor inside the frame: the Range command opens it as a
// child window on the open project's material, and unloading the input
// screens closes it.
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "app/frame.h"
#include "app/tests/app_fixture.h"
#include "project/project.h"
#include "sampling/gui/dist_window.h"
#include "sampling/gui/sampling_commands.h"

namespace quelda::test {
namespace {

using AppSampling = AppFixture;

TEST_F(AppSampling, RangeCommandOpensTheEditorOnTheOpenProject) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  f.project().materialRecords(0, 1).plasticityIndex = "14";
  QWidget screen;

  ASSERT_TRUE(RunCommand("sampling.range", &screen, "Range", {"1", "1"}));
  QPointer<DistWindow> w = LoadedDistWindow(f);
  ASSERT_TRUE(w);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(w->parentWidget()->isVisibleTo(&f));
  EXPECT_EQ(f.mdiArea()->activeSubWindow(), w->parentWidget());
  EXPECT_FALSE(screen.isEnabled());
  EXPECT_EQ(w->findChild<QLineEdit*>("txtOne")->text(), "14");

  w->findChild<QLineEdit*>("txtOne")->setText("15");
  ASSERT_TRUE(w->Ok());
  EXPECT_EQ(f.project().materialRecords(0, 1).plasticityIndex, "15");
  EXPECT_EQ(f.project().dataChanged, -1);
  EXPECT_TRUE(screen.isEnabled());

  // Shown again, then unloaded with the input screens: the close goes
  // through although no OK was given.
  ASSERT_TRUE(RunCommand("sampling.range", &screen, "Range", {"1", "5"}));
  UnloadInputScreens(f.project());
  QTRY_VERIFY_WITH_TIMEOUT(!w, 10000);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(screen.isEnabled());
}

}  // namespace
}  // namespace quelda::test
