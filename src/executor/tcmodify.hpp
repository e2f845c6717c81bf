// The hook OPERAT runs on every line before it is split, apart from operat.hpp so that the
// bodies that install it need not include the executor's entry (OPERAT defines both).
#pragma once

namespace korvid::executor {

// The RTD part's editor of time-curve function lines, run on every line before it is split.
using LineEditor = void (*)(char* line);
void set_tcmodify(LineEditor editor);
void TCMODIFY(char* line);

} // namespace korvid::executor
