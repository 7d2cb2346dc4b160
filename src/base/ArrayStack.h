// N elements inside the object itself. Access outside 0..N-1 (negative indices included) is logged
// and answered with a shared dummy element.
#pragma once

#include "base/Array.h"
#include "base/Log.h"

template <typename T, int N>
class ArrayStack : public Array<T> {
    static_assert(N > 0, "an ArrayStack holds at least one element");

public:
    T& operator[](int index) override {
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(N)) {
            Log::write("Error in ArrayStack<DATA>::operator[](): %i is not in the range of 0-%i.\n", index, N - 1);
            return dummy();
        }
        return items[index];
    }
    T* getData() override { return items; }
    int getSize() const override { return N; }

    static T& dummy() {
        static T element{};
        return element;
    }

private:
    T items[N]{};
};
