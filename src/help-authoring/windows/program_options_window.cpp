// The Program Options window: five tabs of the user's preferences, stored by OK.
#include "help-authoring/windows/program_options_window.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/windows/window_sizer.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgetscript/font_dialog.hpp"
#include "platform/widgetscript/hint_pause.hpp"
#include "platform/widgetscript/script_driver.hpp"

#include <filesystem>

namespace korvid::quendel {

namespace {

// Builds the preferences dialog and carries a ProgramOptions value between its controls, the
// program state and the settings. The constructor makes the tabs and then calls setControls, which
// needs every control to exist; controls reads them all back into a new value. OK puts that value
// into the program state and saves it, Cancel loads the stored one again, and the close box hands
// the edits to the program state without saving. An option therefore needs its line in both
// setControls and controls. The editor's font and its colour have no control of their own: they
// live in members that the preview label shows.
QCheckBox* checkBox(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* b = new QCheckBox(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    if (hint) b->setToolTip(QString::fromLatin1(hint));
    return b;
}

// A maxLength of 0, the default, sets no limit on typing; the two path boxes use it so.
QLineEdit* edit(const char* name, const char* hint, QWidget* parent, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (hint) e->setToolTip(QString::fromLatin1(hint));
    if (maxLength > 0) limitTyping(e, maxLength);
    return e;
}

// The small "x" beside a colour box. The name is copied into a QString here, so the caller may
// pass a temporary.
QToolButton* flatButton(const char* name, const char* hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText("x");
    b->setAutoRaise(true);
    b->setToolTip(QString::fromLatin1(hint));
    return b;
}

} // namespace

// Button i stands for choice i, and radioChoice and setRadioChoice count on it: the order of the
// items is the order of the stored numbers, so a new item belongs at the end. Columns must be
// above 0, since it divides.
QGroupBox* radioGroup(const char* name, const char* title, const QStringList& items, int columns,
                      QWidget* parent) {
    auto* g = new QGroupBox(QString::fromLatin1(title), parent);
    g->setObjectName(name);
    auto* lay = new QGridLayout(g);
    // A child of the box, so that setRadioChoice can find it there again.
    auto* group = new QButtonGroup(g);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], g);
        r->setObjectName(QString("%1_%2").arg(name).arg(i));
        group->addButton(r, i);
        // Fills row by row: three items in 3 columns make one line, in 1 column a stack.
        lay->addWidget(r, i / columns, i % columns);
    }
    return g;
}

// findChildren gives the direct children in the order they were made, which is the order of the
// choices. The result is -1 when nothing is checked.
int radioChoice(const QGroupBox* group) {
    const auto radios = group->findChildren<QRadioButton*>();
    for (int i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked()) return i;
    return -1;
}

// An index that matches no button, such as -1, leaves all of them unchecked, and radioChoice then
// returns -1.
void setRadioChoice(QGroupBox* group, int index) {
    auto* bg = group->findChild<QButtonGroup*>();
    const auto radios = group->findChildren<QRadioButton*>();
    // An exclusive group cannot show no choice: uncheck with the group open.
    if (bg) bg->setExclusive(false);
    // With the group open each button is set on its own, so the old choice has to be unchecked
    // here as well.
    for (int i = 0; i < radios.size(); ++i) radios[i]->setChecked(i == index);
    if (bg) bg->setExclusive(true);
}

// Lists the compiler's files not found in the folder, or returns an empty string when all three
// are there. The folder must end with its separator, as the names are joined straight to it.
std::string missingCompilerFiles(const std::string& folder) {
    std::string list;
    if (!fileExists(folder + "hwdll.dll")) list = folder + "hwdll.dll" + lineBreak;
    if (!fileExists(folder + "hcrtf.exe")) list += folder + "hcrtf.exe" + lineBreak;
    // The missing hcw.exe goes last and puts a line break before the whole list. With hwdll.dll
    // missing as well, the result is a break, the hwdll.dll line, then the hcw.exe line without a
    // break after it.
    if (!fileExists(folder + "hcw.exe")) list = lineBreak + list + folder + "hcw.exe";
    return list;
}

// The choice is the index of the tooltip radio button. The last pause, 2147483647 ms, is nearly 25
// days, so in practice no hint comes up. A choice outside 0 to 2, such as the -1 of an unset
// group, leaves the pause as it is.
void applyHintPause(int choice) {
    static const int ms[3] = {1, 500, 2147483647};
    if (choice >= 0 && choice < 3) widgetscript::setHintPause(ms[choice]);
}

