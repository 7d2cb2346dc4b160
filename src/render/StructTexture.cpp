// StructTexture's handle and record bookkeeping: registration, release with the last user,
// destruction of a record with all its handles, the global list and sharing by file name.
#include "render/StructTexture.h"

#include "base/Log.h"

using StoredTexture = StructTexture::StoredTexture;

namespace {

// Shares texture records among handles through a user list in each record. A handle on a listed
// record keeps its list node in userNode, while one on the default record has none, which tells
// release and destroyTexture that there is nothing to give up. A listed record deletes itself when
// its last user leaves or when destroy is called, and destruction sends the remaining handles back
// to the default record.
StoredTexture& defaultRecord() {
    static StoredTexture record;
    return record;
}

}  // namespace

List<StoredTexture*>& StoredTexture::storedTextures() {
    static List<StoredTexture*> list;
    return list;
}

uint32_t StoredTexture::nextSerial() {
    static uint32_t last = 0;
    // Counting starts at 1, so 0 is not handed out until the counter wraps.
    return ++last;
}

uint32_t& StoredTexture::writes() {
    static uint32_t count = 0;
    return count;
}

StoredTexture* StoredTexture::append() {
    StoredTexture* record = new StoredTexture();
    record->listNode = storedTextures().pushBack(record);
    return record;
}

StoredTexture* StoredTexture::findFile(const String& fileName) {
    for (auto* node = storedTextures().first(); node; node = node->next)
        if (node->element->fromFile && node->element->hasName(fileName)) return node->element;
    return nullptr;
}

StoredTexture::~StoredTexture() {
    releaseTextures();
    delete name;
    name = nullptr;
    // detach resets only the handle's own fields and leaves this list alone, so the walk stays
    // valid; the nodes go afterwards, without deleting the handles.
    for (auto* node = users.first(); node; node = node->next) node->element->detach();
    users.clear(false);
}

List<StructTexture*>::Node* StoredTexture::addUser(StructTexture* handle) { return users.pushBack(handle); }

void StoredTexture::removeUser(List<StructTexture*>::Node* node) {
    users.removeNode(node, false);
    // A record without a list node is not deleted here, even with no users left.
    if (users.getCount() == 0 && listNode) {
        storedTextures().removeNode(listNode, false);
        listNode = nullptr;
        // The record is gone after this, so callers must not touch it again.
        delete this;
    }
}

void StoredTexture::destroy() {
    for (auto* node = users.first(); node; node = node->next) node->element->detach();
    users.clear(false);
    if (listNode) {
        storedTextures().removeNode(listNode, false);
        listNode = nullptr;
        delete this;
    }
}

void StoredTexture::setName(const String& text) {
    if (!name) name = new String();
    name->assign(text);
}

void StoredTexture::freeAll() {
    List<StoredTexture*>& list = storedTextures();
    // Starts from the front each time, because the node just visited has been removed.
    while (auto* node = list.first()) {
        StoredTexture* record = node->element;
        list.removeNode(node, false);
        record->listNode = nullptr;
        delete record;
    }
}

StructTexture::StructTexture() : stored(getDefault()) {}

StructTexture::StructTexture(const StructTexture& other) : stored(getDefault()) { showRecord(other.stored); }

StructTexture::~StructTexture() { release(); }

StructTexture& StructTexture::operator=(const StructTexture& other) {
    if (other.stored != stored) showRecord(other.stored);
    return *this;
}

StoredTexture* StructTexture::getDefault() { return &defaultRecord(); }

void StructTexture::detach() {
    userNode = nullptr;
    stored = getDefault();
}

void StructTexture::release() {
    if (!userNode) return;
    // detach clears both fields, so they are copied first. It runs before removeUser because that
    // call may delete the record.
    StoredTexture* record = stored;
    List<StructTexture*>::Node* node = userNode;
    detach();
    record->removeUser(node);
}

void StructTexture::showRecord(StoredTexture* record) {
    // Registering first keeps a record alive that this handle was the last user of.
    List<StructTexture*>::Node* node = nullptr;
    // For the only user of a record shown again, the count goes from 1 to 2 and back to 1 instead
    // of reaching 0. Null and the default record are not registered, and the handle ends on the
    // default.
    if (record && record != getDefault()) node = record->addUser(this);
    release();
    if (node) {
        userNode = node;
        stored = record;
    }
}

void StructTexture::destroyTexture() {
    if (!userNode) return;
    // Ends the record for all of its handles, not just this one.
    stored->destroy();
}

bool StructTexture::shareLoaded(const String& fileName) {
    StoredTexture* record = StoredTexture::findFile(fileName);
    if (!record) return false;
    if (record != stored) showRecord(record);
    Log::info("was already loaded...");
    return true;
}
