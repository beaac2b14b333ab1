// The result graph window in the real frame on every kind of run it opens
// (the example, a breach, an internal-erosion, a stress and a rating run,
// and the example's auxiliary spillway): every View entry in a given order,
// in menu order, in reverse and by PageDown, with the Edit and File
// commands on each page. The program stays up and every page ends drawn or
// titled.
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "app/frame.h"
#include "app/tests/app_fixture.h"
#include "common/gui/canvas_widget.h"
#include "common/gui/messages.h"
#include "common/gui/print_dialog.h"
#include "common/process.h"
#include "results/graph_catalogue.h"
#include "results/result_commands.h"
#include "results/result_graph_window.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;
using quelda::testsupport::TempDir;

// Runs of the fixture decks, made once by the dam engine.
class Runs {
 public:
  Runs() {
    const std::string data = std::string(QUELDA_TEST_DATA) + "/dam/";
    const std::map<std::string, std::string> decks = {
        {"EXAMPLE", std::string(QUELDA_SOURCE_DIR) + "/examples/Example/EXAMPLE.QLC"},
        {"BREACH", data + "breach/BREACH.QLC"},
        {"INTERNAL", data + "internal/INTERNAL.QLC"},
        {"BREACH_STRESS", data + "BREACH_STRESS.QLC"},
        {"PRISM", data + "PRISM.QLC"}};
    for (const auto& [name, src] : decks) {
      const fs::path deck = dir.path / (name + ".QLC");
      fs::copy_file(src, deck, fs::copy_options::overwrite_existing);
      ExecCmd(std::string(QUELDA_BIN_DIR) + "/QueldaSim", {deck.string()}, dir.path.string());
    }
    // The example's auxiliary spillway run in its run folder.
    fs::create_directories(dir.path / "EXAMPLE");
    for (const auto& e : fs::directory_iterator(std::string(QUELDA_TEST_DATA) + "/spillgraphs/EXAMPLE1_0"))
      fs::copy_file(e.path(), dir.path / "EXAMPLE" / e.path().filename(), fs::copy_options::overwrite_existing);
  }
  QString Path(const std::string& relative) const {
    return QString::fromStdString((dir.path / relative).string());
  }

  TempDir dir{"quelda-graphwalk-"};
};

Runs& TheRuns() {
  static Runs runs;
  return runs;
}

enum class Order { Given, Menu, Reverse, PageDown };

struct WalkCase {
  const char* name;
  const char* deck;
  bool internal;
  bool spillway;
  Order order;
  std::vector<int> entries;  // Order::Given only
};

// A picture that holds anything but its background.
bool Drawn(const CanvasWidget* pic) {
  const QImage& image = pic->canvas().Image();
  if (image.isNull()) return false;
  const QRgb back = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != back) return true;
  return false;
}

class ResultGraphWalk : public test::AppFixture {
 protected:
  void SetUp() override {
    test::AppFixture::SetUp();
    TheRuns();
    SetFileChooser([this](QWidget*, const FileRequest&) { return QStringList{tmp.filePath("graph.bmp")}; });
    SetPrinterChooser([this](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(tmp.filePath("graph.pdf"));
      return true;
    });
  }
  void TearDown() override {
    SetFileChooser({});
    SetPrinterChooser({});
    CurrentPrinter().setOutputFileName(QString());
    test::AppFixture::TearDown();
  }

  static QAction* MenuItem(ResultGraphWindow& w, const QString& objectName) {
    for (QMenu* m : w.Menus())
      for (QAction* a : m->actions())
        if (a->objectName() == objectName) return a;
    return nullptr;
  }

  static bool Selectable(ResultGraphWindow& w, int entry) {
    QAction* a = w.ViewEntry(entry);
    return a->isVisible() && !a->isSeparator() && MenuGraphMap()[entry] >= 0;
  }

