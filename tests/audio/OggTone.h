// Encodes a sine tone into an Ogg Vorbis stream in memory (libvorbisenc), for the decoder tests.
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace audiotest {

// Runs the encoder as a pipeline: samples go into the analysis state, come out as blocks, become
// packets, and are gathered into pages appended to the result. The three header packets must lead
// the stream. Each channel carries the same tone at half amplitude, and a setup the encoder
// refuses aborts the test program.
inline std::vector<unsigned char> oggTone(int channels, int rate, int frames, float hz = 440.0f) {
    std::vector<unsigned char> out;
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces out a partly filled page, so the audio starts on a fresh one as Vorbis
    // requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) append(page);

    const int chunk = 1024;
    // The bound includes frames so that a last pass with n == 0 marks the end: 1500 frames run as
    // 1024, 476 and 0, and 0 frames go straight to the end mark.
    for (int done = 0; done <= frames;) {
        int n = frames - done < chunk ? frames - done : chunk;
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = 0.5f * std::sin(6.2831853f * hz * float(done + i) / float(rate));
            vorbis_analysis_wrote(&dsp, n);
        }
        // One write may complete several blocks or none, so drain what is ready before adding
        // more.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) append(page);
            }
        }
        if (n == 0) break;
        done += n;
    }
    while (ogg_stream_flush(&stream, &page)) append(page);
    // The info goes last because the analysis state still refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace audiotest
