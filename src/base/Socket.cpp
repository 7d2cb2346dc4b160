// Socket lifetime and the process-wide use count of the sockets library.
#include "base/Socket.h"

namespace {
int g_libraryUsers = 0;

void releaseLibrary() {
    if (--g_libraryUsers == 0) SocketPlatform::stopLibrary();
}
}  // namespace

namespace Network {

Socket::Socket() {
    if (g_libraryUsers == 0 && !SocketPlatform::startLibrary()) throw "Could not start WSA";
    ++g_libraryUsers;
    handle = SocketPlatform::create();
    if (handle == SocketPlatform::invalid) {
        // No destructor runs for a failed construction: give the library back here.
        releaseLibrary();
        throw "INVALID_SOCKET";
    }
}

Socket::~Socket() {
    SocketPlatform::close(handle);
    releaseLibrary();
}

int Socket::getLibraryUsers() { return g_libraryUsers; }

}  // namespace Network
