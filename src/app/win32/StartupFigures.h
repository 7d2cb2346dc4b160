// Trace lines of the process's own figures: at the end of the start-up the time since the
// process was created and its private bytes, so a run's log shows what the start-up cost; at the
// end of the start-up and before the shutdown its GDI and USER objects, handles and private
// bytes, so a long run's log shows whether they stayed flat (read from inside: from outside Wine
// answers 0 for all of them).
#pragma once

void traceStartupFigures();
void traceProcessFigures(const char* when);
// Milliseconds since the process was created; 0 when the system does not tell.
unsigned millisecondsSinceProcessStart();
