// The Project options dialog: its controls mirror the project's options, every change reaches
// them at once, and Cancel brings back what the options were when the dialog opened.
#include "help-authoring/windows/project_options_window.hpp"

#include "help-authoring/build/help_build.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/program_options_window.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/widgetscript/font_dialog.hpp"

namespace korvid::quendel {

namespace {

// The order is headline font, text font, headline background, text background. kPopItems,
// swatchValue and the colour array in showOptions use the same order, so a change here has to be
// made in all of them. Elsewhere in the class a swatch is named by its position plus one, 1 to 4.
const char* const kSwatchNames[4] = {"STextForeHeadline", "STextForeText", "STextBackHeadline",
                                     "STextBackText"};
// Each row holds an object name and a caption. The row's position decides which swatch the item
// copies from: row 2 takes the headline background, which is swatch 3.
const char* const kPopItems[4][2] = {{"popMenuUseHeadlineFontColor", "Use &Headline Font Color"},
                                     {"popMenuUseTextFontColor", "Use &Text Font Color"},
                                     {"popMenuUseHeadlineBackColor", "Use Headline Back &Color"},
                                     {"popMenuUseTextBackColor", "Use Text &Back Color"}};
// These are the characters that Windows does not allow in a file name; eventFilter refuses them as
// they are typed.
const char kInvalidFileNameChars[] = "\\/:*?\"<>|";

QCheckBox* box(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* b = new QCheckBox(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    if (hint) b->setToolTip(QString::fromLatin1(hint));
    return b;
}

// A null hint leaves the field without a tooltip, as in the other two helpers here. The length
// limit is left to limitTyping.
QLineEdit* edit(const char* name, const char* hint, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (hint) e->setToolTip(QString::fromLatin1(hint));
    limitTyping(e, maxLength);
    return e;
}

// A sunken label that looks like an entry field but takes no typing. The font names and sizes
// shown in such labels change only through showOptions, after browseFont or another change of the
// whole record.
QLabel* field(const char* name, const char* hint, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    if (hint) l->setToolTip(QString::fromLatin1(hint));
    return l;
}

} // namespace

// The pages are built first, since showOptions fills the controls of all five and would meet null
// pointers otherwise. The pop-up menu is shared by the four swatches and learns from popTag_ which
// one it was opened on. The window's place is restored last, when its flags and size rule are
// settled.
ProjectOptionsWindow::ProjectOptionsWindow(ProgramState& st, QWidget* parent)
    : QDialog(parent), st_(st) {
    setObjectName("form2");
    setWindowTitle(" Project options");
    st_.event("Form2 - 'Project options' window is being created");
    pagec_ = new QTabWidget(this);
    pagec_->setObjectName("pagec");
    // The order of the tabs matters: okClicked turns to the front page tab by its index, 2.
    pagec_->addTab(fontTab(), "&Font");
    pagec_->addTab(languageTab(), "&Language");
    pagec_->addTab(frontPageTab(), "Front &Page");
    pagec_->addTab(misc1Tab(), "Misc &1");
    pagec_->addTab(misc2Tab(), "Misc &2");
    auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(name);
        if (hint) b->setToolTip(QString::fromLatin1(hint));
        return b;
    };
    auto* ok = button("ButOK", "&OK", " Keep changes and close ");
    ok->setDefault(true);
    ok->setMinimumHeight(44);
    auto* cancel = button("ButCancel", "&Cancel", " Discard changes and close ");
    auto* def = button("ButSetAsDefault", "Set As &Default",
                       " Use these values when starting new projects ");
    auto* reset = button("ButReset", "&Reset", " Show the original default values ");
    auto* help = button("ButHelp", "&Help", nullptr);
    connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(def, &QPushButton::clicked, this, [this] { setAsDefaultClicked(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetClicked(); });
    connect(help, &QPushButton::clicked, this, [this] { openProgramHelp(st_, 39, false); });
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {ok, cancel, def, reset}) right->addWidget(b);
    right->addStretch();
    right->addWidget(help);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(pagec_, 1);
    lay->addLayout(right);
    popMenu_ = new QMenu(this);
    popMenu_->setObjectName("popMenu");
    for (int i = 0; i < 4; ++i) {
        QAction* a = popMenu_->addAction(QString::fromLatin1(kPopItems[i][1]));
        a->setObjectName(kPopItems[i][0]);
        // The source swatch is fixed for each item, while popTag_ is read when the item is chosen,
        // so the same four actions serve whichever swatch was clicked last.
        connect(a, &QAction::triggered, this, [this, i] { copyColour(i + 1, popTag_); });
    }
    connect(popMenu_, &QMenu::aboutToShow, this, [this] {
        const auto acts = popMenu_->actions();
        // The item that would copy a swatch onto itself is hidden. With popTag_ at 2, the second
        // item goes and the other three stay.
        for (int i = 0; i < 4; ++i) acts[i]->setVisible(i != popTag_ - 1);
    });
    pagec_->setCurrentIndex(0);
    custom_.load(st_.ini, "form2Customcolors");
    // The list of popup pages is still empty at this point, so the About page shows no choice
    // until prepare has filled the list and called showOptions again.
    showOptions();
    // A fixed frame with the minimise button: the size its pages need whole.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    restorePlace(this, st_, "form2", false);
}

ProjectOptionsWindow::~ProjectOptionsWindow() {
    st_.event("Destroying Form2 - 'Project options' window");
}

// The loop places the swatches by index: the first two go to the font group and the last two to
// the background group, with headlines in row 0 and text in row 1. Index 3 thus lands in the
// background group, row 1. The handlers are given i + 1, the numbering that swatchValue expects.
QWidget* ProjectOptionsWindow::fontTab() {
    auto* tab = new QWidget;
    auto* g = new QGridLayout(tab);
    auto* fore = new QGroupBox(" Font color ", tab);
    auto* back = new QGroupBox(" Background color ", tab);
    auto* fl = new QGridLayout(fore);
    auto* bl = new QGridLayout(back);
    for (int i = 0; i < 4; ++i) {
        QGroupBox* parent = i < 2 ? fore : back;
        swatches_[i] = new ColourBox(kSwatchNames[i], parent,
                                     " Click to change color. \r\n Right-click to copy color. ");
        swatches_[i]->clicked = [this, i] { pickColour(i + 1); };
        swatches_[i]->pressed = [this, i](Qt::MouseButton) { popTag_ = i + 1; };
        swatches_[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(swatches_[i], &QWidget::customContextMenuRequested, this,
                [this, i](const QPoint& at) {
                    // The tag is set here as well as on a press, because a context menu can also
                    // be asked for from the keyboard, with no mouse button going down. The
                    // position arrives in the swatch's own coordinates, while popup wants screen
                    // coordinates.
                    popTag_ = i + 1;
                    popMenu_->popup(swatches_[i]->mapToGlobal(at));
                });
        QGridLayout* l = i < 2 ? fl : bl;
        l->addWidget(new QLabel(i % 2 == 0 ? "Headline:" : "Text:", parent), i % 2, 0);
        l->addWidget(swatches_[i], i % 2, 1);
    }
    auto* preview = new QGroupBox(" Font and color preview ", tab);
    auto* pl = new QVBoxLayout(preview);
    headlineSample_ = new QLabel(" Headline", preview);
    headlineSample_->setObjectName("LabelHeadlineSample");
    // A label paints no background of its own by default; without this the Window colour that
    // updatePreview puts in the palette would not show.
    headlineSample_->setAutoFillBackground(true);
    textSample_ = new QLabel("\r\n Text sample using the\r\n selected font and color.", preview);
    textSample_->setObjectName("LabelTextSample");
    textSample_->setWordWrap(true);
    textSample_->setAutoFillBackground(true);
    noForeColor_ = box("CBoxNoForeColor", "No foreground color (cf) on scrolling part",
                       " Check this to allow user defined colors (RECOMMENDED) ", preview);
    // The toggled signal also fires when code calls setChecked. The loading_ test keeps
    // showOptions from writing the values it is just displaying back into the options and marking
    // the project as modified; the other handlers that test it do so for the same reason.
    connect(noForeColor_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        st_.project.options.noForeColor = on;
        changed();
    });
    pl->addWidget(headlineSample_);
    pl->addWidget(textSample_, 1);
    pl->addWidget(noForeColor_);
    auto* fonts = new QGroupBox(" Fo&nts ", tab);
    auto* ng = new QGridLayout(fonts);
    auto* hl = new QLabel("Headline:", fonts);
    auto* tl = new QLabel("Text:", fonts);
    QFont boldFont = hl->font();
    boldFont.setBold(true);
    hl->setFont(boldFont);
    tl->setFont(boldFont);
    bold_ = box("CBoxBold", "&Bold", " Write headlines with bold font style ", fonts);
    // The option is stored before updatePreview runs, because the preview reads the options and
    // not the controls.
    connect(bold_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        st_.project.options.bold = on;
        updatePreview();
        changed();
    });
    headlineFont_ =
        field("STextHeadlineFont", " Font used in the headline (top of each page) ", fonts);
    textFont_ = field("STextTextFont", " Font used for non-headline part of each page ", fonts);
    headlineSize_ = field("sTextFontSizeForHeadline", nullptr, fonts);
    textSize_ = field("sTextFontSizeForText", nullptr, fonts);
    auto* b1 = new QPushButton("...", fonts);
    b1->setObjectName("ButBrowseFont1");
    b1->setToolTip(" Browse for headline font... ");
    auto* b2 = new QPushButton("...", fonts);
    b2->setObjectName("ButBrowseFont2");
    b2->setToolTip(" Browse for text font... ");
    connect(b1, &QPushButton::clicked, this, [this] { browseFont(true); });
    connect(b2, &QPushButton::clicked, this, [this] { browseFont(false); });
    ng->addWidget(hl, 0, 0);
    ng->addWidget(bold_, 0, 1);
    ng->addWidget(headlineFont_, 1, 0);
    ng->addWidget(b1, 1, 1);
    ng->addWidget(new QLabel("Size:", fonts), 2, 0);
    ng->addWidget(headlineSize_, 2, 1);
    ng->addWidget(tl, 0, 2);
    ng->addWidget(textFont_, 1, 2);
    ng->addWidget(b2, 1, 3);
    ng->addWidget(new QLabel("Size:", fonts), 2, 2);
    ng->addWidget(textSize_, 2, 3);
    g->addWidget(fore, 0, 0);
    g->addWidget(back, 1, 0);
    g->addWidget(preview, 0, 1, 2, 1);
    g->addWidget(fonts, 2, 0, 1, 2);
    return tab;
}