// Makes the tabs, then the buttons and layout, and only then loads values, because setControls
// touches controls of all five tabs.
ProgramOptionsWindow::ProgramOptionsWindow(ProgramState& st, QWidget* parent)
    : QDialog(parent), st_(st) {
    setObjectName("form6");
    setWindowTitle(" Program Options");
    st_.event("Form6 - 'Program Options' window is being created.");
    // The options were read at start-up with the settings: this is that reading.
    st_.event("Form6 - Program Options window - Reading the ini file.");
    pagec_ = new QTabWidget(this);
    pagec_->setObjectName("pagec");
    // The order of these calls is the tab's index, which showTab and keyPressEvent take from
    // OptionsTab; a tab moved here must move there too. The first tab's clear buttons use
    // editorBack_, which the second makes: that works because they read it at the click, not now.
    pagec_->addTab(pagesTab(), "&Pages");
    pagec_->addTab(editorTab(), "&Editor and files");
    pagec_->addTab(helpWindowTab(), "Help &window");
    pagec_->addTab(jumperTab(), "Page &Jumper");
    pagec_->addTab(appsTab(), "&Apps");
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("ButOK");
    // Enter in the window presses OK.
    ok->setDefault(true);
    ok->setToolTip(" Keep changes and close ");
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("ButCancel");
    cancel->setToolTip(" Discard changes and close ");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("ButHelp");
    connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(help, &QPushButton::clicked, this, [this] { openProgramHelp(st_, 40, false); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(pagec_, 1);
    lay->addLayout(buttons);
    pagec_->setCurrentIndex(0);
    // The colour chooser's custom colours are kept apart from the options, under a key of their
    // own, and are loaded and saved beside them.
    custom_.load(st_.ini, "form6Customcolors");
    setControls(st_.programOptions);
    // Sets the pause when the window is made, not only when OK is clicked.
    applyHintPause(st_.programOptions.hintPause);
    // A fixed frame with a close button: the size its pages need whole.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Keeps the window at the size its layout asks for, so it cannot be resized by hand.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    restorePlace(this, st_, "form6", false);
}

ProgramOptionsWindow::~ProgramOptionsWindow() {
    st_.event("Destroying Form6 - 'Program Options' window");
}

// Builds the highlighting grid, then the check boxes and the two spin boxes below it.
QWidget* ProgramOptionsWindow::pagesTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    auto* group = new QGroupBox(" Pages ", tab);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Items to highlight:"), 0, 0);
    grid->addWidget(new QLabel("Font:"), 0, 1);
    grid->addWidget(new QLabel("Background:"), 0, 2);
    // Each row holds the check box's name, caption and hint, then the names of its font and
    // background boxes. The rows must stay in the order of the arrays in setControls and controls,
    // which reach these controls by index alone.
    static const char* rows[6][5] = {
        {"CBoxHighlightFormattingCode",
         "Formatting co&des:", " Show the image code and formatting code with these colors ",
         "STextFormatCodeFontColor", "STextFormatCodeBackColor"},
        {"CBoxHighligtURLs", "&URLs:", " Show http, ftp etc. with these colors ",
         "STextHttpFontColor", "STextHttpBackColor"},
        {"CBoxHighligtTargets", "Tar&gets:", " Show targets with these colors ",
         "STextTargetsFontColor", "STextTargetsBackColor"},
        {"CBoxHighligtKALinks", "&KLinks, ALinks:", " Show KLink/ALink code with these colors ",
         "STextKALinksFontColor", "STextKALinksBackColor"},
        {"CBoxHighligtComments", "Co&mments:", " Show comment code with these colors ",
         "STextCommentFontColor", "STextCommentBackColor"},
        {"CBoxHighligtImageCode", "&Image codes:", " Show the image codes with these colors ",
         "STextImageCodeFontColor", "STextImageCodeBackColor"}};
    for (int i = 0; i < 6; ++i) {
        highlight_[i] = checkBox(rows[i][0], rows[i][1], rows[i][2], group);
        fonts_[i] = new ColourBox(rows[i][3], group);
        backs_[i] = new ColourBox(rows[i][4], group);
        // The temporary byte array behind constData lives until this whole statement ends, long
        // enough for flatButton to copy the name.
        auto* clear =
            flatButton(QString("SButNoBackColor%1").arg(i + 1).toLatin1().constData(),
                       " Set background color = editor color (i.e. no background color) ", group);
        // Local copies for the lambdas, which outlive this loop: each one holds its own box.
        ColourBox* f = fonts_[i];
        ColourBox* b = backs_[i];
        f->clicked = [this, f] { pickColour(f); };
        b->clicked = [this, b] { pickColour(b); };
        // The first clears to the window colour, the others to the editor background.
        connect(clear, &QToolButton::clicked, this,
                [this, b, i] { b->setColour(i == 0 ? -2147483643 : editorBack_->colour()); });
        grid->addWidget(highlight_[i], i + 1, 0);
        grid->addWidget(f, i + 1, 1);
        grid->addWidget(b, i + 1, 2);
        grid->addWidget(clear, i + 1, 3);
    }
    v->addWidget(group);
    braces_ = checkBox("CBoxDontHighligtBraces", "Don't highlight '{' and '}' &braces",
                       " Don't highlight braces ", tab);
    endOfPage_ = checkBox("CBoxShowEndOfPage", "&Show end of page (as line)",
                          " Show a thin line at the bottom of each page ", tab);
    dragDrop_ = checkBox("CBoxEnableDragAndDropOfText", "Enable drag and drop of te&xt",
                         " Let me drag selected text around ", tab);
    selectActive_ =
        checkBox("CBoxSelectActivePage", "Select active page when opening Page Organi&zer",
                 " Make the present page the selected item in Page Organizer  ", tab);
    for (QCheckBox* b : {braces_, endOfPage_, dragDrop_, selectActive_}) v->addWidget(b);
    auto spin = [&](const char* name, const char* label, const char* hint) {
        auto* s = new QSpinBox(tab);
        s->setObjectName(name);
        // setValue holds a number to this range, so a stored 25 is shown as 20, and OK then stores
        // 20.
        s->setRange(0, 20);
        s->setToolTip(QString::fromLatin1(hint));
        // Changed with the arrows only.
        if (auto* e = s->findChild<QLineEdit*>()) e->setReadOnly(true);
        auto* l = new QLabel(QString::fromLatin1(label), tab);
        l->setBuddy(s);
        auto* h = new QHBoxLayout;
        h->addWidget(l);
        h->addWidget(s);
        h->addStretch();
        v->addLayout(h);
        return s;
    };
    leftMargin_ =
        spin("SpinEditLeftMargin", "&Left margin:", " Width of white space at left side ");
    tabLength_ = spin("SpinEditTabLength", "&Tab length:", " Length of the tab character ");
    dontTell_ = checkBox("CBoxDontTellMeAboutLinksWhenDeletingAPage",
                         "Do&n't tell me about links when deleting a page!", nullptr, tab);
    v->addWidget(dontTell_);
    v->addStretch();
    return tab;
}

// Builds the editor's font and colours, the files to delete, the start-up options, the compiler
// path and the tooltip choice.
QWidget* ProgramOptionsWindow::editorTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    auto* font = new QGroupBox(" Editor &font and background color ", tab);
    auto* fg = new QGridLayout(font);
    fontPreview_ = new QLabel(font);
    fontPreview_->setObjectName("STextEditorFont");
    fontPreview_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would not paint the background colour that updateFontPreview puts in
    // its palette.
    fontPreview_->setAutoFillBackground(true);
    fontPreview_->setToolTip(" Font (and font size) used in the editor ");
    auto* browse = new QPushButton("...", font);
    browse->setObjectName("ButBrowseEditorFont");
    browse->setToolTip(" Browse for editor font... ");
    connect(browse, &QPushButton::clicked, this, [this] { browseFont(); });
    editorBack_ = new ColourBox("STextEditorBackgroundColor", font);
    editorBack_->clicked = [this] { pickColour(editorBack_); };
    auto* backLabel = new QLabel("&Background color:", font);
    backLabel->setBuddy(editorBack_);
    auto* windows = new QPushButton("&Use Windows Colors", font);
    windows->setObjectName("ButtonUseWindowsColors");
    windows->setToolTip(" Use the default colors that other programs use ");
    connect(windows, &QPushButton::clicked, this, [this] {
        // The same two values as in the Page Jumper's reset buttons: this one for text, the next
        // for a background. The font colour has no box, so the member is set directly and the
        // preview is refreshed after both.
        editorFontColour_ = -2147483640;
        editorBack_->setColour(-2147483643);
        updateFontPreview();
    });
    fg->addWidget(fontPreview_, 0, 0, 1, 2);
    fg->addWidget(browse, 0, 2);
    fg->addWidget(backLabel, 1, 0);
    fg->addWidget(editorBack_, 1, 1);
    fg->addWidget(windows, 2, 0, 1, 3);
    v->addWidget(font);
    auto* del = new QGroupBox(" Alway&s delete these files: ", tab);
    auto* dl = new QHBoxLayout(del);
    const char* hint = " Files used by the compiler and produced by this program ";
    delHpj_ = checkBox("CBoxDelete_hpj", "&1: HPJ", hint, del);
    delPh_ = checkBox("CBoxDelete_ph", "&2: PH", hint, del);
    delRtf_ = checkBox("CBoxDelete_rtf", "&3: RTF", hint, del);
    for (QCheckBox* b : {delHpj_, delPh_, delRtf_}) dl->addWidget(b);
    dl->addWidget(
        new QLabel("It is safe to have these files deleted when the program closes.", del));
    v->addWidget(del);
    loadLatest_ = checkBox("CBoxLoadLatestProjectAtStartup", "Loa&d latest project at startup",
                           " Reopen the project you last worked on ", tab);
    eventLog_ = checkBox("CBoxCreateEventLog", "Create e&vent log (eventLog.txt)",
                         " Check to write your actions to a file in the QDX folder (mainly for "
                         "bug finding) ",
                         tab);
    v->addWidget(loadLatest_);
    v->addWidget(eventLog_);
    auto* comp = new QGroupBox(" Compi&ler path", tab);
    auto* cl = new QHBoxLayout(comp);
    compilerPath_ = edit("EditCompilerPath", " Enter the path to the compiler folder ", comp);
    auto* cb = new QPushButton("...", comp);
    cb->setObjectName("ButBrowseForHelpCompiler");
    cb->setToolTip(" Browse for compiler folder... ");
    connect(cb, &QPushButton::clicked, this, [this] { browseCompiler(); });
    cl->addWidget(compilerPath_, 1);
    cl->addWidget(cb);
    v->addWidget(comp);
    // The place of each item is the index into the table of pauses in applyHintPause.
    hintPause_ = radioGroup("RGroupHintPause", " &Tooltips/hints: ",
                            {"Show immediately", "Normal behaviour", "Don't show at all"}, 3, tab);
    hintPause_->setToolTip(" Pause before showing a hint: 1 ms, 500 ms or no hint at all ");
    v->addWidget(hintPause_);
    v->addStretch();
    return tab;
}

