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

} // namespace korvid::widgetscript
