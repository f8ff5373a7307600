/*
 * Turns what is known of a device's access into advice for the user. The cases are tried in order:
 * a group worth joining, an owner that is not known, and last a known owner with no group to join,
 * which gets a sample udev rule.
 */
#include "link/serial_devices.h"

#include "model/printable_text.h"

namespace rfv {

std::string permissionHint(std::string_view device, const DeviceAccess& access) {
    std::string hint = "This user may not open ";
    hint.append(printableText(device)).append(".");
    // groupToJoin is empty unless the group grants access, so the usermod command never names a
    // group that would not help.
    if (const std::string group = printableText(access.groupToJoin()); !group.empty()) {
        hint.append(" It belongs to the group \"").append(group).append("\". Join it with\n");
        hint.append("    sudo usermod -aG ").append(group).append(" $USER\n");
        hint.append("then log out and in again.");
        return hint;
    }
    if (access.owner.empty()) {
        hint.append(" Ask the system's administrator for read and write access to it.");
        return hint;
    }
    // No group of users may open it: joining one would not help.
    hint.append(" Only its owner, ").append(printableText(access.owner)).append(", may open it. ");
    hint.append("Ask the system's administrator for a udev rule that gives it to a group of ");
    hint.append("yours with read and write access, for example in /etc/udev/rules.d/:\n    ");
    // Without a kernel name the rule shows ttyUSB0 as its example.
    hint.append("KERNEL==\"")
        .append(access.kernelName.empty() ? "ttyUSB0" : printableText(access.kernelName));
    hint.append("\", GROUP=\"dialout\", MODE=\"0660\"");
    return hint;
}

}  // namespace rfv
