#pragma once
// The one QApplication of a desktop test program, made on first use and kept
// to the end (Qt wants it alive while any widget is).
#include <QApplication>

namespace rfv::test {

inline QApplication& testApp() {
    static int argc = 1;
    static char name[] = "rfv520-test";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

}  // namespace rfv::test
