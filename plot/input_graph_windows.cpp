/*
 * Opens the input-data graph windows and fills them with data read anew from the project's input
 * store. The free functions share one path: find the loaded window by form name or create and show
 * one, give its view the new data, then redraw and frame it. The view must hold the data before
 * Redraw, because drawing works from the view and not from the store. The structure window adds a
 * menu that picks one of three curves, and keeps its check marks in step with the view's checked
 * number.
 */
#include "plot/input_graph_windows.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiSubWindow>
#include <QMenu>

#include "common/gui/help_topics.h"
#include "common/gui/shell.h"
#include "plot/graph_window_parts.h"
#include "project/project.h"

namespace quelda {

namespace {

constexpr int kStandardWidthTwips = 8450, kStandardHeightTwips = 7200;

int ChildWidth(const Project& p) { return p.childWidth > 0 ? p.childWidth : kStandardWidthTwips; }
int ChildHeight(const Project& p) { return p.childHeight > 0 ? p.childHeight : kStandardHeightTwips; }

// The window of `form` that is loaded in the frame, brought back to its
// normal state; null when it is not loaded.
template <typename W>
W* ReuseLoaded(const QString& form) {
  // qobject_cast gives null both when nothing is loaded under this name and when the loaded form
  // is of another type, so the caller then builds a new window.
  auto* open = qobject_cast<W*>(LoadedForm(form));
  if (open) CurrentShell()->ShowForm(form);
  return open;
}

void HideForm(const QString& form) {
  QWidget* w = LoadedForm(form);
  if (!w) return;
  // In the frame the form sits inside a QMdiSubWindow; hiding just the form would leave its empty
  // subwindow on screen.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    sub->hide();
  else
    w->hide();
}

PlotWindowConfig ProfileConfig(const QString& caption) {
  PlotWindowConfig c{kProfileGraphForm, caption, HelpTopicOfProfileCaption(caption),
                     ReturnFormOfProfileCaption(caption)};
  c.redrawTwice = true;
  c.readoutInForeground = true;
  return c;
}

}  // namespace

// ---------------------------------------------------------------- hydrograph

PlotWindow* PlotHydrograph(Project& project) {
  PlotWindow* window = ReuseLoaded<PlotWindow>(kHydroGraphForm);
  if (!window) {
    window = new PlotWindow(project, {kHydroGraphForm, "Graph", kHelpHydrographDataTable,
                                      "frmHydrographData"});
    ShowInFrame(window, kStandardWidthTwips, kStandardHeightTwips);
  }
  SetHydrographView(window->view(), ReadHydrograph(project.inputs));
  window->setWindowTitle("Hydrograph");
  window->Redraw();
  window->mnuFrame_Click();
  if (Shell* shell = CurrentShell()) shell->ShowForm(kHydroGraphForm);
  HideForm("frmHydrographData");
  return window;
}

// ---------------------------------------------------------------- profiles and ratings

PlotWindow* PlotProfileTable(Project& project, const ProfileGraphData& data) {
  PlotWindow* window = ReuseLoaded<PlotWindow>(kProfileGraphForm);
  if (!window) {
    window = new PlotWindow(project, ProfileConfig("Graph"), std::make_unique<ProfileView>());
    ShowInFrame(window, ChildWidth(project), ChildHeight(project));
  }
  // A reused window may still carry another table's caption, return form and help topic, and a new
  // one starts as "Graph", which leads back to no form. Reconfiguring before the redraw covers
  // both.
  window->Reconfigure(ProfileConfig(data.caption));
  // The cast relies on this form being constructed with a ProfileView, as above.
  static_cast<ProfileView&>(window->view()).Set(data);
  window->Redraw();
  window->mnuFrame_Click();
  if (Shell* shell = CurrentShell()) shell->ShowForm(kProfileGraphForm);
  return window;
}

PlotWindow* PlotDamCrestProfile(Project& project) {
  return PlotProfileTable(project, ReadDamCrestProfile(project.inputs));
}
PlotWindow* PlotAuxSpillwayProfile(Project& project) {
  return PlotProfileTable(project, ReadAuxSpillwayProfile(project.inputs));
}
PlotWindow* PlotTailwaterRating(Project& project) {
  return PlotProfileTable(project, ReadTailwaterRating(project.inputs));
}
PlotWindow* PlotAuxRating(Project& project, int spillwayIndex) {
  return PlotProfileTable(project, ReadAuxRating(project.inputs, spillwayIndex));
}

// ---------------------------------------------------------------- structure table

StructureGraphWindow::StructureGraphWindow(Project& project, QWidget* parent)
    : PlotWindow(project,
                 [] {
                   PlotWindowConfig c{kStructureGraphForm, "Structure Graphs", kHelpStructureTable,
                                      "frmStructureTable"};
                   c.readoutInForeground = true;
                   return c;
                 }(),
                 std::make_unique<StructureView>(), parent),
      project_(project) {
  mnuView = new QMenu("&View", this);
  mnuView->setObjectName("mnuView");
  const char* captions[] = {"&PS Discharge", "Storage &Volume", "Surface &Area"};
  for (int n = 1; n <= 3; ++n) {
    QAction* a = mnuView->addAction(captions[n - 1]);
    a->setObjectName(QString("mnuGraph(%1)").arg(n));
    a->setCheckable(true);
    a->setEnabled(false);
    // triggered fires on a user's click but not on setChecked, so the code can set the check marks
    // without re-entering mnuGraph_Click. n is captured by value because the loop variable is gone
    // by then.
    connect(a, &QAction::triggered, this, [this, n] { mnuGraph_Click(n); });
    mnuGraph[n - 1] = a;
  }
  AddMenuBeforeHelp(mnuView);
}

StructureView& StructureGraphWindow::structure() { return static_cast<StructureView&>(view()); }

void StructureGraphWindow::LoadStructureData() {
  StructureView& v = structure();
  // Clears the limits of the previous table: with no curve to check, the view keeps its window as
  // it is, and old limits would stay on the axes.
  v.window = {};
  v.data = ReadStructureTable(project_.inputs);
  const StructureMenu menu = StructureMenuFor(v.data);
  for (int n = 1; n <= 3; ++n) {
    mnuGraph[n - 1]->setEnabled(menu.enabled[n - 1]);
    mnuGraph[n - 1]->setChecked(menu.checked == n);
  }
  v.checked = menu.checked;
  Redraw();
}

void StructureGraphWindow::mnuGraph_Click(int n) {
  if (n < 1 || n > 3) return;
  // Clicking a checkable item toggles it, so a second click on the current curve would clear its
  // mark; setting all three restores exactly one.
  for (int k = 1; k <= 3; ++k) mnuGraph[k - 1]->setChecked(k == n);
  structure().checked = n;
  mnuFrame_Click();
}

StructureGraphWindow* PlotStructureTable(Project& project) {
  StructureGraphWindow* window = ReuseLoaded<StructureGraphWindow>(kStructureGraphForm);
  if (!window) {
    window = new StructureGraphWindow(project);
    ShowInFrame(window, ChildWidth(project), ChildHeight(project));
  }
  HideForm("frmStructureTable");
  window->LoadStructureData();
  window->mnuFrame_Click();
  return window;
}

}  // namespace quelda
