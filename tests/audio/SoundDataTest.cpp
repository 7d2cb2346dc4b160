// Sound data: the WAV reader, static and streaming buffers, the pools of duplicates, reading
// PCM with and without looping, and Ogg Vorbis decoding.
#include "AudioTestSupport.h"
#include "OggTone.h"
#include "audio/SoundData.h"

#include <memory>

using namespace audiotest;

namespace {

std::unique_ptr<Audio::SoundData> load(const std::vector<unsigned char>& bytes, int kind = 1,
                                       int initial = 0, int maximum = 2, int step = 1) {
    SoundDef def = definition(bytes, "test", kind);
    return std::make_unique<Audio::SoundData>(def, maximum, initial, step);
}

std::vector<unsigned char> withChunks(std::initializer_list<std::pair<const char*, std::vector<unsigned char>>> chunks) {
    std::vector<unsigned char> c;
    for (auto& k : chunks) chunk(c, k.first, k.second);
    return riff(c);
}

TEST(SoundDataWav, HeaderTable) {
    const auto fmt = fmtBody(1, 22050, 16);
    const auto data = rampData(2510);
    std::vector<unsigned char> longLength;
    chunk(longLength, "fmt ", fmt);
    longLength.insert(longLength.end(), {'d', 'a', 't', 'a'});
    put32(longLength, 4000);  // claims more than the file holds
    longLength.insert(longLength.end(), data.begin(), data.begin() + 100);
    std::vector<unsigned char> negative;
    chunk(negative, "fmt ", fmt);
    negative.insert(negative.end(), {'d', 'a', 't', 'a'});
    put32(negative, 0xFFFFFFF0u);
    negative.insert(negative.end(), data.begin(), data.begin() + 100);
    auto notRiff = simpleWav(1, 22050, 100);
    notRiff[0] = 'X';

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int kind;
        int length;
    } cases[] = {
        {"plain", withChunks({{"fmt ", fmt}, {"data", data}}), 1, 2510},
        {"fact chunk", withChunks({{"fmt ", fmt}, {"fact", {1, 0, 0, 0}}, {"data", data}}), 1, 2510},
        {"LIST chunk", withChunks({{"fmt ", fmt}, {"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"data", data}}), 1, 2510},
        {"LIST before fmt", withChunks({{"LIST", {'I', 'N', 'F', 'O'}}, {"fmt ", fmt}, {"data", data}}), 1, 2510},
        {"18-byte fmt", withChunks({{"fmt ", fmtBody(1, 22050, 16, 1, true)}, {"data", data}}), 1, 2510},
        {"20-byte fmt", withChunks({{"fmt ", [&] { auto f = fmt; f.resize(20); return f; }()}, {"data", data}}), 0, 0},
        {"IEEE float", withChunks({{"fmt ", fmtBody(1, 22050, 32, 3)}, {"data", data}}), 0, 0},
        {"data beyond the file", riff(longLength), 0, 0},
        {"negative data length", riff(negative), 0, 0},
        {"no data chunk", withChunks({{"fmt ", fmt}, {"LIST", {'I', 'N', 'F', 'O'}}}), 0, 0},
        {"data before fmt", withChunks({{"data", data}, {"fmt ", fmt}}), 0, 0},
        {"not RIFF", notRiff, 0, 0},
        {"truncated header", std::vector<unsigned char>(notRiff.begin(), notRiff.begin() + 10), 0, 0},
        {"empty data", withChunks({{"fmt ", fmt}, {"data", {}}}), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sound = load(c.bytes);
        EXPECT_EQ(sound->getKind(), c.kind);
        if (c.kind == 0) continue;
        EXPECT_EQ(sound->getDataLength(), c.length);
        EXPECT_EQ(sound->getFormat().channels, 1);
        EXPECT_EQ(sound->getFormat().samplesPerSec, 22050u);
        EXPECT_EQ(sound->getFormat().bitsPerSample, 16);
        if (c.length == 0) continue;
        // The samples are the data chunk's, not another chunk's bytes.
        std::vector<unsigned char> out(8);
        sound->seek(0);
        EXPECT_EQ(sound->readPCM(8, out.data(), false), 8);
        EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + 8), out);
    }
}

TEST(SoundDataWav, StaticAndStreamingBuffers) {
    struct Case {
        int bytes;
        bool use3D;
        bool streaming;
        bool inMemory;
        uint32_t bufferBytes;
        uint32_t flags;
    } cases[] = {
        {2510, true, false, true, 2510 + 256, 0x68190},
        {2510, false, false, true, 2510 + 256, 0x48180},
        {0x31FFE, false, false, true, 0x31FFE + 256, 0x48180},
        {0x32000, false, false, false, 0x32000 + 256, 0x48180},
        {313872, true, false, false, 313872 + 256, 0x68190},
        {0x80000, false, false, false, 0x80000 + 256, 0x48180},
        {0x80002, false, true, false, 0x80000, 0x58180},
        {0x80002, true, true, false, 0x80000, 0x78190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto sound = load(simpleWav(1, 44100, c.bytes));
        sound->setupBuffers(c.use3D);
        EXPECT_EQ(sound->isStreaming(), c.streaming);
        EXPECT_EQ(sound->isInMemory(), c.inMemory);
        EXPECT_EQ(sound->getDescription().bufferBytes, c.bufferBytes);
        EXPECT_EQ(sound->getDescription().flags, c.flags);
        EXPECT_EQ(sound->getDescription().noVirtualization, c.use3D);
        EXPECT_EQ(sound->getLeadIn(), c.streaming ? 0 : 256);
    }
    auto sound = load(simpleWav(1, 44100, 2510));
    EXPECT_EQ(sound->setupBuffers(false, true)->getDescription().flags, 0x48180u | BufferFlags::ctrlFrequency);
}

TEST(SoundDataWav, ReadsWithAndWithoutLoop) {
    // One sound in memory, one read from its source (0x32000 bytes or more).
    for (int bytes : {100, 0x32000}) {
        SCOPED_TRACE(bytes);
        const auto data = rampData(bytes);
        auto sound = load(simpleWav(1, 22050, bytes));
        ASSERT_EQ(sound->getKind(), 1);
        std::vector<unsigned char> out(60, 0xEE);

        sound->seek(bytes - 40);
        EXPECT_EQ(sound->tell(), bytes - 40);
        EXPECT_EQ(sound->readPCM(60, out.data(), false), 40);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + 40, data.end() - 40));
        EXPECT_EQ(std::vector<unsigned char>(20, 0), std::vector<unsigned char>(out.begin() + 40, out.end()));
        EXPECT_EQ(sound->tell(), 0);  // rewound to the start

        sound->seek(bytes - 40);
        EXPECT_EQ(sound->readPCM(60, out.data(), true), 60);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + 40, data.end() - 40));
        EXPECT_TRUE(std::equal(out.begin() + 40, out.end(), data.begin()));
        EXPECT_EQ(sound->tell(), 20);

        // A read longer than the whole sound wraps more than once.
        std::vector<unsigned char> many(bytes * 2 + 10);
        sound->seek(0);
        EXPECT_EQ(sound->readPCM(int(many.size()), many.data(), true), int(many.size()));
        EXPECT_TRUE(std::equal(many.begin() + 2 * bytes, many.end(), data.begin()));
    }
    // Empty data with loop ends instead of spinning.
    auto empty = load(withChunks({{"fmt ", fmtBody(1, 22050, 16)}, {"data", {}}}));
    std::vector<unsigned char> out(16, 0xEE);
    EXPECT_EQ(empty->readPCM(16, out.data(), true), 0);
    EXPECT_EQ(std::vector<unsigned char>(16, 0), out);
}

