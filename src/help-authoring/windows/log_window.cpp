// The log window: a text shown for reading, saving, printing and copying.
#include "help-authoring/windows/log_window.hpp"

#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextLayout>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/widgetscript/script_driver.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace korvid::quendel {

namespace {

// "Warning:", "Note:" and "Error:" as whole words, in bold on yellow.
class LogHighlighter : public QSyntaxHighlighter {
  public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

  protected:
    // Qt calls this for one block at a time, again whenever that block's text changes, so
    // setText() needs no call of its own to colour new text.
    void highlightBlock(const QString& text) override {
        // The character before the word is consumed as group 1, while the one after it is only
        // looked at. In "note: error:" the space therefore stays available to open the second
        // match, and both words are marked. The expression is static so that it is compiled once
        // and not for each block.
        static const QRegularExpression words(
            "(^|[\\t $%&,./:;<=>])(warning:|note:|error:)(?=[\\t $%&,./:;<=>]|$)",
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = words.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            QTextCharFormat f;
            f.setFontWeight(QFont::Bold);
            f.setForeground(Qt::black);
            // Errors get the stronger yellow, warnings and notes the paler one. The comparison
            // ignores case because the pattern does.
            f.setBackground(m.captured(2).compare("error:", Qt::CaseInsensitive) == 0
                                ? QColor(255, 255, 0)
                                : QColor(255, 255, 128));
            // Only group 2 is formatted, which leaves the delimiter in front of the word plain.
            setFormat(int(m.capturedStart(2)), int(m.capturedLength(2)), f);
        }
    }
};

} // namespace

// Breaks the text into lines that fit the width, then deals them out to pages of perPage lines
// each. Every measure is in device units, so the inches of the layout are multiplied by the
// device's resolution first.
int printText(QPagedPaintDevice& device, const QString& text, const QFont& font,
              const QString& header, const PrintLayout& lay) {
    QPainter p(&device);
    // Zero means that painting could not start. A run that paints returns at least 1, so print()
    // can tell the two apart.
    if (!p.isActive()) return 0;
    const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    // The margins count from the paper's edge only if the device spans the whole sheet, which is
    // why print() turns on full page.
    const QRectF paper(0, 0, device.width(), device.height());
    const double left = lay.left * dpiX, right = paper.width() - lay.right * dpiX;
    const double top = lay.top * dpiY, bottom = paper.height() - lay.bottom * dpiY;
    p.setFont(font);
    // Measured for the device: screen metrics would give a line pitch that does not match the
    // printer's resolution.
    const QFontMetricsF fm(font, &device);
    const double pitch = 1.5 * fm.boundingRect('A').height();
    // At least one line a page, even when the margins leave less room than one pitch; a zero here
    // would divide by zero in the page count below.
    const int perPage = std::max(1, int((bottom - top) / pitch));
    // The text broken into the lines that fit between the margins.
    QStringList lines;
    for (const QString& para : text.split('\n')) {
        QTextLayout tl(para, font, &device);
        tl.beginLayout();
        bool any = false;
        for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
            // Setting the width is what breaks the line, so it must come before textStart() and
            // textLength() are read and before the next createLine(), which goes on where this
            // line ends.
            l.setLineWidth(right - left);
            lines << para.mid(l.textStart(), l.textLength());
            any = true;
        }
        tl.endLayout();
        // A paragraph that gives no layout line still takes up one blank line on paper.
        if (!any) lines << QString();
    }
    // Rounded up: 67 lines at 33 a page give (67 + 32) / 33 = 3 pages, the last holding one line.
    const int pages = std::max(1, int((lines.size() + perPage - 1) / perPage));
    for (int page = 0; page < pages; ++page) {
        // A new page is begun only between pages; one after the last would add an empty sheet.
        if (page > 0) device.newPage();
        p.drawText(QRectF(left, lay.headerFromTop * dpiY, right - left, pitch * 2),
                   Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, header);
        // drawText() with a point takes the baseline, so the ascent is added to keep the first
        // line below the top margin instead of across it.
        for (int i = 0; i < perPage && page * perPage + i < lines.size(); ++i)
            p.drawText(QPointF(left, top + i * pitch + fm.ascent()), lines[page * perPage + i]);
        // The footer's box starts footerFromBottom inches above the paper's edge. With the
        // defaults that is 0.4 against a bottom margin of 0.75, so it begins 0.35 inch below the
        // text area.
        p.drawText(
            QRectF(left, paper.height() - lay.footerFromBottom * dpiY, right - left, pitch * 2),
            Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, QString("Page %1").arg(page + 1));
    }
    return pages;
}

