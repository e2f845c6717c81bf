// The Insert Box window: wraps the page selection in a box tag, or asks whether to renumber topic
// ids.
#pragma once

#include <QDialog>

#include <string>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace korvid::quendel {

class PageHost;
struct ProgramState;

// What wrapping a selection in a box gives: the text that replaces the selection and how far the
// caret steps back from its end (into the empty box when nothing was selected).
struct BoxWrap {
    std::string text;
    int caretBack = 0;
};

// Button 0 left "<boxl>", 1 centre "<boxc>", 2 right "<boxr>"; each closed by "</box>".
BoxWrap wrapInBox(int button, const std::string& selected);

// A button means its box use only while its caption is exactly "&Left", "&Center" or "&Right".
bool isBoxCaption(int button, const std::string& caption);

// TForm10: one window for two questions, told apart by the captions its opener sets.
class InsertBoxDialog : public QDialog {
  public:
    InsertBoxDialog(PageHost* w, ProgramState& st);
    ~InsertBoxDialog() override;
    void setBoxUse();
    void setTopicIdUse();
    QLabel* label() const { return label_; }
    QPushButton* button(int i) const { return buttons_[i]; }
    // The click on button 0 (butLeft), 1 (butCenter) or 2 (butRight).
    void buttonClick(int i);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void setCaptions(const char* caption, const char* label, const char* b0, const char* b1,
                     const char* b2);
    void showHelpFile(bool testFirst);

    PageHost* w_;
    ProgramState& st_;
    QLabel* label_ = nullptr;
    QPushButton* buttons_[3] = {};
};

// Tools menu "Insert &Box...": with at least one page, shows the window in its box use.
void insertBoxCommand(PageHost& w, ProgramState& st);
// The main window's Insert Box window (form10), made when first wanted.
InsertBoxDialog* insertBoxDialog(PageHost& w, ProgramState& st);
// After reading a version 0.4.00 project: the window in its topic-id use, "Change topic ID
// numbers?" with Yes, No and Help.
void askTopicIdQuestion(PageHost& w, ProgramState& st);

} // namespace korvid::quendel
