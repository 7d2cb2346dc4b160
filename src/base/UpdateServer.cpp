// Reading the update server from the registry, each value checked on its own so that a damaged
// host keeps a good port and the other way round.
#include "base/UpdateServer.h"

#include "base/Log.h"
#include "base/RegistryPlatform.h"

#include <cstdint>
#include <cstring>

namespace Network {

const char* const defaultUpdateHost = "update.veldana.example";
const char* const updatePath = "/Download/Version.dat";
const char* const updateHostValue = "UpdateHost";
const char* const updatePortValue = "UpdatePort";

namespace {

const int kHostBytes = 256;  // 255 characters and the terminating zero

bool exists(const char* valueName, Registry::Key key, uint32_t* size) {
    return key && RegistryPlatform::querySize(key, valueName, size);
}

void readHost(Registry::Key key, String& host) {
    uint32_t size = 0;
    if (!exists(updateHostValue, key, &size)) return;
    char bytes[kHostBytes] = {};
    const int32_t length = Registry::readRecord(updateHostValue, bytes, kHostBytes, key);
    // One terminating zero at the very end and at least one character before it.
    if (length < 2 || bytes[length - 1] != 0 || std::strlen(bytes) != size_t(length - 1)) {
        Log::write("Network::UpdateServer: value [%s] of %u bytes is no terminated host name; "
                   "the default host %s stays.\n",
                   updateHostValue, (unsigned)size, defaultUpdateHost);
        return;
    }
    host = bytes;
}

void readPort(Registry::Key key, int& port) {
    uint32_t size = 0;
    if (!exists(updatePortValue, key, &size)) return;
    uint8_t bytes[4] = {};
    if (Registry::readValue(updatePortValue, bytes, 4, key) != 4) {
        Log::write("Network::UpdateServer: value [%s] has %u bytes instead of 4; the default "
                   "port %i stays.\n",
                   updatePortValue, (unsigned)size, defaultUpdatePort);
        return;
    }
    const uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                           uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    if (value == 0 || value > 65535) {
        Log::write("Network::UpdateServer: value [%s] %u is no port; the default port %i "
                   "stays.\n",
                   updatePortValue, (unsigned)value, defaultUpdatePort);
        return;
    }
    port = int(value);
}

}  // namespace

UpdateServer UpdateServer::read(Registry::Key key) {
    UpdateServer server;
    server.host = defaultUpdateHost;
    readHost(key, server.host);
    readPort(key, server.port);
    return server;
}

}  // namespace Network
