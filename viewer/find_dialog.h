// The viewer's Find dialog: a combo box of the text to find with eleven
// preset entries, Find Next and Cancel. It only collects the text; the
// viewer searches.
#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace quelda {

class FindDialog : public QDialog {
  Q_OBJECT
 public:
  // The entries of the list, in order.
  static const QStringList& PresetTexts();

  // `lastText`: put in the text box when not empty.
  explicit FindDialog(QWidget* parent, const QString& lastText = QString());

  // After the dialog closed: the text of Find Next, an empty text after
  // Cancel, nothing when closed by its close box.
  std::optional<QString> Result() const { return result_; }

  QLabel* Label1 = nullptr;
  QComboBox* cmblText = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<QString> result_;
};

// Shows the dialog modally and gives its result.
std::optional<QString> RunFindDialog(QWidget* parent, const QString& lastText);

}  // namespace quelda
