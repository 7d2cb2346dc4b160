// Sound data: the cache by name, the choice between static and streaming buffers, the pool of
// duplicated static buffers, restoring lost buffers, and writing PCM into buffers.
#include "audio/SoundData.h"

#include "audio/Device.h"
#include "base/FileInterface.h"
#include "base/Log.h"
#include "base/Thread.h"
#include "base/ThreadPlatform.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

namespace {
// A lost buffer is restored at most this many times, 10 ms apart, so that a device held by
// another program cannot hang the caller.
const int maxRestoreAttempts = 20;
}  // namespace

// Names match only when both length and bytes are equal. On a hit the three counts are ignored and
// the definition keeps its source; only a miss hands the source to the new object. Data that
// failed to load is registered too, so a later request for that name gets the same failed object
// instead of a second try.
Audio::SoundData* Audio::SoundData::get(SoundDef& definition, int initial, int maximum, int step) {
    List<SoundData*>& registry = Audio::get().getSoundDataList();
    for (List<SoundData*>::Node* node = registry.first(); node; node = node->next) {
        if (node->element->name.getLength() == definition.name.getLength() &&
            std::memcmp(node->element->name.c_str(), definition.name.c_str(),
                        definition.name.getLength()) == 0)
            return node->element;
    }
    // The constructor takes maximum before initial, the reverse of this method's parameters.
    SoundData* data = new SoundData(definition, maximum, initial, step);
    registry.pushBack(data);
    return data;
}

// The counts are brought into range first: initial lies between 0 and maximum, and step is at
// least 1. A load failure leaves kind at failed, which acquire(), createMaster() and fill() test,
// so the object stays usable but yields no buffer.
Audio::SoundData::SoundData(SoundDef& definition, int maximumCount, int initialCount, int stepCount)
    : name(definition.name),
      kind(definition.kind),
      source(definition.source),
      initial(initialCount > 0 ? initialCount : 0),
      maximum(maximumCount > 0 ? maximumCount : 0),
      step(stepCount > 0 ? stepCount : 1) {
    definition.source = nullptr;
    if (initial > maximum) initial = maximum;
    pool = new Buffer*[maximum > 0 ? maximum : 1];
    Log::enter("Audio::SoundData", "SoundData");
    Log::info("sName: %s", name.c_str());
    if (!source || !source->isOpen()) {
        Log::error("the sound source cannot be opened");
        kind = failed;
        if (source) source->close();
        source = nullptr;
        // This return comes before the lock is created, which is why shrink() tests it for null.
        return;
    }
    lock = new CriticalSection;
    bool ok = false;
    if (kind == wav)
        ok = readWavHeader();
    else if (kind == ogg)
        ok = openOgg();
    if (!ok) {
        kind = failed;
        delete[] memoryData;
        memoryData = nullptr;
        // After a failed openOgg() the source is either null, because ov_clear() closed it, or
        // still open and closed here. The WAV reader leaves closing to this line as well.
        if (source && !decoder) source->close();
        source = nullptr;
        Log::error("the sound cannot be read");
        return;
    }
    Log::info("%i channels, %u Hz, %i bits, %i bytes", format.channels, unsigned(format.samplesPerSec),
              format.bitsPerSample, dataLength);
    Log::leave();
}

Audio::SoundData::~SoundData() {
    // ov_clear() closes the source through the close callback, so only a source without a decoder
    // is closed directly.
    if (decoder) {
        ov_clear(decoder);
        delete decoder;
    } else if (source) {
        source->close();
    }
    // The pool holds idle duplicates only; those handed out must have come back through release()
    // before this runs.
    for (int i = 0; i < idle; ++i) pool[i]->release();
    delete[] memoryData;
    delete[] pool;
    if (master) master->release();
    delete lock;
}