// Builds the help window's place and size, its check boxes and the link colour choice.
QWidget* ProgramOptionsWindow::helpWindowTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    auto* group = new QGroupBox(" Help window options  ", tab);
    auto* g = new QGridLayout(group);
    maximize_ = checkBox("CBoxMaximizeHelpWindow", "&Maximize help window",
                         " Don't use position and size, just maximize the help window ", group);
    // The handler touches the four edits made further down. That holds because the box is not
    // toggled before setControls runs, when they all exist.
    connect(maximize_, &QCheckBox::toggled, this, [this] { maximizeChanged(); });
    g->addWidget(maximize_, 0, 0, 1, 3);
    struct Field {
        const char* name;
        const char* label;
        const char* hint;
        int max;
    };
    // The last number is the most characters that can be typed: 3 for a position, so 999 or -99,
    // and 4 for a size.
    const Field fields[4] = {{"EditLeft", "&Left position (X):", " Position of left edge ", 3},
                             {"EditTop", "&Top position (Y):", " Position of top edge ", 3},
                             {"EditWidth", "Wi&dth:", " Width of window ", 4},
                             {"EditHeight", "He&ight:", " Height of window ", 4}};
    // Pointers to the members, so that the loop can make each edit and store it in its own member.
    QLineEdit** edits[4] = {&left_, &top_, &width_, &height_};
    for (int i = 0; i < 4; ++i) {
        *edits[i] = edit(fields[i].name, fields[i].hint, group, fields[i].max);
        auto* l = new QLabel(QString::fromLatin1(fields[i].label), group);
        l->setBuddy(*edits[i]);
        g->addWidget(l, i + 1, 0);
        g->addWidget(*edits[i], i + 1, 1);
        g->addWidget(new QLabel("pixels", group), i + 1, 2);
    }
    auto* sizer = new QPushButton("Window &sizer", group);
    sizer->setObjectName("butWindowSizer");
    sizer->setToolTip(" Use an example window to select position and size of the help file "
                      "window ");
    connect(sizer, &QPushButton::clicked, this, [this] { windowSizer(); });
    g->addWidget(sizer, 5, 0, 1, 3);
    onTop_ = checkBox("CBoxOnTop", "O&n top",
                      " The help window should be on top of all other windows (NOT recommended) ",
                      group);
    skipTop_ = checkBox("CBoxSkipTopSpace", "Keep &1st line close to top of page",
                        " Skip empty line at the top of each page ", group);
    g->addWidget(onTop_, 6, 0, 1, 3);
    g->addWidget(skipTop_, 7, 0, 1, 3);
    v->addWidget(group);
    linkColour_ = radioGroup("RGroupLinkColor", " Lin&k color: ",
                             {"The usual green color", "Default text color (nongreen)",
                              "Default text color (nongreen), no underline"},
                             1, tab);
    v->addWidget(linkColour_);
    v->addStretch();
    return tab;
}

