// The Insert image dialog, its reference text, the copy into the project folder and its command.
#include "help-authoring/windows/insert_image_dialog.hpp"
#include "help-authoring/windows/page_control.hpp"

#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/page_host.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace korvid::quendel {

namespace {

// Puts a bitmap reference into the current page through a dialog with alignment, transparency,
// preview and copy button. The command checks that there is a page and a saved project, lets the
// user choose a file, then calls prepare and runs the dialog. OK builds the text with
// imageReference, whose table also supplies the radio button captions. The dialog is reused and
// done() blanks the preview and information, so prepare must come before each run.
struct AlignmentItem {
    const char* item;
    const char* open;
    const char* close;
};

// The row number is also the radio button's id and the value stored in the settings, so reordering
// rows changes what a stored choice means. The first three rows put the image in a paragraph of
// its own and return to left alignment after it; the others leave the line unbroken.
const AlignmentItem kAlignments[kImageAlignments] = {
    {"Left", "\\par\\ql\\{bml", "\\}\\par\\ql"},  {"Center", "\\par\\qc\\{bmc", "\\}\\par\\ql"},
    {"Right", "\\par\\qr\\{bmr", "\\}\\par\\ql"}, {"Part of text line", "\\{bmc", "\\}"},
    {"Left (no line breaks)", "\\{bml", "\\}"},   {"Right (no line breaks)", "\\{bmr", "\\}"},
};

// In the order of info_. The constructor shows these texts and done() brings them back.
const char* const kUnknownInfo[4] = {"Number of colors: ?", "Width: ?", "Height: ?",
                                     "File size: ?"};

} // namespace

const char* imageAlignmentItem(int index) {
    return index >= 0 && index < kImageAlignments ? kAlignments[index].item : "";
}

// Alignment 1 with transparency and a.bmp gives \par\qc\{bmct a.bmp\}\par\ql; without transparency
// the t is left out and the space stays. An unknown alignment, such as -1 for no choice, gives
// just the middle part without braces.
std::string imageReference(int alignment, bool transparent, const std::string& fileName) {
    const bool known = alignment >= 0 && alignment < kImageAlignments;
    return std::string(known ? kAlignments[alignment].open : "") + (transparent ? "t " : " ") +
           fileName + (known ? kAlignments[alignment].close : "");
}

// True when the image is in the project folder afterwards, whether copied now or there before. The
// message is set on each path, and file errors come back through it, as the error_code overloads
// do not throw.
bool copyImageToFolder(const std::string& imageFolder, const std::string& projectFolder,
                       const std::string& fileName, std::string& message) {
    namespace fs = std::filesystem;
    // A backslash in a folder text is a separator, trailing or not.
    auto folder = [](std::string f) {
        std::replace(f.begin(), f.end(), '\\', '/');
        return f;
    };
    std::error_code ec;
    const fs::path from = joinPath(folder(imageFolder), fileName),
                   to = joinPath(folder(projectFolder), fileName);
    // Compares the files themselves, not their paths, so two spellings of one folder are
    // recognised and a file is not copied onto itself.
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) {
        message = "The image is already in the project folder.";
        return true;
    }
    // Another file of the same name in the project folder is replaced.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    message = ec ? "The image could not be copied: " + ec.message() + "."
                 : "The image was copied to the project folder.";
    return !ec;
}

std::string imageFileSizeText(uintmax_t bytes) {
    // Adding 5 before dividing rounds to the nearest hundredth: 1234567 bytes give 123457
    // hundredths, shown as 1,234.57 kb.
    const uintmax_t hundredths = (bytes + 5) / 10; // kilobytes of 1000 bytes, two decimals
    const std::string digits = std::to_string(hundredths / 100);
    std::string whole;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: in 1234 that is
        // before the 2. The test on i keeps 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) whole += ',';
        whole += digits[i];
    }
    const unsigned frac = unsigned(hundredths % 100);
    // The fraction is padded to two digits: 1050 bytes are 105 hundredths, and without the zero
    // they would read 1.5 instead of 1.05.
    return "File size: " + whole + "." + (frac < 10 ? "0" : "") + std::to_string(frac) + " kb";
}

