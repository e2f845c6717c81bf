// The log window: a text shown for reading, saving, printing and copying; and its print layout.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPainter;
class QPagedPaintDevice;

namespace korvid::quendel {

// The print layout of a text: the margins in inches, lines one and a half times the height of
// the letter A apart, a right-aligned header on every page and "Page n" as footer.
struct PrintLayout {
    double left = 0.75, right = 0.5, top = 0.75, bottom = 0.75, headerFromTop = 0.4,
           footerFromBottom = 0.4;
};
// Prints `text` in `font` on a paged device; returns the number of pages.
int printText(QPagedPaintDevice& device, const QString& text, const QFont& font,
              const QString& header, const PrintLayout& layout = {});

class LogWindow : public QDialog {
  public:
    LogWindow(ProgramState& st, QWidget* parent);
    ~LogWindow() override;
    QPlainTextEdit* memo() const { return pMemo_; }
    void setText(const std::string& caption, const std::string& text, const QFont& font);
    void saveAs();
    // Prints on the system's printer, or without a printer or display into a PDF file; the
    // file or printer's name is returned.
    std::string print();
    // The name of the user logged on, for the print header.
    static std::string userName();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::string initialFolder() const;
    ProgramState& st_;
    QPlainTextEdit* pMemo_ = nullptr;
    // The text shown came as UTF-8 (a report naming the system's paths), not in the project's
    // code page: it is saved back the same way.
    bool utf8_ = false;
};

} // namespace korvid::quendel