// The options hold positions in these two lists, not names, so the order of languageItems and
// charsetItems decides what a stored number means.
QWidget* ProjectOptionsWindow::languageTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    auto* lg = new QGroupBox(" Lang&uage ", tab);
    auto* ll = new QVBoxLayout(lg);
    ll->addWidget(new QLabel("The language determines the sort order in the help file index.", lg));
    language_ = new QComboBox(lg);
    language_->setObjectName("CBoxLanguageID");
    language_->setToolTip(" Language used for sorting etc. ");
    language_->setMaxVisibleItems(16);
    // Both lists are filled before their signals are connected. The first item added to an empty
    // combo box becomes the current one and emits currentIndexChanged, which would otherwise reach
    // the handler below with index 0.
    for (const std::string& item : languageItems()) language_->addItem(toQ(item));
    ll->addWidget(language_);
    auto* cg = new QGroupBox(" Ch&aracter set ", tab);
    auto* cl = new QVBoxLayout(cg);
    auto* note = new QLabel("The character set determines what characters the help file can "
                            "show. In most cases 'ANSI' will be fine. But you may have to "
                            "experiment a little.",
                            cg);
    note->setWordWrap(true);
    cl->addWidget(note);
    charSet_ = new QComboBox(cg);
    charSet_->setObjectName("CBoxCharSet");
    charSet_->setToolTip(" Character set to use in the help file ");
    charSet_->setMaxVisibleItems(16);
    for (const std::string& item : charsetItems()) charSet_->addItem(toQ(item));
    cl->addWidget(charSet_);
    connect(language_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (loading_) return;
        st_.project.options.languageId = i;
        changed();
    });
    connect(charSet_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (loading_) return;
        st_.project.options.charSet = i;
        changed();
    });
    v->addWidget(lg);
    v->addWidget(cg);
    v->addStretch();
    return tab;
}

