// The button pictures, drawn on a 16 x 16 grid: a few shapes (page, folder, disk, arrow, lens,
// book) combined per button.
#include "help-authoring/windows/button_pictures.hpp"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace korvid::quendel {

namespace {

// Paints small pictures with QPainter instead of loading them from files. A table maps each button
// name to a drawing function; the lookup finds the entry, and one shared routine runs it on a
// fresh transparent pixmap, which is then wrapped as an icon. The logo, tab marker, snippet item
// and shortcut picture skip the table and hand their drawing straight to that routine. The shape
// helpers set the pen or brush they need and never restore them, so a drawing must set its own
// before painting directly. Later shapes cover earlier ones, so the order of calls is part of each
// picture.
const QColor kInk(0, 0, 0), kPaper(255, 255, 255), kBlue(0, 0, 160), kSky(102, 153, 255),
    kGreen(0, 136, 0), kRed(204, 0, 0), kYellow(255, 204, 0), kGrey(128, 128, 128),
    kFolder(230, 180, 60);

// Round caps reach half the pen width past both ends of a line. A line of width 1 fills a whole
// pixel row or column only when centred on a half coordinate, which is why so many positions end
// in .5.
QPen pen(const QColor& c, qreal w = 1) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with its upper right corner folded.
void page(QPainter& p, qreal x, qreal y, qreal w, qreal h) {
    QPainterPath s;
    s.moveTo(x, y);
    s.lineTo(x + w - 4, y);
    s.lineTo(x + w, y + 4);
    s.lineTo(x + w, y + h);
    s.lineTo(x, y + h);
    s.closeSubpath();
    p.setPen(pen(kInk));
    p.setBrush(kPaper);
    p.drawPath(s);
    // These two strokes are the inner edges of the fold; the outline itself has only the slanted
    // cut.
    p.drawLine(QPointF(x + w - 4, y), QPointF(x + w - 4, y + 4));
    p.drawLine(QPointF(x + w - 4, y + 4), QPointF(x + w, y + 4));
}

// Lines of text on a sheet.
void lines(QPainter& p, qreal x, qreal y, qreal w, int n, const QColor& c = kGrey) {
    p.setPen(pen(c));
    for (int i = 0; i < n; ++i) p.drawLine(QPointF(x, y + 2 * i), QPointF(x + w, y + 2 * i));
}

void letters(QPainter& p, const QRectF& r, const QString& t, const QColor& c, int px,
             bool bold = true) {
    QFont f("DejaVu Sans");
    // A size in pixels keeps the glyph in step with the grid; a size in points would change with
    // the screen's resolution.
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}

// The tip is at b. The two points must differ, since the barbs take their direction from the line
// between them.
void arrow(QPainter& p, QPointF a, QPointF b, const QColor& c, qreal w = 1.6) {
    p.setPen(pen(c, w));
    p.drawLine(a, b);
    // The line runs backwards, from the tip to the tail, because setLength and setAngle keep the
    // first point fixed; both barbs therefore start at b. For an arrow from (8, 14) to (8, 2) they
    // end near (10.3, 5.3) and (5.7, 5.3).
    const QLineF l(b, a);
    QLineF h1 = l, h2 = l;
    h1.setLength(4);
    h2.setLength(4);
    h1.setAngle(l.angle() + 35);
    h2.setAngle(l.angle() - 35);
    p.drawLine(h1);
    p.drawLine(h2);
}

// The point x, y is the upper left corner of a 6 x 6 box, not the centre. At 4.5, 4.5 the strokes
// cross at 7.5, 7.5, and the thick round ends reach 1.1 units beyond the box.
void plusBadge(QPainter& p, qreal x, qreal y, const QColor& c = kGreen) {
    p.setPen(pen(c, 2.2));
    p.drawLine(QPointF(x, y + 3), QPointF(x + 6, y + 3));
    p.drawLine(QPointF(x + 3, y), QPointF(x + 3, y + 6));
}

void crossBadge(QPainter& p, qreal x, qreal y) {
    p.setPen(pen(kRed, 2.2));
    p.drawLine(QPointF(x, y), QPointF(x + 6, y + 6));
    p.drawLine(QPointF(x + 6, y), QPointF(x, y + 6));
}

void folder(QPainter& p) {
    p.setPen(pen(kInk));
    p.setBrush(kFolder);
    p.drawPolygon(
        QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {8, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
    // The lighter front flap is painted second, so that it hides the lower part of the folder's
    // back.
    p.setBrush(QColor(250, 215, 110));
    p.drawPolygon(QPolygonF({{1.5, 13.5}, {4, 7.5}, {15.5, 7.5}, {13.5, 13.5}}));
}

// Label and shutter are fractions of s, so the disk can shrink as a whole. With s = 13 the label
// is 7.8 wide and 5.2 high; 0.62 and 0.38 add up to 1, which puts the lower part flush with the
// bottom edge.
void disk(QPainter& p, qreal x = 1.5, qreal y = 1.5, qreal s = 13) {
    p.setPen(pen(kInk));
    p.setBrush(kBlue);
    p.drawRect(QRectF(x, y, s, s));
    p.setBrush(kPaper);
    p.drawRect(QRectF(x + s * 0.2, y, s * 0.6, s * 0.4));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(x + s * 0.25, y + s * 0.62, s * 0.5, s * 0.38));
}

void lens(QPainter& p, qreal cx, qreal cy, qreal r) {
    p.setPen(pen(kInk, 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setPen(pen(kInk, 2.5));
    // The handle starts at 0.7 r on both axes, about where the diagonal meets the rim, and ends at
    // 1.8 r. For a centre of 6.5 and r = 4.5 it runs from 9.65 to 14.6.
    p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 1.8, cy + r * 1.8));
}

void book(QPainter& p, const QRectF& r) {
    p.setPen(pen(kInk));
    p.setBrush(kBlue);
    p.drawRect(r);
    p.setBrush(kPaper);
    // The lowest 15 percent show the paper edge. QRectF's bottom is top plus height, so the strip
    // ends exactly on the cover's outline. Letters on a cover should stay above it.
    p.drawRect(QRectF(r.left(), r.bottom() - r.height() * 0.15, r.width(), r.height() * 0.15));
}

// A help window: a frame with a blue title bar.
void helpWindow(QPainter& p) {
    p.setPen(pen(kInk));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    // The frame's line covers 1 to 2 and 14 to 15 across, so a bar from 2 to 14 fills the inside
    // without touching it. The area below y = 6 is left for the caller's content.
    p.fillRect(QRectF(2, 3, 12, 3), kBlue);
}

void target(QPainter& p, qreal cx, qreal cy, qreal r) {
    p.setPen(pen(kRed, 1.3));
    p.setBrush(kPaper);
    // The rings are filled, so they must go from the largest to the smallest; otherwise the outer
    // one would hide the others.
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.drawEllipse(QPointF(cx, cy), r * 0.55, r * 0.55);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(cx, cy), r * 0.15, r * 0.15);
}

void ribbon(QPainter& p, qreal x, qreal y, qreal h) {
    p.setPen(pen(kInk));
    p.setBrush(kSky);
    // The fifth corner lies 3 units above the bottom and cuts the swallowtail, so h must be
    // greater than 3.
    p.drawPolygon(QPolygonF({{x, y}, {x + 6, y}, {x + 6, y + h}, {x + 3, y + h - 3}, {x, y + h}}));
}

void picture(QPainter& p, const QRectF& r) {
    p.setPen(pen(kInk));
    p.setBrush(QColor(170, 220, 255));
    p.drawRect(r);
    p.setBrush(kGreen);
    // Hills and sun have no outline. The painter is left without a pen, so whatever is drawn next
    // has to set one.
    p.setPen(Qt::NoPen);
    // The peaks scale with the rectangle: in one of 13 x 11 at (1.5, 2.5) the higher is at (6.7,
    // 6.9) and the lower at (11.9, 8). The sun keeps its size and its distance of 3 from the
    // corner.
    p.drawPolygon(QPolygonF({{r.left() + 0.5, r.bottom()},
                             {r.left() + r.width() * 0.4, r.top() + r.height() * 0.4},
                             {r.left() + r.width() * 0.65, r.top() + r.height() * 0.7},
                             {r.left() + r.width() * 0.8, r.top() + r.height() * 0.5},
                             {r.right(), r.bottom()}}));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(r.right() - 3, r.top() + 3), 1.6, 1.6);
}