LogWindow::LogWindow(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st) {
    setObjectName("form13");
    setWindowTitle(" Log");
    st_.event("Form13 - 'Show Logfile' window is being created");
    auto* lay = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    QAction* saveAsAct = file->addAction("Save &As...");
    saveAsAct->setObjectName("mnuFileSaveAs");
    QAction* printAct = file->addAction("&Print");
    printAct->setObjectName("mnuFilePrint");
    printAct->setShortcut(QKeySequence("Ctrl+P"));
    QAction* exitAct = file->addAction("E&xit");
    exitAct->setObjectName("mnuFileExit");
    exitAct->setShortcut(QKeySequence(Qt::Key_Escape));
    QMenu* helpMenu = menu->addMenu("&Help");
    QAction* helpAct = helpMenu->addAction("&Help");
    helpAct->setObjectName("mnuHelpHelp");
    helpAct->setShortcut(QKeySequence(Qt::Key_F1));
    // Added to the dialog itself as well, which ties the shortcuts to the window. Save As has no
    // shortcut and is left out.
    for (QAction* a : {printAct, exitAct, helpAct}) addAction(a);
    connect(saveAsAct, &QAction::triggered, this, [this] { saveAs(); });
    connect(printAct, &QAction::triggered, this, [this] { print(); });
    connect(exitAct, &QAction::triggered, this, [this] {
        st_.processMessages();
        accept();
    });
    connect(helpAct, &QAction::triggered, this, [this] {
        st_.processMessages();
        openProgramHelp(st_, 8, true);
    });
    lay->setMenuBar(menu);
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        QAction* act;
    } buttons[4] = {{"tbutSaveAs", "Save As", " Save As... ", saveAsAct},
                    {"tbutPrint", "Print", " Print... (Ctrl+P) ", printAct},
                    {"tbutHelp", "Help", " Help (F1) ", helpAct},
                    {"tbutExit", "Exit", " Exit (Esc) ", exitAct}};
    for (const auto& b : buttons) {
        QAction* a = bar->addAction(b.caption);
        a->setToolTip(b.hint);
        // A button triggers the menu's action, so both ways run the same handler.
        connect(a, &QAction::triggered, b.act, &QAction::trigger);
        if (QWidget* w = bar->widgetForAction(a)) w->setObjectName(b.name);
        bar->addSeparator();
    }
    lay->addWidget(bar);
    pMemo_ = new QPlainTextEdit(this);
    pMemo_->setObjectName("pMemo");
    pMemo_->setAcceptDrops(false);
    // The document is the highlighter's parent and deletes it.
    new LogHighlighter(pMemo_->document());
    lay->addWidget(pMemo_, 1);
    // The size is read before the position because the default position centres the window with
    // it: on a screen 1920 wide, (1920 - 536) / 2 = 692.
    const int w = int(st_.ini.readInteger("form13", "width", 536));
    const int h = int(st_.ini.readInteger("form13", "height", 312));
    resize(w, h);
    placeOnScreen(this, st_, int(st_.ini.readInteger("form13", "left", (st_.screenWidth - w) / 2)),
                  int(st_.ini.readInteger("form13", "top", (st_.screenHeight - h) / 2)));
}

LogWindow::~LogWindow() { st_.event("Destroying Form13 - 'Show Logfile' window"); }

void LogWindow::setText(const std::string& caption, const std::string& text, const QFont& font) {
    pMemo_->clear();
    pMemo_->setFont(font);
    // Decided on the raw bytes before they are converted; saveAs() relies on it to choose the way
    // back.
    utf8_ = isUtf8(text);
    QString shown = messageQ(text);
    // The pairs go first: replacing single '\r' first would turn each "\r\n" into two line breaks.
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    pMemo_->setPlainText(shown);
    setWindowTitle(messageQ(caption));
}

// The folder of the project's save name, else of its open name, else the root. Both the save
// dialog and the PDF of print() start from it.
std::string LogWindow::initialFolder() const {
    if (!st_.project.saveName.empty()) return folderOf(st_.project.saveName);
    if (!st_.project.openName.empty()) return folderOf(st_.project.openName);
    return "/";
}

void LogWindow::saveAs() {
    st_.processMessages();
    QFileDialog d(this, " Save", pathQ(initialFolder()), "Text files (*.txt);;All files (*)");
    d.setObjectName("saved");
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix("txt");
    d.setOptions(QFileDialog::DontUseNativeDialog);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const std::string path = fromPathQ(d.selectedFiles().first());
    // Taken from the box and not from what setText() was given, so edits made in the window are
    // saved too.
    QString text = pMemo_->toPlainText();
    // The box's text has plain '\n' breaks, so none becomes "\r\r\n" here.
    text.replace("\n", "\r\n");
    const std::string bytes = utf8_ ? fromPathQ(text) : fromQ(text);
    std::string error;
    // A lineBreak is appended even when the text already ends with one.
    if (!writeWholeFile(path, bytes + lineBreak, error)) {
        st_.currentRoutine = "TForm13.mnuFileSaveAsClick";
        st_.globalErrorHandler(error);
    }
}

std::string LogWindow::userName() {
    // The account database comes first, then the USER variable, then an empty name. The name is
    // copied at once because getpwuid() returns storage that a later call may overwrite.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return std::string(pw->pw_name).substr(0, 252);
    const char* u = std::getenv("USER");
    return u ? std::string(u).substr(0, 252) : std::string();
}

// Returns the printer's name or the PDF's path, and an empty string after reporting a failure.
std::string LogWindow::print() {
    st_.processMessages();
    const QString header = pathQ("QUENDEL // " + userName());
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    std::string target;
    // Without a printer, or on a platform that shows nothing, the pages go into a PDF file.
    if (widgetscript::headless() || QPrinterInfo::availablePrinterNames().isEmpty()) {
        // The file name is fixed, so a later print from the same folder replaces the earlier PDF.
        target = joinPath(initialFolder(), "quendel_log.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pathQ(target));
    } else
        target = fromPathQ(printer.printerName());
    const int pages = printText(printer, pMemo_->toPlainText(), pMemo_->font(), header);
    if (pages == 0) {
        st_.currentRoutine = "TForm13.mnuFilePrintClick";
        st_.globalErrorHandler("Cannot print to " + target);
        return "";
    }
    st_.status(0, " Printed to " + target);
    return target;
}

// F1 opens the same help page as the Help action and stops here; other keys keep QDialog's
// handling.
void LogWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) return openProgramHelp(st_, 8, true);
    QDialog::keyPressEvent(e);
}

} // namespace korvid::quendel
