#pragma once
// The user antenna and probe correction tables, rebuilt from the user data
// texts (efUserData, mfUserData) and read by the field-strength conversion.
#include <array>
#include <cstdint>
#include <initializer_list>

namespace rfv {

inline constexpr int kUserTableEntries = 10;
// What the preset puts into every entry; a negative frequency also ends the
// user probe table.
inline constexpr std::int32_t kUserTablePreset = -200;

struct UserTable {
    std::array<std::int32_t, kUserTableEntries> frequency{};  // in 100 kHz
    std::array<std::int32_t, kUserTableEntries> value{};      // in 0.01 dB
};

struct UserCorrectionTables {
    UserTable antenna;  // E/F antenna row USER
    UserTable probe;    // M/F probe row USER
};

inline void presetUserCorrectionTables(UserCorrectionTables& t) {
    for (UserTable* table : {&t.antenna, &t.probe}) {
        table->frequency.fill(kUserTablePreset);
        table->value.fill(kUserTablePreset);
    }
}

}  // namespace rfv
