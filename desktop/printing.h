#pragma once
// A picture on one printed page: scaled to fit by placeOnPage, one copy.
#include <QImage>
#include <QString>

#include "output/print_layout.h"

class QPrinter;

namespace rfv {

// Prints on a printer already chosen (and set up) by the print dialog, or on
// a PDF file printer.
PrintOutcome printOnPrinter(QPrinter& printer, const QImage& picture, const QString& documentName);

}  // namespace rfv