TEST(SoundDataOgg, ToneDecodesWithFormatLengthAndSeek) {
    struct Case {
        int channels;
        int rate;
        int frames;
    } cases[] = {{1, 22050, 22050}, {2, 44100, 30000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        auto sound = load(oggTone(c.channels, c.rate, c.frames), 2);
        ASSERT_EQ(sound->getKind(), 2);
        const WaveFormat& f = sound->getFormat();
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.samplesPerSec, uint32_t(c.rate));
        EXPECT_EQ(f.bitsPerSample, 16);
        EXPECT_EQ(f.blockAlign, c.channels * 2);
        EXPECT_EQ(f.avgBytesPerSec, uint32_t(c.rate * c.channels * 2));
        EXPECT_EQ(sound->getDataLength(), c.frames * c.channels * 2);
        // Positions are samples: the half of a streaming buffer is 0x40000 bytes of them.
        EXPECT_EQ(sound->positionOfByte(0x40000), 0x40000 / (c.channels * 2));

        sound->seek(1000);
        EXPECT_EQ(sound->tell(), 1000);
        std::vector<unsigned char> all(sound->getDataLength() + 64, 0xEE);
        sound->seek(0);
        EXPECT_EQ(sound->readPCM(int(all.size()), all.data(), false), sound->getDataLength());
        EXPECT_EQ(std::vector<unsigned char>(64, 0), std::vector<unsigned char>(all.end() - 64, all.end()));
        int peak = 0;
        for (int i = 0; i + 1 < sound->getDataLength(); i += 2) {
            int s = int16_t(all[i] | all[i + 1] << 8);
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 10000);  // the 0.5 tone, not silence

        // Reading on after a seek continues at the same samples.
        std::vector<unsigned char> part(400);
        sound->seek(1000);
        EXPECT_EQ(sound->readPCM(400, part.data(), false), 400);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 1000 * c.channels * 2));
        // With loop the stream restarts at its beginning.
        sound->seek(c.frames - 10);
        std::vector<unsigned char> looped(10 * c.channels * 2 + 40);
        EXPECT_EQ(sound->readPCM(int(looped.size()), looped.data(), true), int(looped.size()));
        EXPECT_TRUE(std::equal(looped.end() - 40, looped.end(), all.begin()));
    }
}

