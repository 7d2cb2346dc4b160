// A fixed number of elements on the heap, chosen at construction. Out-of-range access is logged and
// answered with a shared dummy element.
#pragma once

#include "base/Array.h"
#include "base/Log.h"

#include <new>

// Allocates once, without throwing, so a size of zero or less or a failed allocation leaves an
// object with null data and count 0. Indexing checks for that before the range, so callers get a
// reference in every case.
template <typename T>
class ArrayHeap : public Array<T> {
public:
    explicit ArrayHeap(int n) {
        if (n > 0) data = new (std::nothrow) T[n];
        count = data ? n : 0;
    }
    ~ArrayHeap() override {
        delete[] data;
        data = nullptr;
        count = 0;
    }

    ArrayHeap(const ArrayHeap&) = delete;
    ArrayHeap& operator=(const ArrayHeap&) = delete;

    T& operator[](int index) override {
        if (!data) {
            Log::write("Error in ArrayHeap<DATA>::operator[](): this array is not valid.\n");
            return dummy();
        }
        if (index < 0 || index >= count) {
            Log::write("Error in ArrayHeap<DATA>::operator[](): %i is not in the range of 0-%i.\n", index, count);
            return dummy();
        }
        return data[index];
    }
    T* getData() override { return data; }
    int getSize() const override { return count; }

    // One element per element type, shared by all arrays of that type; what a caller writes into
    // it is seen by the next misuse.
    static T& dummy() {
        static T element{};
        return element;
    }

private:
    T* data = nullptr;
    int count = 0;
};
