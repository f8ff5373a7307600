/*
 * Prints one picture on one page. The print dialog sets up a QPrinter, the picture is converted to
 * a QImage, and the printing step fits it to the printable area and paints it. The returned
 * PrintOutcome tells at which step the job ended.
 */
#include "desktop/printing.h"

#include <QMainWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "desktop/qt_seams.h"
#include "desktop/window_pictures.h"

namespace rfv {

PrintOutcome printOnPrinter(QPrinter& printer, const QImage& picture, const QString& documentName) {
    printer.setCopyCount(1);
    printer.setDocName(documentName);
    // Checked before the layout, which depends on the printer's width and height.
    if (!printer.isValid()) return PrintOutcome::PrinterFailed;
    // The painter's origin is the printable area's corner; sizes in device pixels.
    const auto place =
        placeOnPage(picture.width(), picture.height(), printer.width(), printer.height(),
                    printer.pageLayout().orientation() == QPageLayout::Portrait);
    if (!place) return PrintOutcome::TooSmall;
    QPainter painter;
    // Starting the painter opens the print job or the output file, so this is where an unwritable
    // target shows.
    if (!painter.begin(&printer)) return PrintOutcome::DocumentFailed;
    // A picture of a window: its lines and text must not blur into JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QRect(place->x, place->y, place->width, place->height), picture);
    // Ending the painter finishes the document, so a failure here still means no good print.
    if (!painter.end()) return PrintOutcome::DocumentFailed;
    return PrintOutcome::Printed;
}

PrintOutcome QtDialogs::printPicture(const Image24& picture, const PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent_);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // There is a single page, so a selection or a page range would have no meaning.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
    return printOnPrinter(printer, toQImage(picture), QString::fromStdString(job.documentName));
}

}  // namespace rfv
