// What the dialogs are given of the main window: the window they stand on, its pages' controls,
// the hit list and the bitmap editor. The main window implements it; the dialogs never see the
// window itself.
#pragma once

#include <string>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace korvid::quendel {

class HitList;
class PageControl;

class PageHost {
  public:
    // The window the dialogs are made on (their parent).
    virtual QWidget* hostWindow() = 0;
    // The page control: one tab per page, in the pages' order.
    virtual PageControl* pageControl() const = 0;
    // The text editor, header box and keywords box of page `i` (null when there is no such page).
    virtual QPlainTextEdit* pageMemo(int i) const = 0;
    virtual QLineEdit* pageTitle(int i) const = 0;
    virtual QLineEdit* pageKeywords(int i) const = 0;
    // Copies the active page, selection and caret from the editors into the model.
    virtual void pullEditors() = 0;
    virtual HitList& hitList() = 0;
    // Opens a bitmap in the bitmap editor of the program options (asking for one when none is
    // set).
    virtual void openInBitmapEditor(const std::string& path) = 0;

  protected:
    ~PageHost() = default;
};

} // namespace korvid::quendel