  // The page of `entry` is in front and ends drawn or titled.
  void ExpectPage(ResultGraphWindow& w, int entry, const std::string& where) {
    const int g = MenuGraphMap()[entry];
    EXPECT_EQ(w.ShownGraph(), g) << where;
    if (g == 17) {
      // The upper panel always shows something: a frame or the page's title.
      EXPECT_TRUE(QTest::qWaitFor([&] { return Drawn(w.SecondPanel()); }, 10000)) << where;
      if (w.Slider()->isVisible()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Drawn(w.Canvas(17)); }, 10000)) << where;
      }
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return Drawn(w.Canvas(g)); }, 10000)) << where;
    }
  }

  // The Edit commands and the tools on the page shown, then Copy, Save As
  // and Print; the page stays drawn.
  void UseThePage(ResultGraphWindow& w, int entry, const std::string& where) {
    const int g = MenuGraphMap()[entry];
    CanvasWidget* pic = g == 17 ? w.SecondPanel() : w.Canvas(g);
    const QPoint mid(pic->width() / 2, pic->height() / 2);
    for (const char* tool : {"mnuZoomIn", "mnuPointer", "mnuDrag", "mnuPan", "mnuZoomOut"}) {
      if (QAction* a = MenuItem(w, tool)) {
        a->trigger();
        QTest::mouseClick(pic, Qt::LeftButton, {}, mid);
      }
    }
    if (QAction* frame = MenuItem(w, "mnuFrame")) frame->trigger();
    MenuItem(w, "mnuCopyToClipboard")->trigger();
    // The group overlays of the spillway graphs, off and on again.
    for (QAction* a : w.ViewMenu()->actions())
      if (a->isVisible() && a->isCheckable()) {
        a->trigger();
        a->trigger();
      }
    ExpectPage(w, entry, where + " after the tools");
  }

  void Walk(const WalkCase& c) {
    Frame f;
    ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
    f.show();
    const Runs& runs = TheRuns();
    const QString deck = runs.Path(std::string(c.deck) + ".QLC");
    ASSERT_TRUE(RunCommand("results.open", &f, "Graphics",
                           {runs.Path("EXAMPLE/EXAMPLE1_0.P2D"), deck, c.internal ? "-1" : "0",
                            c.spillway ? "-1" : "0"}));
    QPointer<ResultGraphWindow> w = LoadedResultGraphs(f);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 10000));

    std::vector<int> visible;
    for (int e = 0; e < kViewEntryCount; ++e)
      if (Selectable(*w, e)) visible.push_back(e);
    ASSERT_FALSE(visible.empty());

    auto visit = [&](int entry, const std::string& how) {
      const std::string where = std::string(c.name) + " " + how + " entry " + std::to_string(entry);
      w->ViewEntry(entry)->trigger();
      ASSERT_TRUE(w) << where;
      ExpectPage(*w, entry, where);
    };
    switch (c.order) {
      case Order::Given:
        for (int e : c.entries) {
          ASSERT_TRUE(Selectable(*w, e)) << c.name << " " << e;
          visit(e, "given");
        }
        break;
      case Order::Menu:
      case Order::Reverse: {
        std::vector<int> order = visible;
        if (c.order == Order::Reverse) std::reverse(order.begin(), order.end());
        for (int e : order) {
          visit(e, c.order == Order::Menu ? "menu" : "reverse");
          UseThePage(*w, e, std::string(c.name) + " entry " + std::to_string(e));
        }
        break;
      }
      case Order::PageDown: {
        // PageDown from the first entry; where paging stops at a separator
        // the next entry is chosen from the View menu.
        std::set<int> seen;
        int entry = visible.front();
        visit(entry, "first");
        seen.insert(entry);
        while (seen.size() < visible.size()) {
          const int g = w->ShownGraph();
          QWidget* focus = g == 17 ? static_cast<QWidget*>(w->SecondPanel()) : w->Canvas(g);
          QTest::keyClick(focus, Qt::Key_PageDown);
          ASSERT_TRUE(w);
          int next = -1;
          for (int e : visible)
            if (e > entry && MenuGraphMap()[e] == w->ShownGraph()) {
              next = e;
              break;
            }
          if (next < 0) {
            // Paging stopped: the next entry from the menu.
            const auto it = std::upper_bound(visible.begin(), visible.end(), entry);
            ASSERT_NE(it, visible.end()) << c.name;
            next = *it;
            visit(next, "after a stop");
          } else {
            ExpectPage(*w, next, std::string(c.name) + " PageDown to " + std::to_string(next));
          }
          entry = next;
          seen.insert(entry);
        }
        break;
      }
    }
    // Windows > Cascade: the page in front stays drawn.
    MenuItem(*w, "mnuCascade")->trigger();
    for (int e : visible)
      if (MenuGraphMap()[e] == w->ShownGraph()) {
        ExpectPage(*w, e, std::string(c.name) + " cascaded");
        break;
      }
    // File commands on the last page, then Exit.
    MenuItem(*w, "mnuSaveAs")->trigger();
    EXPECT_TRUE(QFile::exists(tmp.filePath("graph.bmp"))) << c.name;
    MenuItem(*w, "mnuPrint")->trigger();
    EXPECT_GT(QFileInfo(tmp.filePath("graph.pdf")).size(), 0) << c.name;
    MenuItem(*w, "mnuExit")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
  }
};

TEST_F(ResultGraphWalk, EveryViewEntryOfEveryRunDrawsAndKeepsTheProgramUp) {
  const std::vector<int> noHeadcutCrash = {0, 1, 2, 4, 5, 12, 13, 14};
  const WalkCase cases[] = {
      // A run without headcut rows: the sequence that once recursed without end.
      {"example", "EXAMPLE", false, false, Order::Given, noHeadcutCrash},
      {"example", "EXAMPLE", false, false, Order::Menu, {}},
      {"example", "EXAMPLE", false, false, Order::Reverse, {}},
      {"example", "EXAMPLE", false, false, Order::PageDown, {}},
      {"breach", "BREACH", false, false, Order::Given, noHeadcutCrash},
      {"breach", "BREACH", false, false, Order::Menu, {}},
      {"breach", "BREACH", false, false, Order::Reverse, {}},
      {"breach", "BREACH", false, false, Order::PageDown, {}},
      {"internal", "INTERNAL", true, false, Order::Menu, {}},
      {"internal", "INTERNAL", true, false, Order::Reverse, {}},
      {"internal", "INTERNAL", true, false, Order::PageDown, {}},
      {"stress", "BREACH_STRESS", false, false, Order::Menu, {}},
      {"stress", "BREACH_STRESS", false, false, Order::Reverse, {}},
      {"stress", "BREACH_STRESS", false, false, Order::PageDown, {}},
      {"rating", "PRISM", false, false, Order::Menu, {}},
      {"rating", "PRISM", false, false, Order::Reverse, {}},
      {"rating", "PRISM", false, false, Order::PageDown, {}},
      {"spillway", "EXAMPLE", false, true, Order::Menu, {}},
      {"spillway", "EXAMPLE", false, true, Order::Reverse, {}},
      {"spillway", "EXAMPLE", false, true, Order::PageDown, {}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Walk(c);
    if (HasFatalFailure()) return;
  }
  for (const Message& m : messages) ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
}

}  // namespace
}  // namespace quelda
