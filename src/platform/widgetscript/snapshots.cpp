// Snapshots of a widget program's windows: the picture and the texts a window shows.
#include "platform/widgetscript/snapshots.hpp"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>

namespace korvid::widgetscript {

namespace {

// Saves what a window shows as files: a picture, a listing of its texts, and a list of the texts
// that do not fit. saveSnapshot is the entry that writes them; windowText and clippedTexts supply
// the text. Both walk the widget tree from the window down, through collect and collectClipped,
// and pass over hidden widgets and children that are windows of their own. The walks only read the
// widgets, and the files are the only thing left behind.
void entry(QString& out, const QWidget* w, const QString& text) {
    const QString name =
        w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
    QString t = text;
    t.replace("\r\n", "\n");
    const QStringList lines = t.split('\n');
    out += name + ": " + lines.value(0) + "\n";
    // Further lines are indented by two blanks, so a text of several lines cannot be mistaken for
    // the entry of another widget.
    for (int i = 1; i < lines.size(); ++i) out += "  " + lines[i] + "\n";
}

QString rowText(const QTreeWidgetItem* it) {
    QStringList cells;
    for (int c = 0; c < it->columnCount(); ++c) cells << it->text(c);
    return cells.join(" | ");
}

// Branches that end in `continue` keep the walk out of a widget's inner parts, such as the edit
// box within a combo box, whose text would appear twice. The others fall through to the call at
// the end. The order is that of the child list, not of the positions on screen.
void collect(QString& out, QWidget* root, QWidget* window) {
    for (QObject* o : root->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Dialogs and menus can be children of the window and still be windows; they are left out
        // here.
        if (!w || w->isWindow() || !w->isVisibleTo(window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->text().isEmpty())
                entry(out, l, l->text());
            else if (!l->pixmap().isNull())
                entry(out, l, "[picture]");
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            entry(out, e, e->text());
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            entry(out, p, p->toPlainText());
            continue;
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            entry(out, t, t->toPlainText());
            continue;
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            QString s = b->text();
            // The marks are put in front one after the other, so a checked button with an icon and
            // the text Bold reads "[x] [picture] Bold".
            if (!b->icon().isNull()) s = s.isEmpty() ? "[picture]" : "[picture] " + s;
            if (b->isCheckable()) s = (b->isChecked() ? "[x] " : "[ ] ") + s;
            if (!s.isEmpty()) entry(out, b, s);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            entry(out, c, c->currentText());
            continue;
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            entry(out, s, s->text());
            continue;
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (!g->title().isEmpty()) entry(out, g, g->title());
        } else if (auto* tb = qobject_cast<QTabBar*>(w)) {
            QStringList tabs;
            // The star marks the current tab: "*General | Colours".
            for (int i = 0; i < tb->count(); ++i)
                tabs << (i == tb->currentIndex() ? "*" + tb->tabText(i) : tb->tabText(i));
            entry(out, tb, tabs.join(" | "));
        } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
            QStringList rows;
            for (int i = 0; i < lw->count(); ++i)
                rows << (lw->item(i)->isSelected() ? "* " : "  ") + lw->item(i)->text();
            entry(out, lw, rows.join('\n'));
            continue;
        } else if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
            QStringList rows;
            // Lists the top-level items only, with the cells of each row joined by rowText.
            for (int i = 0; i < tw->topLevelItemCount(); ++i)
                rows << (tw->topLevelItem(i)->isSelected() ? "* " : "  ") +
                            rowText(tw->topLevelItem(i));
            entry(out, tw, rows.join('\n'));
            continue;
        } else if (auto* tt = qobject_cast<QTableWidget*>(w)) {
            QStringList rows;
            for (int r = 0; r < tt->rowCount(); ++r) {
                QStringList cells;
                // A cell that was never filled has no item; it gives an empty text, so the columns
                // stay in line.
                for (int c = 0; c < tt->columnCount(); ++c)
                    cells << (tt->item(r, c) ? tt->item(r, c)->text() : QString());
                rows << cells.join(" | ");
            }
            entry(out, tt, rows.join('\n'));
            continue;
        }
        // Reached by containers, and by widgets whose children may show texts of their own, such
        // as a group box.
        collect(out, w, window);
    }
}

