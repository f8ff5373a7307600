#pragma once
// A locale that writes "3,5" for 3.5 (de_DE.UTF-8), set for the C library and
// as C++'s global locale while the object lives; the C locale comes back
// afterwards. Machines without it say so, and the test skips.
#include <clocale>
#include <locale>
#include <stdexcept>

namespace rfv::test {

class CommaDecimalLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CommaDecimalLocale() {
        if (std::setlocale(LC_ALL, kName) == nullptr) return;
        try {
            std::locale::global(std::locale(kName));
            set_ = true;
        } catch (const std::runtime_error&) {
            std::setlocale(LC_ALL, "C");
        }
    }
    ~CommaDecimalLocale() {
        if (!set_) return;
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // False when the machine has no such locale.
    bool set() const { return set_; }

private:
    bool set_ = false;
};

}  // namespace rfv::test

// In a test: skips it, saying why, when the locale is missing.
#define RFV_SKIP_WITHOUT_COMMA_LOCALE(locale)            \
    if (!(locale).set())                                 \
    GTEST_SKIP() << rfv::test::CommaDecimalLocale::kName \
                 << " is not installed here (locale-gen it); the comma-decimal case is skipped"