QWidget* ProjectOptionsWindow::frontPageTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    ProjectOptions& o = st_.project.options;
    frontButton_ = box("CBoxMakeFrontPageButton", "Make Front Page &button with this caption:",
                       " Make button that points to the front page (if any) ", tab);
    frontButtonCaption_ = edit("EditFrontpageButtonCaption", nullptr, 12, tab);
    auto* h = new QHBoxLayout;
    h->addWidget(frontButton_);
    h->addWidget(frontButtonCaption_);
    v->addLayout(h);
    dontFront_ = box("CBoxDontMakeFrontpage", "Don't ma&ke any front page", nullptr, tab);
    blankLine_ =
        box("CBoxBlankLineBeforeEachHeading", "P&ut blank line before each heading", nullptr, tab);
    v->addWidget(dontFront_);
    v->addWidget(blankLine_);
    frontNumber_ = new QSpinBox(tab);
    frontNumber_->setObjectName("SpinEditFrontpageIDnumber");
    // The spin box limits only the range. Whether the number clashes with a page of the project is
    // checked in okClicked, as that depends on the page count.
    frontNumber_->setRange(1, 9999);
    frontNumber_->setToolTip(
        " Enter unused page number for front page. \r\n (Default = 9999; Min = 1; Max = 9999)");
    auto* nl = new QLabel("Conte&xt number for front page:", tab);
    nl->setBuddy(frontNumber_);
    auto* h2 = new QHBoxLayout;
    h2->addWidget(nl);
    h2->addWidget(frontNumber_);
    h2->addStretch();
    v->addLayout(h2);
    auto* logo = new QGroupBox(" Logo image (will appear on the front page) ", tab);
    auto* lg = new QGridLayout(logo);
    logo_ = edit("EditLogoPath", " Enter a file name (no path!) ", 32767, logo);
    // The filter sends the field's key presses through eventFilter, which drops characters that
    // cannot stand in a file name.
    logo_->installEventFilter(this);
    auto* il = new QLabel("I&mage:", logo);
    il->setBuddy(logo_);
    auto* browse = new QPushButton("...", logo);
    browse->setObjectName("ButBrowseForLogoImage");
    browse->setToolTip(" Browse for logo image... ");
    connect(browse, &QPushButton::clicked, this, [this] { browseLogo(); });
    lg->addWidget(il, 0, 0);
    lg->addWidget(logo_, 0, 1);
    lg->addWidget(browse, 0, 2);
    lg->addWidget(new QLabel("The logo image must be in your project folder when you compile the "
                             "help file!",
                             logo),
                  1, 0, 1, 3);
    // The position of a button is the value kept in the options: for the vertical group 0 is above
    // and 1 below the index, for the horizontal one 0 is left, 1 center and 2 right. Reordering
    // the captions would change the meaning of stored values.
    vAlign_ = radioGroup("RGroupVerticalAlignment", " &Vertical alignment ",
                         {"Above index", "Below index"}, 2, logo);
    hAlign_ = radioGroup("RGroupHorizontalAlignment", " Horizontal &alignment ",
                         {"Left", "Center", "Right"}, 3, logo);
    lg->addWidget(vAlign_, 2, 0, 1, 3);
    lg->addWidget(hAlign_, 3, 0, 1, 3);
    v->addWidget(logo);
    v->addStretch();
    // Connects a check box to one bool of the options through a pointer to member. The inner
    // lambda copies that pointer, so it stays valid after this function has returned, and the
    // options are looked up anew at each toggle.
    auto flag = [this](QCheckBox* b, bool ProjectOptions::*member) {
        connect(b, &QCheckBox::toggled, this, [this, member](bool on) {
            if (loading_) return;
            st_.project.options.*member = on;
            changed();
        });
    };
    flag(frontButton_, &ProjectOptions::makeFrontPageButton);
    flag(dontFront_, &ProjectOptions::dontMakeFrontpage);
    flag(blankLine_, &ProjectOptions::blankLineBeforeEachHeading);
    connect(frontButtonCaption_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (loading_) return;
        st_.project.options.frontpageButtonCaption = fromQ(t);
        changed();
    });
    connect(frontNumber_, &QSpinBox::valueChanged, this, [this](int n) {
        if (loading_) return;
        st_.project.options.frontpageIdNumber = n;
        changed();
    });
    connect(logo_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (loading_) return;
        st_.project.options.logoPath = fromQ(t);
        changed();
    });
    // In an exclusive group a new choice toggles two buttons, the one released and the one
    // checked, so the handler may run twice for one click. It reads both groups afresh each time,
    // which makes the repeat harmless.
    for (QGroupBox* g : {vAlign_, hAlign_})
        for (QAbstractButton* r : g->findChildren<QAbstractButton*>())
            connect(r, &QAbstractButton::toggled, this, [this] {
                if (loading_) return;
                // radioChoice gives -1 when no button is checked; that becomes 0, the first
                // button, so a negative alignment is not stored from here.
                st_.project.options.vAlignment = std::max(0, radioChoice(vAlign_));
                st_.project.options.hAlignment = std::max(0, radioChoice(hAlign_));
                changed();
            });
    (void)o;
    return tab;
}

