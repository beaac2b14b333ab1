/*
 * Keeps the one set of dialog functions the viewer's commands call, built from the real dialogs on
 * first use. A replacement changes that shared set in place, so the next command that asks for a
 * dialog gets the new function.
 */
#include "viewer/viewer_dialogs.h"

#include <QColorDialog>
#include <QFontDialog>

#include "common/gui/print_dialog.h"
#include "viewer/find_dialog.h"

namespace quelda {

namespace {

ViewerDialogs RealDialogs() {
  ViewerDialogs d;
  d.find = RunFindDialog;
  d.color = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  d.font = [](QWidget* parent, const QFont& initial) -> std::optional<QFont> {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok) return std::nullopt;
    return f;
  };
  d.print = [](QWidget*, PrintDialog& dialog) { return dialog.ShowPrinter(); };
  return d;
}

ViewerDialogs& Current() {
  static ViewerDialogs dialogs = RealDialogs();
  return dialogs;
}

}  // namespace

const ViewerDialogs& CurrentViewerDialogs() { return Current(); }

ViewerDialogs SetViewerDialogs(ViewerDialogs dialogs) {
  ViewerDialogs old = Current();
  const ViewerDialogs real = RealDialogs();
  ViewerDialogs& c = Current();
  const bool restore = !dialogs.find && !dialogs.color && !dialogs.font && !dialogs.print;
  if (restore) {
    c = real;
  } else {
    // Functions left unset keep what is in use now, which may itself be a replacement: setting
    // `find` and then `color` leaves both replaced. Passing the returned set back undoes one call,
    // since it holds all four.
    if (dialogs.find) c.find = dialogs.find;
    if (dialogs.color) c.color = dialogs.color;
    if (dialogs.font) c.font = dialogs.font;
    if (dialogs.print) c.print = dialogs.print;
  }
  return old;
}

}  // namespace quelda
