// How long the pointer rests on a widget before its hint (tooltip) shows, for the whole program.
#pragma once

namespace korvid::widgetscript {

// The pause in milliseconds; the first call puts the program's style in place that answers it.
void setHintPause(int ms);
// The pause the program's style answers now.
int hintPause();
// How long a widget's hint stays up once shown, in milliseconds.
void setHintShowTime(int ms);

} // namespace korvid::widgetscript