QWidget* ProjectOptionsWindow::misc1Tab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    auto* cg = new QGroupBox(" &What to write instead of 'Contents' ", tab);
    contents_ = edit("EditContents", " Enter your own word(s) ", 127, cg);
    (new QVBoxLayout(cg))->addWidget(contents_);
    auto* fg = new QGroupBox(" Front page &entry in Contents window: ", tab);
    frontName_ = edit("EditFrontpageName", " Enter your own word(s) ", 127, fg);
    (new QVBoxLayout(fg))->addWidget(frontName_);
    auto* ag = new QGroupBox(" Menu item 'About': ", tab);
    auto* al = new QGridLayout(ag);
    aboutMenu_ =
        box("CBoxAddAboutMenu", "Yes, add a menu item to the help menu of the compiled help file",
            nullptr, ag);
    aboutCaption_ = edit("EditAboutMenuCaption", nullptr, 30, ag);
    aboutPage_ = new QComboBox(ag);
    aboutPage_->setObjectName("CBoxPopupPagesForAboutMenu");
    aboutPage_->setToolTip(" If there are no popup pages listed here, \r\n you need to add a popup "
                           "page in the editor. ");
    al->addWidget(aboutMenu_, 0, 0, 1, 3);
    al->addWidget(new QLabel("Menu caption:", ag), 1, 0);
    al->addWidget(aboutCaption_, 1, 1);
    al->addWidget(new QLabel("(max 30 characters)", ag), 1, 2);
    al->addWidget(
        // A label without a buddy shows every "&" itself: the doubled one of the caption is one
        // here.
        new QLabel("Put an ampersand (&) before one of the letters to create a hotkey.", ag), 2, 0,
        1, 3);
    al->addWidget(new QLabel("Show this popup page when the menu item is clicked:", ag), 3, 0, 1,
                  3);
    al->addWidget(aboutPage_, 4, 0, 1, 3);
    v->addWidget(cg);
    v->addWidget(fg);
    v->addWidget(ag);
    v->addStretch();
    // The same pattern as the check box helper of the front page tab, for string members: the text
    // is converted and stored at every edit, not when the field loses focus.
    auto text = [this](QLineEdit* e, std::string ProjectOptions::*member) {
        connect(e, &QLineEdit::textChanged, this, [this, member](const QString& t) {
            if (loading_) return;
            st_.project.options.*member = fromQ(t);
            changed();
        });
    };
    text(contents_, &ProjectOptions::contents);
    text(frontName_, &ProjectOptions::frontpageName);
    text(aboutCaption_, &ProjectOptions::aboutMenuCaption);
    connect(aboutMenu_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        st_.project.options.addAboutMenu = on;
        changed();
    });
    // The activated signal comes only from a choice by the user, not from clear, addItem or
    // setCurrentIndex. This is why no loading_ test is needed, and why prepare can rebuild the
    // list without overwriting the stored choice.
    connect(aboutPage_, &QComboBox::activated, this, [this](int i) {
        st_.project.options.popupPagesForAboutMenuTag = i;
        changed();
    });
    return tab;
}