InsertImageDialog::InsertImageDialog(PageHost* w, ProgramState& st)
    : QDialog(w->hostWindow()), w_(w), st_(st) {
    setObjectName("form3");
    st_.event("Form3 - 'Insert image' window is being created");
    setWindowTitle(" Insert image");
    // The window's design font, drawn with its installed stand-in.
    QFont f("MS Sans Serif");
    f.setPixelSize(12);
    setFont(f);
    auto label = [this](QWidget* parent, const QString& text, int x, int y, const char* name) {
        auto* l = new QLabel(text, parent);
        if (name) l->setObjectName(name);
        l->move(x, y);
        return l;
    };
    // The folders stand behind their captions, at the design's place or further right when the
    // captions need it.
    const int captionsEnd =
        std::max(label(this, "Project folder:", 20, 11, nullptr)->sizeHint().width(),
                 label(this, "Image folder:", 20, 32, nullptr)->sizeHint().width()) +
        20 + 4;
    // 97 is the least distance. If the wider caption needs 90 pixels, the folders start at 20 + 90
    // + 4 = 114 instead.
    projectPath_ = label(this, "---", std::max(97, captionsEnd), 11, "LabelProjectPath");
    imageFolder_ = label(this, "---", std::max(97, captionsEnd), 32, "LabelImagePath");
    fileName_ = label(this, "", 0, 0, "LabelFilnavn");
    // Never shown: the label just holds the file name that prepare sets and that okClicked and
    // copyClicked read back.
    fileName_->hide();

    copyGroup_ = new QGroupBox(" Copy image to project folder ", this);
    copyGroup_->setObjectName("GBoxCopyImage");
    copyGroup_->setGeometry(20, 54, 502, 64);
    diffFolder_ = label(copyGroup_,
                        "The image is in a different folder. Click this button to copy the image "
                        "to the project folder (strongly recommended):",
                        12, 21, "LabelImageIsInDiffFolder");
    diffFolder_->setWordWrap(true);
    diffFolder_->setFixedWidth(379);
    copyButton_ = new QPushButton("&Copy image", copyGroup_);
    copyButton_->setObjectName("ButCopyImage");
    copyButton_->setToolTip(" Put a copy of the image into the project folder ");
    copyButton_->setGeometry(395, 24, 89, 25);
    connect(copyButton_, &QPushButton::clicked, this, [this] { copyClicked(); });

    auto* group = new QGroupBox(" Alignment ", this);
    group->setObjectName("RGroupAlignment");
    group->setToolTip(" Choose where to place the image on the page ");
    group->setGeometry(20, 122, 133, 150);
    alignment_ = new QButtonGroup(this);
    int radioWidth = 122;
    for (int i = 0; i < kImageAlignments; ++i) {
        auto* r = new QRadioButton(kAlignments[i].item, group);
        radioWidth = std::max(radioWidth, r->sizeHint().width());
        // The id is the row in kAlignments, so checkedId() can be handed straight to
        // imageReference.
        alignment_->addButton(r, i);
    }
    for (int i = 0; i < kImageAlignments; ++i)
        alignment_->button(i)->setGeometry(8, 18 + 21 * i, radioWidth, 20);
    // What the alignment choices need beyond the design's width is taken from the preview.
    const int wider = std::max(0, radioWidth - 122);
    group->resize(133 + wider, 150);

    auto* data = new QGroupBox(" Image information ", this);
    data->setObjectName("GBoxImageData");
    data->setGeometry(160 + wider, 122, 177, 150);
    const char* infoNames[4] = {"LabelNumOfColors", "LabelWidth", "LabelHeight", "LabelFileSize"};
    for (int i = 0; i < 4; ++i) {
        info_[i] = label(data, kUnknownInfo[i], 12, 24 + 24 * i, infoNames[i]);
        // No layout resizes these labels, so the width is fixed with room for the longer texts
        // that prepare sets.
        info_[i]->setFixedWidth(160);
    }

    // The preview: the image in a panel of the help pages' background with a 4-pixel border.
    previewPanel_ = new QWidget(this);
    previewPanel_->setObjectName("PanelBillede");
    previewPanel_->setGeometry(342 + wider, 122, 181 - wider, 150);
    previewPanel_->setAutoFillBackground(true);
    auto* border = new QVBoxLayout(previewPanel_);
    border->setContentsMargins(4, 4, 4, 4);
    preview_ = new QLabel(previewPanel_);
    preview_->setObjectName("Image1");
    preview_->setAlignment(Qt::AlignCenter);
    border->addWidget(preview_);

    auto* tgroup = new QGroupBox(" Transparent image ", this);
    tgroup->setObjectName("GBoxTransparent");
    tgroup->setGeometry(20, 279, 502, 78);
    transparent_ = new QCheckBox("Make the white parts of the image transparent", tgroup);
    transparent_->setObjectName("CBoxTranparentImage");
    transparent_->move(16, 24);
    // clicked comes from the user's clicks and not from setChecked, which is why prepare calls
    // transparencyChanged itself.
    connect(transparent_, &QCheckBox::clicked, this, [this] { transparencyChanged(); });
    label(tgroup, "Images with more than 16 colors can NOT be made transparent.", 16, 53, nullptr);

    auto button = [this](const char* text, const char* tip, int x, int y, int wd, int ht) {
        auto* b = new QPushButton(text, this);
        if (tip) b->setToolTip(tip);
        b->setGeometry(x, y, wd, ht);
        return b;
    };
    auto* help = button("&Help", nullptr, 278, 385, 75, 24);
    help->setObjectName("ButHelp");
    auto* cancel = button("&Cancel", " Discard changes and close ", 362, 385, 75, 24);
    cancel->setObjectName("ButCancel");
    auto* ok = button("&OK", " Keep changes and close ", 450, 365, 75, 44);
    ok->setObjectName("ButOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(help, &QPushButton::clicked, this, [this] { openProgramHelp(st_, 29, false); });

    // The stored height only moves the default top; the OK button decides the height.
    const int width = std::max(580, int(st_.ini.readInteger("form3", "width", 544)));
    const int storedHeight = std::max(435, int(st_.ini.readInteger("form3", "height", 442)));
    const int top = int(st_.ini.readInteger("form3", "top", (st_.screenHeight - storedHeight) / 2));
    const int left = int(st_.ini.readInteger("form3", "left", (st_.screenWidth - width) / 2));
    // 365 + 44 is the lower edge of the OK button and 20 the margin under it, 429 pixels in all.
    setMinimumSize(580, 365 + 44 + 20);
    resize(width, 365 + 44 + 20);
    placeOnScreen(this, st_, left, top);
}

InsertImageDialog::~InsertImageDialog() { st_.event("Destroying Form3 - 'Insert image' window"); }

// Gives -1 while no choice is checked.
int InsertImageDialog::alignment() const { return alignment_->checkedId(); }

// An index without a button, as a stored value may be, leaves the present choice alone.
void InsertImageDialog::setAlignment(int index) {
    if (auto* b = alignment_->button(index)) b->setChecked(true);
}

// Loads the dialog for one image. The path is stored and the check box cleared before
// transparencyChanged is called, because that function draws the preview from both.
void InsertImageDialog::prepare(const std::string& projectFolder, const std::string& imagePath,
                                int32_t backgroundColour) {
    imagePath_ = imagePath;
    QPalette p = previewPanel_->palette();
    p.setColor(QPalette::Window, QColor(colourName(backgroundColour)));
    previewPanel_->setPalette(p);
    transparent_->setChecked(false);
    // The choice last confirmed with OK, or 1, Center, when none is stored.
    setAlignment(int(st_.ini.readInteger("form3", "RGroupAlignment", 1)));
    projectPath_->setText(pathQ(projectFolder));
    imageFolder_->setText(pathQ(folderOf(imagePath)));
    const std::string name = fileNameOf(imagePath);
    fileName_->setText(pathQ(name));
    setWindowTitle(pathQ(" Insert image (" + name + ")"));
    // This compares the folder texts. Two spellings of one folder leave the copy button enabled,
    // and copyImageToFolder then reports that the image is already there.
    const bool elsewhere = projectPath_->text() != imageFolder_->text();
    copyGroup_->setEnabled(elsewhere);
    diffFolder_->setEnabled(elsewhere);
    copyButton_->setEnabled(elsewhere);
    transparencyChanged();
    // A file that cannot be read gives a null image, shown with a width and height of 0.
    const QImage img(pathQ(imagePath));
    info_[0]->setText(messageQ("Number of colors: " + ColorDepth(st_, &img, imagePath)));
    info_[1]->setText(QString("Width: %1 pixels").arg(img.width()));
    info_[2]->setText(QString("Height: %1 pixels").arg(img.height()));
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(imagePath, ec);
    // When the size cannot be read, the label keeps the unknown text it already has.
    if (!ec) info_[3]->setText(messageQ(imageFileSizeText(size)));
}

// Reads the file anew each time, so clearing the check box brings the white parts back. Just the
// preview changes; the image file is not written.
void InsertImageDialog::transparencyChanged() {
    QImage img(pathQ(imagePath_));
    if (img.isNull()) {
        preview_->clear();
        return;
    }
    if (transparent_->isChecked()) {
        // The image needs an alpha channel before one can be set. The mask drops pixels of exactly
        // 255, 255, 255, so nearly white ones stay, and it is turned from one bit per pixel into
        // grey levels that serve as alpha.
        img = img.convertToFormat(QImage::Format_ARGB32);
        img.setAlphaChannel(img.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor)
                                .convertToFormat(QImage::Format_Grayscale8));
    }
    QPixmap pm = QPixmap::fromImage(img);
    // Stretched only when the bitmap does not fit the preview.
    const QSize room = previewPanel_->size() - QSize(8, 8);
    // The proportions are not kept: a 300 by 100 image becomes 173 by 142.
    if (pm.width() > room.width() || pm.height() > room.height()) pm = pm.scaled(room);
    preview_->setPixmap(pm);
}

