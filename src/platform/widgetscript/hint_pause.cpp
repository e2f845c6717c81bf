// The hint pause: the toolkit asks the style how long to wait before a tooltip wakes up, so a
// proxy of the program's own style answers that one question and passes every other through.
#include "platform/widgetscript/hint_pause.hpp"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace korvid::widgetscript {

namespace {

class HintPauseStyle : public QProxyStyle {
  public:
    int pause = 700;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return pause;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QPointer<HintPauseStyle> g_style;

} // namespace

void setHintPause(int ms) {
    if (!g_style || QApplication::style() != g_style) {
        auto* s = new HintPauseStyle;
        s->pause = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
        QApplication::setStyle(s); // the application owns it from here
        g_style = s;
    }
    g_style->pause = ms;
}

int hintPause() { return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay); }

} // namespace korvid::widgetscript
