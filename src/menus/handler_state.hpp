// The state that kvd's command handlers share for the whole run (zero at start). The busy flags
// of a menu command are the shell's (shell_flags: MenuInterrupt is the busy mark, MenuDone the
// pick that ends the line editor's wait, NoKeyboardThread the start modes without the key ring).
#pragma once

#include "core/model_area.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace korvid::menus {

inline constexpr int32_t kLogicalMenus = 15;

// The model's CURGRP words seen as the menus' NUMSW(1..9). Index 0 and iteration from begin()
// exist for callers that treat the switches as an array of 10: index 0 reads as 0 and is never
// written.
struct NumberingSwitches {
    struct iterator {
        using iterator_category = std::forward_iterator_tag;
        using value_type = int32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const int32_t*;
        using reference = int32_t;
        int32_t index = 0;
        int32_t operator*() const { return index >= 1 && index <= 9 ? core::CURGRP(index) : 0; }
        iterator& operator++() { return ++index, *this; }
        iterator operator++(int) { return iterator{index++}; }
        iterator operator+(difference_type n) const { return iterator{index + int32_t(n)}; }
        bool operator==(const iterator&) const = default;
    };
    // Index 1..9; any other index is a scratch word, so a stray index writes nothing of the model.
    int32_t& operator[](size_t i) const;
    iterator begin() const { return iterator{0}; }
    iterator end() const { return iterator{10}; }
    NumberingSwitches& operator=(const NumberingSwitches&) { return *this; }
};

struct HandlerState {
    // Position on the bar of each logical menu 1..15 (index 0 unused); 0 when not on the bar.
    std::array<int32_t, kLogicalMenus + 1> TopMenuTable{};
    // Running number of the next node or keypoint entered with the mouse; also a loop index of
    // some list and plot handlers.
    int32_t EntryIndex = 0;
    // Remembered first answer of the result graphs; the model kind of the optimisers.
    int32_t HKEY = 0;
    // Last picture or graph range XMIN, XMAX, YMIN, YMAX.
    std::array<float, 4> GWIN{};
    // Grid of mouse entry.
    bool GridOn = false;
    float GridX0 = 0, GridY0 = 0, GridDX = 0, GridDY = 0;
    // Number format of the observation-matrix table (set by TCLIST): by each value's size
    // until then, for the tables of ROM and READ too.
    int32_t TCFORMAT = 1;
    std::array<char, 200> DescText{};
    // The last line read from the session file by UNDO and SAVE.
    std::array<char, 200> LineBuffer{};
    // Name of the last command, macro, record or saved session file (20 characters at most);
    // the default of the file-name prompts.
    std::string CommandFileName;
    // Name of the data file last opened for READ, as it was found.
    std::string ReadFileName;
    // Numbering switches of the model plots, index 1..9: the model's words CURGRP(1..9), of
    // which 4..9 number nodes, elements, keypoints, curves, surfaces and volumes. They live in
    // the model (the plots read them there, the model file keeps them), so resetting this
    // record leaves them alone.
    NumberingSwitches NUMSW;
    // The word number typed for DISPC.
    int32_t WordIndex = 0;
    std::array<int32_t, 350> VarIndex{};
};

HandlerState& handler_state();
// Back to the start values (tests).
void reset_handler_state();

} // namespace korvid::menus
