// quendelhelp's main window: its menus as one table of commands, the toolbars, the button
// bars of the left and top panels and the snippet bar.
#include "help-authoring/editor/main_window.hpp"
#include "help-authoring/editor/page_editor.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/windows/button_pictures.hpp"
#include "help-authoring/windows/column_menu.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/window_text.hpp"

#include "help-authoring/build/help_build.hpp"
#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/editor/page_tabs.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/markup_highlight.hpp"
#include "help-authoring/project/project_commands.hpp"
#include "help-authoring/project/project_model.hpp"
#include "help-authoring/project/project_reports.hpp"
#include "help-authoring/project/text_commands.hpp"
#include "help-authoring/windows/find_dialogs.hpp"
#include "help-authoring/windows/header_editor.hpp"
#include "help-authoring/windows/hit_list_panel.hpp"
#include "help-authoring/windows/insert_box_dialog.hpp"
#include "help-authoring/windows/insert_image_dialog.hpp"
#include "help-authoring/windows/keyword_editor.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/page_organizer_window.hpp"
#include "help-authoring/windows/program_options_window.hpp"
#include "help-authoring/windows/text_guard.hpp"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgetscript/hint_pause.hpp"

#include "platform/widgetscript/script_driver.hpp"
#include <algorithm>
#include <limits>

namespace korvid::quendel {

namespace {

// Mouse on a text colour button: the release (button and keys) and the hover.
class ColourButtonEvents : public QObject {
  public:
    // The button it watches is passed as parent, so the filter is deleted together with the
    // button.
    ColourButtonEvents(QObject* parent, std::function<void()> hovered)
        : QObject(parent), hovered_(std::move(hovered)) {}

  protected:
    // Returning false passes the event on, so the button still reacts to the mouse as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) hovered_();
        return false;
    }

  private:
    std::function<void()> hovered_;
};

} // namespace

namespace {

// Ctrl together with Alt counts as no: a command started by its own Ctrl shortcut gives false,
// while a click on the menu item or button with Alt alone held gives true.
bool altWithoutCtrl() {
    const auto m = widgetscript::keyboardModifiers();
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier);
}

} // namespace

void MainWindow::buildSnippetBar(QWidget* parent) {
    snippetBar_ = new QWidget(parent);
    snippetBar_->setObjectName("PanelSnippetButtons");
    // One row of six where they fit whole, else as many rows as they need.
    auto* h = new FlowLayout(snippetBar_, true);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(4);
    for (int n = 1; n <= 6; ++n) {
        auto* b = new QPushButton(QString("&%1: Snippets").arg(n), snippetBar_);
        b->setObjectName(QString("ButSnippets%1").arg(n));
        b->setToolTip(" Left-click for menu,\r\n righ-click to configure. ");
        // Without focus of its own, the button leaves the caret and selection in the page editor
        // when clicked.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, n] { tools_.showSnippetMenu(n); });
        // The clicked signal comes for the left button; other mouse events on the button reach the
        // window through its event filter.
        b->installEventFilter(this);
        h->addWidget(b);
        tools_.snippetButtons[n - 1] = b;
    }
}

void MainWindow::buildToolbars() {
    // The toolbars are plain panels whose buttons stand at fixed places: what does not fit the
    // window's width is cut off at its edge. A right click on a panel's background changes the
    // page; it opens no menu.
    auto panel = [this](const char* name) {
        auto* w = new QWidget(this);
        w->setObjectName(name);
        w->setContextMenuPolicy(Qt::PreventContextMenu);
        return w;
    };
    // From top to bottom the window holds the top panel, the second panel and a row with the left
    // panel beside panel1_. Only that last row stretches, and in it only panel1_, so extra room
    // goes to the pages. panel1_ must have been made by the constructor before this runs.
    panelTop_ = panel("PanelTop");
    panelTop_->setFixedHeight(41);
    panelSub_ = panel("PanelSubToolbar");
    panelSub_->setFixedHeight(35);
    panelLeft_ = panel("PanelLeft");
    panelLeft_->setFixedWidth(67);
    auto* outer = new QWidget(this);
    auto* v = new QVBoxLayout(outer);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(panelTop_);
    v->addWidget(panelSub_);
    auto* h = new QHBoxLayout;
    h->setSpacing(0);
    h->addWidget(panelLeft_);
    h->addWidget(panel1_, 1);
    v->addLayout(h, 1);
    setCentralWidget(outer);
    QWidget* sub = panelSub_;
    auto* label = new QLabel("T&itle:", sub);
    label->setObjectName("LabelHelpFileTitle");
    editHelpFileTitle_ = new QLineEdit(sub);
    editHelpFileTitle_->setObjectName("EditHelpFileTitle");
    editHelpFileTitle_->setMaxLength(kMaxHelpFileTitle);
    editHelpFileTitle_->setToolTip(
        " Title of the help file (not the file name) \n Shortcut: Alt+I ");
    // As buddy of the label, the edit gets the focus when the label's access key, Alt+I, is
    // pressed.
    label->setBuddy(editHelpFileTitle_);
    label->adjustSize();
    // Centred in the panel's height of 35: a label 15 pixels high stands at y = 10.
    label->move(4, (35 - label->height()) / 2);
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge and
    // two more for the gap. The buttons of this row start from the edit's right edge in the same
    // way.
    editHelpFileTitle_->setGeometry(label->geometry().right() + 1 + 2, 6,
                                    st_.screenWidth == 640 ? 140 : 200, 23);
    connect(editHelpFileTitle_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // rebuildFromModel sets the text too; without this test, opening a project would mark it
        // as modified.
        if (rebuilding_) return;
        st_.project.setHelpFileTitle(fromQ(t));
        st_.setModified(true);
    });
    cboxCompression_ = new QComboBox(sub);
    cboxCompression_->setObjectName("CBoxCompression");
    cboxCompression_->addItems({"0", "1*", "2", "4", "8*", "16", "32"});
    cboxCompression_->setToolTip(" Compression level (0 is no compression, 1 is best compression) "
                                 "\n Shortcut: Shift+Ctrl+L ");
    // The state holds the index in the list, not the level: index 3 is level 4. An index outside
    // the list leaves the box at its first entry. The handler is connected afterwards, so this
    // first setting does not run it.
    if (st_.compressionIndex >= 0 && st_.compressionIndex < 7)
        cboxCompression_->setCurrentIndex(st_.compressionIndex);
    connect(cboxCompression_, &QComboBox::currentIndexChanged, this, [this](int i) {
        st_.compressionIndex = i;
        // The menu items do not exist until buildMenus has run, hence the test for null.
        // setChecked does not emit triggered, so the menu item does not set the box again in
        // return.
        if (i >= 0 && i < 7 && compressionItems_[i]) compressionItems_[i]->setChecked(true);
    });
}

