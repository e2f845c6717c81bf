// The font chooser with a colour: the toolkit's chooser, set in a window of our own, takes the
// family, style, size and effects; a list of the sixteen basic colours below it takes the colour.
#include "platform/widgetscript/font_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvid::widgetscript {

namespace {

const struct {
    const char* name;
    QRgb rgb;
} kBasic[16] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xc0c0c0}, {"Red", 0xff0000},     {"Lime", 0x00ff00},  {"Yellow", 0xffff00},
    {"Blue", 0x0000ff},   {"Fuchsia", 0xff00ff}, {"Aqua", 0x00ffff},  {"White", 0xffffff}};

QIcon swatch(const QColor& c) {
    QPixmap p(24, 12);
    p.fill(c);
    QPainter g(&p);
    g.setPen(Qt::black);
    // A one-pixel pen draws one pixel past the given width and height, so 23 by 11 frames the
    // whole 24 by 12 pixmap. The frame keeps pale colours visible on a pale list.
    g.drawRect(0, 0, 23, 11);
    return QIcon(p);
}

} // namespace

FontColourDialog::FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Font");
    fonts_ = new QFontDialog(font, this);
    // A QFontDialog is a top-level window by default; plain widget flags let it sit in this
    // window's layout.
    fonts_->setWindowFlags(Qt::Widget);
    // A native chooser could not be embedded, and the chooser's own buttons would compete with the
    // pair added below.
    fonts_->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    // This is the name of a child inside Qt's own dialog, so the search may find nothing;
    // showColour then leaves the sample alone.
    sample_ = fonts_->findChild<QLineEdit*>("qt_fontDialog_sampleEdit");
    colour_ = new QComboBox(this);
    colour_->setObjectName("color");
    for (const auto& b : kBasic) colour_->addItem(swatch(QColor(b.rgb)), b.name, QColor(b.rgb));
    auto* label = new QLabel("&Color:", this);
    label->setBuddy(colour_);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(colour_);
    row->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(fonts_);
    lay->addLayout(row);
    lay->addWidget(buttons);
    // Connected after the list is filled, because adding the first entry already changes the
    // current index.
    connect(colour_, &QComboBox::currentIndexChanged, this, [this] { showColour(); });
    // Esc in the chooser's part ends this window, not that part alone.
    fonts_->installEventFilter(this);
    setCurrentColour(colour);
}

// Sees keys that reach the chooser itself, including those its child widgets ignored and passed
// up. Returning true keeps the chooser from handling Esc as well and closing only itself.
bool FontColourDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == fonts_ && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

QFont FontColourDialog::selectedFont() const { return fonts_->currentFont(); }

QColor FontColourDialog::selectedColour() const { return colour_->currentData().value<QColor>(); }

void FontColourDialog::setCurrentFont(const QFont& font) { fonts_->setCurrentFont(font); }

// Selects the matching basic colour, or else a single "Custom" entry kept at index 16, after the
// basic ones.
void FontColourDialog::setCurrentColour(const QColor& colour) {
    // rgb() carries an opaque alpha byte that the table lacks: 0xffff0000 becomes 0xff0000 and
    // matches Red.
    const QRgb rgb = colour.rgb() & 0xffffff;
    int found = -1;
    for (int i = 0; i < 16 && found < 0; ++i)
        if (kBasic[i].rgb == rgb) found = i;
    // The previous custom entry goes first, so a new one lands at index 16 again and they never
    // pile up.
    if (colour_->count() > 16) colour_->removeItem(16);
    if (found < 0) {
        colour_->addItem(swatch(colour), "Custom", QColor(colour.rgb()));
        found = 16;
    }
    colour_->setCurrentIndex(found);
    // Called directly because setCurrentIndex emits nothing when the index stays the same, as for
    // Black in a freshly filled list.
    showColour();
}

void FontColourDialog::showColour() {
    if (!sample_) return;
    QPalette p = sample_->palette();
    p.setColor(QPalette::Text, selectedColour());
    sample_->setPalette(p);
}

namespace {

const struct {
    const char* face;
    const char* standIn;
} kStandIns[] = {{"Arial", "Liberation Sans"},
                 {"Helvetica", "Liberation Sans"},
                 {"MS Sans Serif", "Liberation Sans"},
                 {"Small Fonts", "Liberation Sans"},
                 {"Tahoma", "Liberation Sans"},
                 {"Verdana", "Liberation Sans"},
                 {"System", "Liberation Sans"},
                 {"Arial Narrow", "Liberation Sans Narrow"},
                 {"Courier New", "Liberation Mono"},
                 {"Courier", "Liberation Mono"},
                 {"Modern", "Liberation Mono"},
                 {"Fixedsys", "Liberation Mono"},
                 {"Terminal", "Liberation Mono"},
                 {"Lucida Console", "Liberation Mono"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Times", "Liberation Serif"},
                 {"MS Serif", "Liberation Serif"}};

bool installed(const QString& family) {
    for (const QString& f : QFontDatabase::families())
        if (f.compare(family, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

QString installedFace(const QString& face) {
    const QString name = face.trimmed();
    if (name.isEmpty()) return {};
    if (installed(name)) return name;
    for (const auto& s : kStandIns)
        if (name.compare(s.face, Qt::CaseInsensitive) == 0 && installed(s.standIn))
            return s.standIn;
    return {};
}

// Substitutions apply to the whole application. Faces that are installed are left out, so they
// keep their own look.
void installFaceStandIns() {
    for (const auto& s : kStandIns)
        if (!installed(s.face) && installed(s.standIn))
            QFont::insertSubstitution(s.face, s.standIn);
}

namespace {
const char* const kScriptFace = "korvidScriptFace";
} // namespace

// Stored as a dynamic property, so any QObject can carry it. A blank face makes keptFace fall back
// to the original one.
void noteScriptFace(QObject* chooser, const QString& face) {
    if (chooser) chooser->setProperty(kScriptFace, face.trimmed());
}

QString keptFace(const QString& original, const QString& chosen, const QObject* chooser) {
    if (chooser) {
        const QString named = chooser->property(kScriptFace).toString();
        if (!named.isEmpty() && (named.compare(chosen, Qt::CaseInsensitive) == 0 ||
                                 installedFace(named).compare(chosen, Qt::CaseInsensitive) == 0))
            return named;
    }
    // With original "Arial" shown as "Liberation Sans", choosing "Liberation Sans" returns
    // "Arial", while choosing "Liberation Mono" returns that name unchanged.
    return !original.trimmed().isEmpty() &&
                   installedFace(original).compare(chosen, Qt::CaseInsensitive) == 0
               ? original.trimmed()
               : chosen;
}

QString scriptFace(const QString& text) { return text.split(',').value(0).trimmed(); }

// Reads "face, size, styles": "Arial, 10, Bold" gives a bold 10-point font. Words other than bold
// and italic are ignored.
QFont scriptFont(const QString& text) {
    const QStringList parts = text.split(',');
    const QString face = scriptFace(text), installedAs = installedFace(face);
    QFont f(installedAs.isEmpty() ? face : installedAs, parts.value(1).trimmed().toInt());
    for (int i = 2; i < parts.size(); ++i) {
        if (parts[i].trimmed().compare("bold", Qt::CaseInsensitive) == 0) f.setBold(true);
        if (parts[i].trimmed().compare("italic", Qt::CaseInsensitive) == 0) f.setItalic(true);
    }
    return f;
}

} // namespace korvid::widgetscript
