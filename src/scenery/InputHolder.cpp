// The input holder's one object.
#include "scenery/InputHolder.h"

InputHolder& InputHolder::get() {
    static InputHolder holder;
    return holder;
}