// Builds the Page Jumper's three colour rows, the box that turns its colours off and the choice of
// width.
QWidget* ProgramOptionsWindow::jumperTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    auto* group = new QGroupBox(" Page Jumper colors and size ", tab);
    auto* g = new QGridLayout(group);
    struct Row {
        const char* box;
        const char* label;
        const char* button;
        ColourBox** target;
        int32_t reset;
    };
    // The target is the address of the member that will hold the row's colour box; reset is the
    // value its "x" button puts back.
    const Row rows[3] = {
        {"STextPageJumperColor1", "Odd lines a&nd left edge:", "SButOddLinesWindowsColor",
         &jumper1_, -2147483643},
        {"STextPageJumperColor2", "E&ven lines:", "SButEvenLinesWindowsColor", &jumper2_,
         -2147483643},
        {"STextPageJumperFontColor", "&Font:", "SButFontWindowsColor", &jumperFont_, -2147483640}};
    for (int i = 0; i < 3; ++i) {
        // Stores the new box in the member and keeps a plain pointer to it for the lambdas below.
        ColourBox* box = *rows[i].target = new ColourBox(rows[i].box, group);
        box->clicked = [this, box] { pickColour(box); };
        auto* l = new QLabel(QString::fromLatin1(rows[i].label), group);
        l->setBuddy(box);
        auto* b = flatButton(rows[i].button, " Use the standard Windows color ", group);
        // Copied out of the row, because the table is gone when this function returns and the
        // button is clicked later.
        const int32_t reset = rows[i].reset;
        connect(b, &QToolButton::clicked, this, [box, reset] { box->setColour(reset); });
        g->addWidget(l, i, 0);
        g->addWidget(box, i, 1);
        g->addWidget(b, i, 2);
    }
    dontColour_ =
        checkBox("CBoxDontColorPageJumper", "&Don't color the Page Jumper",
                 " Check this if Page Jumper should look like a standard Windows list box ", group);
    g->addWidget(dontColour_, 3, 0, 1, 3);
    v->addWidget(group);
    jumperWidth_ =
        radioGroup("RGroupPageJumperWidth", " W&idth ", {"Narrow", "Normal", "Wide"}, 3, tab);
    v->addWidget(jumperWidth_);
    v->addStretch();
    return tab;
}

