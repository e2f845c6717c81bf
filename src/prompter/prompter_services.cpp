// Harmless stand-ins for the graphics routines that the prompter calls.
#include "prompter/prompter_services.hpp"

namespace korvid::prompter {

namespace {

PrompterServices defaults() {
    PrompterServices s;
    s.DIAGRA = [](std::string_view) {};
    // One lambda serves the four single-number picks because they share a signature; TIDENT takes
    // a row and a column and needs its own.
    const auto keep = [](int32_t&, int32_t& state) { state = 0; };
    s.NIDENT = keep;
    s.PIDENT = keep;
    s.CIDENT = keep;
    s.EIDENT = keep;
    s.TIDENT = [](int32_t&, int32_t&, int32_t& state) { state = 0; };
    s.DRAWE = [](int32_t) {};
    s.PLDSF = [](int32_t) {};
    s.PLDCR = [](int32_t) {};
    return s;
}

} // namespace

PrompterServices& prompter_services() {
    static PrompterServices s = defaults();
    return s;
}

// Assigns into the existing object, so references obtained earlier stay valid and see the
// defaults.
void reset_prompter_services() { prompter_services() = defaults(); }

} // namespace korvid::prompter
