// Times the Hydrograph Data screen on full tables, with the screen on view:
// numbering 5000 rows of the time column, importing a 5000-line TAB file,
// converting 5000 rows to the variable table and re-sampling them back, and
// an Edit command (Insert Row) on 5000 points.
// Build and run:  cmake --build <build> --target hydro_bench && <build>/bench/hydro_bench
// (offscreen unless a display is named). Exit status 2 when a median passes
// 0.3 s.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "common/gui/messages.h"
#include "common/gui/shell.h"
#include "common/gui/tests/test_shell.h"
#include "project/change_tracker.h"
#include "project/project.h"
#include "screens/hydro_convert.h"
#include "screens/hydrograph_screen.h"
#include "screens/screen_set.h"

namespace {

using namespace quelda;

// A frame's services, enough for the input screens.
class BenchShell : public test::TestShellBase {
 public:
  BenchShell() {
    InitScreenList(project());
    window().resize(1200, 900);
    QObject::connect(MdiArea(), &QMdiArea::subWindowActivated, MdiArea(), [](QMdiSubWindow* sub) {
      if (auto* owner = sub ? dynamic_cast<MenuOwner*>(sub->widget()) : nullptr) owner->Activated();
    });
    SetShell(this);
    window().show();
  }
  ~BenchShell() override { SetShell(nullptr); }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.path() + "/flows.txt";
  {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (int k = 0; k < 5000; ++k)
      f.write(QStringLiteral("%1\t%2\r\n").arg(k * 0.25).arg(100 + (k % 400) * 2.5).toLatin1());
  }
  SetMessageHandler([](QWidget*, const Message& m) {
    std::fprintf(stderr, "message: %s\n", m.text.toLocal8Bit().constData());
    return QMessageBox::Ok;
  });
  SetFileChooser([&](QWidget*, const FileRequest&) { return QStringList{path}; });
  RegisterScreenCommands();
  BenchShell shell;
  ScreenSet::Of(shell).Show(5);
  auto* s = dynamic_cast<HydrographDataScreen*>(ScreenSet::Of(shell).Screen(5, false));
  InputStore& in = shell.project().inputs;
  QApplication::processEvents();

  auto time = [](const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
  };
  std::vector<double> renumber, import, toVariable, toConstant, insertRow;
  for (int run = 0; run < 5; ++run) {
    in.SetText("frmHydrographData.txtConst", "0.25");
    in.SelectOption("frmHydrographData.optConst");
    QApplication::processEvents();
    renumber.push_back(time([&] { SetRowNum(in, 0.5 + run); }));
    import.push_back(time([&] { s->ImportTab(); }));
    in.SetText("frmHydrographData.txtDesired", "0.25");
    toConstant.push_back(time([&] { s->Convert(); }));
    toVariable.push_back(time([&] { s->Convert(); }));
    s->varTable->SetCurrentCell(2, 1);
    insertRow.push_back(time([&] { s->varTable->Shift(GridTable::HydrographVariable, GridCommand::InsertLine); }));
  }
  if (in.Cell("frmHydrographData.grdTable", 5000, 1).empty() || in.Cell("frmHydrographData.varTable", 5000, 1).empty()) {
    std::fprintf(stderr, "the tables were not filled\n");
    return 1;
  }
  const double worst = std::max({Median(renumber), Median(import), Median(toConstant), Median(toVariable),
                                 Median(insertRow)});
  std::printf(
      "5000-row hydrograph, screen on view, median of 5 runs (ms): renumber %.1f, TAB import %.1f, "
      "variable -> constant %.1f, constant -> variable %.1f, Insert Row %.1f\n",
      Median(renumber), Median(import), Median(toConstant), Median(toVariable), Median(insertRow));
  return worst < 300.0 ? 0 : 2;
}
