// Ogg Vorbis data through libvorbisfile: callbacks over the source's file object, the format
// from the stream information, and decoding to 16-bit signed little-endian samples. Positions
// are in samples.
#include "audio/SoundData.h"

#include "base/FileInterface.h"
#include "base/Log.h"

#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstring>

namespace {
size_t readCallback(void* destination, size_t size, size_t count, void* file) {
    if (size == 0 || count == 0) return 0;
    size_t bytes = size * count;
    if (bytes > size_t(INT_MAX)) bytes = size_t(INT_MAX) / size * size;
    int got = static_cast<FileInterface*>(file)->read(destination, int(bytes));
    return got > 0 ? size_t(got) / size : 0;
}

int seekCallback(void* file, ogg_int64_t offset, int origin) {
    if (offset < INT_MIN || offset > INT_MAX) return -1;
    return static_cast<FileInterface*>(file)->seek(int(offset), origin) < 0 ? -1 : 0;
}

int closeCallback(void* file) {
    static_cast<FileInterface*>(file)->close();
    return 0;
}

long tellCallback(void* file) { return static_cast<FileInterface*>(file)->tell(); }

// Decoding errors that repeat without any sample in between end a read; so does a stream that
// gives nothing right after a restart from its beginning.
const int maxStalls = 16;
}  // namespace

bool Audio::SoundData::openOgg() {
    ov_callbacks callbacks;
    callbacks.read_func = readCallback;
    callbacks.seek_func = seekCallback;
    callbacks.close_func = closeCallback;
    callbacks.tell_func = tellCallback;
    decoder = new OggVorbis_File;
    if (ov_open_callbacks(source, decoder, nullptr, 0, callbacks) != 0) {
        delete decoder;  // not opened: the source is still ours to close
        decoder = nullptr;
        Log::info("not an Ogg Vorbis stream");
        return false;
    }
    vorbis_info* info = ov_info(decoder, -1);
    ogg_int64_t samples = ov_pcm_total(decoder, -1);
    if (!info || info->channels <= 0 || samples < 0 ||
        samples * info->channels * 2 > ogg_int64_t(INT_MAX)) {
        Log::info("Ogg Vorbis stream without a usable length");
        ov_clear(decoder);  // closes the source through the close callback
        delete decoder;
        decoder = nullptr;
        source = nullptr;
        return false;
    }
    format.formatTag = 1;
    format.channels = uint16_t(info->channels);
    format.samplesPerSec = uint32_t(info->rate);
    format.bitsPerSample = 16;
    format.blockAlign = uint16_t(info->channels * 2);
    format.avgBytesPerSec = uint32_t(info->channels * info->rate * 2);
    format.extraSize = 18;
    position = 0;
    dataLength = int32_t(samples * info->channels * 2);
    return true;
}

int Audio::SoundData::readOgg(int bytes, unsigned char* destination, bool loop) {
    int written = 0;
    int stalls = 0;
    bool restarted = false;
    bool readSinceRestart = false;
    while (written < bytes) {
        int section = 0;
        long got = ov_read(decoder, reinterpret_cast<char*>(destination + written), bytes - written,
                           0, 2, 1, &section);
        if (got > 0) {
            written += int(got);
            stalls = 0;
            readSinceRestart = true;
            continue;
        }
        if (got == OV_HOLE && ++stalls < maxStalls) continue;  // a gap in the data: go on
        // End of the stream, or a decoding error.
        if (!loop || (restarted && !readSinceRestart)) break;
        if (ov_pcm_seek(decoder, 0) != 0) break;
        restarted = true;
        readSinceRestart = false;
        stalls = 0;
    }
    if (written < bytes) {
        std::memset(destination + written, 0, bytes - written);
        return written;
    }
    return bytes;
}