TEST(SoundDataOgg, BadAndEmptyStreams) {
    auto garbage = load(std::vector<unsigned char>(5000, 0x55), 2);
    EXPECT_EQ(garbage->getKind(), 0);
    // A stream without samples ends a looping read instead of restarting for ever.
    auto empty = load(oggTone(1, 22050, 0), 2);
    ASSERT_EQ(empty->getKind(), 2);
    EXPECT_EQ(empty->getDataLength(), 0);
    std::vector<unsigned char> out(100, 0xEE);
    EXPECT_EQ(empty->readPCM(100, out.data(), true), 0);
    EXPECT_EQ(std::vector<unsigned char>(100, 0), out);
    // An unknown kind and a source that is not open fail too.
    EXPECT_EQ(load(simpleWav(1, 22050, 100), 7)->getKind(), 0);
    FileArray closed(nullptr, 0, false);
    SoundDef def{&closed, 1, String("closed")};
    Audio::SoundData data(def, 2, 0, 1);
    EXPECT_EQ(data.getKind(), 0);
    SoundDef missing = SoundDef::fromResource(999, 1, "missing");
    Audio::SoundData none(missing, 2, 0, 1);
    EXPECT_EQ(none.getKind(), 0);
    EXPECT_EQ(missing.source, nullptr);  // taken over (and closed) by the sound data
}

using SoundDataPool = FakeAudio;