// The two file name fields are filtered while typing by eventFilter, and the extension field more
// strictly than the prefix, since its dot is not to be typed. The two keyword boxes store their
// state directly.
QWidget* ProjectOptionsWindow::misc2Tab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    auto* wg = new QGroupBox(" Writing page constant names to file: ", tab);
    auto* wl = new QGridLayout(wg);
    prefix_ = edit("EditConstantNameFilePrefix", " Enter your own word(s) ", 127, wg);
    extension_ = edit("EditConstantNameFileExt",
                      " Enter your own file extension (3 letters like: 'pcn') ", 127, wg);
    prefix_->installEventFilter(this);
    extension_->installEventFilter(this);
    auto* pl = new QLabel("File &name prefix:", wg);
    pl->setBuddy(prefix_);
    auto* el = new QLabel("File &extension:", wg);
    el->setBuddy(extension_);
    wl->addWidget(pl, 0, 0);
    wl->addWidget(prefix_, 0, 1);
    wl->addWidget(el, 1, 0);
    wl->addWidget(extension_, 1, 1);
    auto* expl = new QLabel("The file name will be composed as prefix + [name of project file] + "
                            "file extension. Example: pageConstants_quendelman.txt",
                            wg);
    expl->setWordWrap(true);
    wl->addWidget(expl, 2, 0, 1, 2);
    wl->addWidget(
        new QLabel("This applies when clicking the Write button in the Header Editor.", wg), 3, 0,
        1, 2);
    auto* kg = new QGroupBox(" Automatic keywords: ", tab);
    auto* kl = new QVBoxLayout(kg);
    noHeaderKeywords_ = box("CBoxDontMakeHeadersKeywords",
                            "Don't make page &headers into K-keywords (keep them out of the Index)",
                            " Don't add the page headers to the index of the hlp file ", kg);
    noTargetKeywords_ = box("CBoxDontMakeTargetsKeywords",
                            "Don't make &targets into K-keywords (keep them out of the Index)",
                            " Don't add the targets to the index of the hlp file ", kg);
    kl->addWidget(noHeaderKeywords_);
    kl->addWidget(noTargetKeywords_);
    v->addWidget(wg);
    v->addWidget(kg);
    v->addStretch();
    connect(prefix_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (loading_) return;
        st_.project.options.constantNameFilePrefix = fromQ(t);
        changed();
    });
    connect(extension_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (loading_) return;
        st_.project.options.constantNameFileExt = fromQ(t);
        changed();
    });
    connect(noHeaderKeywords_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        st_.project.options.dontMakeHeadersKeywords = on;
        changed();
    });
    connect(noTargetKeywords_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        st_.project.options.dontMakeTargetsKeywords = on;
        changed();
    });
    return tab;
}

