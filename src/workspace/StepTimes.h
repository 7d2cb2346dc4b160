// Milliseconds spent in the steps of a long operation (the start-up), for measuring how they
// grow with the desktop: with the environment variable VELDANA_STEP_TIMES set, a Scope traces
// "Step time <name>: N.N ms" when it ends and a Sum adds up many short spans (one per icon) and
// traces its total with the number of spans. Without the variable nothing is timed.
#pragma once

#include <cstdint>

namespace StepTimes {

bool enabled();

// Times the span from construction to destruction.
class Scope {
public:
    explicit Scope(const char* name);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const char* name;
    int64_t started = 0;
};

// A total over many spans. Every Sum is traced by reportSums() (and then starts again from
// zero); Sums are meant to be statics that live as long as the program.
class Sum {
public:
    explicit Sum(const char* name);
    void begin();
    void end();
    void report();

    // Adds the span from construction to destruction.
    class Span {
    public:
        explicit Span(Sum& sum) : sum(sum) { sum.begin(); }
        ~Span() { sum.end(); }
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        Sum& sum;
    };

private:
    const char* name;
    int64_t started = 0;
    int64_t total = 0;
    int spans = 0;
};

// Traces every Sum that counted a span since its last report.
void reportSums();

}  // namespace StepTimes
