// Pieces the dialogs of quendelhelp share: colour boxes and the colour chooser with its stored
// custom colours, and window places kept in the settings file.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <QColor>
#include <QLabel>

class QLineEdit;

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace korvid::quendel {

// A Windows colour value (red in the low byte; negative: a system colour) as drawn.
QColor winColour(int32_t c);
int32_t winValue(const QColor& c);
// A Windows colour (red in the low byte) as #rrggbb, for style sheets.
QString colourName(int32_t c);

// A bordered field without text whose background is a colour.
class ColourBox : public QLabel {
  public:
    ColourBox(const char* name, QWidget* parent, const char* hint = " Click to change color ");
    int32_t colour() const { return colour_; }
    void setColour(int32_t c);
    // With the pressed look, the sunken border goes while a mouse button is held on the box.
    void setPressedLook(bool on) { pressedLook_ = on; }
    // A left click (release); a button pressed (any); a button released (any, with the keys
    // held), after the border is back.
    std::function<void()> clicked;
    std::function<void(Qt::MouseButton)> pressed;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers)> released;
    // The sunken border back, painted at once.
    void restoreBorder();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    int32_t colour_ = 0;
    bool pressedLook_ = false;
};

// The colour chooser's sixteen custom colours as the settings file keeps them: "ColorA" to
// "ColorP", each the colour value in lower-case hexadecimal, at least six digits.
struct CustomColours {
    std::vector<std::pair<std::string, std::string>> lines;
    void load(const IniFile& ini, const std::string& section);
    // Each line, the value cut to 99 characters.
    void save(IniFile& ini, const std::string& section) const;
};

// The colour chooser preset to `colour`; true with the chosen colour when confirmed. The
// custom colours go in and, on OK, come back as all sixteen slots.
bool chooseColour(QWidget* parent, CustomColours& custom, int32_t& colour);

// A window's place from its section: "top" and "left" (and "width" and "height" when `size`),
// centred on the screen when missing, from the size its layout gives it; a place off the
// screen is pulled back onto it (placeOnScreen).
void restorePlace(QWidget* w, const ProgramState& st, const std::string& section, bool size);
// A text box's length limit as the user meets it: what is typed, pasted or dropped is cut to
// what fits `maxLength`, while a text the program puts there is kept whole (a length limit
// never cuts a value the program writes).
void limitTyping(QLineEdit* box, int maxLength);

// A window made the size its layout gives it when it has no size of its own yet.
void laidOut(QWidget* w);
// Pulls a dialog that comes up partly or wholly off its screen back onto it, whoever placed it
// (the toolkit's own dialogs centre on their parent wherever that stands). Installed on the
// application.
class ScreenKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Moves a window to (left, top), pulled back so that it lies on the screen.
void placeOnScreen(QWidget* w, const ProgramState& st, int left, int top);
void storePlace(const QWidget* w, IniFile& ini, const std::string& section, bool size);

// The family a font chooser is set to for `face`, a font a project or the settings name: the
// installed face of its widths. A face without one is said (" Font not installed") and the
// chooser is set to the face as it is.
QString chooserFace(ProgramState& st, const QString& face);

} // namespace korvid::quendel