// Fills the command table and then walks it once to create the menus. Plain items go into
// actions_, where findAction looks them up by caption; the toolbar buttons, the view options and
// the enabling code depend on those captions. Changing one here means changing it in each of these
// places.
void MainWindow::buildMenus() {
    ProgramState& st = st_;
    auto compile = [&st] { SButCompileClick(st); };
    rows_ = {
        {"&File", "&Open...", "Ctrl+O", [&st] { mnuFileOpenClick(st); }},
        {"&File", "&Make Help File (Compile)", "F9", compile},
        {"&File", "&Run Project Help File", "Ctrl+H",
         [&st] { mnuFileRunProjectHelpFileClick(st); }},
        {"&File", "&Copy Project Help File To...", "Alt+M",
         [&st] { mnuFileCopyProjectHelpFileToClick(st); }},
        {"&File", "&New Project", "", [&st] { mnuFileNewProjectClick(st); }},
        {"&File", "Save &As...", "", [&st] { mnuFileSaveAsClick(st); }},
        {"&File", "&Save", "F2", [&st] { mnuFileSaveClick(st); }},
        {"&File", kMenuSeparator, nullptr, nullptr},
        {"&File", "Show Log &File...", "Ctrl+Alt+F", [this] { commands_.showLogFile(); }},
        {"&File", "Show Topic &IDs etc...", "Ctrl+Alt+I",
         [this] { commands_.showTopicIds(false); }},
        {"&File", "Show Topic I&Ds etc. (sorted)...", "Ctrl+Alt+J",
         [this] { commands_.showTopicIds(true); }},
        {"&File", "Sho&w Project Stats...", "Ctrl+Alt+W", [this] { commands_.showProjectStats(); }},
        {"&File", kMenuSeparator, nullptr, nullptr},
        {"&File", "Show Unused &Bitmaps...", "Ctrl+Alt+B", [this] { tools_.bitmapReport(true); }},
        {"&File", "Check If Bitmaps &Exist...", "Ctrl+Alt+E",
         [this] { tools_.bitmapReport(false); }},
        {"&File", "Bitmap Information &List...", "Ctrl+Alt+L",
         [this] { tools_.bitmapInformationList(); }},
        {"&File", "Check &Topic IDs...", "Ctrl+Alt+D",
         [this] {
             // The hit list works on the model, so the page and caret are copied there before the
             // command, as in the three list commands of the Search menu.
             pullEditors();
             hitList_.checkTopicIdsCommand();
         }},
        {"&File", "Show &Unused Popup Pages...", "Ctrl+Alt+U",
         [this] { commands_.showUnusedPopupPages(); }},
        {"&File", kMenuSeparator, nullptr, nullptr},
        {"&File", "E&xit", "Alt+X", [this] { close(); }},
        {"Recent &Projects", "&Remove Obsolete Files", "",
         [this] {
             // The clicked item itself survives the refresh, as updateRecentMenu leaves the menu's
             // first item in place.
             st_.removeObsoleteRecentProjects();
             updateRecentMenu();
         }},
        {"&Edit", "&Undo", "Ctrl+Z", [this] { commands_.undoRedo(false); }},
        {"&Edit", "&Redo", "Shift+Ctrl+Z", [this] { commands_.undoRedo(true); }},
        {"&Edit", "Cu&t", "Ctrl+X", [this] { commands_.clipboardCommand(0); }},
        {"&Edit", "&Copy", "Ctrl+C", [this] { commands_.clipboardCommand(1); }},
        {"&Edit", "&Paste", "Ctrl+V", [this] { commands_.clipboardCommand(2); }},
        {"&Edit", kMenuSeparator, nullptr, nullptr},
        {"&Edit", "N&ew Page", "Ctrl+N",
         [this] {
             SButNewPageClick(st_);
             // What is typed next goes into the new page.
             if (QPlainTextEdit* e = activeMemo()) e->setFocus();
         }},
        {"&Edit", "&Delete Page", "", [this] { deletePageCommand(); }},
        {"&Edit", kMenuSeparator, nullptr, nullptr},
        {"&Edit", "&Selected Lines To Pages", "Ctrl+P", [this] { selectedLinesToPages(); }},
        {"Fo&rmat", "&Bold", "Ctrl+B", [this] { commands_.wrapSelection("<b>", "</b>"); }},
        {"Fo&rmat", "&Italic", "Ctrl+I", [this] { commands_.wrapSelection("<i>", "</i>"); }},
        {"Fo&rmat", "&Underline", "Ctrl+U", [this] { commands_.wrapSelection("<u>", "</u>"); }},
        {"Fo&rmat", "Comm&ent", "Ctrl+M", [this] { commands_.commentSelection(); }},
        {"Fo&rmat", "&Text Color...", "Ctrl+Alt+C", [this] { tools_.textColourCommand(); }},
        {"Fo&rmat", kMenuSeparator, nullptr, nullptr},
        {"Fo&rmat", "Align &Left", "Alt+Left", [this] { commands_.wrapSelection("<l>", "</l>"); }},
        {"Fo&rmat", "Align &Center", "Alt+Up", [this] { commands_.wrapSelection("<c>", "</c>"); }},
        {"Fo&rmat", "Align &Right", "Alt+Right",
         [this] { commands_.wrapSelection("<r>", "</r>"); }},
        {"Fo&rmat", kMenuSeparator, nullptr, nullptr},
        {"Fo&rmat", "C&onvert To Hex Codes", "F12",
         [this] { commands_.hexCodes(widgetscript::keyboardModifiers() & Qt::ShiftModifier); }},
        {"Fo&rmat", "Mark End Of &Header", "Ctrl+E", [this] { markEndOfHeader(); }},
        {"Fo&rmat", "&Add Backslashes", "",
         [this] {
             // The jumper list lies over the active page, so it is closed before the page's text
             // is changed.
             closePageJumper();
             commands_.addBackslashesToPage();
         }},
        {"Fo&rmat", "&Non-breaking Space", "Ctrl+Space",
         [this] { commands_.insertCode("<nbsp>"); }},
        {"Fo&rmat", "&Paragraph Code", "Shift+Ctrl+Return",
         [this] { commands_.insertCode("<p>"); }},
        {"Fo&rmat", "Change Ca&se", "Shift+F3", [this] { commands_.changeCaseOfSelection(); }},
        {"Fo&rmat", kMenuSeparator, nullptr, nullptr},
        {"Fo&rmat", "Remove &Formatting", "Ctrl+Alt+R",
         [this] { commands_.removeFormattingCmd(); }},
        {"Fo&rmat", kMenuSeparator, nullptr, nullptr},
        {"Fo&rmat", "&Make Popup Page", "Ctrl+Alt+P", [&st] { mnuFormatMakePopupPageClick(st); }},
        {"&Search", "&Find...", "Ctrl+F", [this] { commands_.openFind(false); }},
        {"&Search", "Find &Next", "F3", [this] { commands_.findNextCmd(); }},
        {"&Search", "&Replace...", "Ctrl+R", [this] { commands_.openFind(true); }},
        {"&Search", "List &Occurrences Of...", "Ctrl+L",
         [this] {
             // The modifier keys are read when the command runs, not when the table is built.
             pullEditors();
             hitList_.occurrencesCommand(altWithoutCtrl());
         }},
        {"&Search", "Show &Links To This Page", "Ctrl+D",
         [this] {
             pullEditors();
             hitList_.linksToPageCommand(altWithoutCtrl());
         }},
        {"&Search", "Show Links To This &Target...", "Ctrl+E",
         [this] {
             pullEditors();
             hitList_.linksToTargetCommand(altWithoutCtrl());
         }},
        {"&Search", "Set Bookmark &Here", "Shift+Ctrl+H", [this] { commands_.setBookmark(); }},
        {"&Search", "&Go To Bookmark", "Shift+Ctrl+G", [this] { commands_.goToBookmark(); }},
        {"&Go To Page", nullptr, nullptr, nullptr},
        {"&Tools", "Pre&view Page", "F4", [this] { tools_.previewPage(); }},
        {"&Tools", "Preview &Front Page", "F8", [this] { tools_.previewFrontPage(); }},
        {"&Tools", "Repeat &Snippet", "Shift+Ctrl+E", [this] { tools_.repeatSnippet(); }},
        {"&Tools", "&Make ALink", "Ctrl+A", [this] { commands_.makeALink(); }},
        {"&Tools", "Make &KLink...", "Ctrl+K", [this] { makeKLinkCommand(*this, st_); }},
        {"&Tools", "Insert &Popup Link...", "Shift+Ctrl+P",
         [this] {
             // With Alt held the command turns the page into a popup page (or back).
             if (widgetscript::keyboardModifiers() & Qt::AltModifier)
                 mnuFormatMakePopupPageClick(st_);
             else
                 insertPopupLinkCommand(*this, st_);
         }},
        {"&Tools", "Insert T&arget...", "Ctrl+T", [this] { commands_.insertTarget(); }},
        {"&Tools", "Insert Jump To A &Target...", "Shift+Ctrl+T",
         [this] { insertJumpToTargetCommand(*this, st_); }},
        {"&Tools", "Insert &Jump To Another Page...", "Shift+Ctrl+J",
         [this] { insertJumpToPageCommand(*this, st_); }},
        {"&Tools", "Insert &URL Link (web or E-mail address)...", "Shift+Ctrl+U",
         [this] { insertMacroCommand(*this, st_, true); }},
        {"&Tools", "Insert Ima&ge...", "Shift+Ctrl+M", [this] { insertImageCommand(*this, st_); }},
        {"&Tools", "Insert Bu&llet", nullptr, nullptr},
        {"&Tools", "Insert &Box...", "Shift+Ctrl+B", [this] { insertBoxCommand(*this, st_); }},
        {"&Tools", "Insert E&xecute Macro...", "Shift+Ctrl+X",
         [this] { insertMacroCommand(*this, st_, false); }},
        {"&Tools", "&Keyword Editor...", "Shift+Ctrl+K", [this] { openKeywordEditor(*this, st_); }},
        {"&Tools", "Page &Organizer...", "F5", [this] { showPageOrganizer(st_, this); }},
        {"&Tools", "&Header Editor...", "Shift+Ctrl+I", [this] { tools_.headerEditorCommand(); }},
        {"&Tools", "Write Page Constant &Names To File", "",
         [this] { commands_.pageConstants(true); }},
        {"&Tools", "&Copy Page Constant Name To Clipboard", "Shift+Ctrl+C",
         [this] { commands_.pageConstants(false); }},
        {"&Options", "&Project Options...", "F6", [this] { tools_.projectOptionsCommand(); }},
        {"&Options", "Progr&am Options...", "F7", [this] { programOptionsCommand(); }},
        {"&Options", "Configure &Snippets...", "",
         [this] {
             closePageJumper();
             tools_.openConfigSnippetsWindow(1);
         }},
        {"&Options", "Compression &Level", nullptr, nullptr},
        {"&Options", "&Hide Vertical Toolbar", "", [this] { toggleView(0); }},
        {"&Options", "Hide &Top Toolbar", "", [this] { toggleView(1); }},
        {"&Options", "Hide Snippet &Buttons", "", [this] { toggleView(2); }},
        {"&Options", "&Only One Row Of Tabs", "", [this] { toggleView(3); }},
        {"&Options", "&Remove Ctrl+Alt Shortcuts", "", [this] { toggleView(4); }},
        {"&Options", "Associate .qdz &With Quendel", "", [this] { tools_.associateQdz(); }},
        {"&Help", "How To Get Starte&d, Step-By-Step", "", [this] { commands_.openOwnHelp(5); }},
        {"&Help", "Important &Functions, Read This Too!", "", [this] { commands_.openOwnHelp(6); }},
        {"&Help", "&Keyboard Shortcuts", "Alt+K", [this] { commands_.openOwnHelp(47); }},
        {"&Help", kMenuSeparator, nullptr, nullptr},
        {"&Help", "&Help", "F1", [this] { tools_.contextHelp(); }},
        {"&Help", "Help &Contents", "", [this] { callProgramHelp(st_, HelpCommand::Finder, 0); }},
        {"&Help", "Help &Index", "",
         [this] {
             callProgramHelp(st_, HelpCommand::Tab, -2);
             callProgramHelp(st_, HelpCommand::Context, 9999);
         }},
        {"&Help", "&Search Help Index...", "", [this] { tools_.searchHelpIndex(); }},
        {"&Help", "Hex &Values", "", [this] { commands_.openOwnHelp(56); }},
        {"&Help", kMenuSeparator, nullptr, nullptr},
        {"&Help", "&What's New?", "", [this] { commands_.openOwnHelp(53); }},
        {"&Help", kMenuSeparator, nullptr, nullptr},
        {"&Help", "&Go To Home Page", "", [this] { tools_.openWebPage(); }},
        {"&Help", "&E-mail Author", "", [this] { tools_.emailAuthor(); }},
        {"&Help", kMenuSeparator, nullptr, nullptr},
        {"&Help", "&About Quendel...", "", [this] { commands_.showAbout(); }},
    };
    QMenu* menu = nullptr;
    QString current;
    for (const MenuRow& r : rows_) {
        // A menu starts where the name differs from that of the row before, so the rows of one
        // menu must stand together. A row of the same menu further down would create a second menu
        // with that name.
        if (current != r.menu) {
            current = r.menu;
            // This menu's single row has no caption and adds no item; updateGoToPageMenu fills it
            // with the pages.
            if (current == "&Go To Page") {
                // A long project's pages stand in columns.
                menu = new ColumnMenu(r.menu, this);
                menuBar()->addMenu(menu);
                goToPageMenu_ = menu;
            } else
                menu = menuBar()->addMenu(r.menu);
            if (current == "Recent &Projects") recentMenu_ = menu;
            if (current == "&Edit")
                connect(menu, &QMenu::aboutToShow, this, [this] { commands_.editMenuOpens(); });
            if (current == "&Search")
                connect(menu, &QMenu::aboutToShow, this, [this] { commands_.searchMenuOpens(); });
            if (current == "Fo&rmat")
                connect(menu, &QMenu::aboutToShow, this, [this] {
                    // Without pages there is no entry to read for the popup state, so the items
                    // stay as they were.
                    if (st_.project.pages.empty()) return;
                    const int a = std::max(0, pageC_->currentIndex());
                    // The caption offers the opposite of what the page is: on a popup page it
                    // reads Make Normal Page. findAction accepts either caption, so the lookup
                    // works whichever one the item has at the moment.
                    findAction("&Make Popup Page")
                        ->setText(st_.project.pages[size_t(a)].popup ? "&Make Normal Page"
                                                                     : "&Make Popup Page");
                    QPlainTextEdit* e = pageMemo(a);
                    const bool sel = e && e->textCursor().hasSelection();
                    // Both commands work on selected text, so they are greyed when nothing is
                    // selected. The state is worked out each time the menu is about to open.
                    findAction("C&onvert To Hex Codes")->setEnabled(sel);
                    findAction("Change Ca&se")->setEnabled(sel);
                });
            if (current == "&File")
                connect(menu, &QMenu::aboutToShow, this, [this] {
                    // Compiling and saving need at least one page; the state follows the project
                    // as it is when the menu opens.
                    const bool pages = !st_.project.pages.empty();
                    for (const char* c : {"&Make Help File (Compile)", "Save &As...", "&Save"})
                        findAction(c)->setEnabled(pages);
                });
        }
        if (!r.caption) continue;
        // Separators have a null shortcut as well, so they must be dealt with before the tests for
        // submenus below.
        if (QString(r.caption) == kMenuSeparator) {
            menu->addSeparator();
            continue;
        }
        // A null shortcut marks a submenu, while an empty string marks a plain item without a key.
        // Of the submenus this one is known by its caption.
        if (!r.shortcut && QString(r.caption) == "Compression &Level") {
            QMenu* sub = menu->addMenu(r.caption);
            auto* group = new QActionGroup(sub);
            const char* levels[7] = {"Level &0",  "Level &1*", "Level &2", "Level &4",
                                     "Level &8*", "Level 1&6", "Level &32"};
            for (int i = 0; i < 7; ++i) {
                QAction* a = sub->addAction(levels[i]);
                a->setCheckable(true);
                a->setActionGroup(group);
                a->setChecked(i == st_.compressionIndex);
                compressionItems_[i] = a;
                // The menu goes through the box: its change handler stores the index in the state
                // and checks the matching item, so box, menu and state agree. Choosing Level 8,
                // the fifth item, sets index 4.
                connect(a, &QAction::triggered, this,
                        [this, i] { cboxCompression_->setCurrentIndex(i); });
            }
            continue;
        }
        // What is left with a null shortcut is taken for the bullet submenu. A new plain row
        // without a key therefore needs an empty string, or it would get these eight items instead
        // of its command.
        if (!r.shortcut) { // the bullet submenu
            QMenu* sub = menu->addMenu(r.caption);
            static const char* items[8][2] = {
                {"&Onestep", "<onestep.bmp>"},   {"&Bullet", "<bullet.bmp>"},
                {"&Document", "<document.bmp>"}, {"&Chiclet", "<chiclet.bmp>"},
                {"Op&en", "<open.bmp>"},         {"C&losed", "<closed.bmp>"},
                {"Cs&help", "<cshelp.bmp>"},     {"&Shortcut", "<shortcut.bmp>"}};
            for (int i = 0; i < 8; ++i) {
                QAction* b = sub->addAction(items[i][0]);
                // The first item gets Ctrl+1 and the last Ctrl+8.
                b->setShortcut(QKeySequence(QString("Ctrl+%1").arg(i + 1)));
                const std::string tag = items[i][1];
                connect(b, &QAction::triggered, this, [this, tag] {
                    if (QPlainTextEdit* e = activeMemo()) {
                        // The tag replaces the selected text if there is a selection, and the
                        // insertion can be undone like typing.
                        e->textCursor().insertText(toQ(tag));
                        e->setFocus();
                    }
                });
            }
            continue;
        }
        QAction* a = menu->addAction(r.caption);
        if (r.shortcut && *r.shortcut) a->setShortcut(QKeySequence(r.shortcut));
        if (r.run) {
            // The connection holds its own copy of the command, so it does not depend on where the
            // table keeps its rows.
            auto run = r.run;
            connect(a, &QAction::triggered, this, [run] { run(); });
        } else
            a->setEnabled(false);
        // Separators and submenus have left the loop before this point, so the list holds plain
        // items.
        actions_.push_back(a);
    }
    buildButtonBars();
    // The table gives Ctrl+E to this item and to the one that shows links to a target. A hidden
    // action does not answer its shortcut, so the key goes to the other item.
    if (QAction* mark = findAction("Mark End Of &Header")) mark->setVisible(false);
    // Starts greyed, and its shortcut is off with it.
    if (QAction* repeat = findAction("Repeat &Snippet")) repeat->setEnabled(false);
    updateRecentMenu();
}

