#include "updater/embedded_resources.h"

#include <array>
#include <cstdint>

#include "updater/payload_table.h"

extern "C" {
extern const unsigned char rfv_payload_setup_ini[];
extern const std::uint64_t rfv_payload_setup_ini_size;
extern const unsigned char rfv_payload_package[];
extern const std::uint64_t rfv_payload_package_size;
extern const unsigned char rfv_payload_bootstrapper[];
extern const std::uint64_t rfv_payload_bootstrapper_size;
}

namespace rfv::updater {

namespace {

struct Resource {
    int id;
    std::string_view type;
    const unsigned char* bytes;
    const std::uint64_t* size;
};

const std::array<Resource, 3> kResources{{
    {102, kPayloadType, rfv_payload_setup_ini, &rfv_payload_setup_ini_size},
    {106, kPayloadType, rfv_payload_package, &rfv_payload_package_size},
    {103, kPayloadType, rfv_payload_bootstrapper, &rfv_payload_bootstrapper_size},
}};

}  // namespace

std::span<const unsigned char> EmbeddedResources::find(int id, std::string_view type) const {
    for (const Resource& r : kResources)
        if (r.id == id && r.type == type) return {r.bytes, static_cast<std::size_t>(*r.size)};
    return {};
}

}  // namespace rfv::updater
