// Tintora: one window; the program ends when it closes, or when its script has run out.
#include "platform/widgetscript/script_driver.hpp"
#include "source-colouring/tintora_form.hpp"

#include <QApplication>

int main(int argc, char** argv) {
    korvid::widgetscript::chooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    korvid::tintora::frmTintora form;
    form.show();
    auto driver = korvid::widgetscript::ScriptDriver::fromEnvironment(&form);
    if (driver) {
        driver->start();
        driver->mainLoopRuns();
    }
    return app.exec();
}
