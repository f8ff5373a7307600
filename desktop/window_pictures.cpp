/*
 * Paints a widget into an RGB888 image and moves pixels between QImage and Image24 one row at a
 * time, because a QImage may pad its scan lines while Image24 rows follow each other at exactly
 * width * 3 bytes.
 */
#include "desktop/window_pictures.h"

#include <QWidget>
#include <cstring>

namespace rfv {

std::optional<Image24> renderWidget(QWidget* widget) {
    if (!widget || widget->width() <= 0 || widget->height() <= 0) return std::nullopt;
    // An image of device pixel ratio 1: the logical size, not the screen's pixels.
    QImage image(widget->size(), QImage::Format_RGB888);
    // A new QImage starts with undefined pixels, so the window colour goes under whatever the
    // widget leaves unpainted.
    image.fill(widget->palette().window().color());
    widget->render(&image);
    return fromQImage(image);
}

QImage toQImage(const Image24& picture) {
    if (!picture.valid()) return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    const auto row = static_cast<std::size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.rgb.data() + static_cast<std::size_t>(y) * row, row);
    return image;
}

Image24 fromQImage(const QImage& image) {
    // Whatever the source format, 3 bytes per pixel is what the row copy below counts on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Image24 picture = Image24::filled(rgb.width(), rgb.height(), 0, 0, 0);
    if (!picture.valid()) return {};
    const auto row = static_cast<std::size_t>(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(picture.rgb.data() + static_cast<std::size_t>(y) * row, rgb.constScanLine(y),
                    row);
    return picture;
}

}  // namespace rfv