QWidget* ProgramOptionsWindow::appsTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    auto* group = new QGroupBox(" &Bitmap editor ", tab);
    auto* h = new QHBoxLayout(group);
    bitmapEditor_ =
        edit("editBitmapEditorPath", " Enter the path to your preferred bitmap editor  ", group);
    // Logged only while the window is on screen. A path picked with the browse button counts as an
    // edit too, since it is put in with setText.
    connect(bitmapEditor_, &QLineEdit::textChanged, this, [this] {
        if (isVisible()) st_.event("User edits Bitmap editor path.");
    });
    auto* b = new QPushButton("...", group);
    b->setObjectName("butBrowseForBitmapEditor");
    b->setToolTip(" Browse for bitmap editor program... ");
    connect(b, &QPushButton::clicked, this, [this] { browseBitmapEditor(); });
    h->addWidget(bitmapEditor_, 1);
    h->addWidget(b);
    v->addWidget(group);
    v->addStretch();
    return tab;
}

// Shows the given options in all the controls, and changes neither the program state nor the
// settings. It is used both when the window is made and when Cancel takes the edits back.
void ProgramOptionsWindow::setControls(const ProgramOptions& o) {
    // The three arrays follow the rows of the grid in pagesTab: index 1 is the URLs in each of
    // them.
    const bool flags[6] = {o.highlightFormattingCode, o.highlightURLs,     o.highlightTargets,
                           o.highlightKALinks,        o.highlightComments, o.highlightImageCode};
    const int32_t fonts[6] = {o.formatCodeFont, o.httpFont,    o.targetsFont,
                              o.kaLinksFont,    o.commentFont, o.imageCodeFont};
    const int32_t backs[6] = {o.formatCodeBack, o.httpBack,    o.targetsBack,
                              o.kaLinksBack,    o.commentBack, o.imageCodeBack};
    for (int i = 0; i < 6; ++i) {
        highlight_[i]->setChecked(flags[i]);
        fonts_[i]->setColour(fonts[i]);
        backs_[i]->setColour(backs[i]);
    }
    braces_->setChecked(o.dontHighlightBraces);
    endOfPage_->setChecked(o.showEndOfPage);
    dragDrop_->setChecked(o.enableDragAndDrop);
    selectActive_->setChecked(o.selectActivePage);
    dontTell_->setChecked(o.dontTellAboutLinks);
    leftMargin_->setValue(o.leftMargin);
    tabLength_->setValue(o.tabLength);
    editorFont_ = QFont(toQ(o.editorFontName), o.editorFontSize);
    editorFontColour_ = o.editorFontColor;
    // Set before the preview is refreshed, because updateFontPreview reads the background from
    // this box.
    editorBack_->setColour(o.editorBackground);
    updateFontPreview();
    delHpj_->setChecked(o.deleteHpj);
    delPh_->setChecked(o.deletePh);
    delRtf_->setChecked(o.deleteRtf);
    loadLatest_->setChecked(o.loadLatestProjectAtStartup);
    eventLog_->setChecked(o.createEventLog);
    compilerPath_->setText(pathQ(o.compilerPath));
    setRadioChoice(hintPause_, o.hintPause);
    maximize_->setChecked(o.maximizeHelpWindow);
    left_->setText(toQ(o.left));
    top_->setText(toQ(o.top));
    width_->setText(toQ(o.width));
    height_->setText(toQ(o.height));
    // Called outright, because setChecked sends no signal when the box already has that state, and
    // the edits would then keep whatever enabling they had.
    maximizeChanged();
    onTop_->setChecked(o.onTop);
    skipTop_->setChecked(o.skipTopSpace);
    setRadioChoice(linkColour_, o.linkColour);
    jumper1_->setColour(o.pageJumperColor1);
    jumper2_->setColour(o.pageJumperColor2);
    jumperFont_->setColour(o.pageJumperFontColor);
    dontColour_->setChecked(o.dontColorPageJumper);
    setRadioChoice(jumperWidth_, o.pageJumperWidth);
    // Holds back textChanged until the function returns. Otherwise a reload by Cancel, with the
    // window on screen, would be logged as an edit by the user.
    const QSignalBlocker quiet(bitmapEditor_);
    bitmapEditor_->setText(pathQ(o.bitmapEditorPath));
}