// Both directions are one shape mirrored about x = 8: each pair of x values adds up to 16, as 3
// and 13 do. A change to one value needs the matching change to its partner.
void curl(QPainter& p, bool right) {
    QPainterPath c;
    c.moveTo(right ? 3 : 13, 13);
    c.cubicTo(right ? 1 : 15, 5, right ? 10 : 6, 3, right ? 12 : 4, 7);
    p.setPen(pen(kBlue, 1.8));
    // With a brush set, drawPath would close the open curve and fill it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(c);
    arrow(p, QPointF(right ? 10.5 : 5.5, 5.5), QPointF(right ? 13 : 3, 8.5), kBlue, 1.8);
}

using Draw = std::function<void(QPainter&)>;

// Built on the first call and kept for the rest of the run; callers get a reference, so a lookup
// copies nothing. The keys must match the names passed to buttonPicture exactly, including case,
// and must be unique.
const std::map<std::string, Draw>& drawings() {
    static const std::map<std::string, Draw> m = {
        {"SButOpen", [](QPainter& p) { folder(p); }},
        {"SButSave", [](QPainter& p) { disk(p); }},
        {"SButSaveAs",
         [](QPainter& p) {
             // The disk is reduced to 11 units to make room, and the sheet comes second because it
             // overlaps the disk's lower right corner.
             disk(p, 0.5, 0.5, 11);
             page(p, 8.5, 6.5, 7, 9);
         }},
        {"SButNewProject",
         [](QPainter& p) {
             page(p, 2.5, 1.5, 11, 13);
             // Three strokes crossing at (13, 3) make a star over the sheet's folded corner.
             p.setPen(pen(kYellow, 2));
             p.drawLine(QPointF(11, 1), QPointF(15, 5));
             p.drawLine(QPointF(15, 1), QPointF(11, 5));
             p.drawLine(QPointF(13, 0.5), QPointF(13, 5.5));
         }},
        {"SButCut",
         [](QPainter& p) {
             p.setPen(pen(kInk, 1.3));
             p.drawLine(QPointF(5, 1), QPointF(10, 10));
             p.drawLine(QPointF(11, 1), QPointF(6, 10));
             p.setBrush(Qt::NoBrush);
             p.setPen(pen(kRed, 1.5));
             p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
             p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
         }},
        {"SButCopy",
         [](QPainter& p) {
             page(p, 1.5, 1.5, 8, 10);
             // The front sheet hides part of the one behind, and only the front one gets text
             // lines.
             page(p, 6.5, 4.5, 8, 10);
             lines(p, 8.5, 9.5, 4, 3);
         }},
        {"SButPaste",
         [](QPainter& p) {
             p.setPen(pen(kInk));
             p.setBrush(kFolder);
             p.drawRect(QRectF(1.5, 2.5, 10, 12));
             p.setBrush(kGrey);
             p.drawRect(QRectF(4.5, 1.5, 4, 2));
             page(p, 7.5, 6.5, 7, 8);
         }},
        {"SButNewPage",
         [](QPainter& p) {
             page(p, 1.5, 1.5, 10, 13);
             lines(p, 3.5, 6.5, 6, 3);
             plusBadge(p, 9.5, 9.5);
         }},
        {"SButDeletePage",
         [](QPainter& p) {
             page(p, 1.5, 1.5, 10, 13);
             lines(p, 3.5, 6.5, 6, 3);
             crossBadge(p, 9.5, 9.5);
         }},
        {"SButBookmarkGoto",
         [](QPainter& p) {
             // The ribbon ends at y = 9.5, inside the 10 rows this half-height button has.
             ribbon(p, 9.5, 0.5, 9);
             arrow(p, QPointF(1, 4.5), QPointF(8, 4.5), kGreen);
         }},
        {"SButBookmarkSet",
         [](QPainter& p) {
             ribbon(p, 9.5, 0.5, 9);
             plusBadge(p, 1.5, 1.5);
         }},
        {"SButContentsOrganizer",
         [](QPainter& p) {
             book(p, QRectF(1.5, 1.5, 5, 6));
             p.setPen(pen(kInk));
             // The trunk's two branches, at 10.5 and 13.5, point at the vertical middles of the
             // two sheets drawn below.
             p.drawLine(QPointF(4, 8), QPointF(4, 14));
             p.drawLine(QPointF(4, 10.5), QPointF(7, 10.5));
             p.drawLine(QPointF(4, 13.5), QPointF(7, 13.5));
             page(p, 8.5, 8.5, 5, 4);
             page(p, 8.5, 11.5, 5, 4);
             lines(p, 8.5, 3.5, 6, 2, kInk);
         }},
        {"SButHeaderEditor",
         [](QPainter& p) {
             page(p, 1.5, 1.5, 13, 13);
             p.fillRect(QRectF(2, 4, 10, 4), kBlue);
             // The letter's box is taller than the bar but shares its centre (7, 6), so the H sits
             // in the middle of the blue.
             letters(p, QRectF(2, 3, 10, 6), "H", kPaper, 6);
             lines(p, 3.5, 10.5, 9, 2);
         }},
        {"SButProjectOptions",
         [](QPainter& p) {
             for (int i = 0; i < 3; ++i) {
                 // Three slider rows at y = 3.5, 8 and 12.5, with their knobs centred at x = 5, 10
                 // and 8.
                 const qreal y = 3.5 + 4.5 * i, k = i == 1 ? 10 : (i == 0 ? 5 : 8);
                 p.setPen(pen(kGrey, 1.5));
                 p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
                 p.setPen(pen(kInk));
                 p.setBrush(kSky);
                 p.drawRect(QRectF(k - 1.5, y - 2, 3, 4));
             }
         }},
        {"SButPreviewFrontPage",
         [](QPainter& p) {
             helpWindow(p);
             letters(p, QRectF(2, 6, 12, 8), "1", kGreen, 8);
         }},
        {"SButPreviewPage",
         [](QPainter& p) {
             helpWindow(p);
             lines(p, 3.5, 7.5, 9, 3);
         }},
        {"SButCompile",
         [](QPainter& p) {
             book(p, QRectF(2.5, 1.5, 11, 13));
             letters(p, QRectF(2.5, 1, 11, 11), "?", kYellow, 10);
         }},
        {"SButAlignLeft",
         [](QPainter& p) {
             p.setPen(pen(kInk, 1.3));
             // One length per row; the loop's bound must match the array's size. The rows are 2.8
             // apart, wider than the fixed step of 2 that lines uses.
             const qreal len[5] = {12, 8, 12, 6, 10};
             for (int i = 0; i < 5; ++i)
                 p.drawLine(QPointF(2, 2.5 + 2.8 * i), QPointF(2 + len[i], 2.5 + 2.8 * i));
         }},
        {"SButBold", [](QPainter& p) { letters(p, QRectF(0, 0, 16, 16), "B", kInk, 14); }},
        {"SButRunCompiledHelpFile",
         [](QPainter& p) {
             book(p, QRectF(1.5, 1.5, 9, 13));
             p.setPen(pen(kInk));
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF({{8.5, 5.5}, {15, 9}, {8.5, 12.5}}));
         }},
        {"SButShowLinksToThisPage",
         [](QPainter& p) {
             page(p, 6.5, 1.5, 8, 13);
             arrow(p, QPointF(0.5, 8), QPointF(9, 8), kGreen);
         }},
        {"SButShowLinksToThisTarget",
         [](QPainter& p) {
             target(p, 10, 8, 5);
             arrow(p, QPointF(0.5, 8), QPointF(7.5, 8), kGreen);
         }},
        {"SButListOccurrencesOf",
         [](QPainter& p) {
             lines(p, 1.5, 2.5, 13, 3, kInk);
             lens(p, 6, 10, 3);
         }},
        {"SButInsertPicture", [](QPainter& p) { picture(p, QRectF(1.5, 2.5, 13, 11)); }},
        {"SButInsertPopupLink",
         [](QPainter& p) {
             p.setPen(pen(kInk));
             p.setBrush(QColor(255, 255, 200));
             p.drawRoundedRect(QRectF(1.5, 1.5, 13, 9), 3, 3);
             p.drawPolygon(QPolygonF({{4, 10.5}, {4, 14}, {7.5, 10.5}}));
             // The pen helper makes solid lines only, so the dotted underline builds its own QPen.
             p.setPen(QPen(kGreen, 1, Qt::DotLine));
             p.drawLine(QPointF(4, 6), QPointF(12, 6));
         }},
        {"SButInsertJump",
         [](QPainter& p) {
             letters(p, QRectF(0, 0, 10, 11), "ab", kGreen, 8);
             p.setPen(pen(kGreen));
             p.drawLine(QPointF(1, 10.5), QPointF(9, 10.5));
             arrow(p, QPointF(8, 13.5), QPointF(15, 13.5), kBlue);
         }},
        {"SButInsertJumpToATarget",
         [](QPainter& p) {
             target(p, 11, 11, 4.5);
             // The tip at (8, 8) just reaches the target's rim, which crosses the diagonal at
             // about 7.8.
             arrow(p, QPointF(1, 1), QPointF(8, 8), kGreen);
         }},
        {"SButInsertURLlink",
         [](QPainter& p) {
             p.setPen(pen(kBlue, 1.2));
             p.setBrush(QColor(200, 230, 255));
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(8, 8), 3, 6.5);
             p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
             p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
         }},
        {"SButInsertBox",
         [](QPainter& p) {
             p.setPen(pen(kInk));
             p.setBrush(kPaper);
             p.drawRect(QRectF(1.5, 2.5, 13, 11));
             p.drawRect(QRectF(3.5, 4.5, 9, 7));
         }},
        {"SButExecuteMacro",
         [](QPainter& p) {
             p.setPen(pen(kInk));
             p.setBrush(kYellow);
             p.drawPolygon(QPolygonF(
                 {{9, 0.5}, {3, 9}, {7.5, 9}, {5.5, 15.5}, {13, 6}, {8.5, 6}, {11, 0.5}}));
         }},
        {"SButMakeKLink",
         [](QPainter& p) {
             letters(p, QRectF(0, 0, 10, 12), "K", kBlue, 12);
             p.setPen(pen(kGrey, 1.3));
             // Hollow ellipses let both links show where they overlap.
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(8.5, 8.5, 5, 3.5));
             p.drawEllipse(QRectF(10.5, 11, 5, 3.5));
         }},
        {"SButGotoFirstPage",
         [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.drawLine(QPointF(3.5, 4), QPointF(3.5, 12));
             p.setBrush(kInk);
             // The same shape as the last-page picture, mirrored about x = 8.
             p.drawPolygon(QPolygonF({{12, 4}, {5, 8}, {12, 12}}));
         }},
        {"SButGotoLastPage",
         [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.drawLine(QPointF(12.5, 4), QPointF(12.5, 12));
             p.setBrush(kInk);
             p.drawPolygon(QPolygonF({{4, 4}, {11, 8}, {4, 12}}));
         }},
        {"SButUndo", [](QPainter& p) { curl(p, false); }},
        {"SButRedo", [](QPainter& p) { curl(p, true); }},
        {"SButFind", [](QPainter& p) { lens(p, 6.5, 6.5, 4.5); }},
        {"SButFindNext",
         [](QPainter& p) {
             lens(p, 5.5, 5.5, 3.8);
             arrow(p, QPointF(9, 13.5), QPointF(15.5, 13.5), kGreen);
         }},
        {"SButReplace",
         [](QPainter& p) {
             letters(p, QRectF(0, 0, 8, 9), "a", kInk, 9);
             letters(p, QRectF(8, 7, 8, 9), "b", kRed, 9);
             arrow(p, QPointF(3, 10), QPointF(8.5, 13), kBlue, 1.3);
         }},
        {"SButComment", [](QPainter& p) { letters(p, QRectF(0, 0, 16, 16), "//", kGreen, 12); }},
        {"SButInsertTarget", [](QPainter& p) { target(p, 8, 8, 6.5); }},
        {"SButAddBackslashes",
         [](QPainter& p) { letters(p, QRectF(0, 0, 16, 16), "\\{", kBlue, 11); }},
        {"SButListBitmaps",
         [](QPainter& p) {
             picture(p, QRectF(1.5, 1.5, 8, 7));
             // This sets a new pen, which is needed after picture has switched the pen off.
             lines(p, 1.5, 11.5, 13, 2, kInk);
             lines(p, 11.5, 3.5, 3, 3, kInk);
         }},
        {"SButMarkEndOfHeader",
         [](QPainter& p) {
             lines(p, 1.5, 3.5, 13, 2, kInk);
             p.setPen(pen(kRed, 1.5));
             p.drawLine(QPointF(1, 9.5), QPointF(15, 9.5));
             lines(p, 1.5, 12.5, 9, 2, kGrey);
         }},
        {"SButAddSnippet", [](QPainter& p) { plusBadge(p, 4.5, 4.5); }},
        {"SButRenameSnippet",
         [](QPainter& p) {
             p.setPen(pen(kInk));
             p.setBrush(kPaper);
             p.drawRect(QRectF(0.5, 4.5, 15, 7));
             letters(p, QRectF(1, 4, 10, 8), "ab", kInk, 7, false);
             p.setPen(pen(kBlue, 1.2));
             // The cursor line runs from 2.5 to 13.5, past the box on both sides, so that it
             // stands out from the frame.
             p.drawLine(QPointF(12, 2.5), QPointF(12, 13.5));
         }},
        {"SButMoveUp", [](QPainter& p) { arrow(p, QPointF(8, 14), QPointF(8, 2), kBlue, 2.2); }},
        {"SButMoveDown", [](QPainter& p) { arrow(p, QPointF(8, 2), QPointF(8, 14), kBlue, 2.2); }},
        {"SButDelete", [](QPainter& p) { crossBadge(p, 4.5, 4.5); }},
    };
    return m;
}

