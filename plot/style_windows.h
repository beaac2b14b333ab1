// The colour window "frmUpdateColors" ("Update Colors") and the line-style
// window "frmUpdateLines" ("Update Lines"): the user changes the graph
// colour table and the widths of the 13 line types; every change takes
// effect at once and is saved at once in the settings store, from which the
// tables are filled at the next start.
//
// The layouts and hit tests are pure functions on the canvas's user
// coordinates (0,0)-(120,125); the windows only forward the mouse.
//
// Opening (OpenColorWindow / OpenLineStyleWindow): the window is loaded or
// reused, shown in its normal state, takes the opener's form name as its
// caller, and the opener is hidden. Exit (and the close box, unless
// programClosing is set) runs the return action registered for the caller
// name (RegisterStyleWindowReturn; the graph windows register theirs); an
// unknown name, the home screen's "frmQuelda" included, shows the home
// screen.
//
// Only a user's own action saves: a width picked from a list saves its
// "WidthList" key; the choosers set by the window itself (at every
// activation, which makes every line type solid in memory) save nothing.
#pragma once

#include <QComboBox>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "common/gui/canvas_widget.h"
#include "common/gui/graph_styles.h"
#include "common/gui/shell.h"

class QAction;
class QMenu;

namespace quelda {

class Canvas;
class Project;

inline const QString kColorWindowForm = QStringLiteral("frmUpdateColors");
inline const QString kLineStyleWindowForm = QStringLiteral("frmUpdateLines");
inline const QString kHomeForm = QStringLiteral("frmQuelda");

// ---- pure layout and hit tests (canvas units, y already rounded)

// The press position's ordinate as the windows keep it: the nearest whole
// number (a half goes to the even neighbour).
double RoundedPressY(double y);
// The colour index (0-109) whose swatch or label holds the point.
std::optional<int> ColorIndexAt(double x, double y);
// The line type (1-13) whose swatch or label holds the point.
std::optional<int> LineTypeAt(double x, double y);
// " Background (0)", " Foreground (1)", " Color (i)".
QString PaletteLabel(int index);
void DrawColorPalette(Canvas& canvas, const GraphStyle& style);
void DrawLineStyles(Canvas& canvas, const GraphStyle& style);
// Top of line type n's row (16 + 8 (n - 1)).
double LineRowTop(int lineType);

// ---- return to the opener

void RegisterStyleWindowReturn(const QString& callerName, std::function<void()> action);
// Runs the action of `callerName`, or shows the home screen.
void ReturnToStyleWindowCaller(const QString& callerName);

// ---- the windows

class StyleWindow : public QWidget, public MenuOwner {
  Q_OBJECT
 public:
  StyleWindow(Project& project, const QString& form, const QString& caption, QWidget* parent);

  QString callerName;
  CanvasWidget* canvasWidget() const { return canvas_; }
  QList<QMenu*> Menus() const override { return menus_; }

  void mnuExit_Click();
  virtual void mnuHelp_Click();
  virtual void Draw() = 0;
  // A double-click at the last press position.
  virtual void DoubleClickAt(double x, double y) = 0;

  QMenu* mnuFile = nullptr;
  QMenu* mnuHelpMenu = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuHelp = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

  Project& project_;
  CanvasWidget* canvas_ = nullptr;
  QList<QMenu*> menus_;
  double pressX_ = -1, pressY_ = -1;
};

class ColorWindow : public StyleWindow {
  Q_OBJECT
 public:
  explicit ColorWindow(Project& project, QWidget* parent = nullptr);
  void Activated() override;
  void Draw() override;
  void DoubleClickAt(double x, double y) override;
};

class LineStyleWindow : public StyleWindow {
  Q_OBJECT
 public:
  explicit LineStyleWindow(Project& project, QWidget* parent = nullptr);
  // Every line type solid in memory; the choosers show the tables.
  void Activated() override;
  void Draw() override;
  void DoubleClickAt(double x, double y) override;
  // A user's pick in a chooser (what the list's activation runs).
  void WidthPicked(int lineType, int position);
  void StylePicked(int lineType, int position);

  std::array<QComboBox*, kLineTypeCount + 1> widthCombo{};
  std::array<QComboBox*, kLineTypeCount + 1> styleCombo{};

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceChoosers();
};

// Opens (or reuses) the window for `callerName` and hides `opener` (its
// frame child), when given.
ColorWindow* OpenColorWindow(Project& project, QWidget* opener, const QString& callerName);
LineStyleWindow* OpenLineStyleWindow(Project& project, QWidget* opener, const QString& callerName);

}  // namespace quelda
