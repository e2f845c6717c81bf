// Items of the menus made for one use (a popup deleted once it closes): each command runs once
// the menu is closed and done with its own event, before anything else waiting. A command that
// runs the event loop (a message, a dialog, a pause that lets the window repaint) would
// otherwise run inside the event of a menu that its own closing has set to be deleted.
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>

#include <functional>
#include <utility>

namespace korvid::quendel {

namespace detail {

// Runs its call when its event comes, then goes; gone with its context before that, nothing
// runs.
class LaterCall : public QObject {
  public:
    LaterCall(QObject* context, std::function<void()> f) : QObject(context), f_(std::move(f)) {}
    static QEvent::Type type() {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    bool event(QEvent* e) override {
        if (e->type() != type()) return QObject::event(e);
        const std::function<void()> f = std::move(f_);
        deleteLater();
        if (f) f();
        return true;
    }

  private:
    std::function<void()> f_;
};

} // namespace detail

// Runs f after the event being handled, ahead of what else waits (a script's next line, a
// repaint).
inline void runAfterThisEvent(QObject* context, std::function<void()> f) {
    auto* call = new detail::LaterCall(context, std::move(f));
    QCoreApplication::postEvent(call, new QEvent(detail::LaterCall::type()), Qt::HighEventPriority);
}

template <class F> QAction* addMenuCommand(QMenu* m, const QString& text, QObject* context, F f) {
    QAction* a = m->addAction(text);
    QObject::connect(a, &QAction::triggered, context,
                     [context, f = std::move(f)] { runAfterThisEvent(context, f); });
    return a;
}

template <class F>
QAction* addMenuCommand(QMenu* m, const QString& text, const QKeySequence& key, QObject* context,
                        F f) {
    QAction* a = addMenuCommand(m, text, context, std::move(f));
    a->setShortcut(key);
    return a;
}

} // namespace korvid::quendel