TEST_F(SoundDataPool, StaticBufferHoldsLeadInThenData) {
    SoundDef def = definition(simpleWav(1, 22050, 2510), "Icon_Hit");
    Audio::SoundData* hit = Audio::SoundData::get(def, 32, 32, 32)->setupBuffers(true);
    EXPECT_EQ(hit->getDuplicateCount(), 32);
    EXPECT_EQ(hit->getIdleCount(), 32);
    FakeBuffer* master = static_cast<FakeBuffer*>(hit->getMaster());
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(master->memory->size(), 2510u + 256u);
    EXPECT_EQ(std::vector<unsigned char>(256, 0),
              std::vector<unsigned char>(master->memory->begin(), master->memory->begin() + 256));
    for (int i = 0; i < 2510; i += 2) ASSERT_EQ(master->sampleAt(256 + i), i / 2);
    // Cached by name whatever the parameters; the second definition's source is not used.
    SoundDef again = definition(simpleWav(2, 8000, 10), "Icon_Hit");
    EXPECT_EQ(Audio::SoundData::get(again, 0, 2, 1), hit);
    again.source->close();
}

TEST_F(SoundDataPool, GrowsByStepUpToMaximumAndShrinksOneStepAtATime) {
    struct Case {
        int initial, maximum, step;
        int afterGrowth;   // duplicates after one acquire more than the initial ones
        int afterShrink;   // duplicates after all are back and one shrink
    } cases[] = {
        {32, 64, 32, 64, 32},   // 64 idle: one step of 32 goes
        {32, 40, 32, 40, 40},   // 40 idle: fewer than a step above the initial ones, all stay
        {0, 2, 1, 1, 1},        // the sliding sound: one at a time
        {4, 5, 3, 5, 5},        // growth stops at the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        SoundDef def = definition(simpleWav(1, 22050, 2510), "pool");
        Audio::SoundData data(def, c.maximum, c.initial, c.step);
        data.setupBuffers(false);
        EXPECT_EQ(data.getDuplicateCount(), c.initial);
        std::vector<Audio::Buffer*> taken;
        for (int i = 0; i <= c.initial; ++i) taken.push_back(data.acquire());
        EXPECT_EQ(data.getDuplicateCount(), c.afterGrowth);
        for (Audio::Buffer* b : taken) EXPECT_NE(b, nullptr);
        while (Audio::Buffer* more = data.acquire()) taken.push_back(more);
        EXPECT_EQ(int(taken.size()), c.maximum);  // the pool never hands out more than maximum
        for (Audio::Buffer*& b : taken) data.release(b);
        EXPECT_EQ(data.getIdleCount(), c.maximum);
        data.shrink();
        EXPECT_EQ(data.getDuplicateCount(), c.afterShrink);
        data.shrink();
        EXPECT_EQ(data.getDuplicateCount(), c.afterShrink - (c.afterShrink - c.initial >= c.step ? c.step : 0));
    }
}

TEST_F(SoundDataPool, FailuresGiveNoBuffer) {
    // A duplicate the device refuses is neither handed out nor counted.
    SoundDef def = definition(simpleWav(1, 22050, 2510), "refused");
    Audio::SoundData data(def, 2, 0, 1);
    data.setupBuffers(false);
    device->refuseDuplicates = true;
    EXPECT_EQ(data.acquire(), nullptr);
    EXPECT_EQ(data.getDuplicateCount(), 0);
    // A stereo sound cannot have a 3D buffer: acquiring gives nothing, and says so once.
    SoundDef stereo = definition(simpleWav(2, 22050, 2512), "stereo");
    Audio::SoundData data3D(stereo, 2, 0, 1);
    data3D.setupBuffers(true);
    EXPECT_EQ(data3D.acquire(), nullptr);
    EXPECT_EQ(data3D.acquire(), nullptr);
    // A buffer that stays lost is given up after a bounded number of attempts.
    device->refuseDuplicates = false;
    Audio::Buffer* b = data.acquire();
    ASSERT_NE(b, nullptr);
    FakeBuffer* fake = static_cast<FakeBuffer*>(b);
    fake->lost = fake->stayLost = true;
    EXPECT_EQ(data.restore(b), -1);
    EXPECT_EQ(fake->restores, 20);
    EXPECT_EQ(data.fill(b, 0, 0, 100, false), 0);
    fake->stayLost = false;
    EXPECT_EQ(data.restore(b), 1);
    EXPECT_EQ(data.restore(b), 0);
    data.release(b);
}

}  // namespace
