// The home screen of an open project: a picture, the Next Screen button, and
// the project's menus (File, Run, View, Options, Windows, Help), which take
// the frame's menu bar while it is the active child window.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "app/frame.h"
#include "common/gui/shell.h"

class QAction;
class QMenu;

namespace quelda {

class HomeScreen : public QWidget, public WindowsMenuHolder, public MenuOwner {
  Q_OBJECT
 public:
  static constexpr int kWidthTwips = 8450;
  static constexpr int kHeightTwips = 7200;

  explicit HomeScreen(Frame& frame);

  QString Caption() const;
  void SetCaption(const QString& caption);

  QList<QMenu*> Menus() const override { return menus_; }
  WindowsEntries& WindowsMenuArray() override { return mnuWindowsArray; }

  // Every activation: normal state, standard size at the frame's top left,
  // Save As enabled, the frame's own File and Help menus hidden.
  void Activated() override;

  QMenu* mnuFileMenu = nullptr;
  QAction* mnuNew = nullptr;
  QAction* mnuOpen = nullptr;
  QAction* mnuImport = nullptr;
  QAction* mnuSaveAs = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuCheckFile = nullptr;
  QAction* mnuBuildFile = nullptr;
  QAction* mnuRebuildAll = nullptr;
  QAction* mnuConvertAll = nullptr;
  QAction* mnuErrorTable = nullptr;
  QAction* mnuSummaryTable = nullptr;
  QAction* mnuSpecifySum = nullptr;
  QAction* mnuColors = nullptr;
  QAction* mnuSpecifyLines = nullptr;
  QAction* mnuTile = nullptr;
  QAction* mnuCascade = nullptr;
  WindowsEntries mnuWindowsArray{};
  QAction* mnuContents = nullptr;
  QAction* mnuKeyboard = nullptr;
  QAction* mnuAbout = nullptr;
  QAction* mnuReleaseNotes = nullptr;
  QAction* mnuDisclaimer = nullptr;
  QLabel* Picture1 = nullptr;
  QPushButton* cmdNext = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void NotYet(const QString& what);
  Frame& frame_;
  QList<QMenu*> menus_;
};

// Where the picture goes in a home screen of the given inner size: centred
// across, and centred in the height left above a 600-twip band for the button.
QPoint HomePicturePosition(QSize inner, QSize picture);

// The home screen's picture: the dam, its reservoir and a spillway.
QPixmap HomePicture(int width, int height);

}  // namespace quelda