// Reads the whole window into a new ProgramOptions. A field without a line here keeps what a new
// object holds, not its value in st_.programOptions, and OK would save that.
ProgramOptions ProgramOptionsWindow::controls() const {
    ProgramOptions o;
    // The mirror of the arrays in setControls, here as addresses to write through; the order must
    // be the same in both.
    bool* flags[6] = {&o.highlightFormattingCode, &o.highlightURLs,     &o.highlightTargets,
                      &o.highlightKALinks,        &o.highlightComments, &o.highlightImageCode};
    int32_t* fonts[6] = {&o.formatCodeFont, &o.httpFont,    &o.targetsFont,
                         &o.kaLinksFont,    &o.commentFont, &o.imageCodeFont};
    int32_t* backs[6] = {&o.formatCodeBack, &o.httpBack,    &o.targetsBack,
                         &o.kaLinksBack,    &o.commentBack, &o.imageCodeBack};
    for (int i = 0; i < 6; ++i) {
        *flags[i] = highlight_[i]->isChecked();
        *fonts[i] = fonts_[i]->colour();
        *backs[i] = backs_[i]->colour();
    }
    o.dontHighlightBraces = braces_->isChecked();
    o.showEndOfPage = endOfPage_->isChecked();
    o.enableDragAndDrop = dragDrop_->isChecked();
    o.selectActivePage = selectActive_->isChecked();
    o.dontTellAboutLinks = dontTell_->isChecked();
    o.leftMargin = leftMargin_->value();
    o.tabLength = tabLength_->value();
    // The font and its colour come from the members that browseFont and the Windows colours button
    // change; the preview label is never read back.
    o.editorFontName = fromQ(editorFont_.family());
    o.editorFontSize = editorFont_.pointSize();
    o.editorFontColor = editorFontColour_;
    o.editorBackground = editorBack_->colour();
    o.deleteHpj = delHpj_->isChecked();
    o.deletePh = delPh_->isChecked();
    o.deleteRtf = delRtf_->isChecked();
    o.loadLatestProjectAtStartup = loadLatest_->isChecked();
    o.createEventLog = eventLog_->isChecked();
    o.compilerPath = fromPathQ(compilerPath_->text());
    // Becomes -1 when no button is checked, as in the other two radio groups.
    o.hintPause = radioChoice(hintPause_);
    o.maximizeHelpWindow = maximize_->isChecked();
    o.left = fromQ(left_->text());
    o.top = fromQ(top_->text());
    o.width = fromQ(width_->text());
    o.height = fromQ(height_->text());
    o.onTop = onTop_->isChecked();
    o.skipTopSpace = skipTop_->isChecked();
    o.linkColour = radioChoice(linkColour_);
    o.pageJumperColor1 = jumper1_->colour();
    o.pageJumperColor2 = jumper2_->colour();
    o.pageJumperFontColor = jumperFont_->colour();
    o.dontColorPageJumper = dontColour_->isChecked();
    o.pageJumperWidth = radioChoice(jumperWidth_);
    o.bitmapEditorPath = fromPathQ(bitmapEditor_->text());
    return o;
}

void ProgramOptionsWindow::showTab(OptionsTab t) { pagec_->setCurrentIndex(int(t)); }

