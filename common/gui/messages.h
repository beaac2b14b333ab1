// Message boxes and file dialogs of the interactive program, each through one
// replaceable function so that tests can read the messages, give the answers
// and script the chosen paths.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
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

// A file dialog request. Filters in Qt's form ("QLC Files (*.QLC *.qlc)").
struct FileRequest {
  enum class Kind { Open, OpenMany, Save };
  Kind kind = Kind::Open;
  QString title;
  QString directory;  // folder shown first
  QString fileName;   // name proposed (Save) or selected
  QStringList filters;
  QString selectedFilter;
  // Save: the dialog itself asks before replacing a file. Off where the
  // command asks its own question.
  bool confirmOverwrite = true;
};

// Shows the dialog; returns the chosen paths, empty when cancelled.
using FileChooser = std::function<QStringList(QWidget* parent, const FileRequest&)>;
QStringList ChooseFiles(QWidget* parent, const FileRequest& request);
// One path, or an empty string when cancelled.
QString ChooseFile(QWidget* parent, const FileRequest& request);
// Replaces the chooser (an empty one restores the dialogs); returns the
// previous one.
FileChooser SetFileChooser(FileChooser chooser);

}  // namespace quelda
