// Where the update check asks for the newest version: the host and port come from two values of
// the program's registry key, so that a test or an administrator can point the check at another
// server. Missing values give the default server quietly; damaged ones give it with a trace line.
#pragma once

#include "base/Registry.h"
#include "base/String.h"

namespace Network {

extern const char* const defaultUpdateHost;
const int defaultUpdatePort = 80;
extern const char* const updatePath;  // "/Download/Version.dat"

// The registry values, both REG_BINARY like every value of the program's key: "UpdateHost" is
// the host name with its terminating zero (at most 255 characters), "UpdatePort" a
// little-endian 32-bit number from 1 to 65535.
extern const char* const updateHostValue;
extern const char* const updatePortValue;

struct UpdateServer {
    String host;
    int port = defaultUpdatePort;

    // The server named by the values under key (null: the default server).
    static UpdateServer read(Registry::Key key);
};

}  // namespace Network
