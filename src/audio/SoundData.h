// One loaded sound, shared by every sound object that plays it and cached by name. WAV data is
// parsed here, Ogg Vorbis decoded through libvorbisfile, both over the program's file layer.
// Short sounds get one static buffer (a lead-in of silence, then the whole sound) duplicated
// into a pool so that many copies play at once; long sounds stream through a 512 KiB buffer
// that the sound object's thread refills half by half.
#pragma once

#include "audio/Audio.h"
#include "audio/WaveFormat.h"
#include "base/CriticalSection.h"
#include "base/String.h"

#include <cstdint>

struct OggVorbis_File;

class Audio::SoundData {
public:
    enum Kind { failed = 0, wav = 1, ogg = 2 };

    static constexpr int streamBufferBytes = 0x80000;
    static constexpr int halfBytes = 0x40000;
    // Data of this many bytes or more stays in the source instead of memory.
    static constexpr int memoryLimit = 0x32000;

    // The cached sound data of the definition's name, else a new one (appended to the registry).
    static SoundData* get(SoundDef& definition, int initial, int maximum, int step);

    // Takes the definition's source over (the definition's pointer becomes null).
    SoundData(SoundDef& definition, int maximum, int initial, int step);
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    // Chooses static or streaming buffers; frequencyControl adds the control that setFrequency
    // needs (every duplicate shares the flags of the master's creation).
    SoundData* setupBuffers(bool use3D, bool frequencyControl = false);
    // The master and the initial duplicates, once the device runs (also called by Audio::init).
    void createInitialBuffers();

    Buffer* acquire();
    void release(Buffer*& buffer);
    void shrink();
    // Restores a lost buffer with a bounded number of attempts. Returns 0 when it was not lost,
    // 1 when it was restored (its content must be written again), -1 when it stays lost.
    int restore(Buffer* buffer);

    // Source positions: bytes into the data for WAV, samples for Ogg Vorbis.
    void seek(int position);
    int tell();
    // The source position at a byte offset into the PCM data.
    int positionOfByte(int bytes) const;
    int fill(Buffer* buffer, int position, uint32_t offset, int bytes, bool loop);
    int readPCM(int bytes, void* destination, bool loop);

    const String& getName() const { return name; }
    int getKind() const { return kind; }
    const WaveFormat& getFormat() const { return format; }
    int getDataLength() const { return dataLength; }
    bool isStreaming() const { return streaming != 0; }
    bool isInMemory() const { return memoryData != nullptr; }
    int getLeadIn() const { return leadIn; }
    const BufferDescription& getDescription() const { return description; }
    Buffer* getMaster() const { return master; }
    int getIdleCount() const { return idle; }
    int getDuplicateCount() const { return duplicates; }

private:
    bool readWavHeader();
    bool openOgg();
    int readWav(int bytes, unsigned char* destination, bool loop);
    int readOgg(int bytes, unsigned char* destination, bool loop);
    int readWavOnce(int bytes, unsigned char* destination);
    void rewindWav();
    bool createMaster();
    Buffer* duplicateMaster();

    String name;
    WaveFormat format;
    int32_t position = 0;
    int32_t dataLength = 0;
    int32_t kind = failed;
    OggVorbis_File* decoder = nullptr;
    FileInterface* source = nullptr;
    unsigned char* memoryData = nullptr;
    int32_t streaming = 0;
    int32_t initial = 0;
    int32_t maximum = 0;
    int32_t step = 0;
    Buffer* master = nullptr;
    Buffer** pool = nullptr;
    int32_t idle = 0;
    int32_t duplicates = 0;
    CriticalSection* lock = nullptr;
    BufferDescription description;
    bool described = false;
    int32_t leadIn = 0;
    bool creationTraced = false;
};
