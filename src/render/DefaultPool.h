// Every object that lives in Direct3D's default pool (render targets, the shared depth surface,
// dynamic buffers, dynamic environment maps, baked shadow maps) registers here. A device Reset
// fails while any of them is alive, so the reset releases them all through this list, checks
// that none is left and re-creates them after the Reset.
#pragma once

#include "base/List.h"

class DefaultPool {
public:
    class Object {
    public:
        virtual ~Object() = default;
        // Releases what the object holds in the default pool (nothing when it holds nothing).
        virtual void releaseDefault() = 0;
        // Creates it again after a Reset; false (and a trace line) when that failed.
        virtual bool recreateDefault() = 0;
        // True while the object holds a default-pool resource.
        virtual bool holdsDefault() const = 0;
    };

    // Objects re-created after the device's default states are set (they draw while they are
    // rebuilt) register as late.
    static void add(Object* object, bool late = false);
    static void remove(Object* object);
    static int getCount();

    static void releaseAll();
    // Re-creates the ordinary objects, then (lateOnes) the late ones; returns the failures.
    static int recreateAll(bool lateOnes);
    // Registered objects that still hold a default-pool resource.
    static int liveCount();

private:
    struct Entry {
        Object* object;
        bool late;
    };
    static List<Entry*>& entries();
};
