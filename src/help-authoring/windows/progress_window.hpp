// The progress window of long jobs: a caption, a text with a running number, a bar and a small
// turning picture; it stays above the other windows while the job runs.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace korvid::quendel {

class ProgressWindow : public QDialog {
  public:
    ProgressWindow(ProgramState& st, QWidget* parent);
    ~ProgressWindow() override;
    // Shown with a caption and text, the bar at `value` of `max` and the number after the text;
    // an empty caption hides the window.
    void step(const std::string& caption, const std::string& text, int value, int max);

  private:
    ProgramState& st_;
    QLabel *animate_ = nullptr, *labelTxt_ = nullptr, *labelNummer_ = nullptr;
    QProgressBar* pbar_ = nullptr;
    QTimer* frames_ = nullptr;
    int frame_ = 0;
};

} // namespace korvid::quendel
