// Message boxes of the shell, through one replaceable function so that tests
// can read the messages and give the answers.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace quelda {

enum class MsgIcon { None, Information, Exclamation, Question, Critical };

struct Message {
  MsgIcon icon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
};

// Shows the message and returns the button pressed.
using MessageHandler = std::function<QMessageBox::StandardButton(QWidget* parent, const Message&)>;

QMessageBox::StandardButton ShowMessage(QWidget* parent, MsgIcon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// Replaces the handler (an empty one restores the message boxes); returns the
// previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// "<what> is not available yet." for commands whose windows are not built.
void NotAvailableYet(QWidget* parent, const QString& what);

}  // namespace quelda
