// An array that grows in whole blocks when an index beyond its end is used. It never shrinks on its
// own and does not count used elements: each user keeps its own count beside it. Misuse (a negative
// index, storage that cannot be had) is logged and answered with a shared dummy element, so the
// caller goes on working on a harmless object.
#pragma once

#include "base/Array.h"
#include "base/Log.h"

#include <climits>
#include <new>
#include <utility>

template <typename T>
class DynArray : public Array<T> {
public:
    explicit DynArray(int blockSize) : blockSize(blockSize > 0 ? blockSize : 1) {}
    ~DynArray() override { freeData(); }

    DynArray(const DynArray&) = delete;
    DynArray& operator=(const DynArray&) = delete;

    T& operator[](int index) override {
        if (index < 0) {
            Log::write("Error in DynArray<DATA>::operator[](): the access-position (%i) is negative\n", index);
            return dummy();
        }
        if (index >= allocated) {
            adjust(blocksFor(index));
            if (index >= allocated) return dummy();
        }
        return data[index];
    }
    T* getData() override { return data; }
    int getSize() const override { return allocated; }

    // Grows to the smallest multiple of the block size above n when fewer than n are allocated.
    void reserve(int n) {
        if (allocated < n) adjust(n / blockSize + 1);
    }

    // Makes the storage exactly blocks x block size elements. The kept elements are moved into the
    // new storage, so whatever they own (a String's text, a List's nodes) goes with them.
    void adjust(int blocks) {
        if (blocks <= 0) {
            freeData();
            return;
        }
        T* fresh = blocks <= INT_MAX / blockSize ? new (std::nothrow) T[blocks * blockSize] : nullptr;
        if (!fresh) {
            Log::write("Error in DynArray<DATA>::adjust(): the allocated array pointer is NULL\n");
            return;
        }
        const int count = blocks * blockSize;
        const int kept = count < allocated ? count : allocated;
        for (int i = 0; i < kept; ++i) fresh[i] = std::move(data[i]);
        delete[] data;
        data = fresh;
        allocated = count;
    }

    int blocksFor(int index) const { return index / blockSize + 1; }

    // Destroys the elements and frees the storage; the array can be used again afterwards.
    void freeData() {
        delete[] data;
        data = nullptr;
        allocated = 0;
    }

    // The element every misuse of this array type returns; what a caller writes into it stays.
    static T& dummy() {
        static T element{};
        return element;
    }

private:
    int allocated = 0;
    int blockSize;
    T* data = nullptr;
};
