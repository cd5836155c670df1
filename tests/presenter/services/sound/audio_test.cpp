#include "presenter/services/sound/audio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "presenter/services/sound/fake_openal.hpp"
#include "presenter/services/sound/wav_bytes.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

using Calls = std::vector<std::string>;

// The two sounds differ in length and values, so a queued buffer tells which of them was played.
const std::vector<int16_t> BUTTON_SAMPLES = {0, 900, -900, 0};
const std::vector<int16_t> TICK_SAMPLES = {0, 3000, 0};

// The fake's clock and the platform library's music calls, recorded.
double clock_seconds = 0;
// Kept in the order they were handed over, which the shuffle test relies on.
std::vector<std::string> handed_tracks;
// Set to MUSIC_FAIL by a test to make the following fills fail.
int32_t fill_status = MUSIC_SUCCESS;
int fills = 0;
std::set<int32_t> fill_counts;  // the sample counts asked for

double read_clock() { return clock_seconds; }

int silencings = 0;
void count_silencing() { ++silencings; }

int32_t record_track(const char* path) {
    handed_tracks.emplace_back(path);
    return MUSIC_SUCCESS;
}

// A successful fill writes its own number into every sample.
int32_t fill_block(int16_t* samples, int32_t count) {
    ++fills;
    fill_counts.insert(count);
    // A failed fill leaves the samples untouched, so silence found in a buffer afterwards was put
    // there by the audio service and not by this fake.
    if (fill_status == MUSIC_SUCCESS) std::fill(samples, samples + count, static_cast<int16_t>(fills));
    return fill_status;
}

// The samples as the bytes a WAV file holds, for comparison with the data handed to alBufferData.
std::vector<uint8_t> bytes_of(const std::vector<int16_t>& samples) {
    std::string bytes = wav_bytes::samples16(samples);
    return {bytes.begin(), bytes.end()};
}

// What closing a lost output must look like. The context is released before it is destroyed, and
// the device is closed last because the context belongs to it.
const Calls TEARDOWN = {"alcMakeContextCurrent", "alcDestroyContext", "alcCloseDevice"};

// Each test runs in a folder of its own holding the asset folder's sounds.
class Audio : public testing::Test {
protected:
    void SetUp() override {
        reset();
        folder.write("asset/audio/sound/button.wav", wav_bytes::mono16_file(BUTTON_SAMPLES));
        folder.write("asset/audio/sound/tick.wav", wav_bytes::mono16_file(TICK_SAMPLES, 22050));
        // Only a format chunk for 24-bit sound: the file exists but cannot be played.
        folder.write("asset/audio/sound/rotate.wav", wav_bytes::riff(wav_bytes::fmt(1, 2, 44100, 24)));
        saved_folder = fs::current_path();
        // The sounds are looked up by relative paths under asset/, so the working folder decides
        // which files are found.
        fs::current_path(folder.root);
    }
    // The working folder belongs to the whole process and must be left before the scratch folder
    // goes away with the fixture.
    void TearDown() override { fs::current_path(saved_folder); }

    // Also called inside tests that loop over cases, so that no case inherits a lost device or an
    // advanced clock. Time starts at 1000, which leaves room to set the clock back.
    static void reset() {
        install_fake_openal();
        clock_seconds = 1000;
        handed_tracks.clear();
        fill_status = MUSIC_SUCCESS;
        fills = 0;
        fill_counts.clear();
        audio_state().now = read_clock;
        audio_state().load_music = record_track;
        audio_state().buffer_music_stream = fill_block;
        audio_state().silence_library = count_silencing;
        silencings = 0;
    }

    static FakeOpenAl& fake() { return fake_openal(); }
    // Goes from the service's index through the OpenAL name to the fake's record. at() throws for
    // a name the fake does not know, so this is for use while the output is open.
    static FakeSource& source(size_t index) { return fake().sources.at(audio_state().sources[index]); }
    // A position in the call record; calls_since takes it to leave out the calls made before.
    static size_t mark() { return fake().calls.size(); }
    static long count_calls(const std::string& name) {
        return std::count(fake().calls.begin(), fake().calls.end(), name);
    }
    // Position 0 is the oldest buffer in the queue. The reference shows the buffer as it is now,
    // so a later refill shows through it.
    static const FakeBuffer& queued_buffer(size_t index, size_t position) {
        return fake().buffers.at(source(index).queue.at(position));
    }

