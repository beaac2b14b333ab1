// QueldaC: the interactive program.
#include <QApplication>

#include "app/frame.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quelda C");
  quelda::Frame frame;
  // The frame is on screen while it starts, so that its messages have a
  // window behind them.
  frame.show();
  if (frame.Load(QApplication::arguments()) == quelda::Frame::StartResult::Exit) return 1;
  return QApplication::exec();
}
