// The font chooser of the widget programs: family, style, size and effects as the toolkit's own
// chooser offers them, and the colour of the text, chosen from the sixteen basic colours.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;
class QLineEdit;

namespace korvid::widgetscript {

class FontColourDialog : public QDialog {
  public:
    FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent);
    QFont selectedFont() const;
    QColor selectedColour() const;
    void setCurrentFont(const QFont& font);
    // A colour outside the sixteen stands as "Custom" at the end of the list.
    void setCurrentColour(const QColor& colour);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void showColour();
    QFontDialog* fonts_ = nullptr;
    QComboBox* colour_ = nullptr;
    QLineEdit* sample_ = nullptr;
};

// "face,size[,bold][,italic]" as a script writes a font.
QFont scriptFont(const QString& text);

// The Windows faces that files and settings name are drawn with installed faces of the same
// character widths (Liberation Sans for Arial, Liberation Mono for Courier New, ...).
// The installed family that draws `face`: the face itself when installed, else its stand-in;
// empty when there is neither.
QString installedFace(const QString& face);
// Registers the stand-ins with the toolkit, so that a font named by such a face draws with its
// stand-in everywhere. Called once at start.
void installFaceStandIns();
// A chooser's answer as the face to keep: `original` when the chooser kept the family that
// stood in for it, else the family chosen.
QString keptFace(const QString& original, const QString& chosen);

} // namespace korvid::widgetscript
