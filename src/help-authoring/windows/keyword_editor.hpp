// The Keyword Editor: a page's keywords one a line, written back as a sorted semicolon list.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace korvid::quendel {

class PageHost;
struct ProgramState;

inline constexpr int kKeywordListLimit = 255;

// A keywords field cut at ";"; the field's last character always joins the last keyword.
std::vector<std::string> splitKeywordField(const std::string& field);
// The memo text for a field: sorted, duplicates (case ignored) dropped, a line break after each.
std::string keywordEditorText(const std::string& field);
// The memo's lines: cut at line breaks, an empty line after a final break is no line.
std::vector<std::string> memoLines(const std::string& text);
// Length of the lines joined by ";".
int keywordListLength(const std::string& memoText);
// The memo text cut at its end until the lines joined by ";" fit the limit.
std::string cutKeywordText(std::string memoText);
// The field written back: trimmed non-empty lines, sorted, duplicates dropped, joined by ";".
std::string keywordsFromMemo(const std::string& memoText);
// Whether a keywords field holds a word (whole keyword, or part of one), case of A to Z ignored.
bool pageHasKeyword(const std::string& field, const std::string& word, bool wholeLines);

class KeywordEditor : public QDialog {
  public:
    KeywordEditor(PageHost* w, ProgramState& st);
    ~KeywordEditor() override;

    QPlainTextEdit* memo() const { return memo_; }
    QLineEdit* searchWord() const { return search_; }
    QCheckBox* wholeLinesBox() const { return whole_; }
    QLabel* countLabel() const { return count_; }
    QLabel* nothingFoundLabel() const { return nothing_; }
    QPushButton* button(const char* name) const;
    QToolButton* searchButton(bool next) const { return next ? sNext_ : sPrev_; }
    bool modified() const { return modified_; }

    // Loads the keywords of page i into the memo.
    void loadKeywords(int page);
    void returnKeywordsToPage();
    // Page steps: -1 previous, +1 next; first or last page.
    void stepPage(int delta);
    void jumpToEnd(bool last);
    // Searches the following (forward) or preceding pages for the search word.
    void searchPages(bool forward);
    void findNextInMemo();
    void ok();
    void cancel();

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void memoChanged();
    void goToPage(int page);
    void setButtonsFor(int page);
    void selectWordInMemo();
    void showNothingFound();
    int activePage() const;
    int pageCount() const;

    PageHost* w_;
    ProgramState& st_;
    QPlainTextEdit* memo_ = nullptr;
    QLineEdit* search_ = nullptr;
    QCheckBox* whole_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* nothing_ = nullptr;
    QToolButton *sPrev_ = nullptr, *sNext_ = nullptr;
    bool modified_ = false;
    bool cutting_ = false;
};

// Opens the Keyword Editor on the active page (nothing without pages).
void openKeywordEditor(PageHost& w, ProgramState& st);
// The main window's Keyword Editor (form15), made when first wanted.
KeywordEditor* keywordEditor(PageHost& w, ProgramState& st);

} // namespace korvid::quendel