// Coordinates are pixels of the w x h pixmap: nothing is scaled, and anything outside is cut off.
// Like all QPixmap work, it needs a running QGuiApplication. The draw function must not be empty,
// or calling it throws.
QPixmap drawn(int w, int h, const Draw& draw) {
    QPixmap pm(w, h);
    // A new QPixmap has undefined contents, so it has to be cleared before shapes that leave gaps
    // are painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

} // namespace

// The table is shared, but the picture is painted anew on every call, so a caller that needs it
// often should keep the icon.
QIcon buttonPicture(const std::string& name) {
    const auto& m = drawings();
    const auto it = m.find(name);
    if (it == m.end()) return QIcon();
    // The lower height crops the canvas rather than squeezing the drawing. Another half-height
    // button would need its name here as well as an entry in the table.
    const bool half = name == "SButBookmarkGoto" || name == "SButBookmarkSet";
    return QIcon(drawn(16, half ? 10 : 16, it->second));
}

// The book's paper strip starts at 30.5 - 4.35 = 26.15 and the letter's box ends at 26, so the Q
// stays on the cover.
QPixmap logoPicture() {
    return drawn(32, 32, [](QPainter& p) {
        book(p, QRectF(3.5, 1.5, 25, 29));
        letters(p, QRectF(3.5, 0, 25, 26), "Q", kYellow, 20);
    });
}

