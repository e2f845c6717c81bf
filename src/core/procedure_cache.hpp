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

// The kept translation at hand taken, when it is plain: it leaves the text as it is, holds one
// expression and no idle statement, reads to at least column least_status and sets EvalStatus(1)
// to 0. It is taken as translate_over_dictionary with same_text takes it (code, length, status,
// EvalStatus(1), constants), and t is what it would commit: true. False, nothing done, otherwise.
bool take_plain_kept_translation(int32_t* code, int32_t& length, int32_t& status,
                                 const KeptTranslation& same_text, int32_t least_status,
                                 DictionaryTranslation& t);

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
extern uint64_t g_doubts;
}
// Asked and told at every line of a command file: inline.
inline void vouch_for_dictionary(bool on) { detail::g_vouched_dictionary = on; }
inline bool dictionary_vouched() { return detail::g_vouched_dictionary; }
void doubt_dictionary();
// Counts the doubts said (doubt_dictionary, forget_translations): what a vouched line found of
// the model holds for the next vouched line as long as no doubt came between.
inline uint64_t dictionary_doubts() { return detail::g_doubts; }

} // namespace korvid::core