// The name serves twice, as object name and as key of the picture. The button takes no focus, so
// the editor keeps caret and selection when it is clicked. It has no place yet: the caller sets
// its geometry, as no layout manages these panels.
QToolButton* MainWindow::toolButton(QWidget* panel, const char* name, const QString& hint,
                                    std::function<void()> run) {
    auto* b = new QToolButton(panel);
    b->setObjectName(name);
    b->setIcon(buttonPicture(name));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [run = std::move(run)] { run(); });
    return b;
}

void MainWindow::buildButtonBars() {
    // The item is looked up at the click, so button and menu share one command and one enabled
    // state. The caption must equal the table's, ampersands included; with an unknown one the
    // button does nothing. Just the pointer is kept, so pass string literals.
    auto act = [this](const char* caption) {
        return [this, caption] {
            if (QAction* a = findAction(caption); a && a->isEnabled()) a->trigger();
        };
    };
    // Top toolbar: one row from the left, a gap between the groups.
    QWidget* top = panelTop_;
    int x = 4;
    // x is the left edge of the next button. Open stands at 4 and New Project at 79, which leaves
    // x at 104; the gap of 6 puts Cut at 110.
    auto place = [&x](QToolButton* b, int gapBefore = 0) {
        x += gapBefore;
        b->setGeometry(x, 8, 25, 25);
        x += 25;
        return b;
    };
    place(toolButton(top, "SButOpen", " Open (Ctrl+O) ", act("&Open...")));
    place(toolButton(top, "SButSaveAs", " Save As ", act("Save &As...")));
    place(toolButton(top, "SButSave", " Save (F2) ", act("&Save")));
    place(toolButton(top, "SButNewProject", " New Project ", act("&New Project")));
    place(toolButton(top, "SButCut", " Cut (Ctrl+X) ", [this] { commands_.clipboardCommand(0); }),
          6);
    place(
        toolButton(top, "SButCopy", " Copy (Ctrl+C) ", [this] { commands_.clipboardCommand(1); }));
    place(toolButton(top, "SButPaste", " Paste (Ctrl+V) ",
                     [this] { commands_.clipboardCommand(2); }));
    place(toolButton(top, "SButNewPage", " New page (Ctrl+N) ", act("N&ew Page")), 6);
    place(toolButton(top, "SButDeletePage", " Delete page ", [this] { deletePageCommand(); }));
    // The bookmark pair shares one place: Go To above, Set below.
    commands_.bookmarkGoto = toolButton(top, "SButBookmarkGoto", " Go to bookmark (Ctrl+Shift+G) ",
                                        [this] { commands_.goToBookmark(); });
    commands_.bookmarkGoto->setIconSize(QSize(16, 10));
    // The two halves are 12 and 13 pixels high and together fill the 25 of a whole button: this
    // one covers y from 8 to 20, the other from 20 to 33.
    commands_.bookmarkGoto->setGeometry(x, 8, 25, 12);
    // Greyed at the start.
    commands_.bookmarkGoto->setEnabled(false);
    QToolButton* set = toolButton(top, "SButBookmarkSet", " Set bookmark here (Ctrl+Shift+H) ",
                                  [this] { commands_.setBookmark(); });
    set->setIconSize(QSize(16, 10));
    set->setGeometry(x, 20, 25, 13);
    // The pair was not placed through the helper, so x is moved on by hand, once for both.
    x += 25;
    place(toolButton(top, "SButContentsOrganizer", " Page Organizer (F5) ",
                     act("Page &Organizer...")),
          6);
    place(toolButton(top, "SButHeaderEditor", " Header Editor (Shift+Ctrl+I) ",
                     [this] { tools_.headerEditorCommand(); }));
    place(toolButton(top, "SButProjectOptions", " Project options (F6) ",
                     [this] { tools_.projectOptionsCommand(); }));
    place(toolButton(top, "SButPreviewFrontPage", " Preview front page (F8) ",
                     [this] { tools_.previewFrontPage(); }),
          6);
    place(toolButton(top, "SButPreviewPage", " Preview page (F4) ",
                     [this] { tools_.previewPage(); }));
    // Kept in a member because placeLogo measures the logo's distance from this button.
    compileButton_ = place(
        toolButton(top, "SButCompile", " Make help file (F9) ", act("&Make Help File (Compile)")),
        6);
    // The logo gets no position here; placeLogo moves it to the right edge and decides at each
    // resize whether it shows.
    logo_ = new QLabel(top);
    logo_->setObjectName("ImageLogo");
    logo_->setPixmap(logoPicture());
    logo_->setFixedSize(32, 32);

    // Second toolbar: from the title's edit on, each button at the right edge of the one before
    // (Execute Macro one pixel further).
    QWidget* sub = panelSub_;
    // The same variable starts again for the second row. The label and the title edit must have
    // their final geometry by now, which buildToolbars gives them.
    x = editHelpFileTitle_->geometry().right() + 1 + 2;
    auto next = [&x](QToolButton* b, int gapBefore = 0) {
        x += gapBefore;
        b->setGeometry(x, 5, 25, 25);
        x += 25;
    };
    // The button does not exist yet while its own command is being written, so it is found by name
    // at the click; the popup is given the button it belongs to.
    next(toolButton(sub, "SButAlignLeft", " Align selected text ", [this] {
        closePageJumper();
        commands_.formatPopup(findChild<QToolButton*>("SButAlignLeft"), true);
    }));
    next(toolButton(sub, "SButBold", " Format selected text ", [this] {
        closePageJumper();
        commands_.formatPopup(findChild<QToolButton*>("SButBold"), false);
    }));
    // The buttons that run a menu item, in their order, with the gap before each. The popup
    // link's button takes the menu item's road, so that Alt held at the click makes the page a
    // popup page there too.
    static const struct {
        const char* name;
        const char* hint;
        // Caption of the menu item to trigger, exactly as in the menu table.
        const char* caption;
        int gap;
    } itemButtons[] = {
        {"SButRunCompiledHelpFile", " Run project help file (Ctrl+H) ", "&Run Project Help File",
         0},
        {"SButShowLinksToThisPage", " Show links to this page (Ctrl+D) ",
         "Show &Links To This Page", 0},
        {"SButShowLinksToThisTarget", " Show links to this target (Ctrl+E) ",
         "Show Links To This &Target...", 0},
        {"SButListOccurrencesOf", " List occurrences of (Ctrl+L) ", "List &Occurrences Of...", 0},
        {"SButInsertPicture", " Insert image (Shift+Ctrl+M) ", "Insert Ima&ge...", 0},
        {"SButInsertPopupLink", " Insert popup link (Shift+Ctrl+P) ", "Insert &Popup Link...", 0},
        {"SButInsertJump", " Insert jump to another page (Shift+Ctrl+J) ",
         "Insert &Jump To Another Page...", 0},
        {"SButInsertJumpToATarget", " Insert jump to a target (Shift+Ctrl+T) ",
         "Insert Jump To A &Target...", 0},
        {"SButInsertURLlink", " Insert URL link (Shift+Ctrl+U) ",
         "Insert &URL Link (web or E-mail address)...", 0},
        {"SButInsertBox", " Insert box (Shift+Ctrl+B) ", "Insert &Box...", 0},
        {"SButExecuteMacro", " Insert execute macro (Shift+Ctrl+X) ", "Insert E&xecute Macro...",
         1},
        {"SButMakeKLink", " Insert KLink (Ctrl+K) ", "Make &KLink...", 0},
    };
    // The order of the table is the order from left to right.
    for (const auto& b : itemButtons) next(toolButton(sub, b.name, b.hint, act(b.caption)), b.gap);

    // Vertical toolbar: the compression level, a column of buttons, and beside it the column
    // of text colour boxes.
    QWidget* left = panelLeft_;
    // The box was made as a child of the second toolbar and moves to the left panel here.
    // setParent hides a widget that is already on screen; as the window is not shown yet, the box
    // appears together with its new panel.
    cboxCompression_->setParent(left);
    cboxCompression_->setGeometry(2, 3, 63, 22);
    // The box ends at y = 25; both the column of buttons and that of the colour boxes start at 31.
    int y = 31;
    auto below = [&y](QToolButton* b) {
        b->setGeometry(3, y, 34, 25);
        y += 25;
    };
    // First and last page share one row: two buttons of 17 pixels, at 3 and 20, take the width of
    // 34 that the buttons below have. They bypass the helper, so y is moved on by hand after them.
    toolButton(left, "SButGotoFirstPage", " Go to first page ", [this] {
        gotoEndPage(false);
    })->setGeometry(3, y, 17, 25);
    toolButton(left, "SButGotoLastPage", " Go to last page ", [this] {
        gotoEndPage(true);
    })->setGeometry(20, y, 17, 25);
    y += 25;
    below(toolButton(left, "SButUndo", " Undo (Ctrl+Z) ", [this] { commands_.undoRedo(false); }));
    below(toolButton(left, "SButRedo", " Redo (Shift+Ctrl+Z) ",
                     [this] { commands_.undoRedo(true); }));
    below(toolButton(left, "SButFind", " Find (Ctrl+F) ", [this] { commands_.openFind(false); }));
    below(
        toolButton(left, "SButFindNext", " Find next (F3) ", [this] { commands_.findNextCmd(); }));
    below(toolButton(left, "SButReplace", " Replace (Ctrl+R) ",
                     [this] { commands_.openFind(true); }));
    below(toolButton(left, "SButComment", " Insert comment (Ctrl+M) ", [this] {
        closePageJumper();
        commands_.commentSelection();
    }));
    below(toolButton(left, "SButInsertTarget", " Insert target (Ctrl+T) ",
                     [this] { commands_.insertTarget(); }));
    below(toolButton(left, "SButAddBackslashes", " Add backslashes to braces and backslashes ",
                     [this] {
                         closePageJumper();
                         commands_.addBackslashesToPage();
                     }));
    below(toolButton(left, "SButListBitmaps", " Bitmap information list (Ctrl+Alt+L) ",
                     [this] { tools_.bitmapInformationList(); }));
    QToolButton* mark = toolButton(left, "SButMarkEndOfHeader", " Mark end of header (Ctrl+E) ",
                                   [this] { markEndOfHeader(); });
    below(mark);
    // Hidden like its menu item. It is the last of the column, so its empty place leaves no gap
    // between buttons.
    mark->hide();
    for (int n = 1; n <= 16; ++n) {
        auto* b =
            new ColourBox(QString("sTextColor%1").arg(n).toLatin1().constData(), left, nullptr);
        b->setPressedLook(true);
        // Lifts any minimum size, since Qt would enlarge the small geometry set by
        // layColourButtons to that minimum.
        b->setMinimumSize(0, 0);
        // One handler serves both mouse buttons: the left inserts the tag of colour n, with the
        // held keys passed on, and the right opens the choice of colours. The jumper is closed
        // first in either case.
        b->released = [this, n](Qt::MouseButton button, Qt::KeyboardModifiers mods) {
            closePageJumper();
            if (button == Qt::LeftButton) commands_.insertColourTag(n, mods);
            if (button == Qt::RightButton) tools_.textColourCommand();
        };
        // The status text is made from the tooltip at each hover, so it follows a tooltip changed
        // later. The filter belongs to the box and is deleted with it, which keeps the captured
        // pointer valid.
        b->installEventFilter(new ColourButtonEvents(
            b, [this, n, b] { st_.status(0, colourButtonStatus(n, fromQ(b->toolTip()))); }));
        // Colours count from 1 and the array from 0; colourButton subtracts the same one.
        tools_.colourButtons[n - 1] = b;
    }
    layColourButtons();
}