// The bubble's body ends at y = 8.5 and the tail goes on to 11.5, filling the 12 rows. It repeats
// the shape and colour of the popup link button at a smaller size.
QPixmap popupTabMarker() {
    return drawn(12, 12, [](QPainter& p) {
        p.setPen(pen(kInk));
        p.setBrush(QColor(255, 255, 200));
        p.drawRoundedRect(QRectF(0.5, 0.5, 11, 8), 2, 2);
        p.drawPolygon(QPolygonF({{3, 8.5}, {3, 11.5}, {6, 8.5}}));
    });
}

QPixmap snippetItemPicture() {
    return drawn(11, 12, [](QPainter& p) {
        p.setPen(pen(kInk));
        p.setBrush(QColor(255, 255, 200));
        p.drawRect(QRectF(0.5, 0.5, 10, 11));
        p.setPen(pen(kBlue, 1.2));
        // The two angle brackets mirror each other about x = 5.5, the middle of the 11 columns,
        // and have their points at y = 6, half the height.
        p.drawLine(QPointF(4, 3), QPointF(2, 6));
        p.drawLine(QPointF(2, 6), QPointF(4, 9));
        p.drawLine(QPointF(7, 3), QPointF(9, 6));
        p.drawLine(QPointF(9, 6), QPointF(7, 9));
    });
}

QPixmap shortcutBitmapPicture() {
    // A button face with an arrow bent towards its corner.
    return drawn(14, 14, [](QPainter& p) {
        p.setPen(pen(kInk));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(0.5, 0.5, 13, 13));
        // The arrow is drawn after the filled face, which would otherwise cover it. Its barbs keep
        // their length of 4 on this smaller grid too.
        arrow(p, QPointF(3.5, 10.5), QPointF(10.5, 3.5), kBlue, 1.6);
    });
}

} // namespace korvid::quendel