// Sets the flag alone. The status line is told only in okClicked, and cancelClicked puts the flag
// back to its value from before the dialog.
void ProjectOptionsWindow::changed() { st_.project.projectModified = true; }

// Returns a reference into the project's own options, so assigning to the result changes the
// project. The swatch must be 1 to 4, as the number is not checked before it indexes the array;
// swatch 3, for example, is backHeadline.
int32_t& ProjectOptionsWindow::swatchValue(int swatch) {
    ProjectOptions& o = st_.project.options;
    int32_t* v[4] = {&o.foreHeadline, &o.foreText, &o.backHeadline, &o.backText};
    return *v[swatch - 1];
}

// Copies the options into all the controls. Setting a control emits the same signals as the user's
// edits, so loading_ stays true until the end and the handlers return at once. It neither changes
// the options nor marks the project, so a caller that has altered them must call changed itself.
void ProjectOptionsWindow::showOptions() {
    loading_ = true;
    const ProjectOptions& o = st_.project.options;
    const int32_t colours[4] = {o.foreHeadline, o.foreText, o.backHeadline, o.backText};
    for (int i = 0; i < 4; ++i) swatches_[i]->setColour(colours[i]);
    contents_->setText(toQ(o.contents));
    frontName_->setText(toQ(o.frontpageName));
    headlineFont_->setText(" " + toQ(trim(o.headlineFont)));
    textFont_->setText(" " + toQ(trim(o.textFont)));
    bold_->setChecked(o.bold);
    noForeColor_->setChecked(o.noForeColor);
    headlineSize_->setText(toQ(o.headlineSize));
    textSize_->setText(toQ(o.textSize));
    // A language number outside the list shows as no choice. As the handler is muted by loading_,
    // the option keeps its number and is not replaced by -1.
    language_->setCurrentIndex(o.languageId >= 0 && o.languageId < language_->count() ? o.languageId
                                                                                      : -1);
    charSet_->setCurrentIndex(o.charSet >= 0 && o.charSet < charSet_->count() ? o.charSet : -1);
    dontFront_->setChecked(o.dontMakeFrontpage);
    frontButtonCaption_->setText(toQ(o.frontpageButtonCaption));
    frontNumber_->setValue(o.frontpageIdNumber);
    logo_->setText(toQ(o.logoPath));
    setRadioChoice(hAlign_, o.hAlignment);
    setRadioChoice(vAlign_, o.vAlignment);
    blankLine_->setChecked(o.blankLineBeforeEachHeading);
    frontButton_->setChecked(o.makeFrontPageButton);
    aboutMenu_->setChecked(o.addAboutMenu);
    aboutCaption_->setText(toQ(o.aboutMenuCaption));
    // The tag is a position in the list of popup pages that prepare builds. One past the end, such
    // as 2 when the list has two entries, shows as no choice.
    const int tag = o.popupPagesForAboutMenuTag;
    aboutPage_->setCurrentIndex(tag >= 0 && tag < aboutPage_->count() ? tag : -1);
    prefix_->setText(toQ(o.constantNameFilePrefix));
    extension_->setText(toQ(o.constantNameFileExt));
    noHeaderKeywords_->setChecked(o.dontMakeHeadersKeywords);
    noTargetKeywords_->setChecked(o.dontMakeTargetsKeywords);
    updatePreview();
    loading_ = false;
}

