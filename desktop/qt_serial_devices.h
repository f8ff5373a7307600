#pragma once
// The serial devices present as /dev shows them, with what Qt Serial Port
// learns from the USB side: description, maker and serial number.
#include "link/linux_serial_devices.h"

namespace rfv {

class QtSerialDevices final : public SerialDevices {
public:
    std::vector<SerialDeviceInfo> list() override;
    DeviceAccess access(const std::string& path) override { return dev_.access(path); }

private:
    LinuxSerialDevices dev_;
};

}  // namespace rfv
