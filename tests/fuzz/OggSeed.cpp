// Writes the Ogg Vorbis seeds of the ogg fuzz target: short tones encoded with libvorbisenc.
// Usage: ogg_seed <folder>  (tools/make_fuzz_corpus.py runs it).
#include "audio/OggTone.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ogg_seed <folder>\n");
        return 2;
    }
    const struct {
        const char* name;
        int channels, rate, frames;
    } tones[] = {{"mono-8000.ogg", 1, 8000, 300}, {"stereo-11025.ogg", 2, 11025, 200}};
    for (const auto& tone : tones) {
        const std::vector<unsigned char> bytes = audiotest::oggTone(tone.channels, tone.rate, tone.frames);
        const std::string path = std::string(argv[1]) + "/" + tone.name;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return 1;
        std::fclose(out);
    }
    return 0;
}
