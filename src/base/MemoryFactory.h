// A pool base class: `class Sound : public MemoryFactory<Sound>`. Objects come from blocks of 16
// default-constructed objects and go back to a free list; they are never freed one by one and never
// move, so an object's address stays valid until clear(). A reused object is not constructed again:
// it keeps the state it was given back with. The pool's state exists once per type.
//
// Each object carries one flag in its MemoryFactory base that says whether it is on the free list,
// so releasing an object twice is noticed in constant time, without any allocation, and ignored
// (otherwise two later create() calls would hand the same object to two users).
#pragma once

#include "base/CriticalSection.h"
#include "base/DynArray.h"

#include <type_traits>

template <typename T>
class MemoryFactory {
public:
    static T* create() {
        State& s = state();
        if (s.locking) s.lock.enter();
        T* object;
        if (s.freeCount > 0) {
            --s.freeCount;
            object = s.freeList[s.freeCount];
        } else {
            const int i = s.created++;
            const int block = i / s.blockSize;
            if (block >= s.blockCount) grow(s, block + 1);
            object = &s.blocks[block][i % s.blockSize];
        }
        base(object)->onFreeList = false;
        if (s.locking) s.lock.leave();
        return object;
    }

    static void release(T* object) {
        State& s = state();
        if (s.clearing || !object) return;
        if (s.locking) s.lock.enter();
        if (!base(object)->onFreeList) {
            base(object)->onFreeList = true;
            s.freeList[s.freeCount] = object;
            ++s.freeCount;
        }
        if (s.locking) s.lock.leave();
    }

    // Destroys every object of every block, in use or not. No other thread may use the pool meanwhile.
    static void clear() {
        State& s = state();
        s.clearing = true;
        for (int b = 0; b < s.blockCount; ++b) delete[] s.blocks[b];
        delete[] s.blocks;
        s.blocks = nullptr;
        s.blockCount = 0;
        s.freeList.freeData();
        s.created = 0;
        s.freeCount = 0;
        s.clearing = false;
    }

    // Guards create and release from here on; turned on before other threads use the pool.
    static void enableLocking() { state().locking = true; }

    static int getBlockCount() { return state().blockCount; }
    static int getFreeCount() { return state().freeCount; }

protected:
    MemoryFactory() = default;
    // Copying an object's value must not copy whether it is on the free list.
    MemoryFactory(const MemoryFactory&) {}
    MemoryFactory& operator=(const MemoryFactory&) { return *this; }
    ~MemoryFactory() = default;

private:
    struct State {
        int blockSize = 16;
        int blockCount = 0;
        T** blocks = nullptr;
        int created = 0;
        DynArray<T*> freeList{16};
        int freeCount = 0;
        bool clearing = false;
        bool locking = false;
        CriticalSection lock;
    };

    static State& state() {
        static State s;
        return s;
    }

    static MemoryFactory* base(T* object) {
        static_assert(std::is_base_of<MemoryFactory<T>, T>::value, "T must derive from MemoryFactory<T>");
        return static_cast<MemoryFactory*>(object);
    }

    static void grow(State& s, int count) {
        T** blocks = new T*[count];
        for (int b = 0; b < s.blockCount; ++b) blocks[b] = s.blocks[b];
        for (int b = s.blockCount; b < count; ++b) blocks[b] = new T[s.blockSize];
        delete[] s.blocks;
        s.blocks = blocks;
        s.blockCount = count;
    }

    bool onFreeList = false;
};
