/*
 * Routes message boxes and file dialogs through replaceable functions, with the Qt dialogs as the
 * default. ShowMessage and ChooseFiles each look at a function held in a static: if one is set, it
 * gets the request and its answer is returned; otherwise the Qt dialog runs and blocks until the
 * user answers. ChooseFile and NotAvailableYet go through these two, so a replacement covers them
 * as well.
 */
#include "common/gui/messages.h"

#include <QFileDialog>
#include <QFileInfo>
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
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QStringList ShowFileDialog(QWidget* parent, const FileRequest& r) {
  QFileDialog::Options options;
  if (!r.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
  const QString filter = r.filters.join(";;");
  // Qt writes the filter the user ends on into this local copy; the caller's request stays
  // unchanged.
  QString selected = r.selectedFilter;
  // With directory "/data", the name "run.qlc" gives "/data/run.qlc"; without a directory the name
  // is passed on as it is.
  QString start = r.directory;
  // A name with its folder stands for itself; a bare name is in `directory`.
  if (!r.fileName.isEmpty())
    start = r.directory.isEmpty() || QFileInfo(r.fileName).isAbsolute() ? r.fileName
                                                                        : r.directory + "/" + r.fileName;
  switch (r.kind) {
    case FileRequest::Kind::Open: {
      const QString f = QFileDialog::getOpenFileName(parent, r.title, start, filter, &selected, options);
      // Cancelling yields an empty string; it becomes an empty list, so callers test every kind
      // the same way.
      return f.isEmpty() ? QStringList{} : QStringList{f};
    }
    case FileRequest::Kind::OpenMany:
      return QFileDialog::getOpenFileNames(parent, r.title, start, filter, &selected, options);
    case FileRequest::Kind::Save: {
      const QString f = QFileDialog::getSaveFileName(parent, r.title, start, filter, &selected, options);
      return f.isEmpty() ? QStringList{} : QStringList{f};
    }
  }
  return {};
}

// Created empty on first use, which keeps it independent of the initialization order of other
// statics.
FileChooser& Chooser() {
  static FileChooser chooser;
  return chooser;
}

MessageHandler& Handler() {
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
  // A moved-from std::function has an unspecified value, so the assignment that follows is needed
  // even when the new handler is empty. Passing the returned one back later restores the earlier
  // state.
  MessageHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

QStringList ChooseFiles(QWidget* parent, const FileRequest& request) {
  if (Chooser()) return Chooser()(parent, request);
  return ShowFileDialog(parent, request);
}

QString ChooseFile(QWidget* parent, const FileRequest& request) {
  const QStringList files = ChooseFiles(parent, request);
  return files.isEmpty() ? QString() : files.front();
}

FileChooser SetFileChooser(FileChooser chooser) {
  FileChooser old = std::move(Chooser());
  Chooser() = std::move(chooser);
  return old;
}

void NotAvailableYet(QWidget* parent, const QString& what) {
  ShowMessage(parent, MsgIcon::Information, "Quelda C",
              what + " is not available yet in this version of Quelda C.");
}

}  // namespace quelda
