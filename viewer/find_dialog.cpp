/*
 * Lets the user type or pick a text and hands it back once the dialog ends. The constructor builds
 * the controls and connects the buttons, which store the result before they close the dialog. The
 * event filter and the list's signal switch Find Next on and off, and the run function shows the
 * dialog modally and then reads the stored result.
 */
#include "viewer/find_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/gui/window_helpers.h"

namespace quelda {

namespace {
// Whole pixels at 15 twips each, rounded down: Px(400) is 26, so the form is 404 x 100 pixels.
constexpr int Px(int twips) { return twips / 15; }
}  // namespace

const QStringList& FindDialog::PresetTexts() {
  static const QStringList texts = {"Error",          "Warning",
                                    "Discharge Rating", "Gross Stress",
                                    "Effective Stress", "Flow on Riprapped Embankment",
                                    "Expanded Area",  "Expanded Volume",
                                    "Inflow Peak",    "Outflow Peak",
                                    "Hydrograph Routing"};
  return texts;
}

FindDialog::FindDialog(QWidget* parent, const QString& lastText) : QDialog(parent) {
  setObjectName("frmFind");
  setWindowTitle("Find");
  setFixedSize(Px(6060), Px(1890) - Px(400));
  Label1 = new QLabel("Find What:", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(Px(540), Px(180), Px(1095), Px(255));
  cmblText = new QComboBox(this);
  cmblText->setObjectName("cmblText");
  cmblText->setEditable(true);
  cmblText->setInsertPolicy(QComboBox::NoInsert);  // typed texts stay off the list
  cmblText->setGeometry(Px(540), Px(480), Px(5055), Px(315) + 6);
  cmblText->addItems(PresetTexts());
  // Has to follow addItems, which selects the first entry and would leave "Error" in the box.
  cmblText->setEditText(lastText);
  cmdNext = new QPushButton("Find &Next", this);
  cmdNext->setObjectName("cmdNext");
  cmdNext->setGeometry(Px(720), Px(1080), Px(1275), Px(435));
  cmdNext->setDefault(true);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setGeometry(Px(2460), Px(1080), Px(1275), Px(435));
  cmblText->lineEdit()->installEventFilter(this);
  // Picking an entry with the mouse releases no key, so a button disabled for an empty text is
  // enabled here.
  connect(cmblText, qOverload<int>(&QComboBox::activated), this, [this] { cmdNext->setEnabled(true); });
  connect(cmdNext, &QPushButton::clicked, this, [this] {
    result_ = cmblText->currentText();
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    // Empty but set: this tells Cancel from the close box, which leaves result_ as nullopt.
    result_ = QString();
    reject();
  });
  CenterForm(*this);
}

// Watches the text box without consuming the event, so typing works as usual.
bool FindDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmblText->lineEdit() && event->type() == QEvent::KeyRelease)
    cmdNext->setEnabled(!cmblText->currentText().isEmpty());
  return QDialog::eventFilter(watched, event);
}

std::optional<QString> RunFindDialog(QWidget* parent, const QString& lastText) {
  FindDialog dialog(parent, lastText);
  dialog.exec();
  return dialog.Result();
}

}  // namespace quelda
