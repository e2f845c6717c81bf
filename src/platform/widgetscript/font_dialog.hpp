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

// "face,size[,bold][,italic]" as a script writes a font. A Windows face becomes the installed
// face that draws it, as the chooser lists it (scriptFace gives the face the script named).
QFont scriptFont(const QString& text);
QString scriptFace(const QString& text);
// The face a script's answer named is kept on the chooser it answered, so that the face chosen
// there is taken as the one the script named (a user picks "Arial" as the face drawn for it).
void noteScriptFace(QObject* chooser, const QString& face);

// The Windows faces that files and settings name are drawn with installed faces of the same
// character widths (Liberation Sans for Arial, Liberation Mono for Courier New, ...).
// The installed family that draws `face`: the face itself when installed, else its stand-in;
// empty when there is neither.
QString installedFace(const QString& face);
// Registers the stand-ins with the toolkit, so that a font named by such a face draws with its
// stand-in everywhere. Called once at start.
void installFaceStandIns();
// A chooser's answer as the face to keep: the face a script named on `chooser` when the family
// chosen draws it; else `original` when the chooser kept the family that stood in for it; else
// the family chosen.
QString keptFace(const QString& original, const QString& chosen, const QObject* chooser = nullptr);

} // namespace korvid::widgetscript
