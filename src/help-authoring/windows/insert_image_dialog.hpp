// The Insert image dialog: puts the help compiler's bitmap statement for a .bmp into the page.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace korvid::quendel {

class PageHost;
struct ProgramState;

// The alignment items of the dialog, by index.
inline constexpr int kImageAlignments = 6;
const char* imageAlignmentItem(int index);

// The RTF reference to a bitmap: opening text for the alignment (0..5; anything else gives none),
// "t " or " ", the file name, closing text.
std::string imageReference(int alignment, bool transparent, const std::string& fileName);

// Copies the image into the project folder, replacing a file of that name. `message` tells the
// outcome either way; false when the copy failed.
bool copyImageToFolder(const std::string& imageFolder, const std::string& projectFolder,
                       const std::string& fileName, std::string& message);

// "File size: %n kb": bytes / 1000 with two decimals and thousands separated.
std::string imageFileSizeText(uintmax_t bytes);

// TForm3.
class InsertImageDialog : public QDialog {
  public:
    InsertImageDialog(PageHost* w, ProgramState& st);
    ~InsertImageDialog() override;
    // The openers' preparation: folders, file, stored alignment, copy group, preview, information.
    void prepare(const std::string& projectFolder, const std::string& imagePath,
                 int32_t backgroundColour);
    int alignment() const;
    void setAlignment(int index);
    QCheckBox* transparentBox() const { return transparent_; }
    QGroupBox* copyGroup() const { return copyGroup_; }
    QPushButton* copyButton() const { return copyButton_; }
    QLabel* infoLabel(int i) const { return info_[i]; }
    void okClicked();
    void copyClicked();

  protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void transparencyChanged();

    PageHost* w_;
    ProgramState& st_;
    std::string imagePath_;
    QLabel* projectPath_ = nullptr;
    QLabel* imageFolder_ = nullptr;
    QLabel* fileName_ = nullptr;
    QLabel* diffFolder_ = nullptr;
    QButtonGroup* alignment_ = nullptr;
    QCheckBox* transparent_ = nullptr;
    QGroupBox* copyGroup_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QWidget* previewPanel_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* info_[4] = {};
};

// Tools menu "Insert Ima&ge...": checks a page and a saved project, asks for a .bmp, opens the
// dialog.
void insertImageCommand(PageHost& w, ProgramState& st);
// The main window's Insert Image window (form3), made when first wanted.
InsertImageDialog* insertImageDialog(PageHost& w, ProgramState& st);

} // namespace korvid::quendel
