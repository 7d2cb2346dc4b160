// The damaged forms a stored registry value can take, made from a good value that differs from
// the default: empty, one byte short, one byte long (so a reader that ignores the size would
// take the good value and show it), and every byte 0xFF. Tests of each reader write every form
// and check that the reader keeps its default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DamagedValue {
    std::string form;
    std::vector<uint8_t> bytes;
};

inline std::vector<DamagedValue> damagedForms(const std::vector<uint8_t>& good,
                                              bool withAllOnes = true) {
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<DamagedValue> forms = {
        {"empty", {}},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"one byte long", longer},
    };
    // Some values (colours) take any four bytes, so all 0xFF is a value like any other there.
    if (withAllOnes) forms.push_back({"all 0xFF", std::vector<uint8_t>(good.size(), 0xFF)});
    return forms;
}
