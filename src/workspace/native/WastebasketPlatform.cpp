// The wastebasket's platform side in the portable build: no sound scheme, no sound, no device;
// environment variables from the process environment.
#include "workspace/WastebasketPlatform.h"

#include <cstdlib>
#include <string>

namespace WastebasketPlatform {

SchemeResult readSchemeValue(const char*, char*, uint32_t, uint32_t& got) {
    got = 0;
    return schemeNoKey;
}

String expandEnvironment(const String& text) {
    const std::string in = text.c_str();
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        const size_t open = in.find('%', i);
        const size_t close = open == std::string::npos ? std::string::npos : in.find('%', open + 1);
        if (close == std::string::npos) {
            out += in.substr(i);
            break;
        }
        const std::string name = in.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        out += in.substr(i, open - i);
        if (value) {
            out += value;
            i = close + 1;
        } else {
            // Unknown: the text stays, and the closing mark may open the next name.
            out += in.substr(open, close - open);
            i = close;
        }
    }
    return String(out.c_str());
}

void playSoundFile(const String&) {}

void beginDrawModulate(Entity::MeshPart*) {}
void beginDrawAddSigned(Entity::MeshPart*) {}
void endDraw(Entity::MeshPart*) {}
void clearDepth() {}

}  // namespace WastebasketPlatform
