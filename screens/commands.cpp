// The screens' factories and the named commands through which the rest of
// the program shows them.
#include <QMdiSubWindow>

#include "common/gui/shell.h"
#include "screens/hydrograph_screen.h"
#include "screens/input_screens.h"
#include "screens/screen_set.h"

namespace quelda {

namespace {

template <class S>
void Screen(int n) {
  RegisterInputScreen(n, [](ScreenSet& set) -> InputScreen* { return new S(set); });
}

}  // namespace

void RegisterScreenCommands() {
  Screen<ProjectInformationScreen>(1);
  Screen<ModelPropertiesScreen>(2);
  Screen<DamSurfaceScreen>(3);
  Screen<StructureTableScreen>(4);
  Screen<HydrographDataScreen>(5);
  Screen<PrincipalSpillwayTypeScreen>(6);
  Screen<PrincipalSpillwayConduitScreen>(7);
  Screen<TailwaterRatingScreen>(8);

  RegisterCommand("home.cmdNext", [](QWidget* parent, const QStringList&) {
    Shell* shell = CurrentShell();
    if (!shell || !ScreenSet::Of(*shell).Show(1)) return;
    // The home screen makes way for the wizard.
    if (auto* sub = parent ? qobject_cast<QMdiSubWindow*>(parent->parentWidget()) : nullptr) sub->hide();
  });
  RegisterCommand("screens.show", [](QWidget*, const QStringList& args) {
    Shell* shell = CurrentShell();
    bool ok = false;
    const int n = args.value(0).toInt(&ok);
    if (shell && ok) ScreenSet::Of(*shell).Show(n);
  });
}

}  // namespace quelda
