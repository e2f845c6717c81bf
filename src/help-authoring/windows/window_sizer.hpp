// The Window Sizer: the user shows with a window where the finished help window is to appear.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <QDialog>

#include <cstdint>
#include <functional>

class QPushButton;

namespace korvid::quendel {

struct HelpWindowPlace {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

enum class QuickSize { Topleft, Bottomleft, Topright, Bottomright, Left, Right, Top, Bottom };
// The place a quick-sizing button gives on a screen of w by h pixels.
HelpWindowPlace quickSizePlace(QuickSize button, int32_t w, int32_t h);

class TForm7 : public QDialog {
  public:
    // Takes the help pages' text background colour from the project options.
    TForm7(ProgramState& st, QWidget* parent = nullptr);
    ~TForm7() override;

    void setPlace(const HelpWindowPlace& p);
    HelpWindowPlace place() const;
    void setBackgroundColour(int32_t bgr);
    void quickSize(QuickSize button);
    QPushButton* quickButton(QuickSize button) const { return buttons_[int(button)]; }

    // Screen size used by quick sizing (the whole screen, not the work area).
    int32_t screenW = 0, screenH = 0;
    // Shows the program's help at a context number.
    std::function<void(int context)> showHelp;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    ProgramState& st_;
    QPushButton* buttons_[8] = {};
};

// Program Options' "Window &sizer": opens the sizer on the help window fields and writes its
// place back on OK. A field that is not a whole number goes to the error handler and nothing
// is shown. `run` shows the dialog modally (tests answer it).
void butWindowSizerClick(ProgramState& st, TForm7& sizer, std::string& left, std::string& top,
                         std::string& width, std::string& height,
                         const std::function<int(QDialog&)>& run = {});

} // namespace korvid::quendel