    ScratchFolder folder;
    fs::path saved_folder{};
};

// Opening

TEST_F(Audio, OpeningStartsBothSourcesOnEmptyBuffers) {
    EXPECT_TRUE(audio_initialize());
    EXPECT_EQ(fake().calls,
              (Calls{"alcOpenDevice", "alcCreateContext", "alcMakeContextCurrent", "alGenSources", "alSourcef",
                     "alSourcef", "alGenBuffers", "alBufferData", "alBufferData", "alBufferData",
                     "alSourceQueueBuffers", "alSourcePlay", "alSourceQueueBuffers", "alSourcePlay"}));
    EXPECT_EQ(audio_state().device_string, "Speakers");
    // The empty buffers are played at once: two wait for music, one for a sound.
    EXPECT_EQ(source(MUSIC_SOURCE).queue.size(), 2u);
    // Refills only take buffers that have been played. Starting on empty ones is therefore what
    // gives the first sound and the first music load something to fill.
    EXPECT_EQ(source(MUSIC_SOURCE).processed, 2u);
    EXPECT_EQ(source(SFX_SOURCE).queue.size(), 1u);
    EXPECT_EQ(source(SFX_SOURCE).processed, 1u);
    EXPECT_EQ(source(MUSIC_SOURCE).gain, 0.0f);  // silent until the volumes are set
    EXPECT_EQ(source(SFX_SOURCE).gain, 0.0f);
}

TEST_F(Audio, WithoutDeviceNamesTheDeviceStringIsEmpty) {
    fake().can_list_devices = false;
    EXPECT_TRUE(audio_initialize());
    EXPECT_EQ(audio_state().device_string, "");
}