// Writes the font's name and size, such as " Courier New, 10", in the chosen colours but in Arial
// 9, so neither the chosen face nor its size shows in the lettering. To be called after any change
// of editorFont_, editorFontColour_ or the background box.
void ProgramOptionsWindow::updateFontPreview() {
    fontPreview_->setText(" " + editorFont_.family() + ", " +
                          QString::number(editorFont_.pointSize()));
    QFont arial("Arial", 9);
    fontPreview_->setFont(arial);
    // palette gives a copy to change; nothing shows until setPalette hands it back.
    QPalette p = fontPreview_->palette();
    p.setColor(QPalette::WindowText, winColour(editorFontColour_));
    p.setColor(QPalette::Window, winColour(editorBack_->colour()));
    fontPreview_->setPalette(p);
}

// A maximized help window has no use for a position and size, so the four edits are disabled.
// Their text stays, and controls still reads it.
void ProgramOptionsWindow::maximizeChanged() {
    const bool on = !maximize_->isChecked();
    for (QLineEdit* e : {left_, top_, width_, height_}) e->setEnabled(on);
}

// Starts the chooser at the box's present colour and leaves the box alone when the user backs out.
// All boxes share the one set of custom colours, which OK saves and Cancel loads again.
void ProgramOptionsWindow::pickColour(ColourBox* box) {
    int32_t c = box->colour();
    if (!chooseColour(this, custom_, c)) return;
    box->setColour(c);
    // The background is the only box the preview shows, so the others need no refresh.
    if (box == editorBack_) updateFontPreview();
}

// Picks the editor's font and colour into the members; like other edits here, they reach the
// program state only when the window is closed.
void ProgramOptionsWindow::browseFont() {
    // When these hooks are set, the chooser starts from the active editor's font and colour
    // instead of those held in the window.
    if (activeEditorFont) {
        const QFont f = activeEditorFont();
        // Rebuilt from family and size alone, which drops bold, italic and other attributes.
        editorFont_ = QFont(f.family(), f.pointSize());
    }
    if (activeEditorColour) editorFontColour_ = activeEditorColour();
    updateFontPreview();
    const QString face = editorFont_.family();
    // The chooser is opened on the face chooserFace gives, which may differ from the real name;
    // face keeps that name for keptFace to decide on afterwards.
    widgetscript::FontColourDialog d(QFont(chooserFace(st_, face), editorFont_.pointSize()),
                                     winColour(editorFontColour_), this);
    d.setObjectName("FontD");
    if (d.exec() != QDialog::Accepted) return;
    // Only name, size and colour are kept; a stand-in kept in the chooser keeps the name.
    editorFont_ = QFont(widgetscript::keptFace(face, d.selectedFont().family(), &d),
                        d.selectedFont().pointSize());
    // Turns the chooser's colour back into the number form in which the options hold their
    // colours.
    editorFontColour_ = winValue(d.selectedColour());
    updateFontPreview();
}

// Finds the compiler folder through a file in it, and takes the folder only when all the needed
// files are there.
void ProgramOptionsWindow::browseCompiler() {
    std::error_code ec;
    const std::string current = fromPathQ(compilerPath_->text());
    // Starts in the folder now in the edit if it exists, else in the program's own. The error code
    // makes is_directory return false for a bad path instead of throwing.
    const std::string start = !current.empty() && std::filesystem::is_directory(current, ec)
                                  ? current
                                  : st_.programFolder;
    QFileDialog d(this, "Find hcw.exe", pathQ(start), "Exe files (*.exe);;All files (*)");
    d.setObjectName("OpenD1");
    d.setFileMode(QFileDialog::ExistingFile);
    d.setOptions(QFileDialog::DontUseNativeDialog);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    // Only the folder of the picked file counts, so hcrtf.exe serves as well as hcw.exe:
    // C:\hcw\hcrtf.exe gives C:\hcw\. The trailing backslash is needed by missingCompilerFiles.
    const std::string folder = addTrailingBackslash(folderOf(fromPathQ(d.selectedFiles().first())));
    const std::string missing = missingCompilerFiles(folder);
    if (missing.empty())
        compilerPath_->setText(pathQ(folder));
    else
        st_.message("Can't find these files:" + missing + lineBreak + "Path not valid.", "",
                    MsgIcon::Information);
}

