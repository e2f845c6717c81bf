// The Header Editor: every page's header, contents header and page constant name in one table,
// constant names suggested from the headers, duplicates found and repaired, and the declaration
// block of the constants written to a file or the clipboard.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace korvid::quendel {

// A header as an identifier: "(" and "[" dropped, "-#.,/" made blanks, words capitalised, and
// everything but letters and digits dropped.
std::string headerToConstantName(const std::string& header);
// The name suggested for page `row` (from 1) from its header: words dropped from the end while
// the name reaches `maxLength` + 5 characters; "SomePage" + row when under two characters are
// left. Empty when the header is empty (the name then stays as it is).
std::string suggestConstantName(const std::string& header, int maxLength, int row);
// How many non-empty names equal an earlier one (case counts).
int countDuplicates(const std::vector<std::string>& names);
// Makes equal names differ: the earlier one grows by the next letter of its header, or by its
// row number once it holds its whole header. True when a name changed.
bool fixDuplicates(std::vector<std::string>& names, const std::vector<std::string>& headers);

class HeaderEditor : public QDialog {
  public:
    HeaderEditor(ProgramState& st, QWidget* parent);
    ~HeaderEditor() override;

    // Fills the table from the pages (the changed mark is kept).
    void load();
    QTableWidget* grid() const { return sGrid_; }
    int changed = 0; // 1: edits not yet carried into the project's modified state
    std::string prefix() const;
    int language() const;
    // The declaration block of the table's names in the selected language.
    std::string constantsBlock() const;
    // Write and Copy: false when the project was never saved (the message shown).
    bool writeConstants();
    bool copyConstants();
    void okClicked();
    void suggestOne();
    void suggestAll();
    void checkDuplicates();
    void fixDups();
    // The column widths as fractions, stored at shut-down.
    void storeColumns(IniFile& ini) const;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The grid's keys (Ctrl+Tab, Esc, column 0) and the spin edit's.
    bool eventFilter(QObject* o, QEvent* e) override;
    // Ctrl+Tab and Esc, in the grid or its cell editor: true when used up.
    bool gridKey(QKeyEvent* k);

  private:
    void layoutColumns();
    std::vector<std::string> column(int c) const;

    ProgramState& st_;
    QTableWidget* sGrid_ = nullptr;
    QSpinBox* maxLength_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QComboBox* language_ = nullptr;
    double fractions_[3] = {0.37, 0.37, 0.26};
    bool loading_ = false;
};

} // namespace korvid::quendel
