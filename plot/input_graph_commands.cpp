// The named commands of the input-data graphs and of the colour and
// line-style windows, and the return actions of the colour window's openers.
#include <QStringList>

#include "common/gui/shell.h"
#include "plot/graph_window_parts.h"
#include "plot/input_graph_windows.h"
#include "plot/material_graph_window.h"
#include "plot/plot_commands.h"
#include "plot/style_windows.h"
#include "project/project.h"

namespace quelda {

namespace {

// The spillway a command is for: its first argument when that is 0-2, else
// the one being edited.
int SpillwayOf(const Project& project, const QStringList& args) {
  bool ok = false;
  const int n = args.isEmpty() ? -1 : args.first().toInt(&ok);
  return ok && n >= 0 && n <= 2 ? n : project.activeSpillwayIndex;
}

void Register(const char* name, void (*open)(Project&, const QStringList&)) {
  RegisterCommand(name, [open](QWidget*, const QStringList& args) {
    if (Shell* shell = CurrentShell()) open(shell->project(), args);
  });
}

}  // namespace

void RegisterInputGraphCommands() {
  Register("plot.inflowHydrograph", [](Project& p, const QStringList&) { PlotHydrograph(p); });
  Register("plot.damCrestProfile", [](Project& p, const QStringList&) { PlotDamCrestProfile(p); });
  Register("plot.tailwaterRating", [](Project& p, const QStringList&) { PlotTailwaterRating(p); });
  Register("plot.auxProfile", [](Project& p, const QStringList& args) {
    p.activeSpillwayIndex = static_cast<std::int16_t>(SpillwayOf(p, args));
    PlotAuxSpillwayProfile(p);
  });
  Register("plot.auxRating",
           [](Project& p, const QStringList& args) { PlotAuxRating(p, SpillwayOf(p, args)); });
  Register("plot.structureTable", [](Project& p, const QStringList&) { PlotStructureTable(p); });
  Register("plot.materialGraph", [](Project& p, const QStringList& args) {
    p.activeSpillwayIndex = static_cast<std::int16_t>(SpillwayOf(p, args));
    PlotMaterialGraph(p);
  });

  RegisterCommand("home.mnuColors", [](QWidget* parent, const QStringList&) {
    if (Shell* shell = CurrentShell()) OpenColorWindow(shell->project(), parent, kHomeForm);
  });
  RegisterCommand("home.mnuSpecifyLines", [](QWidget* parent, const QStringList&) {
    if (Shell* shell = CurrentShell()) OpenLineStyleWindow(shell->project(), parent, kHomeForm);
  });

  // The result windows open the style windows by name: their own form name
  // first, then what reopens them when the style window is left (the
  // spillway graph window is loaded again on the same run; the result graph
  // window was only hidden and is shown again).
  const auto fromResults = [](bool colours) {
    return [colours](QWidget* parent, const QStringList& args) {
      Shell* shell = CurrentShell();
      if (!shell) return;
      const QString caller = args.value(0, kHomeForm);
      if (caller == "frmGraph") {
        const QStringList reopen = args.mid(1);
        RegisterStyleWindowReturn(caller, [reopen] {
          RunCommand("spillwaygraph.open", nullptr, "The spillway graphs", reopen);
        });
      } else if (caller == "frmOutputGraph") {
        RegisterStyleWindowReturn(caller, [caller] {
          if (Shell* s = CurrentShell(); s && !s->ShowForm(caller)) s->ShowHome();
        });
      }
      if (colours)
        OpenColorWindow(shell->project(), parent, caller);
      else
        OpenLineStyleWindow(shell->project(), parent, caller);
    };
  };
  RegisterCommand("plot.colors", fromResults(true));
  RegisterCommand("plot.lines", fromResults(false));

  // A double-click on a graph canvas: the colour window, the graph hidden
  // until its Exit shows it again.
  SetColorWindowHook([](QWidget* graph, const QString& callerName) {
    if (Shell* shell = CurrentShell()) OpenColorWindow(shell->project(), graph, callerName);
  });
  for (const QString& form : {kHydroGraphForm, kProfileGraphForm, kStructureGraphForm})
    RegisterStyleWindowReturn(form, [form] { ShowFormOrHome(form); });
  // The materials graph reads the spillway again, with the new colours.
  RegisterStyleWindowReturn(kMaterialGraphForm, [] {
    Shell* shell = CurrentShell();
    if (!shell) return;
    if (auto* w = qobject_cast<MaterialGraphWindow*>(LoadedForm(kMaterialGraphForm))) {
      w->LoadMaterialGraphData();
      shell->ShowForm(kMaterialGraphForm);
    } else {
      shell->ShowHome();
    }
  });
}

}  // namespace quelda
