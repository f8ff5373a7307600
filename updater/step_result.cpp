#include "updater/step_result.h"

#include <cstring>

namespace rfv::updater {

std::string systemReason(int errorNumber) {
    return std::strerror(errorNumber);
}

}  // namespace rfv::updater
