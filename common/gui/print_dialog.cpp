/*
 * Prints pictures and runs the print dialog on one QPrinter, created at the first call of
 * CurrentPrinter and shared by the painting, page-measuring and dialog code. A printer or page
 * layout accepted in ShowPrinter therefore shows in the next PrintPicture and in the pixel sizes.
 * The PageRange setters push neighbouring values along to keep their order; ShowPrinter passes
 * them to the dialog and reads the chosen pages back.
 */
#include "common/gui/print_dialog.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <memory>

namespace quelda {

QPrinter& CurrentPrinter() {
  static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

bool PrintPicture(const QImage& picture) {
  if (picture.isNull()) return false;
  QPainter painter;
  if (!painter.begin(&CurrentPrinter())) return false;
  const QRect page = painter.viewport();
  QSize size = picture.size();
  // A 2000 by 1000 picture on a 4000 by 6000 page becomes 4000 by 2000; the window set below maps
  // picture pixels onto that area, so the image is drawn at 0,0 in its own size.
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  painter.setWindow(picture.rect());
  painter.drawImage(0, 0, picture);
  return painter.end();
}

namespace {
constexpr double kPixelsPerPoint = 96.0 / 72.0;
QSize PixelsOf(const QSizeF& points) {
  return {static_cast<int>(points.width() * kPixelsPerPoint), static_cast<int>(points.height() * kPixelsPerPoint)};
}
}  // namespace

QSize PrintableAreaPixels() { return PixelsOf(CurrentPrinter().pageLayout().paintRectPoints().size()); }

QPoint PrintableAreaOffsetPixels() {
  const QPageLayout layout = CurrentPrinter().pageLayout();
  const QPointF at = layout.paintRectPoints().topLeft() - layout.fullRectPoints().topLeft();
  return {static_cast<int>(at.x() * kPixelsPerPoint), static_cast<int>(at.y() * kPixelsPerPoint)};
}

QSize PagePixels() { return PixelsOf(CurrentPrinter().pageLayout().fullRectPoints().size()); }

namespace {

PrinterChooser& TheChooser() {
  static PrinterChooser chooser;
  return chooser;
}

}  // namespace

PrinterChooser SetPrinterChooser(PrinterChooser chooser) {
  PrinterChooser old = std::move(TheChooser());
  TheChooser() = std::move(chooser);
  return old;
}

namespace {
int Stored(int v) { return v < 1 ? 0 : v; }
}  // namespace

// Raises the others where they fall below the new minimum: Min 1, From 2, To 4, Max 9 become 5, 5,
// 5, 9 after SetMin(5).
void PageRange::SetMin(int v) {
  v = Stored(v);
  min_ = v;
  from_ = std::max(from_, v);
  to_ = std::max(to_, v);
  max_ = std::max(max_, v);
}

void PageRange::SetFromPage(int v) {
  v = Stored(v);
  from_ = v;
  to_ = std::max(to_, v);
  max_ = std::max(max_, v);
  min_ = std::min(min_, v);
}

void PageRange::SetToPage(int v) {
  v = Stored(v);
  to_ = v;
  max_ = std::max(max_, v);
  from_ = std::min(from_, v);
  min_ = std::min(min_, v);
}

// The mirror of SetMin, lowering the others: 1, 2, 4, 9 become 1, 2, 3, 3 after SetMax(3).
void PageRange::SetMax(int v) {
  v = Stored(v);
  max_ = v;
  to_ = std::min(to_, v);
  from_ = std::min(from_, v);
  min_ = std::min(min_, v);
}

bool PrintDialog::ShowPrinter() {
  QPrinter& printer = CurrentPrinter();
  // A chooser answers alone: `flags` and the page numbers stay as they are.
  if (TheChooser()) return TheChooser()(printer);
  // What a cancelled dialog must leave as it was.
  const int oldFrom = printer.fromPage(), oldTo = printer.toPage();
  const QPrinter::PrintRange oldRange = printer.printRange();
  QPrintDialog dialog(&printer);
  QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
  options.setFlag(QAbstractPrintDialog::PrintSelection, (flags & kNoSelection) == 0);
  options.setFlag(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOptions(options);
  // The dialog counts pages from 1, so the initial Min and Max of 0 give the range 1 to 1.
  dialog.setMinMax(std::max(1, Min()), std::max({1, Max(), Min()}));
  if (flags & kPageNums) {
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    printer.setFromTo(std::max(1, FromPage()), std::max({1, ToPage(), FromPage()}));
  }
  // Comes after the page range, so the selection wins when both flags are set.
  if ((flags & kSelection) && !(flags & kNoSelection)) dialog.setPrintRange(QAbstractPrintDialog::Selection);
  if (dialog.exec() != QDialog::Accepted) {
    printer.setPrintRange(oldRange);
    printer.setFromTo(oldFrom, oldTo);
    return false;
  }
  // The dialog has already given the chosen printer, copies, duplex and
  // orientation to the printer; the page numbers are read back.
  if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
    flags |= kPageNums;
    StoreChosenPages(printer.fromPage(), printer.toPage());
  } else {
    // FromPage and ToPage keep their earlier values when no page range was chosen.
    flags &= ~kPageNums;
  }
  if (dialog.printRange() == QAbstractPrintDialog::Selection) {
    flags |= kSelection;
  } else {
    flags &= ~kSelection;
  }
  return true;
}

}  // namespace quelda
