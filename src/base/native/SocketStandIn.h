// Test hooks of the native socket stand-in: make the next library starts or socket creations
// fail, as a missing WinSock or an exhausted system would.
#pragma once

namespace SocketStandIn {
void failLibraryStart(bool fail);
void failSocketCreation(bool fail);
}
