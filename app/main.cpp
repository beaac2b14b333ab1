// QueldaC: the interactive program's multiple-document frame.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow frame;
  frame.setWindowTitle("Quelda");
  frame.setCentralWidget(new QMdiArea(&frame));
  frame.resize(1024, 768);
  frame.show();
  return app.exec();
}
