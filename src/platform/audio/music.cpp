#include "platform/audio/music.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace korvella {

namespace {

constexpr int DECODE_FRAMES = 4096;  // frames asked of the decoder at a time
constexpr float CENTRE_WEIGHT = 0.70710678f;

// How a track's channels reach the left and right outputs, per channel in Vorbis order.
struct Mixdown {
    std::vector<float> left{};
    std::vector<float> right{};
};

struct MusicStream {
    std::vector<std::string> playlist{};
    size_t track = 0;  // the open track, or the next one to open
    OggVorbis_File file{};
    bool file_open = false;
    int link = -1;      // the link of a chained file the frames come from
    double step = 1.0;  // source frames per output frame
    Mixdown mixdown{};
    std::vector<float> frames{};  // decoded stereo frames, interleaved, not yet passed
    double position = 0;          // where the next output frame lies among `frames`
    bool at_end = false;          // the open track has given all its frames
    bool undecodable = false;     // a decoding error ended it: it leaves the playlist once played out
};

MusicStream stream{};

// One whole line, written at once.
void write_line(const std::string& text) {
    std::string line = text + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

// 'L' left, 'R' right, 'C' both (a centre or a mono channel), '-' neither (low-frequency effects). Beyond
// eight channels Vorbis fixes no order: the first two are taken as left and right.
const char* channel_roles(int channels) {
    static const char* const ROLES[] = {"", "C", "LR", "LCR", "LRLR", "LCRLR", "LCRLR-", "LCRLRC-", "LCRLRLR-"};
    return channels <= 8 ? ROLES[channels] : "LR";
}

// Each side is scaled so that a signal present on all its channels keeps its level.
Mixdown mixdown_for(int channels) {
    Mixdown mixdown{std::vector<float>(static_cast<size_t>(channels)),
                    std::vector<float>(static_cast<size_t>(channels))};
    std::string roles = channel_roles(channels);
    float left_sum = 0, right_sum = 0;
    for (size_t c = 0; c < roles.size(); ++c) {
        float side = roles[c] == 'C' ? CENTRE_WEIGHT : 1.0f;
        if (roles[c] == 'L' || roles[c] == 'C') {
            mixdown.left[c] = side;
            left_sum += side;
        }
        if (roles[c] == 'R' || roles[c] == 'C') {
            mixdown.right[c] = side;
            right_sum += side;
        }
    }
    for (float& weight : mixdown.left) weight /= left_sum;
    for (float& weight : mixdown.right) weight /= right_sum;
    return mixdown;
}

int16_t to_sample(float value) {
    long scaled = std::lround(value * 32767.0f);
    return static_cast<int16_t>(std::clamp(scaled, -32768L, 32767L));
}

void close_track() {
    if (stream.file_open) ov_clear(&stream.file);
    stream.file_open = false;
    stream.link = -1;
    stream.frames.clear();
    stream.position = 0;
    stream.at_end = false;
    stream.undecodable = false;
}

void drop_track() {
    stream.playlist.erase(stream.playlist.begin() + static_cast<std::ptrdiff_t>(stream.track));
    if (stream.track >= stream.playlist.size()) stream.track = 0;
}

void next_track() {
    bool drop = stream.undecodable;
    close_track();
    if (drop) {
        drop_track();
    } else if (++stream.track >= stream.playlist.size()) {
        stream.track = 0;
    }
}

void report_undecodable() { write_line("Failed to decode music " + stream.playlist[stream.track]); }

// A file that cannot be opened leaves the stream at once.
bool open_track() {
    if (ov_fopen(stream.playlist[stream.track].c_str(), &stream.file) == 0) {
        stream.file_open = true;
        return true;
    }
    report_undecodable();
    drop_track();
    return false;
}

bool take_link(int link) {
    vorbis_info* info = ov_info(&stream.file, link);
    if (info == nullptr || info->channels <= 0 || info->rate <= 0) return false;
    stream.link = link;
    stream.step = static_cast<double>(info->rate) / MUSIC_SAMPLE_RATE;
    stream.mixdown = mixdown_for(info->channels);
    return true;
}

void append_frames(float** pcm, long count) {
    const Mixdown& mixdown = stream.mixdown;
    for (long k = 0; k < count; ++k) {
        float left = 0, right = 0;
        for (size_t c = 0; c < mixdown.left.size(); ++c) {
            left += pcm[c][k] * mixdown.left[c];
            right += pcm[c][k] * mixdown.right[c];
        }
        stream.frames.push_back(left);
        stream.frames.push_back(right);
    }
}

// The frames already passed go, so `position` stays small and exact.
void drop_passed_frames() {
    size_t passed = static_cast<size_t>(stream.position);
    stream.frames.erase(stream.frames.begin(), stream.frames.begin() + static_cast<std::ptrdiff_t>(2 * passed));
    stream.position -= static_cast<double>(passed);
}

// The last frame is repeated so that it has a successor to interpolate towards.
void finish_track(bool undecodable) {
    if (undecodable) report_undecodable();
    size_t count = stream.frames.size();
    if (count >= 2) stream.frames.insert(stream.frames.end(), {stream.frames[count - 2], stream.frames[count - 1]});
    stream.at_end = true;
    stream.undecodable = undecodable;
}

void decode_more() {
    drop_passed_frames();
    float** pcm = nullptr;
    int link = 0;
    long count = ov_read_float(&stream.file, &pcm, DECODE_FRAMES, &link);
    if (count == OV_HOLE) return;  // a gap in the data; decoding goes on after it
    if (count == 0) return finish_track(false);
    if (count < 0 || (link != stream.link && !take_link(link))) return finish_track(true);
    append_frames(pcm, count);
}

// Linear interpolation between neighbouring source frames; at 44,100 Hz it passes the frames unchanged.
size_t emit_frames(int16_t* out, size_t wanted) {
    size_t available = stream.frames.size() / 2;
    size_t done = 0;
    while (done < wanted) {
        size_t k = static_cast<size_t>(stream.position);
        if (k + 1 >= available) break;
        float t = static_cast<float>(stream.position - static_cast<double>(k));
        for (size_t c = 0; c < 2; ++c) {
            float a = stream.frames[2 * k + c], b = stream.frames[2 * k + 2 + c];
            out[2 * done + c] = to_sample(a + (b - a) * t);
        }
        stream.position += stream.step;
        ++done;
    }
    return done;
}

}  // namespace

int32_t audio_load_music(const char* path) {
    if (path == nullptr) return MUSIC_FAIL;
    stream.playlist.emplace_back(path);
    return MUSIC_SUCCESS;
}

int32_t audio_buffer_music_stream(int16_t* samples, int32_t count) {
    if (samples == nullptr || count < 0) return MUSIC_FAIL;
    size_t wanted = static_cast<size_t>(count) / 2, done = 0;
    // A pass over the whole playlist that gives no frame means nothing in it plays.
    size_t tracks_without_frames = 0;
    while (done < wanted) {
        if (stream.playlist.empty() || tracks_without_frames > stream.playlist.size()) return MUSIC_FAIL;
        if (!stream.file_open && !open_track()) continue;
        size_t emitted = emit_frames(samples + 2 * done, wanted - done);
        done += emitted;
        if (emitted > 0) tracks_without_frames = 0;
        if (done == wanted) break;
        if (!stream.at_end) {
            decode_more();
        } else {
            next_track();
            ++tracks_without_frames;
        }
    }
    if (count % 2 == 1) samples[count - 1] = 0;
    return MUSIC_SUCCESS;
}

void audio_unload_music() {
    close_track();
    stream.playlist.clear();
    stream.track = 0;
}

}  // namespace korvella
