// Clipboard format bytes.
#include "workspace/ClipboardFormats.h"

namespace {

using Bytes = Workspace::ClipboardFormats::Bytes;

// Appends the low byte first whatever the machine's own byte order, so 20 becomes 14 00 00 00 in
// hex.
void put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Overwrites four bytes that must already be in the buffer; idListArray reserves them with put32
// and fills them in once the offsets are known.
void set32(Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

uint32_t get32(const uint8_t* p) {
    // Reading byte by byte needs no alignment, and widening before the shift keeps a top byte of
    // 0x80 or more out of the sign bit of an int. The caller makes sure that four bytes are there.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

Bytes Workspace::ClipboardFormats::dropFiles(const std::vector<std::u16string>& paths) {
    Bytes out;
    put32(out, kDropFilesHeader);
    put32(out, 0);  // drop point x
    put32(out, 0);  // drop point y
    put32(out, 0);  // fNC
    put32(out, 1);  // fWide
    // A path must not be empty, because its lone terminator would read as the end of the list. One
    // path of three units gives 20 + 6 + 2 + 2 = 30 bytes, and no paths at all give 22.
    for (const std::u16string& path : paths) {
        for (char16_t unit : path) {
            out.push_back(uint8_t(unit));
            out.push_back(uint8_t(unit >> 8));
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

bool Workspace::ClipboardFormats::readDropFiles(const uint8_t* data, size_t size,
                                                std::vector<std::u16string>& wide,
                                                std::vector<std::string>& narrow) {
    wide.clear();
    narrow.clear();
    if (!data || size < size_t(kDropFilesHeader)) return false;
    const size_t start = get32(data);
    // Offset 16 is the fifth value of the header, the wide flag that dropFiles writes as 1. The
    // size test above covers this read.
    const bool isWide = get32(data + 16) != 0;
    if (start < size_t(kDropFilesHeader) || start > size) return false;
    const size_t unit = isWide ? 2 : 1;
    size_t at = start;
    for (;;) {
        if (at + unit > size) return false;  // no final terminator inside the record
        std::u16string wideName;
        std::string narrowName;
        size_t length = 0;
        for (;; ++length, at += unit) {
            // Names finished before the record breaks off stay in the output list, so a caller
            // should use the lists only after true.
            if (at + unit > size) return false;
            const unsigned value = isWide ? unsigned(data[at]) | unsigned(data[at + 1]) << 8
                                          : unsigned(data[at]);
            if (value == 0) break;
            if (isWide)
                wideName.push_back(char16_t(value));
            else
                narrowName.push_back(char(value));
        }
        at += unit;
        if (length == 0) return true;  // the empty name that ends the list
        // The position is already past the terminator, so reading goes on with the next name. 259
        // units are kept, 260 are skipped.
        if (length > size_t(kMaxNameLength)) continue;
        if (isWide)
            wide.push_back(wideName);
        else
            narrow.push_back(narrowName);
    }
}

Bytes Workspace::ClipboardFormats::idListArray(const std::vector<Bytes>& items) {
    const uint32_t count = uint32_t(items.size());
    Bytes out;
    put32(out, count);
    // One offset more than there are items, because the parent comes first.
    for (uint32_t i = 0; i <= count; ++i) put32(out, 0);
    // The parent: the empty list, only its terminator.
    set32(out, 4, uint32_t(out.size()));
    out.push_back(0);
    out.push_back(0);
    for (uint32_t i = 0; i < count; ++i) {
        // The count takes bytes 0 to 3 and the parent's offset 4 to 7, so item offsets begin at 8.
        // With two items of 10 and 3 bytes, the parent lies at 16, the first item at 18 and the
        // second at 18 + 10 + 2 = 30.
        set32(out, 8 + 4 * i, uint32_t(out.size()));
        out.insert(out.end(), items[i].begin(), items[i].end());
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

Bytes Workspace::ClipboardFormats::dropEffect(int effect) {
    Bytes out;
    // Copy (1) is stored as 5 and move (2) as 6, so readers have to test single bits, not compare
    // the whole value.
    put32(out, uint32_t(effect | kEffectLink));
    return out;
}

int Workspace::ClipboardFormats::readDropEffect(const uint8_t* data, size_t size) {
    if (!data || size < 4) return -1;
    return int(get32(data));
}
