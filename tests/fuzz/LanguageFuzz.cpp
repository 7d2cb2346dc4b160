// Language files: the bytes as one package's file, then every relation looked up by its key,
// which must find that relation's text.
#include "FuzzSupport.h"
#include "base/Language.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    Language& store = Language::get();
    // clear() keeps the package slots, so the first one is reused for every input.
    static const int index = store.addLanguage(String("Fuzz"));
    store.clear();
    fuzz::MemoryFile memory(data, size);
    store.parse(memory.file(), index);
    for (auto* node = store.getRelations(index)->first(); node; node = node->next) {
        const Language::Relation& relation = *node->element;
        if (relation.key.getLength() > 127 || relation.text.getLength() > 2047) std::abort();
        if (!(store.getText(relation.key, index) == relation.text)) std::abort();
    }
    return 0;
}
