// The platform side of the network classes: WinSock 2 on Windows, POSIX sockets natively.
// Every wait is bounded by the time-out the caller passes.
#pragma once

#include <cstdint>

namespace SocketPlatform {

using Handle = intptr_t;
const Handle invalid = -1;

bool startLibrary();  // WSAStartup asking for version 2.0
void stopLibrary();   // WSACleanup
Handle create();      // an IPv4 stream socket; invalid on failure
void close(Handle handle);

// Resolves host (gethostbyname) into a 16-byte IPv4 socket address with the port.
bool resolve(const char* host, int port, unsigned char address[16]);
// Connects within timeoutMs; then sets the send and receive time-outs of the socket.
bool connect(Handle handle, const unsigned char address[16], int timeoutMs, int sendTimeoutMs,
             int receiveTimeoutMs);
// Sends all count bytes; false when the connection fails or the send time-out passes.
bool send(Handle handle, const char* data, int count);

enum { Closed = 0, Failed = -1, TimedOut = -2 };
// Waits at most timeoutMs for bytes, then receives up to count of them: the number received,
// or Closed (the peer ended the connection), Failed or TimedOut.
int receive(Handle handle, char* buffer, int count, int timeoutMs);

uint32_t milliseconds();  // a monotonic millisecond clock for the overall deadline

}  // namespace SocketPlatform
