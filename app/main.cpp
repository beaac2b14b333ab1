// QueldaC: the interactive program.
#include <QApplication>

#include <QIcon>

#include "app/frame.h"
#include "app/home_screen.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quelda C");
  QApplication::setWindowIcon(QIcon(quelda::HomePicture(64, 64)));
  quelda::Frame frame;
  // The frame is on screen while it starts, so that its messages have a
  // window behind them.
  frame.show();
  if (frame.Load(QApplication::arguments()) == quelda::Frame::StartResult::Exit) return 1;
  return QApplication::exec();
}