// Draws both samples from the options, not from the controls, so a changed value must be stored
// before this is called. Only the headline sample takes the bold setting; the text sample is
// always set in the regular weight.
void ProjectOptionsWindow::updatePreview() {
    const ProjectOptions& o = st_.project.options;
    QPalette h = headlineSample_->palette();
    h.setColor(QPalette::WindowText, winColour(o.foreHeadline));
    h.setColor(QPalette::Window, winColour(o.backHeadline));
    headlineSample_->setPalette(h);
    QPalette t = textSample_->palette();
    t.setColor(QPalette::WindowText, winColour(o.foreText));
    t.setColor(QPalette::Window, winColour(o.backText));
    textSample_->setPalette(t);
    long long hs = 12, ts = 9;
    parseWholeNumber(o.headlineSize, hs);
    parseWholeNumber(o.textSize, ts);
    // The sizes are kept as text and may hold any number, so they are clamped to 1 to 200 for the
    // sample only: 300 is drawn at 200 while the option stays 300. Qt replaces a point size of
    // zero or less with a default of its own.
    QFont hf(toQ(trim(o.headlineFont)), int(std::clamp(hs, 1LL, 200LL)));
    hf.setBold(o.bold);
    headlineSample_->setFont(hf);
    textSample_->setFont(QFont(toQ(trim(o.textFont)), int(std::clamp(ts, 1LL, 200LL))));
}

// Has to run before each showing of the dialog. It records the state that cancelClicked goes back
// to, both the options and the modified flag, and rebuilds the list of popup pages, which may have
// changed since the last time.
void ProjectOptionsWindow::prepare() {
    modifiedBefore_ = st_.project.projectModified;
    st_.project.options.saveValues(st_.ini, "form2TempValues");
    // The About list: one entry per popup page, in page order.
    aboutPage_->clear();
    int count = 0;
    for (int i = 0; i < st_.project.pageCount(); ++i) {
        const Page& pg = st_.project.pages[size_t(i)];
        if (!pg.popup) continue;
        // Entries are labelled with page numbers from 1, while the option stores the position in
        // this list. If pages 3 and 7 are the popup pages, the list holds "Pg 3" and "Pg 7", and
        // choosing the second stores 1.
        aboutPage_->addItem(QString("Pg %1 ").arg(i + 1) +
                            (pg.header.empty() ? QString("[No header]") : toQ(pg.header)));
        ++count;
    }
    // This must follow the rebuilding of the list, because the stored position can be selected
    // only once its entry exists.
    showOptions();
}

void ProjectOptionsWindow::okClicked() {
    ProjectOptions& o = st_.project.options;
    // The front page number must be higher than the page count: with 12 pages, 12 is refused and
    // 13 accepted. The test comes before anything is saved, so a refusal leaves the dialog open on
    // the field to be corrected.
    if (o.frontpageIdNumber <= st_.project.pageCount()) {
        st_.message("The front page context number is conflicting with     " + lineBreak +
                        "one of the other pages. Use a higher front page" + lineBreak +
                        "context number (Front Page tab).",
                    " Front page number too low", MsgIcon::Warning);
        pagec_->setCurrentIndex(2);
        frontNumber_->setFocus();
        return;
    }
    // The custom colours of the chooser are written only on OK, which lets cancelClicked get the
    // earlier ones back by loading the same section again.
    custom_.save(st_.ini, "form2Customcolors");
    st_.saveIni("TForm2.ButOKClick");
    // The choice is taken from the list itself, so the option matches what the dialog shows. It
    // becomes -1 when nothing is selected, for instance in a project without popup pages.
    o.popupPagesForAboutMenuTag = aboutPage_->currentIndex();
    if (st_.project.projectModified) st_.status(3, "Modified");
    accept();
}

// The options were changed as the user worked, so cancelling means loading the copy that prepare
// saved. That has to happen before showOptions, which fills the controls from the options.
void ProjectOptionsWindow::cancelClicked() {
    st_.project.options.loadValues(st_.ini, "form2TempValues");
    custom_.load(st_.ini, "form2Customcolors");
    showOptions();
    // A project that had unsaved changes before the dialog opened must stay marked as modified, so
    // the earlier flag is put back instead of being cleared.
    st_.setModified(modifiedBefore_);
    reject();
}

// The handlers are muted while showOptions runs, so the change is marked here explicitly. Cancel
// still undoes a reset, since the copy made by prepare is not touched.
void ProjectOptionsWindow::resetClicked() {
    st_.project.options.reset();
    showOptions();
    changed();
}

// Saves the options as they stand now, including edits not yet confirmed with OK. They go to a
// section of their own, so a later Cancel does not take the new defaults back.
void ProjectOptionsWindow::setAsDefaultClicked() {
    st_.project.options.saveValues(st_.ini, "form2MyDefaults");
    st_.saveIni("TForm2.ButSetAsDefaultClick");
}

