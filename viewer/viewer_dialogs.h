// The dialogs the viewer's commands show (colour, font, print, find), each
// through one replaceable function so that tests can give the answers.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace quelda {

class PrintDialog;

// What the find dialog hands back: the text of Find Next, an empty text for
// Cancel, nothing when it was closed by its close box.
using FindRunner = std::function<std::optional<QString>(QWidget* parent, const QString& lastText)>;
// A colour or font, or nothing when cancelled.
using ColorChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;
using FontChooser = std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)>;
// Shows the print dialog; false when cancelled.
using PrintRunner = std::function<bool(QWidget* parent, PrintDialog& dialog)>;

struct ViewerDialogs {
  FindRunner find{};
  ColorChooser color{};
  FontChooser font{};
  PrintRunner print{};
};

// The dialogs in use: the real ones unless a test replaced them.
const ViewerDialogs& CurrentViewerDialogs();
// Replaces the dialogs whose functions are set (the others stay); an empty
// set restores the real dialogs. Returns the previous set.
ViewerDialogs SetViewerDialogs(ViewerDialogs dialogs);

}  // namespace quelda