// The text a widget shows for a caption with "&" marks: each single "&" marks a letter.
QString shownCaption(const QString& caption) {
    // "&Open" gives "Open" and "A && B" gives "A & B", as the character after an "&" is copied
    // whatever it is. A single "&" at the very end stays.
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

QString widgetName(const QWidget* w) {
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

void collectClipped(QStringList& out, QWidget* root, QWidget* window) {
    for (QObject* o : root->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(window)) continue;
        // Taken from each widget, since fonts can differ within a window.
        const QFontMetrics fm = w->fontMetrics();
        QString clipped;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const bool plain = l->textFormat() == Qt::PlainText ||
                               (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()));
            // Only plain text on unwrapped lines can be measured by adding up character widths;
            // rich text and wrapped labels are passed over.
            if (plain && !l->wordWrap() && !l->text().isEmpty()) {
                // An "&" marks a letter only in a label with a buddy; without one it is shown and
                // has to be measured.
                const QString shown = l->buddy() ? shownCaption(l->text()) : l->text();
                int widest = 0;
                for (const QString& line : shown.split('\n'))
                    widest = std::max(widest, fm.horizontalAdvance(line));
                // An unset indent is -1, and the max keeps it from adding room. With a contents
                // width of 100, a margin of 4 and no indent, 92 pixels remain.
                const int room = l->contentsRect().width() - 2 * std::max(0, l->margin()) -
                                 std::max(0, l->indent());
                if (widest > room) clipped = l->text();
            }
        } else if (auto* pb = qobject_cast<QPushButton*>(w)) {
            // A push button's own hint adds room around the text: the text needs the frame.
            const int margin = pb->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pb);
            // The 4 pixels stand for the gap between icon and text.
            const int icon = pb->icon().isNull() ? 0 : pb->iconSize().width() + 4;
            int widest = 0;
            for (const QString& line : shownCaption(pb->text()).split('\n'))
                widest = std::max(widest, fm.horizontalAdvance(line));
            // A text of 60 with a 16 pixel icon and a frame of 2 needs 60 + 20 + 4 = 84, so a
            // button 80 wide is reported. A button with only an icon is not tested.
            if (!pb->text().isEmpty() && widest + icon + 2 * margin > pb->width())
                clipped = pb->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // Push buttons were caught by the branch above, which must stay first as they are
            // QAbstractButtons too. For the rest, such as check boxes, the size hint is the
            // measure.
            if (!b->text().isEmpty() && b->width() < b->sizeHint().width()) clipped = b->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // One font height is allowed beyond the width of the title for the frame around it.
            if (!g->title().isEmpty() &&
                g->width() < fm.horizontalAdvance(shownCaption(g->title())) + fm.height())
                clipped = g->title();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Edit boxes inside spin boxes and combo boxes are passed over, as their size is set
            // by the widget around them.
            if (!qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
                !qobject_cast<QComboBox*>(e->parentWidget()) &&
                e->width() < e->minimumSizeHint().width())
                clipped = "[edit box " + QString::number(e->width()) + " px wide]";
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i) || h->orientation() != Qt::Horizontal) continue;
                // Each narrow section goes straight into `out`, since one header can have several
                // while `clipped` holds a single text.
                const QString t = h->model()->headerData(i, Qt::Horizontal).toString();
                if (!t.isEmpty() && h->sectionSize(i) < fm.horizontalAdvance(t) + 2 * margin)
                    out << widgetName(w) + ": " + t;
            }
        }
        // A label another widget of its row lies over.
        if (clipped.isEmpty() && qobject_cast<QLabel*>(w) && w->parentWidget())
            for (QObject* so : w->parentWidget()->children()) {
                auto* sib = qobject_cast<QWidget*>(so);
                if (!sib || sib == w || sib->isWindow() || !sib->isVisibleTo(window)) continue;
                // A sibling that fully contains the label counts as a background and not as a
                // cover. Only a partial overlap, or a sibling lying within the label, is reported;
                // with several of them the last one is named.
                if (sib->geometry().intersects(w->geometry()) &&
                    !sib->geometry().contains(w->geometry()))
                    clipped = static_cast<QLabel*>(w)->text() + " [under " + widgetName(sib) + "]";
            }
        if (!clipped.isEmpty()) out << widgetName(w) + ": " + clipped;
        // Unlike collect, this goes into the children of each visible widget, which is how the
        // header inside a table is reached.
        collectClipped(out, w, window);
    }
}

} // namespace

std::string clippedTexts(QWidget* window) {
    QStringList lines;
    collectClipped(lines, window, window);
    // Empty when everything fits, which saveSnapshot takes as the sign to write nothing; otherwise
    // the text ends in a newline, so that appended blocks stay apart.
    return lines.isEmpty() ? std::string() : (lines.join('\n') + "\n").toStdString();
}

// The name also forms the file names, so windows saved into one folder need different object names
// to keep their files apart.
std::string windowName(const QWidget* window) {
    return window->objectName().isEmpty() ? std::string("window")
                                          : window->objectName().toStdString();
}

// The window's own title comes first, as collect starts with the children and has no entry for the
// window itself.
std::string windowText(QWidget* window) {
    QString out = "title: " + window->windowTitle() + "\n";
    collect(out, window, window);
    return out.toStdString();
}

void saveSnapshot(QWidget* window, const std::string& folder) {
    // An empty folder name means that no snapshots are wanted.
    if (folder.empty() || !window) return;
    // Makes missing parent folders too, and does no harm if the folder exists.
    QDir().mkpath(QString::fromStdString(folder));
    const QString base = QString::fromStdString(folder + "/" + windowName(window));
    // Encoded in memory and then written: the image writer leaks its row buffer when the file
    // write fails under it (a full disk), and a failed snapshot must cost nothing.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The picture file is opened only after the encoding has succeeded, so a failure there leaves
    // an older picture as it was.
    if (window->grab().save(&buffer, "PNG")) {
        QFile image(base + ".png");
        if (image.open(QIODevice::WriteOnly | QIODevice::Truncate)) image.write(png);
    }
    // Written whether or not the picture could be saved. Like the picture, it replaces the file of
    // an earlier snapshot of this window.
    QFile f(base + ".txt");
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray::fromStdString(windowText(window)));
    const std::string clipped = clippedTexts(window);
    QFile c(QString::fromStdString(folder + "/clipped.txt"));
    // One file serves all windows, so it is opened for appending, and blocks from earlier
    // snapshots stay in it. Each block starts with the window's name and size, such as "main
    // 640x480:". The emptiness test comes first because opening would create the file.
    if (!clipped.empty() && c.open(QIODevice::WriteOnly | QIODevice::Append))
        c.write(QByteArray::fromStdString(windowName(window) + " " +
                                          std::to_string(window->width()) + "x" +
                                          std::to_string(window->height()) + ":\n" + clipped));
}

} // namespace korvid::widgetscript
