// Characters the project file's code page cannot hold are refused where they come in (typed,
// pasted, dropped) and reported, never turned into "?" on the way to the project.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QKeyEvent;
class QWidget;

namespace korvid::quendel {

class TextGuard : public QObject {
  public:
    // `report` tells the user (a message box in the program).
    TextGuard(QObject* parent, std::function<void(const std::string&)> report);
    // False, after the report, when `text` about to be pasted holds such characters.
    bool pasteAllowed(const QString& text);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool refuse(const QString& text, const char* what);
    std::function<void(const std::string&)> report_;
};

// Whether a widget takes project texts: every text box of the program but those of the file
// dialogs, which take the system's paths.
bool takesProjectText(const QObject* o);

// The text a key pressed in the text box `o` would insert: none for a shortcut or a control key.
QString textTyped(const QObject* o, const QKeyEvent* k);

} // namespace korvid::quendel
