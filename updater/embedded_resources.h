#pragma once
// The payloads linked into rfv520-updater (embedded_payloads.S), found by
// resource id and type as the payload table names them.
#include "updater/update_seams.h"

namespace rfv::updater {

class EmbeddedResources final : public ResourceSource {
public:
    std::span<const unsigned char> find(int id, std::string_view type) const override;
};

}  // namespace rfv::updater
