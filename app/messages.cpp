/*
 * Shows the program's messages: ShowMessage packs its arguments into a Message and gives it to the
 * installed handler, or to a modal box when there is none.
 */
#include "app/messages.h"

#include <QWidget>

namespace quelda {

namespace {

QMessageBox::StandardButton ShowBox(QWidget* parent, const Message& m) {
  QMessageBox box(parent);
  switch (m.icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::None: break;
  }
  box.setWindowTitle(m.title);
  box.setText(m.text);
  box.setStandardButtons(m.buttons);
  // exec() blocks until the user answers; the cast holds because only standard buttons are added.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

MessageHandler& Handler() {
  // Created on first use, and tests false until a handler is set.
  static MessageHandler handler;
  return handler;
}

}  // namespace

QMessageBox::StandardButton ShowMessage(QWidget* parent, MsgIcon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons) {
  const Message m{icon, title, text, buttons};
  if (Handler()) return Handler()(parent, m);
  return ShowBox(parent, m);
}

MessageHandler SetMessageHandler(MessageHandler handler) {
  // Returns the previous handler so that the caller can put it back later.
  MessageHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

void NotAvailableYet(QWidget* parent, const QString& what) {
  // `what` starts the sentence, so callers pass it capitalised, as in "The error table".
  ShowMessage(parent, MsgIcon::Information, "Quelda C",
              what + " is not available yet in this version of Quelda C.");
}

}  // namespace quelda