void MainWindow::layColourButtons() {
    // The boxes stand 19 pixels apart, or 17 on a screen 640 wide and wherever the panel is
    // lower than the wider column takes (the window's default height with this platform's bars),
    // so that the sixteenth stands whole.
    const bool narrow = st_.screenWidth == 640 || panelLeft_->height() < 31 + 19 * 15 + 17 + 4;
    for (int n = 1; n <= 16; ++n)
        if (QWidget* b = tools_.colourButtons[n - 1])
            b->setGeometry(40, narrow ? 31 + 17 * (n - 1) : 31 + 19 * (n - 1), 21,
                           narrow ? 15 : 17);
}

// Applies one view option and records it in view_, which closeEvent hands on for storing. The
// number is the item's place in this list, and the constructor's list of flags and the menu table
// use the same numbering. Both the menu items and the constructor come through here.
void MainWindow::toggleView(int which) {
    static const char* items[5] = {"&Hide Vertical Toolbar", "Hide &Top Toolbar",
                                   "Hide Snippet &Buttons", "&Only One Row Of Tabs",
                                   "&Remove Ctrl+Alt Shortcuts"};
    // The item's check mark has been toggled already (checkable actions toggle on trigger).
    const bool on = findAction(items[which])->isChecked();
    switch (which) {
    case 0:
        view_.hideVerticalToolbar = on;
        if (panelLeft_) panelLeft_->setVisible(!on);
        break;
    case 1:
        view_.hideTopToolbar = on;
        if (panelTop_) panelTop_->setVisible(!on);
        break;
    case 2:
        view_.hideSnippetButtons = on;
        if (snippetBar_) snippetBar_->setVisible(!on);
        break;
    case 3:
        view_.singleLineTabs = on;
        // One row: the page control's own bar; else the tabs wrap into rows of their own.
        pageC_->setUsesScrollButtons(on);
        pageC_->showBar(on);
        if (pageTabs_) pageTabs_->setVisible(!on);
        break;
    default:
        view_.removeCtrlAltShortcuts = on;
        if (on) {
            // The search covers the window's child actions and not just actions_, so submenu items
            // are reached too. toString gives the portable spelling by default, so the test does
            // not depend on the language of the system.
            for (QAction* act : findChildren<QAction*>())
                if (act->shortcut().toString().contains("Ctrl+Alt"))
                    act->setShortcut(QKeySequence());
        } else if (st_.allWindowsCreated)
            st_.message("The shortcut will be back after a   " + lineBreak + "restart of Quendel.",
                        " Restart required", MsgIcon::Question);
        break;
    }
}

} // namespace korvid::quendel
