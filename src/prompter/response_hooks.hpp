// Values of the response handlers that the response prompts offer. They are kept elsewhere (the
// handlers' state); the prompter reads them through these hooks, whose defaults give the state
// at program start, so that it links and runs alone until the handlers are wired in.
#pragma once

#include <functional>
#include <string>

namespace korvid::prompter {

struct ResponseHooks {
    // The average level that the response-graph panel identified; 0 when none was, or after a
    // vertical shift applied it.
    std::function<float()> GtdAverageLevel;
    // The first 20 characters of the file name answered in the last READ prompt.
    std::function<std::string()> ReadFileName;
};

ResponseHooks& response_hooks();
// Puts every default back.
void reset_response_hooks();

} // namespace korvid::prompter
