// The QApplication of a GUI test program, created on first use and kept to
// the end of the program. Every test process gets a settings store of its
// own, so tests running side by side never see each other's settings.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// QTest's checks report to a QTest run, which a GoogleTest program has not:
// a failed QVERIFY or QCOMPARE (and so a QTRY_VERIFY or QTRY_COMPARE that
// timed out) would leave the test quietly, as if it had passed. Here they
// report the failure to GoogleTest and leave the test as before. QTest is
// included first, so that no later include puts its own forms back.
#undef QVERIFY
#define QVERIFY(statement)                                              \
  do {                                                                  \
    if (!static_cast<bool>(statement)) {                                \
      ADD_FAILURE_AT(__FILE__, __LINE__) << "QVERIFY(" #statement ")";  \
      return;                                                           \
    }                                                                   \
  } while (false)
#undef QCOMPARE
#define QCOMPARE(actual, expected)                                                   \
  do {                                                                               \
    if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) { \
      ADD_FAILURE_AT(__FILE__, __LINE__) << "QCOMPARE(" #actual ", " #expected ")";  \
      return;                                                                        \
    }                                                                                \
  } while (false)

namespace quelda::test {

inline QApplication* App() {
  static QTemporaryDir settingsDir;
  static const bool settingsSet = [] {
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    return true;
  }();
  (void)settingsSet;
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance()
                                 ? qobject_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return app;
}

}  // namespace quelda::test
