// F, FILE, M, MACRO, RECORD, ENDREC and MOP: command files run as a batch or handed to the main
// loop as a macro, the record file, and the model file of the optimisers.
#include "core/unit_numbers.hpp"
#include "menus/session_commands.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/kept_copies.hpp"
#include "core/model_area.hpp"
#include "executor/file_names.hpp"
#include "menus/handler_frame.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "shell/help_windows.hpp"
#include "shell/loop_services.hpp"

#include <algorithm>
#include <string>

namespace korvid::menus {

using namespace korvid::core;
using cmdline::kConsoleUnit;

namespace {

using cmdline::kRecordUnit;
using core::units::kBatch;
using core::units::kMacro;

int32_t g_status = 0;

// Item 1 without its blanks, cut to 20 characters, becomes the command file's name.
std::string take_file_name() {
    std::string name(cmdline::trim_right(ItemText.view(1)));
    name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
    if (name.size() > 20) name.resize(20);
    handler_state().CommandFileName = name;
    // The next file-name prompt offers it.
    if (!name.empty()) StartFile.set(name);
    return name;
}

// FOPEN closes whatever unit holds the file: naming a file in use for the record file would
// end its journal or cut it. Such a name is refused.
bool in_use(const std::string& name) {
    if (!fio::inquire(name).opened) return false;
    fio::write_line(kConsoleUnit, " File " + name + " is in use; choose another file");
    return true;
}

// Opens the command file named by the user on unit. The session file itself is read from a
// copy of it as it stands: the lines that run are journalled into it meanwhile. A file that is
// not there is a missing input (said and counted), never made.
bool open_command_file(int32_t unit, std::string& name) {
    const fio::FileInquiry f = fio::inquire(name);
    if (f.opened && f.unit == cmdline::kSessionUnit) {
        if (cmdline::open_session_copy(unit)) return true;
        fio::write_line(kConsoleUnit, " File " + name + " is in use and cannot be copied");
        return false;
    }
    return executor::open_input(unit, name);
}

// step_asked: the prompt asked for the step mode, so item 2 holds its answer even where the line
// had fewer items.
void run_batch(bool step_asked) {
    std::string name = take_file_name();
    // A line without item 2 asks for no steps: item 2 of the line before it is no answer.
    StepMode = step_asked || ItemCount >= 2 ? ItemInt(2) : 0;
    if (open_command_file(kBatch, name)) cmdline::COMFIL(kBatch, cmdline::kSessionUnit, true);
    StepMode = 0;
    fio::close_unit(kBatch);
}

void start_macro() {
    std::string name = take_file_name();
    if (!open_command_file(kMacro, name)) return;
    // A line without item 2 asks for no steps: item 2 of the line before it is no answer.
    StepMode = ItemCount >= 2 ? ItemInt(2) : 0;
    shell::SHOWBEG(kMacro);
    MacroActive = kTrue;
}

// A file of the user's that the record file writes over keeps its work in a copy first (no
// question: one would take the key typed next); a file that cannot be kept is not written over.
bool may_replace(const std::string& name) {
    const auto there = fio::find_in_current(name);
    if (!there) return true;
    const cmdline::KeptCopy copy = cmdline::keep_lines(*there);
    if (!copy.error.empty()) {
        fio::write_line(kConsoleUnit, " File " + name + " cannot be kept (" + copy.error +
                                          "); nothing is recorded");
        return false;
    }
    if (copy.kept)
        fio::write_line(kConsoleUnit, " File " + name + " exists: what it held is kept in " +
                                          copy.name + "; the records replace it");
    return true;
}

bool prompted(std::string_view definition) {
    g_status = -1;
    shell::loop_services().DIAP(1, definition, g_status);
    return g_status == 0;
}

bool chosen_in_dialog() {
    g_status = -1;
    frame_services().choose_command_file(g_status);
    return g_status == 0;
}

constexpr std::string_view kBatchNote = " Interpret session file as a batch (including #LOOP, but "
                                        "graphic commands are suppressed).";

void macro_note() {
    fio::write_line(kConsoleUnit,
                    " Interpret macro file. #LOOP and step by step processing are disabled.");
    fio::write_line(kConsoleUnit, " This is the difference from FILE, however it is possible to "
                                  "use graphic commands.");
}

} // namespace

void RFI(bool&) {
    fio::write_line(kConsoleUnit, kBatchNote);
    if (chosen_in_dialog()) run_batch(false);
}

void RFILE(bool&) {
    fio::write_line(kConsoleUnit, kBatchNote);
    if (prompted("FILESTEP")) run_batch(true);
}

void RMAC(bool&) {
    macro_note();
    if (chosen_in_dialog()) start_macro();
}

void RMACRO(bool&) {
    macro_note();
    if (prompted("FILENAM")) start_macro();
}

void RRECORD(bool&) {
    fio::write_line(kConsoleUnit, " Following commands will be saved into a file, until ENDREC");
    if (!prompted("FILENAM")) return;
    std::string name = take_file_name();
    fio::close_unit(kRecordUnit);
    if (in_use(name) || !may_replace(name)) {
        Recording = kFalse;
        return;
    }
    executor::FOPEN(kRecordUnit, name);
    // An existing file is written from its start.
    fio::rewind(kRecordUnit);
    fio::endfile(kRecordUnit);
    Recording = kTrue;
}

void RENDREC(bool&) {
    if (Recording == kFalse) {
        fio::write_line(kConsoleUnit, " There are no records");
        return;
    }
    shell::SHOWBEG(kRecordUnit);
    fio::close_unit(kRecordUnit);
    Recording = kFalse;
    PictureFocus = 1;
}

void ROPEN(bool&) {
    fio::write_line(kConsoleUnit, " Open file (*.geo) on unit 7 as a model for optimisation");
    g_status = -1;
    frame_services().choose_file(g_status, "*.GEO", 1);
    if (g_status != 0) return;
    cmdline::WRITEL("MOP");
    PictureFocus = 1;
}

} // namespace korvid::menus
