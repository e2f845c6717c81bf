// render-pictures: turns the picture sources (SVG) into the BMP files the programs load, and
// lays all pictures out on one contact sheet.
//
//   render-pictures SOURCES [--out FOLDER] [--sheet FILE.png]
//
// Every SOURCES/<NAME>.svg becomes FOLDER/$<NAME>.BMP: 8 bits per pixel with one fixed palette,
// so that the same source always gives the same bytes. The sheet shows the rendered pictures
// with their names, in the order of the names.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Picture {
    QString name; // without "$" and ".BMP"
    QImage image; // as written, palette colours
};

// The 216 colours of the 6-level cube and 40 greys between its levels. The sources draw in
// cube colours, which come out exact; antialiased edges take the nearest entry.
QList<QRgb> fixed_palette() {
    QList<QRgb> p;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p.push_back(qRgb(51 * r, 51 * g, 51 * b));
    for (int i = 0; i < 40; ++i) p.push_back(qRgb(8 + 6 * i, 8 + 6 * i, 8 + 6 * i));
    return p;
}

QImage to_palette(const QImage& rgb, const QList<QRgb>& palette) {
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    out.setDotsPerMeterX(3780); // 96 dots per inch
    out.setDotsPerMeterY(3780);
    QHash<QRgb, uchar> nearest;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = in[x] | 0xFF000000u;
            auto it = nearest.constFind(c);
            if (it == nearest.constEnd()) {
                int best = 0, best_d = 1 << 30;
                for (int i = 0; i < palette.size(); ++i) {
                    const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                              db = qBlue(c) - qBlue(palette[i]);
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < best_d) best = i, best_d = d;
                }
                it = nearest.insert(c, uchar(best));
            }
            line[x] = *it;
        }
    }
    return out;
}

// The source drawn on white at the size its root element states.
bool render(const QString& path, QImage& rgb, QString& error) {
    QSvgRenderer svg(path);
    if (!svg.isValid()) {
        error = "not a valid SVG picture";
        return false;
    }
    const QSize size = svg.defaultSize();
    if (size.isEmpty() || size.width() > 2000 || size.height() > 2000) {
        error = "width and height must be given, at most 2000 pixels";
        return false;
    }
    rgb = QImage(size, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    QPainter p(&rgb);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return true;
}

QImage contact_sheet(const std::vector<Picture>& pictures) {
    constexpr int kGap = 16, kLabel = 22, kRowWidth = 2400;
    QFont font("Liberation Sans");
    font.setPixelSize(14);
    font.setBold(true);
    // Flow layout: rows of pictures side by side, each with its name underneath.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, row_height = 0, width = 0;
    for (const Picture& pic : pictures) {
        const int w = std::max(pic.image.width(), 120);
        if (x > kGap && x + w > kRowWidth) {
            x = kGap;
            y += row_height + kLabel + kGap;
            row_height = 0;
        }
        places.push_back({x, y});
        x += w + kGap;
        width = std::max(width, x);
        row_height = std::max(row_height, pic.image.height());
    }
    QImage sheet(width, y + row_height + kLabel + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(204, 204, 204));
    QPainter p(&sheet);
    p.setFont(font);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage& img = pictures[i].image;
        p.setPen(QColor(102, 102, 102));
        p.drawRect(places[i].x - 1, places[i].y - 1, img.width() + 1, img.height() + 1);
        p.drawImage(places[i].x, places[i].y, img);
        p.setPen(Qt::black);
        p.drawText(places[i].x, places[i].y + img.height() + 17, "$" + pictures[i].name + ".BMP");
    }
    return sheet;
}

int usage() {
    std::fprintf(stderr, "usage: render-pictures SOURCES [--out FOLDER] [--sheet FILE.png]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Never shown: the offscreen platform keeps renders the same with or without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString sources, out, sheet;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == "--sheet" && i + 1 < args.size())
            sheet = args[++i];
        else if (sources.isEmpty() && !args[i].startsWith("--"))
            sources = args[i];
        else
            return usage();
    }
    if (sources.isEmpty() || (out.isEmpty() && sheet.isEmpty())) return usage();
    // The pictures are drawn in this face; a substitute would change every label's width.
    if (!QFontDatabase::families().contains("Liberation Sans")) {
        std::fprintf(stderr, "render-pictures: the font Liberation Sans is not installed\n");
        return 1;
    }
    QDir dir(sources);
    const QStringList files = dir.entryList({"*.svg"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "render-pictures: no *.svg in %s\n", qPrintable(sources));
        return 1;
    }
    if (!out.isEmpty() && !QDir().mkpath(out)) {
        std::fprintf(stderr, "render-pictures: cannot create %s\n", qPrintable(out));
        return 1;
    }
    const QList<QRgb> palette = fixed_palette();
    std::vector<Picture> pictures;
    int failed = 0;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).completeBaseName();
        QImage rgb;
        QString error;
        if (!render(dir.filePath(file), rgb, error)) {
            std::fprintf(stderr, "render-pictures: %s: %s\n", qPrintable(dir.filePath(file)),
                         qPrintable(error));
            ++failed;
            continue;
        }
        Picture pic{name, to_palette(rgb, palette)};
        if (!out.isEmpty()) {
            const QString target = QDir(out).filePath("$" + name + ".BMP");
            if (!pic.image.save(target, "BMP")) {
                std::fprintf(stderr, "render-pictures: cannot write %s\n", qPrintable(target));
                ++failed;
            }
        }
        pictures.push_back(std::move(pic));
    }
    if (!sheet.isEmpty()) {
        std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        if (!pictures.empty() && !contact_sheet(pictures).save(sheet, "PNG")) {
            std::fprintf(stderr, "render-pictures: cannot write %s\n", qPrintable(sheet));
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