// Unlike the compiler's path, the chosen file itself is kept, not its folder.
void ProgramOptionsWindow::browseBitmapEditor() {
    const std::string current = fromPathQ(bitmapEditor_->text());
    std::error_code ec;
    QFileDialog d(this, "Select bitmap editor", QString(), "Exe files (*.exe);;All files (*)");
    d.setObjectName("OpenD1");
    d.setFileMode(QFileDialog::ExistingFile);
    d.setOptions(QFileDialog::DontUseNativeDialog);
    // An empty path starts in the program folder, and one whose folder exists starts there with
    // its file selected. For any other the dialog stays in its default directory.
    if (current.empty())
        d.setDirectory(pathQ(st_.programFolder));
    else if (std::filesystem::is_directory(folderOf(current), ec)) {
        d.setDirectory(pathQ(folderOf(current)));
        d.selectFile(pathQ(fileNameOf(current)));
    }
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        bitmapEditor_->setText(d.selectedFiles().first());
}

// Makes the sizer window at the first call and keeps it in sizer_, so later calls get the same
// one. Its help hook is connected here, once.
TForm7* ProgramOptionsWindow::windowSizerWindow() {
    if (!sizer_) {
        sizer_ = new TForm7(st_, this);
        sizer_->showHelp = [this](int context) { openProgramHelp(st_, context, false); };
    }
    return sizer_;
}

// Lets the user set the help window's place and size on an example window. The first call is there
// for its effect: sizer_ may be null before it and is dereferenced below.
void ProgramOptionsWindow::windowSizer() {
    windowSizerWindow();
    std::string l = fromQ(left_->text()), t = fromQ(top_->text()), w = fromQ(width_->text()),
                h = fromQ(height_->text());
    // The four texts go in by reference and are written back whatever happened; if they come back
    // unchanged, the edits show the same as before.
    butWindowSizerClick(st_, *sizer_, l, t, w, h);
    left_->setText(toQ(l));
    top_->setText(toQ(t));
    width_->setText(toQ(w));
    height_->setText(toQ(h));
}

// Takes the edits into the program state, puts them into effect, then saves them.
void ProgramOptionsWindow::okClicked() {
    st_.event("Form6 - Program Options window - User clicked OK button.");
    // Read once, so that the program state, the hint pause and the settings all get the same
    // values.
    const ProgramOptions o = controls();
    st_.programOptions = o;
    // The log has a switch of its own in the program state, which has to follow the option. It
    // changes after the click is logged, so that entry still falls under the old setting.
    st_.eventLogEnabled = o.createEventLog;
    applyHintPause(o.hintPause);
    // Both saves only fill st_.ini; they must come before saveIni, or the options or the custom
    // colours would miss this writing.
    o.save(st_.ini);
    custom_.save(st_.ini, "form6Customcolors");
    // A settings file that cannot be written is said; the window still closes with OK.
    st_.saveIni("TForm6.ButOKClick");
    accept();
}

// Goes back to the stored options everywhere: program state, log switch, hint pause, custom
// colours and controls. This also drops edits that an earlier use of the close box left in the
// program state.
void ProgramOptionsWindow::cancelClicked() {
    st_.event("Form6 - Program Options window - User clicked Cancel button.");
    // The controls come back from the settings file, so unsaved edits are gone everywhere.
    st_.event("Form6 - Program Options window - Reading the ini file.");
    ProgramOptions o;
    o.load(st_.ini, st_.batchMode());
    st_.programOptions = o;
    st_.eventLogEnabled = o.createEventLog;
    applyHintPause(o.hintPause);
    custom_.load(st_.ini, "form6Customcolors");
    // Resets the controls as well, so that they show the stored values if the window is opened
    // again.
    setControls(o);
    reject();
}

// Handles the keys that open a colour chooser, the help and Cancel, and leaves all others to
// QDialog.
void ProgramOptionsWindow::keyPressEvent(QKeyEvent* e) {
    const bool alt = e->modifiers() & Qt::AltModifier;
    const int tab = pagec_->currentIndex();
    // The letters are those underlined in the labels of the colour boxes. They are tied to the tab
    // on show, so a key cannot change a colour the user does not see.
    if (alt && e->key() == Qt::Key_B && tab == int(OptionsTab::EditorAndFiles))
        return pickColour(editorBack_);
    if (alt && tab == int(OptionsTab::PageJumper)) {
        if (e->key() == Qt::Key_N) return pickColour(jumper1_);
        if (e->key() == Qt::Key_V) return pickColour(jumper2_);
        if (e->key() == Qt::Key_F) return pickColour(jumperFont_);
    }
    if (e->key() == Qt::Key_F1) return openProgramHelp(st_, 40, false);
    // Esc goes through cancelClicked, so the options are loaded again just as with the button;
    // QDialog's own handling would only close the window.
    if (e->key() == Qt::Key_Escape) return cancelClicked();
    QDialog::keyPressEvent(e);
}

void ProgramOptionsWindow::closeEvent(QCloseEvent* e) {
    // The close box returns Cancel without reloading: the edits stay and are what readers see.
    st_.programOptions = controls();
    QDialog::closeEvent(e);
}

} // namespace korvid::quendel
