/*
 * Connects the user-edit signals of the controls found below a root widget to one callback. The
 * search runs once, so controls added later are not watched, and the root is the context of each
 * connection, which ends with it.
 */
#include "common/gui/edit_watch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>
#include <memory>

namespace quelda {

void WatchEdits(QWidget* root, std::function<void()> onEdit) {
  if (!root) return;
  // The connections share one copy of the callback, which lives as long as any of them.
  auto cb = std::make_shared<std::function<void()>>(std::move(onEdit));
  auto fire = [cb] { (*cb)(); };
  for (auto* w : root->findChildren<QLineEdit*>()) {
    // Line edits inside spin and combo boxes are reported by their owners.
    if (qobject_cast<QAbstractSpinBox*>(w->parent()) || qobject_cast<QComboBox*>(w->parent())) continue;
    QObject::connect(w, &QLineEdit::textEdited, root, fire);
  }
  for (auto* w : root->findChildren<QTextEdit*>()) {
    if (w->isReadOnly()) continue;
    // textChanged also follows text set by the program, so focus decides whether the user typed
    // it.
    QObject::connect(w, &QTextEdit::textChanged, root, [w, fire] {
      if (w->hasFocus()) fire();
    });
  }
  for (auto* w : root->findChildren<QPlainTextEdit*>()) {
    if (w->isReadOnly()) continue;
    QObject::connect(w, &QPlainTextEdit::textChanged, root, [w, fire] {
      if (w->hasFocus()) fire();
    });
  }
  for (auto* w : root->findChildren<QAbstractButton*>()) {
    if (!w->isCheckable()) continue;
    QObject::connect(w, &QAbstractButton::clicked, root, fire);
  }
  for (auto* w : root->findChildren<QComboBox*>()) {
    QObject::connect(w, qOverload<int>(&QComboBox::activated), root, fire);
    if (w->isEditable() && w->lineEdit())
      QObject::connect(w->lineEdit(), &QLineEdit::textEdited, root, fire);
  }
  for (auto* w : root->findChildren<QTableWidget*>()) {
    QObject::connect(w, &QTableWidget::itemChanged, root, [w, fire](QTableWidgetItem*) {
      // While a cell is edited the focus is in an editor inside the table, hence the ancestor
      // test.
      QWidget* focus = QApplication::focusWidget();
      if (focus && (focus == w || w->isAncestorOf(focus))) fire();
    });
  }
}

}  // namespace quelda