// Choosing "Use Text Back Color" on the first swatch arrives as fromSwatch 4 and toSwatch 1, and
// copies backText into foreHeadline. Only the target needs the range test: the source comes from
// the menu's own loop and is 1 to 4.
void ProjectOptionsWindow::copyColour(int fromSwatch, int toSwatch) {
    if (toSwatch < 1 || toSwatch > 4) return;
    swatchValue(toSwatch) = swatchValue(fromSwatch);
    swatches_[toSwatch - 1]->setColour(swatchValue(toSwatch));
    updatePreview();
}

// The chooser works on a copy of the colour, so when it returns false the option, the swatch and
// the preview are all as before.
void ProjectOptionsWindow::pickColour(int swatch) {
    int32_t c = swatchValue(swatch);
    if (!chooseColour(this, custom_, c)) return;
    swatchValue(swatch) = c;
    swatches_[swatch - 1]->setColour(c);
    updatePreview();
    changed();
}

void ProjectOptionsWindow::browseFont(bool headline) {
    ProjectOptions& o = st_.project.options;
    long long size = 0;
    parseWholeNumber(headline ? o.headlineSize : o.textSize, size);
    const QString face = toQ(trim(headline ? o.headlineFont : o.textFont));
    // A face of another system shows as the installed one of its widths, and is kept when the
    // chooser keeps that.
    QFont f(chooserFace(st_, face), int(std::clamp(size, 1LL, 200LL)));
    // Bold belongs to the headline alone. The text font opens as regular, and a bold style picked
    // for it is not stored in the branch for text below.
    f.setBold(headline && o.bold);
    QFontDialog d(f, this);
    d.setObjectName("FontDialog1");
    d.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    if (d.exec() != QDialog::Accepted) return;
    const QFont chosen = d.selectedFont();
    if (headline) {
        o.headlineFont = fromQ(widgetscript::keptFace(face, chosen.family(), &d));
        o.headlineSize = std::to_string(chosen.pointSize());
        o.bold = chosen.bold();
    } else {
        o.textFont = fromQ(widgetscript::keptFace(face, chosen.family(), &d));
        o.textSize = std::to_string(chosen.pointSize());
    }
    // This refreshes the name and size labels, the bold box and the preview together. Its setters
    // do not mark the project, hence the call after it.
    showOptions();
    changed();
}

// Only the bare file name ends up in the options and the folder is dropped, which is why the tab
// asks for the image to be in the project folder. Each refusal returns before the field is
// touched, so the earlier logo stays.
void ProjectOptionsWindow::browseLogo() {
    std::string start =
        st_.project.saveName.empty() ? std::string() : folderOf(st_.project.saveName);
    const std::string file = chooseBitmapFile()(start);
    if (file.empty()) return;
    // The extension is compared with its dot and in lower case, so LOGO.BMP is accepted and
    // logo.png is not.
    if (lowerAZ(extensionOf(file)) != ".bmp") {
        st_.message("Only .bmp image files can be used!", " Quendel", MsgIcon::Information);
        return;
    }
    const QString name = pathQ(fileNameOf(file));
    // The name is kept in the project file, in its code page.
    if (const QString bad = unencodable(name); !bad.isEmpty()) {
        st_.message(unencodableReport(bad) + lineBreak + "Rename the logo file before using it.",
                    " Quendel", MsgIcon::Warning);
        return;
    }
    // Setting the text emits textChanged, and the handler from frontPageTab then stores the name
    // and marks the project. Picking the file already named there emits nothing and changes
    // nothing.
    logo_->setText(name);
}

// Returning true swallows the key press before the field sees it; whatever is not refused goes on
// to QDialog.
bool ProjectOptionsWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == logo_ || o == prefix_ || o == extension_)) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Keys that give no text, such as the arrows, pass untouched. Backspace does give one
        // character, but it is not among the refused ones.
        if (t.size() == 1) {
            const char c = t.at(0).toLatin1();
            // The dot and the space are refused in the extension field only, so typing ".txt"
            // there leaves "txt", while the logo field accepts the dot in "logo.bmp". A character
            // outside Latin-1 converts to zero and is let through.
            const bool bad = std::string(kInvalidFileNameChars).find(c) != std::string::npos ||
                             (o == extension_ && (c == '.' || c == ' '));
            if (bad && c) return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ProjectOptionsWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) return openProgramHelp(st_, 39, false);
    // QDialog would answer Escape by calling reject directly. Going through cancelClicked first
    // loads the saved options back, so Escape acts just like the Cancel button.
    if (e->key() == Qt::Key_Escape) return cancelClicked();
    QDialog::keyPressEvent(e);
}

} // namespace korvid::quendel
