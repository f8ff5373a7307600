#include "link/serial_devices.h"

namespace rfv {

std::string permissionHint(std::string_view device, std::string_view group) {
    std::string hint = "This user may not open ";
    hint.append(device).append(".");
    if (group.empty()) {
        hint.append(" Ask the system's administrator for read and write access to it.");
        return hint;
    }
    hint.append(" It belongs to the group \"").append(group).append("\". Join it with\n");
    hint.append("    sudo usermod -aG ").append(group).append(" $USER\n");
    hint.append("then log out and in again.");
    return hint;
}

}  // namespace rfv
