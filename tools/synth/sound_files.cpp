/*
 * Builds complete audio files in memory as byte strings and leaves storing them to the caller. The
 * WAV path writes its header fields and samples directly, low byte first. The Ogg path keeps all
 * libvorbis and libogg state in one struct: headers go out first, then audio is fed in runs and
 * drained after each, and a last flush comes before the release. Finished pages collect in that
 * struct, and their bytes are moved out as the result.
 */
#include "sound_files.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace korvella::synth {

namespace {

constexpr size_t ENCODE_FRAMES = 1024;  // frames handed to the encoder at a time

void put_u16(std::string& bytes, uint32_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8 & 0xFF));
}

// Low half first: 44100 is 0xAC44, so it is written as the bytes 44 AC 00 00.
void put_u32(std::string& bytes, uint32_t value) {
    put_u16(bytes, value & 0xFFFF);
    put_u16(bytes, value >> 16);
}

void append_page(std::string& bytes, const ogg_page& page) {
    bytes.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// libvorbisenc's encoding loop: every finished block becomes packets, every full page is written.
struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    std::string bytes{};
};

void write_headers(VorbisEncoder& encoder) {
    ogg_packet header{}, comments{}, codebooks{};
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&encoder.stream, &header);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    // Flushing instead of waiting for full pages makes the audio packets start on a fresh page, as
    // Vorbis in Ogg requires.
    ogg_page page{};
    while (ogg_stream_flush(&encoder.stream, &page) != 0) append_page(encoder.bytes, page);
}

void drain_blocks(VorbisEncoder& encoder) {
    ogg_packet packet{};
    ogg_page page{};
    while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
        vorbis_analysis(&encoder.block, nullptr);
        vorbis_bitrate_addblock(&encoder.block);
        while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) != 0) {
            ogg_stream_packetin(&encoder.stream, &packet);
            while (ogg_stream_pageout(&encoder.stream, &page) != 0) append_page(encoder.bytes, page);
        }
    }
}

void feed_samples(VorbisEncoder& encoder, const std::vector<double>& samples, int channels) {
    size_t width = static_cast<size_t>(channels);
    // The vector counts values of all channels: 5000 stereo values are 2500 frames, fed as 1024,
    // 1024 and 452. An incomplete last frame is dropped.
    size_t frames = samples.size() / width;
    for (size_t first = 0; first < frames; first += ENCODE_FRAMES) {
        size_t count = std::min(ENCODE_FRAMES, frames - first);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
        for (size_t k = 0; k < count; ++k) {
            for (size_t c = 0; c < width; ++c) buffer[c][k] = static_cast<float>(samples[(first + k) * width + c]);
        }
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        drain_blocks(encoder);
    }
    // Without this zero count the encoder would hold back its last buffered samples and never mark
    // the final packet.
    vorbis_analysis_wrote(&encoder.dsp, 0);  // the end of the stream
    drain_blocks(encoder);
    ogg_page page{};
    while (ogg_stream_flush(&encoder.stream, &page) != 0) append_page(encoder.bytes, page);
}

// Clears in the reverse order of setup, because the block refers to the dsp state and the dsp
// state to the info.
void release(VorbisEncoder& encoder) {
    ogg_stream_clear(&encoder.stream);
    vorbis_block_clear(&encoder.block);
    vorbis_dsp_clear(&encoder.dsp);
    vorbis_comment_clear(&encoder.comment);
    vorbis_info_clear(&encoder.info);
}

}  // namespace

std::string wav_file_bytes(const std::vector<int16_t>& samples, int channels, int sample_rate) {
    uint32_t data_size = static_cast<uint32_t>(samples.size() * 2);
    uint32_t block_align = static_cast<uint32_t>(channels) * 2;
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. For 100 samples it is 236, in a file of 244 bytes.
    put_u32(bytes, 36 + data_size);
    bytes += "WAVEfmt ";
    put_u32(bytes, 16);
    put_u16(bytes, 1);  // PCM
    put_u16(bytes, static_cast<uint32_t>(channels));
    put_u32(bytes, static_cast<uint32_t>(sample_rate));
    put_u32(bytes, static_cast<uint32_t>(sample_rate) * block_align);
    put_u16(bytes, block_align);
    put_u16(bytes, 16);
    bytes += "data";
    put_u32(bytes, data_size);
    for (int16_t sample : samples) put_u16(bytes, static_cast<uint16_t>(sample));
    return bytes;
}

std::string ogg_vorbis_file_bytes(const std::vector<double>& samples, int channels, int sample_rate, float quality) {
    VorbisEncoder encoder;
    vorbis_info_init(&encoder.info);
    if (vorbis_encode_init_vbr(&encoder.info, channels, sample_rate, quality) != 0) {
        // Only the info has been initialised by now, so it alone is cleared.
        vorbis_info_clear(&encoder.info);
        return "";
    }
    vorbis_comment_init(&encoder.comment);
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    ogg_stream_init(&encoder.stream, OGG_SERIAL);
    write_headers(encoder);
    feed_samples(encoder, samples, channels);
    std::string bytes = std::move(encoder.bytes);
    release(encoder);
    return bytes;
}

}  // namespace korvella::synth
