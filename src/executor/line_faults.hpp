// Lines that cannot do what they say, said on the one road of the command faults: a word that
// is no command (with the commands nearest to it), a line that does not read as a statement,
// an item a command needs as a value that does not read as one.
#pragma once

#include "executor/keyword_table.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::executor {

// The keywords a line may begin with besides the executor's own: the main loop's commands. The
// forms are upper case, at most 6 characters; the span must stay valid.
void set_more_keywords(std::span<const std::string_view> forms);
// The keyword (6 characters) is one of those forms.
bool more_keyword(std::string_view keyword6);

// The known keywords nearest in spelling to keyword (a letter changed, left out, added, or two
// neighbours swapped; two such slips for words of four letters or more), those of the fewest
// slips, at most five; empty when none is near.
std::vector<std::string> nearest_keywords(std::string_view keyword);

// A line that is no command and that the translator could not read as a statement (its
// translation status is the last one, translation_error): a fault that says why. Its first word
// is an unknown command when the dictionary does not hold it; otherwise the line is a statement
// with a name that is not defined, a function that does not exist or a syntax error.
void refuse_unread_line(std::string_view line);

// Items of the line just split that the body needs as values but that do not read as values (a
// name that is not defined, an unknown function, a syntax error): each is said as a fault;
// true when there was one, and the line must not run. The condition of #IF and #ELSEIF is said
// alike, but is 0 and its line acts.
bool refuse_unread_items(Body body);
// Item k of the line just split, which does not read as a value, said as a fault of the line
// (outcome: what follows, "; the line is not executed").
void say_unread_item(int32_t k, std::string_view outcome);

// Items that a body reads itself rather than as values: texts (a file, a problem or model name,
// a label, an expression it translates itself) and names it looks up by its kind (a DOF kind),
// as the record of the body for the keyword (as compared) declares them. Bit k - 1 stands for
// item k.
uint64_t items_read_by_body(Body body, std::string_view keyword = {});

} // namespace korvid::executor
