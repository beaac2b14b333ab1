// Times the result viewer on a long listing: a 50,000-line report opened
// into the dam report tab, shown, and searched for a text on its last line.
// Build and run:  cmake --build <build> --target viewer_bench && <build>/bench/viewer_bench
// (offscreen unless a display is named).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/gui/settings_store.h"
#include "project/project.h"
#include "viewer/viewer_dialogs.h"
#include "viewer/viewer_window.h"

int main(int argc, char* argv[]) {
  // Qt picks its platform plugin while QApplication is constructed, so both environment variables
  // have to be set before that line.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  // Settings go to a temporary directory, so the run neither reads nor changes the user's own.
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.path() + "/LONG.OUT";
  {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // Rows 1 to 49,999, and the line written after the loop makes 50,000.
    for (int k = 1; k < 50000; ++k)
      f.write(QStringLiteral("%1  %2 %3 cfs @ %4 hours  routing table row of a long listing\r\n")
                  .arg(k, 7).arg(100.0 + k * 0.001, 10, 'f', 3).arg(k % 977, 8).arg(k * 0.1, 8, 'f', 1)
                  .toLatin1());
    f.write("  Last line: END OF LISTING\r\n");
  }
  // Answers the find prompt without a dialog. The text is lower case while the check below expects
  // capitals, so the run passes only if the search ignores case.
  quelda::SetViewerDialogs({.find = [](QWidget*, const QString&) -> std::optional<QString> {
    return QString("end of listing");
  }});
  quelda::Project project;
  project.summaryRunCount = 1;
  std::vector<double> open, shown, found, total;
  for (int run = 0; run < 5; ++run) {
    quelda::ViewerWindow w(project);
    w.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    w.OpenFile(path, 3);
    // a, b and c are readings of one running timer; the differences taken below separate opening,
    // showing and finding.
    const double a = t.nsecsElapsed() / 1e6;
    w.SetCurrentTab(3);
    // repaint() paints at once instead of queuing an event, so the drawing falls inside the
    // measured time.
    w.repaint();
    const double b = t.nsecsElapsed() / 1e6;
    w.mnuFind_Click();
    w.repaint();
    const double c = t.nsecsElapsed() / 1e6;
    if (w.Box(3)->textCursor().selectedText() != "END OF LISTING") {
      std::fprintf(stderr, "search did not find the last line\n");
      return 1;
    }
    open.push_back(a);
    shown.push_back(b - a);
    found.push_back(c - b);
    total.push_back(c);
  }
  // Takes its argument by value, so sorting leaves the caller's run order alone; of five values it
  // returns the third smallest.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("50,000-line listing, median of 5 runs (ms): open %.1f, show %.1f, find at the end %.1f, total %.1f\n",
              median(open), median(shown), median(found), median(total));
  // Exit status 2 means the median total reached one second; 1 is kept for a failed search.
  return median(total) < 1000.0 ? 0 : 2;
}