void InsertImageDialog::okClicked() {
    // The file's name goes into the page, a project text.
    if (const QString bad = unencodable(fileName_->text()); !bad.isEmpty()) {
        st_.message(unencodableReport(bad) + lineBreak +
                        "Rename the image file before inserting it.",
                    " Quendel", MsgIcon::Warning);
        // The dialog stays open with the page untouched, so the user can still cancel.
        return;
    }
    const std::string ref =
        imageReference(alignment(), transparent_->isChecked(), fromQ(fileName_->text()));
    // Without a page there is nowhere to put the reference: nothing is inserted.
    if (w_ && !st_.project.pages.empty() && w_->pageControl()->count() > 0) {
        if (QPlainTextEdit* e = w_->pageMemo(std::max(0, w_->pageControl()->currentIndex()))) {
            QTextCursor c = e->textCursor();
            replaceSelection(c, ref);
            e->setTextCursor(c);
            // Marked here because the page text has changed; closing with OK without a page leaves
            // the project as it was.
            st_.setModified(true);
            st_.status(0, " Image files MUST be in the folder where you save this project.");
        }
    }
    // Stored on OK alone, so a cancelled choice is not offered next time.
    st_.ini.writeInteger("form3", "RGroupAlignment", alignment());
    done(QDialog::Accepted);
}

