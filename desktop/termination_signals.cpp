/*
 * Turns a termination signal into close() on the window, or into nothing once the window is
 * destroyed.
 */
#include "desktop/termination_signals.h"

#include <QPointer>
#include <QWidget>

#include "desktop/qt_core_seams.h"

namespace rfv {

bool closeOnTerminationSignals(QWidget& window) {
    QPointer<QWidget> target(&window);
    return onTerminationSignals(window, [target] {
        if (target) target->close();
    });
}

}  // namespace rfv
