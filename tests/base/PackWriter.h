// Test helper: builds ".pack" archives (the program itself only reads them). plain() gives the
// decoded bytes, so tests can damage them before encode() applies the substitution.
#pragma once

#include "TestFiles.h"
#include "base/Coding.h"

#include <string>
#include <utility>
#include <vector>

struct PackWriter {
    std::vector<std::pair<std::string, std::string>> members;

    PackWriter& add(const std::string& name, const std::string& data) {
        members.emplace_back(name, data);
        return *this;
    }
    std::string plain() const {
        std::string bytes("_PACK_", 6);
        bytes += '\0';
        bytes += int32(int(members.size()));
        for (const auto& m : members)
            bytes += int32(int(m.first.size())) + m.first + int32(int(m.second.size())) + m.second;
        return bytes;
    }
    static std::string encode(std::string bytes) {
        for (char& c : bytes) c = char(Coding::encode((unsigned char)c));
        return bytes;
    }
    void save(const std::string& path) const { writeBytes(path, encode(plain())); }
};
