// The update server named by the program's registry key: the default without values, stored
// values, damaged values falling back with a trace line, and a fetch from a local server that
// the values point at. Natively on the in-memory store, under Wine on the real registry.
#include "base/UpdateServer.h"

#include "LogCapture.h"
#include "base/FileArray.h"
#include "base/HTTPClient.h"
#include "base/RegistryPlatform.h"
#include "base/RegistryTestSupport.h"
#include "base/TestServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Network::UpdateServer;

Bytes text(const std::string& value) {  // the host as the program stores it: with its zero
    Bytes bytes(value.begin(), value.end());
    bytes.push_back(0);
    return bytes;
}

Bytes number(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

const Bytes absent = {0xFF, 0xEE, 0xDD};  // marker: the value is not stored

class UpdateServerTest : public ::testing::Test {
protected:
    std::string keyName = RegistryTestSupport::uniqueName("UpdateServer");
    Registry::Key key = nullptr;

    void SetUp() override {
        RegistryTestSupport::removeKey(keyName);
        key = Registry::openKey(keyName.c_str(), true);
        ASSERT_NE(key, nullptr);
    }
    void TearDown() override {
        Registry::closeKey(key);
        RegistryTestSupport::removeKey(keyName);
    }
    void put(const char* valueName, const Bytes& bytes) {
        if (bytes == absent)
            RegistryPlatform::deleteValue(key, valueName);
        else
            Registry::writeBinary(valueName, bytes.data(), int32_t(bytes.size()), key);
    }
};

TEST_F(UpdateServerTest, StoredValuesAndDamagedOnes) {
    const std::string fallback = Network::defaultUpdateHost;
    struct Case {
        Bytes host;
        Bytes port;
        std::string expectedHost;
        int expectedPort;
        const char* tracedValue;  // the value named in the trace line, or null for no line
    } cases[] = {
        {absent, absent, fallback, 80, nullptr},
        {text("127.0.0.1"), number(8080), "127.0.0.1", 8080, nullptr},
        {text("a"), number(65535), "a", 65535, nullptr},
        {text(std::string(255, 'h')), number(1), std::string(255, 'h'), 1, nullptr},
        {absent, number(81), fallback, 81, nullptr},
        {text("localhost"), absent, "localhost", 80, nullptr},
        {{'h', 'o', 's', 't'}, absent, fallback, 80, "UpdateHost"},  // not terminated
        {text(""), absent, fallback, 80, "UpdateHost"},
        {{}, absent, fallback, 80, "UpdateHost"},
        {{'a', 0, 'b', 0}, absent, fallback, 80, "UpdateHost"},
        {text(std::string(256, 'h')), absent, fallback, 80, "UpdateHost"},
        {absent, number(0), fallback, 80, "UpdatePort"},
        {absent, number(65536), fallback, 80, "UpdatePort"},
        {absent, number(0xFFFFFFFFu), fallback, 80, "UpdatePort"},
        {absent, {0x50, 0x1F}, fallback, 80, "UpdatePort"},
        {absent, {0x50, 0x1F, 0, 0, 0, 0, 0, 0}, fallback, 80, "UpdatePort"},
        // Each value stands on its own: a damaged one does not discard the other.
        {text("10.0.0.1"), number(70000), "10.0.0.1", 80, "UpdatePort"},
        {{'x'}, number(8000), fallback, 8000, "UpdateHost"},
    };
    for (const Case& c : cases) {
        const std::string what = "host of " + std::to_string(c.host.size()) + " bytes, port of " +
                                 std::to_string(c.port.size()) + " bytes, expecting " +
                                 c.expectedHost.substr(0, 20) + ":" +
                                 std::to_string(c.expectedPort);
        put(Network::updateHostValue, c.host);
        put(Network::updatePortValue, c.port);
        LogCapture log;
        const UpdateServer server = UpdateServer::read(key);
        EXPECT_EQ(std::string(server.host.c_str()), c.expectedHost) << what;
        EXPECT_EQ(server.port, c.expectedPort) << what;
        if (c.tracedValue) {
            EXPECT_EQ(log.count(std::string("[") + c.tracedValue + "]"), 1) << what << log.lines();
            EXPECT_EQ(log.count("Network::UpdateServer"), 1) << what << log.lines();
        } else {
            EXPECT_EQ(log.count("Network::UpdateServer"), 0) << what << log.lines();
        }
    }

    const UpdateServer none = UpdateServer::read(nullptr);
    EXPECT_EQ(std::string(none.host.c_str()), fallback);
    EXPECT_EQ(none.port, 80);
}

// The values point the update request at a server of the test's own: the request line asks for
// the version file and the body comes back.
TEST_F(UpdateServerTest, TheRequestGoesToTheServerTheValuesName) {
    TestServer local({{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n1.22", 0}});
    put(Network::updateHostValue, text("127.0.0.1"));
    put(Network::updatePortValue, number(uint32_t(local.getPort())));

    const UpdateServer server = UpdateServer::read(key);
    FileArray* file =
        Network::HTTPClient::fetchFile(server.host.c_str(), server.port, Network::updatePath);
    ASSERT_NE(file, nullptr);
    std::string body((size_t)file->size(), '\0');
    if (!body.empty()) file->read(&body[0], file->size());
    file->close();
    delete file;
    EXPECT_EQ(body, "1.22");
    EXPECT_EQ(local.getRequest(),
              "GET /Download/Version.dat HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

}  // namespace