// Works from the label texts that prepare set. After success, which includes an image already in
// place, the copy controls are switched off; after a failure they stay on for another try.
void InsertImageDialog::copyClicked() {
    std::string message;
    const bool ok =
        copyImageToFolder(fromPathQ(imageFolder_->text()), fromPathQ(projectPath_->text()),
                          fromPathQ(fileName_->text()), message);
    st_.message(message, "", MsgIcon::Information);
    if (!ok) return;
    copyButton_->setEnabled(false);
    diffFolder_->setEnabled(false);
    copyGroup_->setEnabled(false);
}

// OK and Cancel end here, and so does Esc, since QDialog's reject calls done. Blanking before the
// base call keeps the last image's data from showing up at the next opening.
void InsertImageDialog::done(int r) {
    preview_->clear();
    for (int i = 0; i < 4; ++i) info_[i]->setText(kUnknownInfo[i]);
    QDialog::done(r);
}

void InsertImageDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) return openProgramHelp(st_, 29, false);
    // Passed on so that Esc still rejects and Enter still presses the default OK button.
    QDialog::keyPressEvent(e);
}

// Looks for the object name set in the constructor, so the two must agree for the window to be
// reused; the host window owns it.
InsertImageDialog* insertImageDialog(PageHost& w, ProgramState& st) {
    for (auto* c :
         w.hostWindow()->findChildren<InsertImageDialog*>("form3", Qt::FindDirectChildrenOnly))
        return c;
    return new InsertImageDialog(&w, st);
}

void insertImageCommand(PageHost& w, ProgramState& st) {
    if (st.project.pages.empty() || w.pageControl()->count() == 0) return;
    // The save name supplies the project folder that prepare compares with the image's folder, so
    // it must exist first.
    if (st.project.saveName.empty()) {
        st.message("Please save your project before inserting images. ",
                   " Project must be saved first", MsgIcon::Warning);
        return;
    }
    // Kept while the program runs. The file chooser starts in the last image's folder, else in
    // that of the opened project, else in that of the saved one, whose name was tested above.
    static std::string lastImage;
    std::string start = folderOf(lastImage);
    if (lastImage.empty()) start = folderOf(st.project.openName);
    if (lastImage.empty() && st.project.openName.empty()) start = folderOf(st.project.saveName);
    const std::string file = chooseBitmapFile()(start);
    if (file.empty()) return;
    // Remembered before the extension is tested, so even a refused file decides where the next
    // search starts.
    lastImage = file;
    // Lower case is compared, so a name ending in .BMP passes as well.
    if (lowerAZ(extensionOf(file)) != ".bmp") {
        st.message("Only .bmp image files can be used!", " Quendel", MsgIcon::Information);
        return;
    }
    InsertImageDialog* d = insertImageDialog(w, st);
    d->prepare(folderOf(st.project.saveName), file, st.project.options.backText);
    linkDialogRunner()(*d);
}

} // namespace korvid::quendel
