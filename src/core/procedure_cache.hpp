// Translations of texts over the program's dictionary, kept: a text met again over the same
// dictionary (the lines of a loop in a command file, run thousands of times) is not translated
// again, and everything comes out as a fresh translation would leave it.
#pragma once

#include <cstdint>

namespace korvid::core {

// What a translation over the dictionary would commit: its name count and free pointer; and
// whether it left the text as it came (a kept translation whose text the translator did not
// change), so that a caller that keeps the text as typed need not put it back; and the
// idle_statements of its code when it was kept (-1: not known, the caller counts them).
struct DictionaryTranslation {
    int32_t count = 0, used = 0;
    bool text_as_given = false;
    int32_t idle = -1;
};

// Opens a translation over the dictionary's names in use and translates text(1..n) with TRANSQ
// into code (capacity words), its variables and constants in the user-variable area; length and
// status (TRANSQ's end) as TRANSQ gives them. Nothing is committed. The text (its case), the
// code's first length words, EvalStatus(1), the working pairs and the model words that hold the
// constants are what a fresh translation leaves, also when the translation was kept from before:
// a text is taken from the kept ones only while the names, their pairs and the words handed out
// are as they were when it was translated, and only when its translation declared nothing and
// approved no program start.
// same_text: the caller translates the same text(1..n) and capacity as when it filled same_text
// before (or it is empty): the kept translation found then is taken, while no kept one has been
// forgotten since, without looking the text up again.
struct KeptTranslation {
    const void* kept = nullptr;
    uint64_t forgotten = 0; // the times the kept ones had been forgotten when it was filled
};
DictionaryTranslation translate_over_dictionary(char* text, int32_t n, int32_t* code,
                                                int32_t capacity, int32_t& length, int32_t& status,
                                                KeptTranslation* same_text = nullptr);

// What translate_over_dictionary with same_text takes now, when it takes a kept translation
// without comparing the dictionary or looking the text up (the caller vouches, nothing changed
// since): its code, status, EvalStatus(1), idle statements and whether it changes the text.
// False when it would do more. Nothing is taken or changed.
struct KeptCode {
    const int32_t* code = nullptr;
    int32_t length = 0, status = 0, eval_status = 0, idle = 0;
    bool changed = false;
};
bool kept_translation_at_hand(const KeptTranslation& same_text, KeptCode& kept);

// Forgets the kept translations, so that the next ones are made anew.
void forget_translations();

// The caller vouches (on) that until it says otherwise nothing changes the dictionary but the
// translations made here and the commits of dictionary.hpp (a command file's plain assignments
// run one after the other). While it does, a text is looked up without comparing the whole
// dictionary again as long as no change was counted and every translation since the last
// comparison was a kept one. doubt_dictionary: something that was not vouched for has run since
// the last vouched translation; the next one compares again.
namespace detail {
extern bool g_vouched_dictionary;
}
// Asked and told at every line of a command file: inline.
inline void vouch_for_dictionary(bool on) { detail::g_vouched_dictionary = on; }
void doubt_dictionary();

} // namespace korvid::core
