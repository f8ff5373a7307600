#include "link/serial_devices.h"

#include "model/printable_text.h"

namespace rfv {

std::string permissionHint(std::string_view device, std::string_view group) {
    std::string hint = "This user may not open ";
    hint.append(printableText(device)).append(".");
    if (group.empty()) {
        hint.append(" Ask the system's administrator for read and write access to it.");
        return hint;
    }
    const std::string name = printableText(group);
    hint.append(" It belongs to the group \"").append(name).append("\". Join it with\n");
    hint.append("    sudo usermod -aG ").append(name).append(" $USER\n");
    hint.append("then log out and in again.");
    return hint;
}

}  // namespace rfv