Audio::SoundData* Audio::SoundData::setupBuffers(bool use3D, bool frequencyControl) {
    using namespace BufferFlags;
    description = BufferDescription();
    description.flags = locDefer | globalFocus | ctrlPositionNotify | ctrlVolume;
    if (use3D) description.flags |= mute3DAtMaxDistance | ctrl3D;
    if (frequencyControl) description.flags |= ctrlFrequency;
    // Up to 524288 bytes the sound is static; one byte more makes it stream. The lead-in depends
    // on the sample size alone: 100000 bytes of 16-bit data get 16 / 8 * 128 = 256 bytes of it,
    // hence a buffer of 100256 bytes.
    if (dataLength <= streamBufferBytes) {
        leadIn = format.bitsPerSample / 8 * 128;
        description.bufferBytes = uint32_t(dataLength + leadIn);
        streaming = 0;
    } else {
        streaming = 1;
        description.bufferBytes = streamBufferBytes;
        description.flags |= getCurrentPosition2;
        leadIn = 0;
    }
    description.noVirtualization = use3D;
    // The description points into this object, so it must not be used after the object is gone.
    description.format = &format;
    described = true;
    createInitialBuffers();
    return this;
}

// Does nothing once the master exists, so it can be called again. When a duplicate cannot be made
// the loop ends with fewer than initial, and acquire() makes more on demand.
void Audio::SoundData::createInitialBuffers() {
    if (initial <= 0 || !Audio::get().isEnabled() || master || !described || kind == failed ||
        streaming)
        return;
    if (!createMaster()) return;
    lock->enter();
    // duplicates counts the copies that exist, idle only those waiting in the pool; the difference
    // is in use.
    while (duplicates < initial) {
        Buffer* copy = duplicateMaster();
        if (!copy) break;
        pool[idle++] = copy;
        ++duplicates;
    }
    lock->leave();
}

bool Audio::SoundData::createMaster() {
    Device* device = Audio::get().getDevice();
    if (!device || !described || kind == failed) return false;
    master = device->createBuffer(description);
    if (!master) {
        if (!creationTraced) {
            Log::write("Audio::SoundData: no buffer for \"%s\" (%i channels, flags 0x%X)\n",
                       name.c_str(), format.channels, unsigned(description.flags));
            creationTraced = true;
        }
        return false;
    }
    // Must be done before any duplicate is made: acquire() hands duplicates out unfilled, relying
    // on the master's content.
    fill(master, 0, 0, dataLength, false);
    return true;
}

Audio::Buffer* Audio::SoundData::duplicateMaster() {
    Device* device = Audio::get().getDevice();
    return device && master ? device->duplicate(master) : nullptr;
}

// A streaming sound gets a new buffer each time, outside the pool and its maximum. A static one
// takes an idle duplicate or grows the pool. Null is an ordinary result, for instance when maximum
// duplicates are already in use.
Audio::Buffer* Audio::SoundData::acquire() {
    Device* device = Audio::get().getDevice();
    if (!device || !described || kind == failed) return nullptr;
    if (streaming) {
        Buffer* buffer = device->createBuffer(description);
        if (!buffer && !creationTraced) {
            Log::write("Audio::SoundData: no streaming buffer for \"%s\" (%i channels)\n",
                       name.c_str(), format.channels);
            creationTraced = true;
        }
        return buffer;
    }
    if (!master && !createMaster()) return nullptr;
    Buffer* buffer = nullptr;
    lock->enter();
    if (idle > 0) {
        buffer = pool[--idle];
    } else if (duplicates < maximum) {
        // step new duplicates, one handed out and the rest idle, never more than maximum.
        int count = maximum - duplicates < step ? maximum - duplicates : step;
        // Each new copy pushes the one before it into the pool. With maximum 10, duplicates 8 and
        // step 4, count is 2: the first copy becomes idle, the second is returned, and duplicates
        // reaches 10.
        for (int i = 0; i < count; ++i) {
            Buffer* copy = duplicateMaster();
            if (!copy) break;
            ++duplicates;
            if (buffer) pool[idle++] = buffer;
            buffer = copy;
        }
    }
    lock->leave();
    return buffer;
}

void Audio::SoundData::release(Buffer*& buffer) {
    if (!buffer) return;
    // Without a device the buffer is only forgotten, not called.
    if (!Audio::get().getDevice()) {
        buffer = nullptr;
        return;
    }
    if (streaming) {
        buffer->release();
    } else {
        lock->enter();
        if (idle < maximum) {
            pool[idle++] = buffer;
        } else {
            buffer->release();
            --duplicates;
        }
        lock->leave();
    }
    buffer = nullptr;
}

