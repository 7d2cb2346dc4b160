// The bytes of the clipboard formats in which the shell exchanges files: the drop list
// (CF_HDROP), the shell's id list array ("Shell IDList Array") and the preferred drop effect
// ("Preferred DropEffect"). Built and read here as plain bytes, so the layouts are checked
// without a clipboard; the Windows clipboard code only copies them in and out.
#pragma once

#include "workspace/Workspace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Workspace::ClipboardFormats {
public:
    using Bytes = std::vector<uint8_t>;

    // DROPFILES: the offset of the names, the drop point, the non-client flag, the wide flag.
    static constexpr int kDropFilesHeader = 20;
    // DROPEFFECT_LINK, set in the preferred effect beside copy (1) or move (2).
    static constexpr int kEffectLink = 4;
    // The longest name a drop list may hold, in characters (MAX_PATH less its terminator).
    static constexpr int kMaxNameLength = 259;

    // A wide drop list: the header, each path followed by a zero unit, one more zero unit.
    static Bytes dropFiles(const std::vector<std::u16string>& paths);
    // The names of a drop list, wide or narrow (only one of the lists is filled). False for a
    // record too short for its header or whose names run past its end; over-long names are
    // left out.
    static bool readDropFiles(const uint8_t* data, size_t size, std::vector<std::u16string>& wide,
                              std::vector<std::string>& narrow);

    // A CIDA record whose parent is the desktop root (the empty list) and whose items are the
    // given absolute id lists (each without its terminator), so an item keeps its own folder.
    static Bytes idListArray(const std::vector<Bytes>& items);

    // The preferred drop effect value: the effect with kEffectLink, as a little-endian int32.
    static Bytes dropEffect(int effect);
    // The stored effect, -1 when the record is shorter than an int32.
    static int readDropEffect(const uint8_t* data, size_t size);
};
