// The QApplication of a GUI test program, created on first use and kept to
// the end of the program.
#pragma once

#include <QApplication>

namespace quelda::test {

inline QApplication* App() {
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance()
                                 ? qobject_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return app;
}

}  // namespace quelda::test