// Frees one step per call and never takes idle below initial. With initial 4, step 2 and 7 idle,
// the first call leaves 5; the next does nothing, as 5 - 4 is less than 2.
void Audio::SoundData::shrink() {
    if (!lock) return;
    lock->enter();
    if (idle - initial >= step) {
        for (int i = 0; i < step; ++i) pool[--idle]->release();
        duplicates -= step;
    }
    lock->leave();
}

// An unreadable status counts as not lost. Only stillLost is worth waiting for; another failure
// gives up at once. The wait can total about 200 ms, during which play() keeps its object's lock.
int Audio::SoundData::restore(Buffer* buffer) {
    uint32_t status = 0;
    if (!buffer || !buffer->getStatus(status) || !(status & Buffer::statusBufferLost)) return 0;
    for (int attempt = 0; attempt < maxRestoreAttempts; ++attempt) {
        Buffer::RestoreResult result = buffer->restore();
        if (result == Buffer::restored) return 1;
        if (result != Buffer::stillLost) break;
        ThreadPlatform::sleep(10);
    }
    Log::write("Audio::SoundData: a lost buffer of \"%s\" could not be restored\n", name.c_str());
    return -1;
}

void Audio::SoundData::seek(int target) {
    if (target < 0) target = 0;
    if (kind == ogg) {
        if (decoder) ov_pcm_seek(decoder, target);
        return;
    }
    if (target > dataLength) target = dataLength;
    // position has two meanings. For data in memory it is the read cursor; for data left in the
    // source it is the file offset where the PCM begins, and the file's own position is the
    // cursor. With PCM at 44, target 1000 seeks to 1044, and tell() subtracts the 44 again.
    if (memoryData)
        position = target;
    else if (source)
        source->seek(position + target, 0);
}

int Audio::SoundData::tell() {
    if (kind == ogg) return decoder ? int(ov_pcm_tell(decoder)) : 0;
    if (memoryData) return position;
    return source ? source->tell() - position : 0;
}

// For 16-bit stereo Ogg Vorbis, byte 262144 is sample 262144 / 4 = 65536; for WAV it stays 262144.
int Audio::SoundData::positionOfByte(int bytes) const {
    return kind == ogg && format.blockAlign ? bytes / format.blockAlign : bytes;
}

// Returns the bytes of sound written, without lead-in or padding. A streaming caller takes less
// than it asked for as the end of the data, and failures return 0. A static buffer is always
// rewritten whole, whatever offset and bytes say.
int Audio::SoundData::fill(Buffer* buffer, int from, uint32_t offset, int bytes, bool loop) {
    uint32_t status = 0;
    if (!buffer || kind == failed || !buffer->getStatus(status)) return 0;
    if (restore(buffer) < 0) return 0;
    uint32_t lockOffset = offset;
    uint32_t lockBytes = uint32_t(bytes);
    if (!streaming) {
        lockOffset = 0;
        lockBytes = uint32_t(leadIn + dataLength);
    }
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0;
    uint32_t secondBytes = 0;
    if (lockBytes == 0 ||
        !buffer->lock(lockOffset, lockBytes, &first, &firstBytes, &second, &secondBytes))
        return 0;
    unsigned char* out = static_cast<unsigned char*>(first);
    uint32_t room = firstBytes;
    if (!streaming) {
        uint32_t zeros = uint32_t(leadIn) < room ? uint32_t(leadIn) : room;
        std::memset(out, 0, zeros);
        out += zeros;
        room -= zeros;
    }
    // Sound objects sharing this data also share its one read position, so each fill first seeks
    // to the caller's own.
    seek(from);
    int result = room > 0 ? readPCM(int(room), out, loop) : 0;
    if (second && secondBytes > 0) result += readPCM(int(secondBytes), second, loop);
    buffer->unlock(first, firstBytes, second, secondBytes);
    return result;
}

// A kind that cannot be decoded gives zero bytes and the result 0, so the destination never keeps
// stale content.
int Audio::SoundData::readPCM(int bytes, void* destination, bool loop) {
    if (bytes <= 0 || !destination) return 0;
    unsigned char* out = static_cast<unsigned char*>(destination);
    if (kind == wav) return readWav(bytes, out, loop);
    if (kind == ogg && decoder) return readOgg(bytes, out, loop);
    std::memset(out, 0, bytes);
    return 0;
}
