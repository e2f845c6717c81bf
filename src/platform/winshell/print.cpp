// Printing a child window's picture (as its snapshots have it) with Qt's print module.
#include "platform/winshell/print.hpp"

#include "platform/winshell/shell_state.hpp"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace korvid::winshell {

using detail::state;
using detail::Window;

namespace {

// Without a screen (the offscreen platform of headless runs) nobody could fetch the paper.
bool has_display() {
    const QString p = QGuiApplication::platformName();
    // The name is empty when no GUI application has been created, which counts as no display.
    return !p.isEmpty() && p != "offscreen" && p != "minimal";
}

} // namespace

Printed print_window(int unit, const std::string& pdf_path) {
    Printed out;
    QImage picture;
    {
        // The lock covers the lookup and the drawing of the picture; the window pointer stays
        // inside the block, and the slow printing runs without holding up the program thread.
        std::lock_guard lk(state().mu);
        Window* w = detail::window(unit);
        if (!w) return out;
        picture = detail::window_picture(*w);
    }
    if (picture.isNull()) return out;

    // A default-made QPrinterInfo is null, so a run without a display and a machine without a
    // printer take the same PDF branch.
    const QPrinterInfo printer = has_display() ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
    QPrinter device(QPrinter::HighResolution);
    if (!printer.isNull()) {
        device.setPrinterName(printer.printerName());
        out.where = printer.printerName().toStdString();
    } else {
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(pdf_path, ec);
        out.to_pdf = true;
        // With an error code absolute() does not throw; if it fails, the path is used as given.
        out.where = (ec ? std::filesystem::path(pdf_path) : path).string();
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(QString::fromStdString(out.where));
    }
    device.setDocName(QString::fromStdString("window " + std::to_string(unit)));
    // Set before the painter begins, so the viewport read below is that of the turned page. A
    // square picture stays portrait.
    device.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&device)) return out;
    const QRect page = painter.viewport();
    QSize size = picture.size();
    // A 640 x 480 picture on a 9000 x 6000 page becomes 8000 x 6000, with the spare width left at
    // the right.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), picture);
    out.ok = painter.end();
    return out;
}

} // namespace korvid::winshell
