// Printing a child window through the platform's print support, and into a PDF file where no
// printer can take it.
#pragma once

#include <string>

namespace korvid::winshell {

struct Printed {
    bool ok = false;
    bool to_pdf = false; // the picture went into the PDF file, not to a printer
    std::string where;   // the printer's name, or the PDF file's absolute path
};

// Prints the picture of window `unit`, scaled to fit the page, turned to landscape when it is
// wider than high: on the default printer when there is a display and a printer, otherwise into
// the PDF file `pdf_path` (replaced when it exists).
Printed print_window(int unit, const std::string& pdf_path);

} // namespace korvid::winshell
