// The hint pause: the toolkit asks the style how long to wait before a tooltip wakes up, so a
// proxy of the program's own style answers that one question and passes every other through.
#include "platform/widgetscript/hint_pause.hpp"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QToolTip>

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

// A widget's own hint shown for a fixed time, whatever its length (the toolkit's time grows
// with the text).
class HintShowTime : public QObject {
  public:
    int ms = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ToolTip || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w->toolTip().isEmpty()) return false;
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), w->toolTip(), w, QRect(), ms);
        return true;
    }
};

QPointer<HintShowTime> g_showTime;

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

void setHintShowTime(int ms) {
    if (!g_showTime) {
        g_showTime = new HintShowTime;
        g_showTime->setParent(qApp);
        qApp->installEventFilter(g_showTime);
    }
    g_showTime->ms = ms;
}

int hintPause() { return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay); }

} // namespace korvid::widgetscript
