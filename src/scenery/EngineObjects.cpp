// The engine object list.
#include "scenery/EngineObjects.h"

List<EngineObjects::Object*>& EngineObjects::list() {
    static List<Object*> objects;
    return objects;
}
