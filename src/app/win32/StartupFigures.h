// One trace line at the end of the start-up: the time since the process was created and the
// process's private bytes, so a run's log shows what the start-up cost.
#pragma once

void traceStartupFigures();
// Milliseconds since the process was created; 0 when the system does not tell.
unsigned millisecondsSinceProcessStart();
