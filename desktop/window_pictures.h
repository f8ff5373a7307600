#pragma once
// Pictures of our own windows, drawn by the widgets themselves at their
// logical size (one pixel per logical pixel on a scaled screen too), and the
// conversions between the core's Image24 and QImage.
#include <QImage>
#include <optional>

#include "output/picture.h"

class QWidget;

namespace rfv {

// The widget and its children as they would appear, whatever covers them.
std::optional<Image24> renderWidget(QWidget* widget);

QImage toQImage(const Image24& picture);
Image24 fromQImage(const QImage& image);

}  // namespace rfv
