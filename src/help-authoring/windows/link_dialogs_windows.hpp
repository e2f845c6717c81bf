// The link dialogs: Make KLink, Execute macro / URL link, popup link, page jump, target jump.
#pragma once

#include "help-authoring/project/link_dialogs.hpp"

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

namespace korvid::quendel {

class PageHost;
struct ProgramState;

// Runs a dialog modally; tests replace it to drive the widgets without showing them.
std::function<int(QDialog&)>& linkDialogRunner();
// The picture chooser of the browse buttons ("Open bitmap"): the chosen file, empty on Cancel.
std::function<std::string(const std::string& startFolder)>& chooseBitmapFile();

// The base of the dialogs with a page or keyword list: rows, selection, remembered sort.
class LinkListDialog : public QDialog {
  public:
    ~LinkListDialog() override;
    QTreeWidget* list() const { return lview_; }
    QLineEdit* hotspotEdit() const { return hotspot_; }
    const std::vector<ListRow>& rows() const { return rows_; }
    void setRows(std::vector<ListRow> rows);
    int selectedRow() const;
    void selectRow(int i);
    // Selects the row that best matches the hotspot text.
    void preselect(const std::string& text);
    // A click on a column header: sorts and keeps the list's selected row.
    void columnClick(int column);
    // Brings back the sort the dialog closed with (the stored column, the last direction).
    void restoreSort();
    ListSort sortState;
    bool placed_ = false;

  protected:
    LinkListDialog(PageHost* w, ProgramState& st, const std::string& section,
                   const QStringList& headers, bool sortable);
    void showEvent(QShowEvent* e) override;

  public:
    // Placed before it is shown the first time: the stored place, else the middle of the screen
    // (a dialog shown unplaced is centred on its parent instead).
    void setVisible(bool visible) override;

  protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Replaces the selection of the active page's editor.
    void insertIntoPage(const std::string& text);
    // True, after the report, when a box whose text goes into the page holds a character the
    // project's code page cannot: OK then inserts nothing.
    bool refuseUnencodable(std::initializer_list<const QLineEdit*> boxes);
    void openHelp(int context);
    // The browse step: a bitmap from the project folder (copied there when elsewhere) as hotspot.
    void browseForImage();
    virtual void f3() {}
    virtual void helpKey() = 0;
    void makeHotspotRow(QWidget* parent, const QString& label, bool browse);
    // OK (default), Cancel and Help in a column; a double-click on a row acts as OK when asked.
    QVBoxLayout* makeButtonColumn(const std::function<void()>& ok, bool doubleClickIsOk,
                                  QPushButton** okButton = nullptr);

    PageHost* w_;
    ProgramState& st_;
    // The event line of the window's end ("Destroying Form11 - ...").
    std::string destroyedLine_;
    std::string section_;
    bool sortable_;
    QTreeWidget* lview_ = nullptr;
    QLineEdit* hotspot_ = nullptr;
    std::vector<ListRow> rows_;
    std::string lastBitmap_;
};

class KLinkDialog : public LinkListDialog {
  public:
    KLinkDialog(PageHost* w, ProgramState& st);
    QCheckBox* actionBox(int i) const { return boxes_[i]; }
    QListWidget* klinkList() const { return lbox_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* addButton() const { return add_; }
    void addSelected();
    void removeSelected();
    void addKeywordsContaining();
    void okClicked();

  protected:
    void done(int r) override;
    void helpKey() override { openHelp(20); }
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QCheckBox* boxes_[3] = {};
    QListWidget* lbox_ = nullptr;
    QPushButton *ok_ = nullptr, *add_ = nullptr;
};

// What sets one kind of the Execute macro dialog apart: TForm8 (Execute macro) and TForm12 (URL
// link) are one dialog with a row each.
struct MacroForm {
    const char* section; // its ini section and object name
    const char* title;
    int width, height;    // when the ini file has no size
    const char* creating; // the event lines of its life
    const char* created;  // nullptr: none
    const char* destroying;
    const char* shortcut;     // the shortcut box's label
    const char* target_label; // the required target's label, box name and missing text
    const char* target_name;
    const char* target_missing;
    bool arguments;              // has the optional arguments box
    const char* list_head;       // above the popup pages to show when it fails
    bool add_http;               // has the "Add http://" button
    const char* example_hotspot; // what "Show example" fills in
    const char* example_target;
    int help; // its help page
};
extern const MacroForm kExecuteMacroForm, kUrlLinkForm;

class MacroDialog : public LinkListDialog {
  public:
    MacroDialog(PageHost* w, ProgramState& st, const MacroForm& form);
    QLineEdit* targetEdit() const { return target_; }
    QLineEdit* argumentsEdit() const { return args_; }
    QComboBox* displayState() const { return state_; }
    QCheckBox* shortcutBox() const { return shortcut_; }
    void okClicked();
    void showExample();
    void addHttp();

  protected:
    void helpKey() override { openHelp(form_.help); }

  private:
    const MacroForm& form_;
    QLineEdit* target_ = nullptr;
    QLineEdit* args_ = nullptr;
    QComboBox* state_ = nullptr;
    QCheckBox* shortcut_ = nullptr;
};

enum class PageLinkKind { Popup, Jump, Target };

// TForm11 (popup link), TForm14 (jump to another page), TForm16 (jump to a target).
class PageLinkDialog : public LinkListDialog {
  public:
    PageLinkDialog(PageHost* w, ProgramState& st, PageLinkKind kind);
    void okClicked();
    void findNext();
    void goToSelectedTarget();
    void editTarget();

  protected:
    void f3() override {
        if (kind_ != PageLinkKind::Popup) findNext();
    }
    void helpKey() override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    PageLinkKind kind_;
};

// The insert commands of the Tools menu that fill and open these dialogs (each does nothing
// without pages). The dialogs live as long as the main window and keep their state between uses.
void makeKLinkCommand(PageHost& w, ProgramState& st);
// The main window's link dialog of window number `form` (4, 8, 11, 12, 14 or 16), made when
// first wanted; nullptr for another number.
QDialog* linkDialog(PageHost& w, ProgramState& st, int form);
void insertPopupLinkCommand(PageHost& w, ProgramState& st);
void insertJumpToPageCommand(PageHost& w, ProgramState& st);
void insertJumpToTargetCommand(PageHost& w, ProgramState& st);
void insertMacroCommand(PageHost& w, ProgramState& st, bool url);

} // namespace korvid::quendel
