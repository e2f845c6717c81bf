// Tintora's one window on Qt Widgets, laid out in twips as the tool has always been.
#include "source-colouring/tintora_form.hpp"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

namespace korvid::tintora {

namespace {

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

} // namespace

QString displayText(const Text& t) {
    QString s = QString::fromStdU16String(t);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

frmTintora::frmTintora(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTintora"));
    setWindowTitle(QStringLiteral("Tintora"));
    resize(twips(4785), twips(4500));
    // The layout in twips was made for the toolkit's 8-point dialog font; metric-compatible
    // fonts are preferred where present, so that the captions fit their controls.
    QFont small = font();
    small.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                       QStringLiteral("Liberation Sans"), small.family()});
    small.setPointSize(8);
    setFont(small);

    txtInput_ = new QPlainTextEdit(this);
    txtInput_->setObjectName(QStringLiteral("txtInput"));
    placeTwips(txtInput_, 135, 405, 4470, 3300);
    // As in a multi-line text box of the toolkit, Tab moves on to the next control.
    txtInput_->setTabChangesFocus(true);
    txtInput_->setPlainText(QString::fromStdU16String(kPlaceholderText));

    cmdConvert_ = new QPushButton(QStringLiteral("Convert"), this);
    cmdConvert_->setObjectName(QStringLiteral("cmdConvert"));
    placeTwips(cmdConvert_, 1755, 3870, 1185, 510);

    chkAddBraces_ =
        new QCheckBox(QStringLiteral("Add backslashes to braces and backslashes"), this);
    chkAddBraces_->setObjectName(QStringLiteral("chkAddBraces"));
    placeTwips(chkAddBraces_, 135, 90, 3615, 285);
    // The stand-in font is a little wider than the design's: the caption keeps its whole width.
    chkAddBraces_->resize(std::max(chkAddBraces_->width(), chkAddBraces_->sizeHint().width()),
                          chkAddBraces_->height());
    chkAddBraces_->setChecked(true);

    setTabOrder(txtInput_, cmdConvert_);
    setTabOrder(cmdConvert_, chkAddBraces_);
    txtInput_->setFocus();

    colourer_.reportFailure = [this](const Failure& f) { showFailure(f); };
    connect(cmdConvert_, &QPushButton::clicked, this, [this] { cmdConvertClick(); });

    // Load: the whole text is selected, so that typing or pasting replaces the placeholder.
    txtInput_->selectAll();
}

Text frmTintora::inputText() const {
    // The raw text keeps every character as typed; both kinds of line break become CR LF.
    QString raw = txtInput_->document()->toRawText();
    QString s;
    s.reserve(raw.size() + raw.size() / 8);
    for (QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            s += QStringLiteral("\r\n");
        else
            s += c;
    }
    return s.toStdU16String();
}

void frmTintora::cmdConvertClick() {
    ConvertOutcome out = colourer_.Convert(inputText(), chkAddBraces_->isChecked());
    if (out.status == ConvertStatus::TextTooLong) return showNotConverted(textTooLongMessage());

    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString result = QString::fromStdU16String(out.result);
    clipboard->clear();
    clipboard->setText(result);
    // The toolkit tells nothing when the clipboard refuses: a read-back shows it.
    if (clipboard->text() != result) return showNotConverted(kClipboardFailedMessage);

    QMessageBox box(QMessageBox::Information, displayText(kConvertedTitle),
                    displayText(kConvertedText), QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("messagebox"));
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() == QMessageBox::Yes) close();
}

void frmTintora::showFailure(const Failure& f) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Error ") + QString::number(f.number),
                    displayText(f.description), QMessageBox::Ok | QMessageBox::Help, this);
    box.setObjectName(QStringLiteral("messagebox"));
    // Help would open the help file that the failure names and leave the box up; the overflow
    // names none, so the box only comes back.
    while (box.exec() == QMessageBox::Help) {
    }
}

void frmTintora::showNotConverted(const Text& message) {
    QMessageBox::warning(this, displayText(kNotConvertedTitle), displayText(message));
}

} // namespace korvid::tintora
