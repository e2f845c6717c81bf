// The Program Options record: its keys in section [form6] of the settings file.
#include "help-authoring/project/program_state.hpp"

#include <algorithm>

namespace korvid::quendel {

namespace {

// Carries the option record to and from one section of an ini file, key by key. load hands the
// defaults of a freshly built record as fallbacks, so the initial values in the struct serve both
// a new record and an incomplete file; save writes the same keys under the same spellings. Radio
// indexes and spin values are brought into range on the way in and written back as they stand.
// reloadForMenu fills a second record from the file, puts back the fields that must keep their
// running values, then replaces the whole record.
constexpr const char* kSection = "form6";

// A radio group's index: above the last item the last, negative none.
int radioIndex(long long v, int items) {
    // With three items 7 becomes 2, 2 stays and -5 becomes -1. The bounds are applied before the
    // value is narrowed to int, so a huge number in the file cannot wrap round into a valid index.
    return v < 0 ? -1 : int(std::min<long long>(v, items - 1));
}
// 25 becomes 20 and -3 becomes 0, again before narrowing.
int spinValue(long long v) { return int(std::clamp<long long>(v, 0, 20)); }

} // namespace

// Can run on a record already in use: the fields it reads are overwritten, whatever they held.
// With batch set the Page Jumper fields are not touched at all, so they keep their present values
// and are not put back to defaults.
void ProgramOptions::load(const IniFile& ini, bool batch) {
    // The fallbacks come from this untouched record and not from *this, so a key absent from the
    // file gives the default again and not a value left from an earlier load.
    const ProgramOptions d;
    auto b = [&](const char* k, bool def) { return ini.readBool(kSection, k, def); };
    // Colours may be negative, as the default -2147483643 shows. That still fits 32 bits, so no
    // range is applied here as it is for the spin values.
    auto c = [&](const char* k, int32_t def) { return int32_t(ini.readInteger(kSection, k, def)); };
    auto t = [&](const char* k, const std::string& def) {
        return ini.readString(kSection, k, def);
    };
    highlightFormattingCode = b("CBoxHighlightFormattingCode", d.highlightFormattingCode);
    // The key text is part of the file format and must match save letter for letter, odd spelling
    // included. A key respelt here alone would miss the stored value and bring back the default.
    highlightURLs = b("CBoxHighligtURLs", d.highlightURLs);
    highlightTargets = b("CBoxHighligtTargets", d.highlightTargets);
    highlightKALinks = b("CBoxHighligtKALinks", d.highlightKALinks);
    highlightComments = b("CBoxHighligtComments", d.highlightComments);
    highlightImageCode = b("CBoxHighligtImageCode", d.highlightImageCode);
    dontHighlightBraces = b("CBoxDontHighligtBraces", d.dontHighlightBraces);
    showEndOfPage = b("CBoxShowEndOfPage", d.showEndOfPage);
    loadLatestProjectAtStartup = b("CBoxLoadLatestProjectAtStartup", d.loadLatestProjectAtStartup);
    createEventLog = b("CBoxCreateEventLog", d.createEventLog);
    enableDragAndDrop = b("CBoxEnableDragAndDropOfText", d.enableDragAndDrop);
    selectActivePage = b("CBoxSelectActivePage", d.selectActivePage);
    dontTellAboutLinks = b("CBoxDontTellMeAboutLinksWhenDeletingAPage", d.dontTellAboutLinks);
    formatCodeFont = c("STextFormatCodeFontColor", d.formatCodeFont);
    formatCodeBack = c("STextFormatCodeBackColor", d.formatCodeBack);
    httpFont = c("STextHttpFontColor", d.httpFont);
    httpBack = c("STextHttpBackColor", d.httpBack);
    targetsFont = c("STextTargetsFontColor", d.targetsFont);
    targetsBack = c("STextTargetsBackColor", d.targetsBack);
    kaLinksFont = c("STextKALinksFontColor", d.kaLinksFont);
    kaLinksBack = c("STextKALinksBackColor", d.kaLinksBack);
    commentFont = c("STextCommentFontColor", d.commentFont);
    commentBack = c("STextCommentBackColor", d.commentBack);
    imageCodeFont = c("STextImageCodeFontColor", d.imageCodeFont);
    imageCodeBack = c("STextImageCodeBackColor", d.imageCodeBack);
    leftMargin = spinValue(ini.readInteger(kSection, "SpinEditLeftMargin", d.leftMargin));
    tabLength = spinValue(ini.readInteger(kSection, "SpinEditTabLength", d.tabLength));
    deleteHpj = b("CBoxDelete_hpj", d.deleteHpj);
    deletePh = b("CBoxDelete_ph", d.deletePh);
    deleteRtf = b("CBoxDelete_rft", d.deleteRtf); // the key is spelt so
    compilerPath = t("EditCompilerPath", d.compilerPath);
    // Three choices, so the field ends up between -1 and 2 whatever the file says.
    hintPause = radioIndex(ini.readInteger(kSection, "RGroupHintPause", d.hintPause), 3);
    editorFontName = t("editorFontName", d.editorFontName);
    editorFontSize = int(ini.readInteger(kSection, "editorFontSize", d.editorFontSize));
    editorFontColor = c("editorFontColor", d.editorFontColor);
    editorBackground = c("STextEditorBackgroundColor", d.editorBackground);
    maximizeHelpWindow = b("CBoxMaximizeHelpWindow", d.maximizeHelpWindow);
    // The place of the help window is kept as text, so no number check or range is applied to
    // these four.
    left = t("EditLeft", d.left);
    top = t("EditTop", d.top);
    width = t("EditWidth", d.width);
    height = t("EditHeight", d.height);
    onTop = b("CBoxOnTop", d.onTop);
    skipTopSpace = b("CBoxSkipTopSpace", d.skipTopSpace);
    linkColour = radioIndex(ini.readInteger(kSection, "RGroupLinkColor", d.linkColour), 3);
    // Start-up passes batchMode() here. save has no such exception: it writes these five keys in
    // any case, with whatever the record holds at that time.
    if (!batch) {
        pageJumperColor1 = c("STextPageJumperColor1", d.pageJumperColor1);
        pageJumperColor2 = c("STextPageJumperColor2", d.pageJumperColor2);
        pageJumperFontColor = c("STextPageJumperFontColor", d.pageJumperFontColor);
        dontColorPageJumper = b("CBoxDontColorPageJumper", d.dontColorPageJumper);
        pageJumperWidth =
            radioIndex(ini.readInteger(kSection, "RGroupPageJumperWidth", d.pageJumperWidth), 3);
    }
    bitmapEditorPath = t("editBitmapEditorPath", d.bitmapEditorPath);
}

// Works on a separate record because load overwrites in place: the running values have to survive
// until they are copied back below.
void ProgramOptions::reloadForMenu(const IniFile& ini) {
    ProgramOptions fresh;
    fresh.tabLength = 8;
    fresh.load(ini);
    // load falls back to its own default of 4, so afterwards an absent key looks like a stored 4.
    // Asking for the key tells them apart: no key gives 8, a stored 4 stays 4.
    if (!ini.hasKey(kSection, "SpinEditTabLength")) fresh.tabLength = 8;
    // These nine fields take the running values again, after load has filled them from the file. A
    // change to their keys in the file therefore does not reach the running program by this route.
    // A new option that the menu must leave alone belongs in this list, before the assignment to
    // *this.
    fresh.highlightImageCode = highlightImageCode;
    fresh.dontTellAboutLinks = dontTellAboutLinks;
    fresh.skipTopSpace = skipTopSpace;
    fresh.linkColour = linkColour;
    fresh.pageJumperColor1 = pageJumperColor1;
    fresh.pageJumperColor2 = pageJumperColor2;
    fresh.pageJumperFontColor = pageJumperFontColor;
    fresh.dontColorPageJumper = dontColorPageJumper;
    fresh.pageJumperWidth = pageJumperWidth;
    *this = fresh;
}

// Only hands the values to the ini object. Nothing here calls ini.save, so the caller has to do
// that for the file to be written.
void ProgramOptions::save(IniFile& ini) const {
    auto b = [&](const char* k, bool v) { ini.writeBool(kSection, k, v); };
    // Takes long long so that int fields and 32-bit colours go through one helper with their sign
    // kept.
    auto i = [&](const char* k, long long v) { ini.writeInteger(kSection, k, v); };
    auto t = [&](const char* k, const std::string& v) { ini.writeString(kSection, k, v); };
    b("CBoxHighlightFormattingCode", highlightFormattingCode);
    b("CBoxHighligtURLs", highlightURLs);
    b("CBoxHighligtTargets", highlightTargets);
    b("CBoxHighligtKALinks", highlightKALinks);
    b("CBoxHighligtComments", highlightComments);
    b("CBoxHighligtImageCode", highlightImageCode);
    b("CBoxDontHighligtBraces", dontHighlightBraces);
    b("CBoxShowEndOfPage", showEndOfPage);
    b("CBoxLoadLatestProjectAtStartup", loadLatestProjectAtStartup);
    b("CBoxCreateEventLog", createEventLog);
    b("CBoxEnableDragAndDropOfText", enableDragAndDrop);
    b("CBoxSelectActivePage", selectActivePage);
    b("CBoxDontTellMeAboutLinksWhenDeletingAPage", dontTellAboutLinks);
    i("STextFormatCodeFontColor", formatCodeFont);
    i("STextFormatCodeBackColor", formatCodeBack);
    i("STextHttpFontColor", httpFont);
    i("STextHttpBackColor", httpBack);
    i("STextTargetsFontColor", targetsFont);
    i("STextTargetsBackColor", targetsBack);
    i("STextKALinksFontColor", kaLinksFont);
    i("STextKALinksBackColor", kaLinksBack);
    i("STextCommentFontColor", commentFont);
    i("STextCommentBackColor", commentBack);
    i("STextImageCodeFontColor", imageCodeFont);
    i("STextImageCodeBackColor", imageCodeBack);
    i("SpinEditLeftMargin", leftMargin);
    i("SpinEditTabLength", tabLength);
    b("CBoxDelete_hpj", deleteHpj);
    b("CBoxDelete_ph", deletePh);
    b("CBoxDelete_rft", deleteRtf);
    t("EditCompilerPath", compilerPath);
    // A -1 for no selection is written as such, and radioIndex gives -1 again on the next load.
    i("RGroupHintPause", hintPause);
    t("editorFontName", editorFontName);
    i("editorFontSize", editorFontSize);
    i("editorFontColor", editorFontColor);
    i("STextEditorBackgroundColor", editorBackground);
    b("CBoxMaximizeHelpWindow", maximizeHelpWindow);
    t("EditLeft", left);
    t("EditTop", top);
    t("EditWidth", width);
    t("EditHeight", height);
    b("CBoxOnTop", onTop);
    b("CBoxSkipTopSpace", skipTopSpace);
    i("RGroupLinkColor", linkColour);
    i("STextPageJumperColor1", pageJumperColor1);
    i("STextPageJumperColor2", pageJumperColor2);
    i("STextPageJumperFontColor", pageJumperFontColor);
    b("CBoxDontColorPageJumper", dontColorPageJumper);
    i("RGroupPageJumperWidth", pageJumperWidth);
    t("editBitmapEditorPath", bitmapEditorPath);
}

} // namespace korvid::quendel
