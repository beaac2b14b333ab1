// QTest's checks inside GoogleTest tests: a wait that times out and a
// comparison that differs fail the test instead of leaving it quietly.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QString>
#include <QTimer>

#include "common/gui/tests/qt_app.h"

namespace quelda::test {
namespace {

bool reachedAfterCheck = false;

void WaitThatTimesOut() {
  QTRY_VERIFY_WITH_TIMEOUT(1 + 1 == 3, 20);
  reachedAfterCheck = true;
}

void ComparisonThatDiffers() {
  const QString text = "one";
  QTRY_COMPARE_WITH_TIMEOUT(text, QString("two"), 20);
  reachedAfterCheck = true;
}

void ChecksThatHold() {
  // Set by the event loop the wait keeps running.
  int n = 0;
  QTimer::singleShot(1, [&n] { n = 3; });
  QTRY_VERIFY_WITH_TIMEOUT(n == 3, 10000);
  QTRY_COMPARE(n, 3);
  QVERIFY(n == 3);
  QCOMPARE(0.1 + 0.2, 0.3);  // doubles compare as QTest compares them
  reachedAfterCheck = true;
}

TEST(QtChecks, FailedChecksFailTheTestAndLeaveIt) {
  App();
  reachedAfterCheck = false;
  EXPECT_NONFATAL_FAILURE(WaitThatTimesOut(), "QVERIFY(1 + 1 == 3)");
  EXPECT_FALSE(reachedAfterCheck);
  EXPECT_NONFATAL_FAILURE(ComparisonThatDiffers(), "QCOMPARE(text, QString(\"two\"))");
  EXPECT_FALSE(reachedAfterCheck);
}

TEST(QtChecks, ChecksThatHoldGoOn) {
  App();
  reachedAfterCheck = false;
  ChecksThatHold();
  EXPECT_TRUE(reachedAfterCheck);
}

}  // namespace
}  // namespace quelda::test
