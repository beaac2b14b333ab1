// Printer selection: the print dialog on the application's one printer, with
// page numbers kept in order 0 <= Min <= FromPage <= ToPage <= Max.
#pragma once

#include <cstdint>
#include <functional>

class QImage;
class QPoint;
class QSize;
class QPrinter;

namespace quelda {

// The application-wide printer that every print command prints on.
QPrinter& CurrentPrinter();

// Prints a picture on one page of the current printer, as large as the page
// allows with its proportions kept. False when the printer cannot start.
bool PrintPicture(const QImage& picture);

// The printable area of the current printer's page in screen pixels (96 an
// inch), and its top-left corner on the whole page.
QSize PrintableAreaPixels();
QPoint PrintableAreaOffsetPixels();
// The whole page in screen pixels.
QSize PagePixels();

// Stands in for the platform print dialog (tests): called with the current
// printer, it returns whether the user confirmed. An empty chooser restores
// the dialog; the previous one is returned.
using PrinterChooser = std::function<bool(QPrinter& printer)>;
PrinterChooser SetPrinterChooser(PrinterChooser chooser);

// Page numbers of the dialog; every setter keeps the four in order.
class PageRange {
 public:
  int Min() const { return min_; }
  int Max() const { return max_; }
  int FromPage() const { return from_; }
  int ToPage() const { return to_; }
  void SetMin(int v);
  void SetMax(int v);
  void SetFromPage(int v);
  void SetToPage(int v);

 protected:
  // The dialog's chosen pages are stored as given, Min and Max unchanged.
  void StoreChosenPages(int from, int to) {
    from_ = from;
    to_ = to;
  }

 private:
  int min_ = 0, max_ = 0, from_ = 0, to_ = 0;
};

class PrintDialog : public PageRange {
 public:
  // Option flags: 1 selection chosen (given: the dialog opens on it; given
  // back when the user left it chosen), 2 page numbers chosen, 4 no
  // selection button (as given back by the dialog).
  static constexpr std::int32_t kSelection = 1;
  static constexpr std::int32_t kPageNums = 2;
  static constexpr std::int32_t kNoSelection = 4;

  std::int32_t flags = 0;
  bool CancelError = false;

  // Shows the dialog; on OK the chosen printer, copies, duplex and
  // orientation become the current printer's and the result is true.
  // Cancel gives false (whatever CancelError says) and changes nothing.
  bool ShowPrinter();
};

}  // namespace quelda
