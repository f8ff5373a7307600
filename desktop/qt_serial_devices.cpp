/*
 * Lists the serial devices that the Linux lister finds and fills in Qt's description, maker and
 * serial number where both name the same device path.
 */
#include "desktop/qt_serial_devices.h"

#include <QSerialPortInfo>

namespace rfv {

std::vector<SerialDeviceInfo> QtSerialDevices::list() {
    std::vector<SerialDeviceInfo> found = dev_.list();
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (SerialDeviceInfo& d : found) {
        for (const QSerialPortInfo& p : ports) {
            // Paths must be equal as text; a device without a match stays in the list as it was
            // found.
            if (p.systemLocation().toStdString() != d.path) continue;
            d.description = p.description().toStdString();
            d.manufacturer = p.manufacturer().toStdString();
            d.serialNumber = p.serialNumber().toStdString();
            break;
        }
    }
    return found;
}

}  // namespace rfv
