// The application object and a main window over a small project for the link dialog tests.
#pragma once

#include "help-authoring/editor/main_window.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace linkdlg_test {

// One application for the whole test program, whichever test file asks first.
inline void ensureApp() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_helpauthoring";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // never destroyed: Qt must not go down among static destructors
}

struct LinkWindowTest : ::testing::Test {
    korvid::quendel::ProgramState st;
    std::unique_ptr<korvid::quendel::MainWindow> w;
    std::vector<std::string> messages;
    // Pages are set up by the test before `open()` builds the window.
    void SetUp() override {
        ensureApp();
        st.ui.message = [this](const std::string& t, const std::string&, korvid::quendel::MsgIcon,
                               korvid::quendel::MsgButtons) {
            messages.push_back(t);
            return korvid::quendel::MsgAnswer::Ok;
        };
        korvid::quendel::chooseBitmapFile() = [](const std::string&) { return std::string(); };
    }
    void open() {
        w = std::make_unique<korvid::quendel::MainWindow>(st, korvid::quendel::WindowPlace{},
                                                          korvid::quendel::ViewOptions{});
        st.allWindowsCreated = true;
    }
    void TearDown() override {
        korvid::quendel::linkDialogRunner() = [](QDialog& d) { return d.exec(); };
        w.reset();
    }
};

} // namespace linkdlg_test
