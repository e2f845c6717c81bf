// The one application object of the test program.
#pragma once

#include <QApplication>

namespace helpauth_test {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "test_helpauthoring";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down among the static destructors at exit crashes.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

} // namespace helpauth_test