TEST_F(Audio, AFailedContextClosesTheDeviceAgain) {
    // break_it takes one ability away from the fresh fake, and line is all that may be printed.
    struct FailureCase {
        const char* name;
        std::function<void(FakeOpenAl&)> break_it;
        std::string line;
    };
    const FailureCase cases[] = {
        {"no context", [](FakeOpenAl& f) { f.can_create_context = false; }, "OpenAL: failed to create context\n"},
        {"not current", [](FakeOpenAl& f) { f.can_make_current = false; }, "OpenAL: failed to make context current\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.break_it(fake());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(audio_initialize());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_FALSE(fake().device_open);
        EXPECT_FALSE(fake().context_alive);
        EXPECT_EQ(audio_state().device, nullptr);
        EXPECT_EQ(audio_state().ctx, nullptr);
    }
}

// The call guard and the device retry

TEST_F(Audio, AnErrorOrANewFirstDeviceClosesTheOutputBeforeTheNextCall) {
    // lose makes the output unusable in one way, after it has been opened properly.
    struct LossCase {
        const char* name;
        std::function<void(FakeOpenAl&)> lose;
    };
    const LossCase cases[] = {
        {"pending AL error", [](FakeOpenAl& f) { f.al_error = AL_INVALID_OPERATION; }},
        {"pending device error", [](FakeOpenAl& f) { f.alc_error = ALC_INVALID_DEVICE; }},
        {"another first device", [](FakeOpenAl& f) { f.device_names = std::string("USB Headset\0Speakers\0", 21); }},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        ASSERT_TRUE(audio_initialize());
        c.lose(fake());
        size_t before = mark();
        testing::internal::CaptureStdout();
        // The call notices the loss and closes the output; the sound it was asked for is dropped.
        // The retry is left to a later call.
        play_sound(snd_button);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // silently
        EXPECT_EQ(calls_since(before), TEARDOWN);
        EXPECT_FALSE(fake().device_open);
        EXPECT_EQ(audio_state().device, nullptr);
        EXPECT_EQ(audio_state().device_string, "");
    }
}

TEST_F(Audio, OnlyTheFirstDeviceNameCounts) {
    ASSERT_TRUE(audio_initialize());
    // A second device appears behind the first one. The output in use is still the first name, so
    // nothing is closed.
    fake().device_names = std::string("Speakers\0USB Headset\0", 21);
    play_sound(snd_button);
    EXPECT_TRUE(fake().device_open);
    fake().can_list_devices = false;  // without the list no change can be seen
    fake().device_names = std::string("USB Headset\0", 12);
    play_sound(snd_button);
    EXPECT_TRUE(fake().device_open);
}

TEST_F(Audio, NoDeviceAtStartIsSaidOnceThenRetriedAtOnceAnd3SecondsLater) {
    fake().has_device = false;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(audio_initialize());
    // Marked after the failed start, so the two openings expected below are both retries.
    size_t before = mark();
    play_sound(snd_button);  // the first retry comes at once
    // The last try was at 1000 and the wait is 3 seconds, so both calls at 1002.9 are too early
    // and 1003 is just late enough. The volume is kept, but no OpenAL call is made for it.
    clock_seconds = 1002.9;
    set_sfx_volume(1);
    update_music_stream();
    clock_seconds = 1003;
    audio_load_music();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to open the audio device\n");
    EXPECT_EQ(calls_since(before), (Calls{"alcOpenDevice", "alcOpenDevice"}));  // nothing in between
}

// A missing device is tried less and less often: over a quarter of an hour 19 tries, not 300.
TEST_F(Audio, TheRetryWaitDoublesUpToAMinuteAndIsShortAgainOnceTheOutputOpens) {
    fake().has_device = false;
    testing::internal::CaptureStdout();
    audio_initialize();
    std::vector<double> tries{};
    // 1800 steps of half a second. The waits run 3, 6, 12, 24, 48 and then stay at 60 seconds, so
    // the tries fall at 0, 3, 9, 21, 45, 93, 153 and so on. Six tries up to 93 and thirteen from
    // 153 to 873 make 19.
    for (int half_seconds = 0; half_seconds < 15 * 60 * 2; ++half_seconds) {
        clock_seconds = 1000 + half_seconds / 2.0;
        const long before = count_calls("alcOpenDevice");
        play_sound(snd_button);
        // The call record shows whether this step tried to open the device, as play_sound itself
        // reports nothing.
        if (count_calls("alcOpenDevice") > before) tries.push_back(clock_seconds - 1000);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to open the audio device\n");
    ASSERT_EQ(tries.size(), 19u);
    EXPECT_EQ(std::vector<double>(tries.begin(), tries.begin() + 8),
              (std::vector<double>{0, 3, 9, 21, 45, 93, 153, 213}));
    EXPECT_EQ(tries.back(), 873);

    fake().has_device = true;
    // The longest wait there can be, so the next call is a try whatever the doubling has reached.
    clock_seconds += MAX_RETRY_SECONDS;
    play_sound(snd_button);
    EXPECT_TRUE(fake().device_open);
    // A successful opening resets the wait, so a device lost later is tried again quickly.
    EXPECT_EQ(audio_state().retry_seconds, RETRY_SECONDS);
}

// The libraries' own lines may explain the first failed opening, never the retries after it.
TEST_F(Audio, TheAudioLibrariesAreSilencedAfterTheFirstFailedOpening) {
    // An opening that works must not silence anything, as nothing has needed explaining yet.
    ASSERT_TRUE(audio_initialize());
    EXPECT_EQ(silencings, 0);
    reset();
    fake().has_device = false;
    testing::internal::CaptureStdout();
    audio_initialize();
    EXPECT_EQ(silencings, 1);
    for (int k = 0; k < 3; ++k) {
        // Steps of the longest wait turn each sound into a retry: one opening at the start and
        // three here make four.
        clock_seconds += MAX_RETRY_SECONDS;
        play_sound(snd_button);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(count_calls("alcOpenDevice"), 4);
    EXPECT_EQ(silencings, 1);
}

TEST_F(Audio, ALostOutputReopensAtTheFirstOperation3SecondsAfterTheLastTry) {
    ASSERT_TRUE(audio_initialize());  // start-up is no retry: the first retry may come at once
    set_music_volume(0.5);
    set_sfx_volume(0.8);
    // The pending error is noticed by the next call, which closes the output at 1000.
    fake().al_error = AL_INVALID_VALUE;
    play_sound(snd_button);
    EXPECT_FALSE(fake().device_open);
    // No retry has been made yet, so there is no wait to sit out and half a second is enough.
    clock_seconds = 1000.5;
    play_sound(snd_button);
    EXPECT_TRUE(fake().device_open);
    EXPECT_EQ(fake().device_opens, 2);

    fake().alc_error = ALC_INVALID_DEVICE;
    clock_seconds = 1001;
    update_music_stream();
    EXPECT_FALSE(fake().device_open);
    // The wait counts from the last try at 1000.5 and not from the loss at 1001, so it ends at
    // 1003.5 and 1003.4 is still too early.
    clock_seconds = 1003.4;
    update_music_stream();
    EXPECT_FALSE(fake().device_open);
    clock_seconds = 1003.5;
    update_music_stream();
    EXPECT_TRUE(fake().device_open);
    EXPECT_EQ(fake().device_opens, 3);
    // The new sources start silent, so the kept volumes have to be applied again: 0.5 squared is
    // 0.25 and 0.8 squared is 0.64.
    EXPECT_EQ(source(MUSIC_SOURCE).gain, 0.25f);
    EXPECT_EQ(source(SFX_SOURCE).gain, 0.64f);
}

TEST_F(Audio, AClockSetBackDoesNotHoldTheRetryBack) {
    fake().has_device = false;
    audio_initialize();
    play_sound(snd_button);  // tries at 1000
    fake().has_device = true;
    // The time since the last try is now -600 seconds. Compared with the wait as it is, that would
    // block retries until the clock had passed 1000 again, so a step backwards has to count as
    // time enough.
    clock_seconds = 400;
    play_sound(snd_button);
    EXPECT_TRUE(fake().device_open);
}

// Volumes

TEST_F(Audio, VolumesApplyAsTheirSquares) {
    ASSERT_TRUE(audio_initialize());
    set_music_volume(0.5);
    set_sfx_volume(0.3);
    EXPECT_EQ(source(MUSIC_SOURCE).gain, 0.25f);
    // Squared in double and narrowed once at the end, as the exact comparison asks for; squaring a
    // float could round differently.
    EXPECT_EQ(source(SFX_SOURCE).gain, static_cast<float>(0.3 * 0.3));
    // The state keeps the square and not the value passed in, so it must not be squared again when
    // the output is reopened.
    EXPECT_EQ(audio_state().music_volume, 0.25);
}

TEST_F(Audio, AVolumeSetWhileClosedIsAppliedWhenTheOutputOpens) {
    fake().has_device = false;
    audio_initialize();
    set_music_volume(0.5);  // retries at once and fails
    clock_seconds = 1001;
    set_sfx_volume(1);  // too soon for another try: only stored
    fake().has_device = true;
    // Three seconds after the failed try at 1000, so this update opens the output and applies both
    // volumes, the one set at 1000 and the one that was only stored at 1001.
    clock_seconds = 1003;
    update_music_stream();
    ASSERT_TRUE(fake().device_open);
    EXPECT_EQ(source(MUSIC_SOURCE).gain, 0.25f);
    EXPECT_EQ(source(SFX_SOURCE).gain, 1.0f);
}

// Sound effects

TEST_F(Audio, SoundNamesAreTheirFileStems) {
    // In the order of the Sound values. The names are the stems of the files under
    // asset/audio/sound, so renaming a sound means renaming its file.
    const char* names[] = {"blocked",        "button", "button_over", "delete", "level_complete", "new",
                           "no_instruction", "rotate", "start",       "tick",   "tick_error",     "trial_complete"};
    for (int k = 0; k < SOUND_COUNT; ++k) EXPECT_EQ(to_text(static_cast<Sound>(k)), names[k]);
    // A number past the last sound has no name, which makes it unreadable and not a crash.
    EXPECT_EQ(to_text(static_cast<Sound>(SOUND_COUNT)), "");
}

TEST_F(Audio, ASoundIsReadFromItsFileAndPlayed) {
    ASSERT_TRUE(audio_initialize());
    play_sound(snd_tick);
    const FakeBuffer& buffer = queued_buffer(SFX_SOURCE, 0);
    EXPECT_EQ(buffer.format, AL_FORMAT_MONO16);
    // The rate comes from the file's header, so sounds of different rates can share one buffer.
    EXPECT_EQ(buffer.frequency, 22050);
    EXPECT_EQ(buffer.data, bytes_of(TICK_SAMPLES));
    EXPECT_EQ(source(SFX_SOURCE).state, AL_PLAYING);
}

TEST_F(Audio, ASecondSoundCutsOffTheFirst) {
    ASSERT_TRUE(audio_initialize());
    play_sound(snd_button);
    ASSERT_EQ(source(SFX_SOURCE).state, AL_PLAYING);
    size_t before = mark();
    play_sound(snd_tick);
    EXPECT_EQ(calls_since(before),
              (Calls{"alSourceStop", "alGetSourcei(AL_BUFFERS_PROCESSED)", "alSourceUnqueueBuffers", "alBufferData",
                     "alSourceQueueBuffers", "alSourcePlay"}));
    EXPECT_EQ(source(SFX_SOURCE).queue.size(), 1u);
    EXPECT_EQ(queued_buffer(SFX_SOURCE, 0).data, bytes_of(TICK_SAMPLES));
    EXPECT_EQ(source(SFX_SOURCE).state, AL_PLAYING);
}

TEST_F(Audio, NoProcessedBufferMeansNoSound) {
    ASSERT_TRUE(audio_initialize());
    // Leaves the source with no buffer at all, so the processed count is 0 even after the stop.
    source(SFX_SOURCE).queue.clear();
    size_t before = mark();
    testing::internal::CaptureStdout();
    play_sound(snd_button);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "OpenAL: no sound buffers available\n");
    EXPECT_EQ(calls_since(before), (Calls{"alSourceStop", "alGetSourcei(AL_BUFFERS_PROCESSED)"}));
    // A missing buffer costs one sound but does not count as a lost output.
    EXPECT_TRUE(fake().device_open);
}

// A sound that cannot be played neither cuts off the one playing nor costs the effects buffer.
TEST_F(Audio, AnUnreadableSoundIsSaidOnceAndLeavesThePlayingOneAlone) {
    ASSERT_TRUE(audio_initialize());
    play_sound(snd_button);
    size_t before = mark();
    testing::internal::CaptureStdout();
    // The file is tried before the source is touched. The second request for the same sound prints
    // nothing, so a failure is remembered per sound.
    play_sound(snd_delete);  // no file
    play_sound(snd_delete);
    play_sound(snd_rotate);  // 24-bit
    // The value has no name, so its line ends after the word sound and a blank.
    play_sound(static_cast<Sound>(200));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to read sound delete\nFailed to read sound rotate\nFailed to read sound \n");
    EXPECT_EQ(calls_since(before), Calls{});
    EXPECT_EQ(source(SFX_SOURCE).state, AL_PLAYING);
    play_sound(snd_tick);
    EXPECT_EQ(queued_buffer(SFX_SOURCE, 0).data, bytes_of(TICK_SAMPLES));
}

// Shutdown

TEST_F(Audio, DestroyReleasesSourcesBuffersContextAndDevice) {
    ASSERT_TRUE(audio_initialize());
    audio_load_music();
    play_sound(snd_button);
    size_t before = mark();
    audio_destroy();
    // OpenAL does not delete a buffer that is still attached to a source. Each source is therefore
    // stopped and its queue emptied before its buffers go, then both sources are deleted, and the
    // context and the device come last.
    EXPECT_EQ(calls_since(before),
              (Calls{"alSourceStop", "alGetSourcei(AL_BUFFERS_PROCESSED)", "alSourceUnqueueBuffers", "alDeleteBuffers",
                     "alSourceStop", "alGetSourcei(AL_BUFFERS_PROCESSED)", "alSourceUnqueueBuffers", "alDeleteBuffers",
                     "alDeleteSources", "alcMakeContextCurrent", "alcDestroyContext", "alcCloseDevice"}));
    EXPECT_TRUE(fake().buffers.empty());
    EXPECT_TRUE(fake().sources.empty());
    EXPECT_FALSE(fake().device_open);
    EXPECT_EQ(audio_state().device, nullptr);
}

TEST_F(Audio, DestroyWithoutDeviceDoesNothing) {
    fake().has_device = false;
    audio_initialize();
    size_t before = mark();
    audio_destroy();
    EXPECT_EQ(calls_since(before), Calls{});
}

// Music

TEST_F(Audio, ThePlaylistHoldsPlainOggFilesDirectlyInTheFolder) {
    // Only a.ogg and b.ogg may remain: the ending is matched in lower case and at the very end of
    // the name, sub is not searched, and g.ogg is a folder because h.txt lies in it.
    for (const char* name : {"a.ogg", "b.ogg", "C.OGG", "d.Ogg", "e.ogg.txt", "sub/f.ogg", "g.ogg/h.txt"}) {
        folder.write(std::string("music/") + name, "x");
    }
    // The link points to a real track but is left out, so a.ogg is not listed twice.
    fs::create_symlink(folder.path("music/a.ogg"), folder.path("music/link.ogg"));
    std::vector<std::string> files = list_music_files(folder.path("music/"));
    // The order in which a folder is read is not fixed, so the names are sorted before the
    // comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{folder.path("music/a.ogg"), folder.path("music/b.ogg")}));
    // A missing folder gives an empty playlist and no error.
    EXPECT_EQ(list_music_files(folder.path("missing/")), std::vector<std::string>{});
}

TEST_F(Audio, EachLoadHandsOverTheTracksInAFreshOrder) {
    std::vector<std::string> tracks;
    for (char name = 'a'; name <= 'f'; ++name)
        tracks.push_back(folder.write(std::string("asset/audio/music/") + name + ".ogg", "x"));
    std::set<std::vector<std::string>> orders;
    for (int start = 0; start < 20; ++start) {
        handed_tracks.clear();
        // The tracks are handed over although no audio_initialize came before.
        audio_load_music();
        std::vector<std::string> sorted = handed_tracks;
        std::sort(sorted.begin(), sorted.end());
        // Equal after sorting means that each track was handed over exactly once; the shuffle may
        // change nothing but the order.
        ASSERT_EQ(sorted, tracks);
        orders.insert(handed_tracks);
    }
    EXPECT_GT(orders.size(), 1u);  // twenty equal draws of 720 orders would take a broken shuffle
}

TEST_F(Audio, LoadingMusicFillsBothBuffersAndPlays) {
    ASSERT_TRUE(audio_initialize());
    audio_load_music();
    EXPECT_EQ(fills, 2);
    // Each fill asks for 1048576 samples of 2 bytes. Divided over two channels at 44100 per
    // second, that is 524288 / 44100, about 11.9 seconds of music in a buffer.
    EXPECT_EQ(fill_counts, std::set<int32_t>{1048576});
    ASSERT_EQ(source(MUSIC_SOURCE).queue.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const FakeBuffer& buffer = queued_buffer(MUSIC_SOURCE, k);
        EXPECT_EQ(buffer.format, AL_FORMAT_STEREO16);
        EXPECT_EQ(buffer.frequency, 44100);
        EXPECT_EQ(buffer.data.size(), 2u * 1048576);
        // The fake writes the number of the fill into the samples, and the low byte comes first,
        // so the first byte shows 1 in the first buffer and 2 in the second.
        EXPECT_EQ(buffer.data[0], k + 1);  // filled in queue order
    }
    EXPECT_EQ(source(MUSIC_SOURCE).state, AL_PLAYING);
}

TEST_F(Audio, EveryUpdateRefillsWhatHasPlayed) {
    ASSERT_TRUE(audio_initialize());
    audio_load_music();
    update_music_stream();  // nothing played yet
    EXPECT_EQ(fills, 2);
    // As in frames skipped while the window is minimised: only the stream is fed.
    for (int frame = 1; frame <= 4; ++frame) {
        // One buffer has played to its end while the other goes on, which is the normal state in
        // which an update finds the source.
        finish_buffer(audio_state().sources[MUSIC_SOURCE]);
        update_music_stream();
        EXPECT_EQ(fills, 2 + frame);
        EXPECT_EQ(source(MUSIC_SOURCE).queue.size(), 2u);
        // The refilled buffer joins the end of the queue and carries the latest fill: 3 in the
        // first round, 6 in the last.
        EXPECT_EQ(queued_buffer(MUSIC_SOURCE, 1).data[0], 2 + frame);
        EXPECT_EQ(source(MUSIC_SOURCE).state, AL_PLAYING);
    }
}

TEST_F(Audio, ASourceThatRanDryIsRefilledAndStartedAgain) {
    ASSERT_TRUE(audio_initialize());
    audio_load_music();
    // Both buffers have played and the source has stopped, as after a pause longer than the queued
    // music.
    run_dry(audio_state().sources[MUSIC_SOURCE]);
    size_t before = mark();
    update_music_stream();
    // An OpenAL source that ran dry does not go on when buffers are queued again. Its state is
    // therefore asked for after the queueing, and a source that is not playing is started anew.
    // Both buffers are filled before they are queued together.
    EXPECT_EQ(calls_since(before),
              (Calls{"alGetSourcei(AL_BUFFERS_PROCESSED)", "alSourceUnqueueBuffers", "alBufferData", "alBufferData",
                     "alSourceQueueBuffers", "alGetSourcei(AL_SOURCE_STATE)", "alSourceStop", "alSourcePlay"}));
    EXPECT_EQ(source(MUSIC_SOURCE).state, AL_PLAYING);
    EXPECT_EQ(source(MUSIC_SOURCE).processed, 0u);
}

TEST_F(Audio, AFailedFillKeepsTheBuffersQueuedWithSilence) {
    ASSERT_TRUE(audio_initialize());
    fill_status = MUSIC_FAIL;
    testing::internal::CaptureStdout();
    // Both fills fail, but they belong to one run of failures and print a single line.
    audio_load_music();
    // The buffers are queued in spite of the failure. Without them the source would have nothing
    // left to finish, and no later update would find a buffer to refill.
    ASSERT_EQ(source(MUSIC_SOURCE).queue.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const FakeBuffer& buffer = queued_buffer(MUSIC_SOURCE, k);
        EXPECT_EQ(buffer.data.size(), 2u * 1048576);
        EXPECT_TRUE(std::all_of(buffer.data.begin(), buffer.data.end(), [](uint8_t b) { return b == 0; }));
    }
    finish_buffer(audio_state().sources[MUSIC_SOURCE]);
    update_music_stream();  // still failing: nothing more said
    // A fill that works ends the run of failures, so the next failure is said again. Four failed
    // fills thus give two lines.
    fill_status = MUSIC_SUCCESS;
    finish_buffer(audio_state().sources[MUSIC_SOURCE]);
    update_music_stream();
    fill_status = MUSIC_FAIL;
    finish_buffer(audio_state().sources[MUSIC_SOURCE]);
    update_music_stream();  // a new run of failures
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OpenAL: failed to update music stream\nOpenAL: failed to update music stream\n");
    EXPECT_EQ(source(MUSIC_SOURCE).queue.size(), 2u);
    EXPECT_EQ(source(MUSIC_SOURCE).state, AL_PLAYING);
}

TEST_F(Audio, MusicGoesOnAfterTheOutputIsOpenedAgain) {
    ASSERT_TRUE(audio_initialize());
    audio_load_music();
    // Another first name means another device, so the next update closes the output and the music
    // with it.
    fake().device_names = std::string("USB Headset\0", 12);
    update_music_stream();
    EXPECT_FALSE(fake().device_open);
    clock_seconds += RETRY_SECONDS;
    update_music_stream();  // the new output's empty buffers are filled at once
    EXPECT_TRUE(fake().device_open);
    // Two fills for the first output and two for the new one. The music continues through the
    // update alone, without a second audio_load_music.
    EXPECT_EQ(fills, 4);
    EXPECT_EQ(source(MUSIC_SOURCE).queue.size(), 2u);
    EXPECT_EQ(source(MUSIC_SOURCE).state, AL_PLAYING);
}

}  // namespace
}  // namespace korvella
