// WAV data: the RIFF chunk walk that finds "fmt " and "data" (other chunks such as LIST or fact
// are skipped), the checks of the format and of the data length against the file, and reading
// PCM from memory or from the source with or without looping.
#include "audio/SoundData.h"

#include "base/FileInterface.h"
#include "base/Log.h"

#include <cstdint>
#include <cstring>

namespace {
// Assembling single bytes makes the result independent of the host's byte order and of alignment:
// 44 AC 00 00 in hex gives 0xAC44, which is 44100.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

// On success the PCM is either in memory with position 0, or still in the source with position at
// its first byte. On failure the constructor closes the source and frees memoryData.
bool Audio::SoundData::readWavHeader() {
    unsigned char riff[12];
    source->seek(0, 0);
    if (source->read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        Log::info("not a RIFF WAVE file");
        return false;
    }
    // 64-bit arithmetic keeps the sums below from overflowing, since a chunk may claim up to
    // 4294967295 bytes.
    const int64_t fileSize = source->size();
    bool haveFormat = false;
    int64_t chunk = 12;
    for (;;) {
        unsigned char header[8];
        if (source->seek(int(chunk), 0) != chunk || source->read(header, 8) != 8) break;
        const int64_t size = le32(header + 4);
        const int64_t body = chunk + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // 16 bytes of PCM format; 18 when a writer adds the (empty) extra-size field.
            if (size != 16 && size != 18) {
                Log::info("format chunk of %u bytes", unsigned(size));
                return false;
            }
            unsigned char f[16];
            if (source->read(f, 16) != 16) break;
            format.formatTag = le16(f);
            format.channels = le16(f + 2);
            format.samplesPerSec = le32(f + 4);
            format.avgBytesPerSec = le32(f + 8);
            format.blockAlign = le16(f + 12);
            format.bitsPerSample = le16(f + 14);
            format.extraSize = 18;
            if (format.formatTag != 1) {
                Log::info("format tag %u is not PCM", unsigned(format.formatTag));
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // The format must come before the data; a data chunk met first ends the walk as a
            // failure.
            if (!haveFormat) break;
            // Checked before the size is narrowed to 32 signed bits.
            if (size > fileSize - body) {
                Log::info("data length %u beyond the end of the file (%i bytes)", unsigned(size),
                          int(fileSize));
                return false;
            }
            dataLength = int32_t(size);
            // From 204800 bytes on the PCM stays in the source. With a 16-byte format chunk
            // directly followed by the data, position becomes 12 + 8 + 16 + 8 = 44.
            if (dataLength >= memoryLimit) {
                position = int32_t(body);
                source->seek(position, 0);
                return true;
            }
            memoryData = new unsigned char[dataLength > 0 ? dataLength : 1];
            if (source->read(memoryData, dataLength) != dataLength) {
                Log::info("data shorter than its length");
                return false;
            }
            position = 0;
            return true;
        }
        if (size > fileSize - body) break;
        // A 5-byte chunk whose body starts at 44 puts the next header at 44 + 5 + 1 = 50. Each
        // round advances by at least the 8 header bytes, so the walk ends.
        chunk = body + size + (size & 1);  // chunks are padded to even sizes
    }
    Log::info(haveFormat ? "no data chunk" : "no format chunk");
    return false;
}

// Reads up to the end of the data without wrapping; 0 means that nothing is left or the read
// failed.
int Audio::SoundData::readWavOnce(int bytes, unsigned char* destination) {
    if (memoryData) {
        int remaining = dataLength - position;
        int take = bytes < remaining ? bytes : remaining;
        if (take <= 0) return 0;
        std::memcpy(destination, memoryData + position, take);
        position += take;
        return take;
    }
    // Limits the read to the PCM, so chunks after it are not played. With 300000 bytes starting at
    // 44 and the file at 290044, 10000 remain.
    int remaining = dataLength - (source->tell() - position);
    int take = bytes < remaining ? bytes : remaining;
    if (take <= 0) return 0;
    int got = source->read(destination, take);
    return got > 0 ? got : 0;
}

void Audio::SoundData::rewindWav() {
    if (memoryData)
        position = 0;
    else
        source->seek(position, 0);
}

// Always fills the whole destination, but returns only the bytes of sound. When looping, 300 bytes
// of data read from 200 with a request for 500 give 100, then 300, then 100, and leave the
// position at 100.
int Audio::SoundData::readWav(int bytes, unsigned char* destination, bool loop) {
    int written = readWavOnce(bytes, destination);
    if (written >= bytes) return bytes;
    if (!loop) {
        std::memset(destination + written, 0, bytes - written);
        // The next read starts at the beginning, and tell() gives 0 after a short read.
        rewindWav();
        return written;
    }
    while (written < bytes) {
        rewindWav();
        int more = readWavOnce(bytes - written, destination + written);
        if (more <= 0) {  // empty or unreadable data: end here rather than loop for ever
            std::memset(destination + written, 0, bytes - written);
            return written;
        }
        written += more;
    }
    return bytes;
}
