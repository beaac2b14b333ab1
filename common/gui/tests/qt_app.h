// The QApplication of a GUI test program, created on first use and kept to
// the end of the program. Every test process gets a settings store of its
// own, so tests running side by side never see each other's settings.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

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
