// The engine object list: owned polymorphic objects that are deleted at process exit. Nothing in
// the program adds to it; the engine's shutdown frees its nodes without deleting the objects.
#pragma once

#include "base/List.h"

class EngineObjects {
public:
    class Object {
    public:
        virtual ~Object() = default;
    };

    // Deletes the objects still listed when the process ends.
    static List<Object*>& list();
};
