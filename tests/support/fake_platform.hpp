// fake_platform: recording fakes of the platform library's two call records (GameEngine and GuiLibrary) for
// tests of the renderer's wrappers. Each call is written to `calls` as "name(arguments)"; answers come from
// the fields a test sets. A FakePlatformScope installs both fakes, fresh, and the real ones again at its end; a
// FakeGuiScope only the GUI's; a FakeTextEditorScope only the code and instruction-set editors of the GUI's.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/game_engine.hpp"
#include "platform/gui/gui_library.hpp"

namespace korvella {

// One shader_define_ubo call. The bytes are copied, so a test can check them after the caller's
// memory has changed or gone.
struct UboWrite {
    uint32_t block = 0;
    uint32_t offset = 0;
    std::vector<uint8_t> bytes{};
};

// Answers a test sets and records it reads, in one object. Each scope below resets it whole in its
// constructor, so fields must be set after the scope is built or they are lost.
struct FakePlatform {
    std::vector<std::string> calls{};
    // One counter for shaders, uniform buffers, textures, framebuffers, texture buffers and fonts,
    // so handles of different kinds differ and a mixed-up handle shows in the log. Failed
    // creations do not advance it.
    uint32_t next_handle = 100;

    // Window, frame and keys.
    int32_t platform_status = SUCCESS;
    int32_t initialize_status = SUCCESS;
    std::vector<std::string> initialize_fonts{};
    // Tells a null endpoint from an empty one, as initialize_endpoint is empty for both.
    bool initialize_endpoint_null = false;
    std::string initialize_endpoint{};
    std::deque<int32_t> pre_render_statuses{};  // empty: SUCCESS
    int32_t post_render_status = SUCCESS;
    std::vector<uint16_t> recorded_keys{};
    int32_t window_x = 0;
    int32_t window_y = 0;

    // Shaders and blocks.
    std::deque<int32_t> bind_statuses{};  // empty: SUCCESS
    bool shader_files_fail = false;
    int32_t define_ubo_status = SUCCESS;
    // Written even when define_ubo_status makes the call answer failure.
    std::vector<UboWrite> ubo_writes{};
    float view_scale = -1.0f;  // the last handed to the meshes; -1: none

    // Textures.
    std::map<std::string, std::pair<uint32_t, uint32_t>> images{};  // loadable paths and their sizes
    uint32_t cursors_made = 0;                                      // window cursors of the loadable images
    uint32_t framebuffer_texture = 0;                               // 0: creation fails
    std::string png{};
    int32_t png_status = SUCCESS;

    // Texture buffers.
    std::vector<std::pair<std::string, uint32_t>> tbos{};
    std::vector<std::string> failing_tbos{};
    // Also read by the mesh fake, which needs the format to turn texels into bytes and takes a
    // missing handle as unknown.
    std::map<uint32_t, int32_t> tbo_formats{};  // by handle
    uint32_t max_tbo_texels = 134217728;

    // Store.
    std::string language = "English";
    std::string token{};
    int32_t token_status = SUCCESS;
    // Lets a test report a length that disagrees with the token, 0 included, while the bytes
    // copied still come from the token itself.
    int64_t reported_token_length = -1;  // -1: the token's own length
    int32_t long_path_status = SUCCESS;

    // GUI.
    int32_t palette_size = 54;
    // Shared by the code, instruction-set and hex editors: the one drawn last wins. Their log
    // entries leave the scale out, so it is checked here.
    float last_editor_scale = 0.0f;
    // Handed out by igCodeEditorGetBreakpoints as a bare pointer with no count.
    // igCodeEditorSetBreakpoints only logs its lines and does not change this list, so a test sets
    // it itself.
    std::vector<int32_t> breakpoints{-1};
    std::vector<int32_t> code_regions{};  // the last handed to each editor
    std::vector<int32_t> isa_regions{};
    std::vector<uint32_t> palette{};  // the last set
    // The code and instruction-set editors as the program editor asks them; a changed flag reads true once,
    // as the widgets' do.
    bool code_text_changed = false;
    std::string code_text{};
    int32_t code_undo_index = 0;
    int32_t code_undo_id = 0;
    bool breakpoints_changed = false;
    int32_t hovered_line = -1;
    bool code_active = false;
    bool isa_text_changed = false;
    std::string isa_text{};
    int32_t isa_undo_index = 0;
    int32_t isa_undo_id = 0;
    bool isa_active = false;
};

// The one instance that fakes and tests share; its content stays after a scope ends, until the
// next scope resets it.
inline FakePlatform& fake_platform() {
    static FakePlatform fake;
    return fake;
}

// Joins the arguments with ", ": ("shader_destroy", 100) is logged as "shader_destroy(100)", and a
// call without arguments as "name()". Values go through stream output, so a bool reads 0 or 1 and
// a float of 1 reads "1". A uint8_t would print as a character, hence the int(...) casts at the
// callers.
template <typename... Args>
void record_call(const char* name, const Args&... args) {
    std::ostringstream text;
    text << name << "(";
    // Cleared inside the fold after the first argument, so the separator is written only between
    // arguments.
    bool first = true;
    ((text << (first ? "" : ", ") << args, first = false), ...);
    text << ")";
    fake_platform().calls.push_back(text.str());
}

// Streaming a null char pointer is undefined, so arguments that may be null pass through here
// before record_call.
inline const char* text_or_null(const char* text) { return text != nullptr ? text : "null"; }

// "null", or the numbers joined by blanks.
inline std::string number_list(const int32_t* numbers, int32_t count) {
    std::string list = numbers == nullptr ? "null" : "";
    for (int32_t k = 0; numbers != nullptr && k < count; ++k) list += (k > 0 ? " " : "") + std::to_string(numbers[k]);
    return list;
}

// Scripts a run of answers, used up front to back: with {SUCCESS, FAIL} the second call fails, and
// the third succeeds again because the queue is empty.
inline int32_t next_status(std::deque<int32_t>& statuses) {
    if (statuses.empty()) return SUCCESS;
    int32_t status = statuses.front();
    statuses.pop_front();
    return status;
}

// Fills a call record whose functions keep their state in fake_platform(), so copies of the record
// share it. The mesh entries set here are only the two view calls; install_fake_meshes adds the
// others.
inline GameEngine fake_game_engine() {
    GameEngine e;
    e.game_engine_initialize_platform = [] {
        record_call("game_engine_initialize_platform");
        return fake_platform().platform_status;
    };
    e.game_engine_initialize = [](const char* icon, uint8_t fullscreen, int32_t x, int32_t y, int32_t width,
                                  int32_t height, float font_size, int32_t font_count, const char* const* fonts,
                                  const char* endpoint) {
        record_call("game_engine_initialize", icon, int(fullscreen), x, y, width, height, font_size, font_count,
                    text_or_null(endpoint));
        FakePlatform& fake = fake_platform();
        // The log holds only the font count; the paths are copied here for tests that check them.
        fake.initialize_fonts.assign(fonts, fonts + font_count);
        fake.initialize_endpoint_null = endpoint == nullptr;
        fake.initialize_endpoint = endpoint != nullptr ? endpoint : "";
        return fake.initialize_status;
    };
    e.game_engine_destroy = [] {
        record_call("game_engine_destroy");
        return SUCCESS;
    };
    e.game_engine_destroy_platform = [] {
        record_call("game_engine_destroy_platform");
        return SUCCESS;
    };
    e.game_engine_pre_render = [] {
        record_call("game_engine_pre_render");
        // Each frame takes one status from the queue, so a test can end a render loop after a
        // chosen number of frames.
        return next_status(fake_platform().pre_render_statuses);
    };
    e.game_engine_post_render = [](const float* rgba, uint8_t draw_scene) {
        record_call("game_engine_post_render", rgba[0], rgba[1], rgba[2], rgba[3], int(draw_scene));
        return fake_platform().post_render_status;
    };
    e.game_engine_change_window_mode = [](uint8_t fullscreen, int32_t x, int32_t y, int32_t w, int32_t h) {
        record_call("game_engine_change_window_mode", int(fullscreen), x, y, w, h);
        return SUCCESS;
    };
    e.game_engine_get_window_position = [](int32_t* x, int32_t* y) {
        record_call("game_engine_get_window_position");
        *x = fake_platform().window_x;
        *y = fake_platform().window_y;
        return SUCCESS;
    };
    e.game_engine_get_key_coordinates_recorded = [](const uint16_t** keys, uint32_t* count) {
        record_call("game_engine_get_key_coordinates_recorded");
        *keys = fake_platform().recorded_keys.data();
        *count = static_cast<uint32_t>(fake_platform().recorded_keys.size());
        return SUCCESS;
    };
    e.game_engine_clear_key_coordinates_recorded = [] {
        record_call("game_engine_clear_key_coordinates_recorded");
        // Empties the same vector that the getter above points into, so keys must be read or
        // copied before this call.
        fake_platform().recorded_keys.clear();
        return SUCCESS;
    };
    // Cursors made from the loadable images, numbered from 1.
    e.window_cursor_create = [](const char* path, int32_t hot_x, int32_t hot_y) {
        record_call("window_cursor_create", path, hot_x, hot_y);
        FakePlatform& fake = fake_platform();
        // Numbers from its own counter rather than next_handle: the first loadable image gives 1.
        // A path missing from `images` gives 0 and does not advance the count.
        return fake.images.contains(path) ? ++fake.cursors_made : uint32_t{0};
    };
    e.window_cursor_set = [](uint32_t cursor) {
        record_call("window_cursor_set", cursor);
        return SUCCESS;
    };
    e.shader_create = [](const char* vertex, const char* fragment) -> uint32_t {
        record_call("shader_create", vertex, fragment);
        return fake_platform().shader_files_fail ? 0 : fake_platform().next_handle++;
    };
    e.shader_bind_uniform_block = [](uint32_t program, const char* name, uint32_t binding) {
        record_call("shader_bind_uniform_block", program, name, binding);
        // Statuses are matched to binds by order, not by block name: to fail the second bind,
        // queue SUCCESS and then the failure.
        return next_status(fake_platform().bind_statuses);
    };
    e.shader_destroy = [](uint32_t program) {
        record_call("shader_destroy", program);
        return SUCCESS;
    };
    e.shader_allocate_ubo = [](uint32_t binding, uint32_t size, int32_t usage) {
        record_call("shader_allocate_ubo", binding, size, usage);
        return fake_platform().next_handle++;
    };
    e.shader_define_ubo = [](uint32_t block, uint32_t offset, uint32_t count, const void* bytes) {
        record_call("shader_define_ubo", block, offset, count);
        const auto* begin = static_cast<const uint8_t*>(bytes);
        // Stored as separate writes in call order, not merged into one block, so a test sees
        // partial updates as they were made.
        fake_platform().ubo_writes.push_back({block, offset, {begin, begin + count}});
        return fake_platform().define_ubo_status;
    };
    // Not logged: only the last value is kept, in view_scale. The view call after it leaves no
    // trace at all.
    e.multi_mesh_2d_set_view_scale = [](float scale) {
        fake_platform().view_scale = scale;
        return SUCCESS;
    };
    e.multi_mesh_2d_set_view = [](float, float, float, float) { return SUCCESS; };
    e.texture_2d_create = [](const char* path, const uint32_t* filter, const uint32_t* wrap, uint32_t* size) {
        record_call("texture_2d_create", path, filter[0], filter[1], wrap[0], wrap[1]);
        auto found = fake_platform().images.find(path);
        // An unlisted path answers 0 and leaves the caller's `size` untouched.
        if (found == fake_platform().images.end()) return uint32_t{0};
        size[0] = found->second.first;
        size[1] = found->second.second;
        return fake_platform().next_handle++;
    };
    e.texture_2d_clone = [](uint32_t texture) {
        record_call("texture_2d_clone", texture);
        return fake_platform().next_handle++;
    };
    e.texture_2d_destroy = [](uint32_t texture) {
        record_call("texture_2d_destroy", texture);
        return SUCCESS;
    };
    e.texture_2d_write_png = [](uint32_t texture, uint8_t* buffer, uint32_t* size) {
        // `size` goes in and out: the log shows the value the caller passed, before the PNG's
        // length replaces it. Bytes and length are delivered even when png_status is a failure.
        record_call("texture_2d_write_png", texture, *size);
        const std::string& png = fake_platform().png;
        std::memcpy(buffer, png.data(), png.size());
        *size = static_cast<uint32_t>(png.size());
        return fake_platform().png_status;
    };
    e.texture_2d_get_font_atlas_texture = [] {
        record_call("texture_2d_get_font_atlas_texture");
        // Fixed, and below 100 where next_handle starts, so the font atlas is never mistaken for a
        // texture made in the test.
        return uint32_t{7};
    };
    e.texture_2d_get_glyph_coordinates = [](const char* text, float*, const void*) {
        record_call("texture_2d_get_glyph_coordinates", text);
        // Answers the text's length in bytes, so a two-byte UTF-8 character counts as 2. The
        // coordinates array is not written.
        return static_cast<int32_t>(std::strlen(text));
    };
    e.texture_2d_framebuffer_create = [](uint32_t* texture, int32_t width, int32_t height) {
        record_call("texture_2d_framebuffer_create", width, height);
        *texture = fake_platform().framebuffer_texture;
        // With the default framebuffer_texture of 0 both results are 0; a test that wants a
        // framebuffer must set a texture first.
        return *texture != 0 ? fake_platform().next_handle++ : uint32_t{0};
    };
    e.texture_2d_framebuffer_render = [](int32_t width, int32_t height) {
        record_call("texture_2d_framebuffer_render", width, height);
        return SUCCESS;
    };
    e.texture_2d_framebuffer_destroy = [](uint32_t framebuffer) {
        record_call("texture_2d_framebuffer_destroy", framebuffer);
        return SUCCESS;
    };
    e.tbo_create = [](const char* name, int32_t format) {
        record_call("tbo_create", name, format);
        // Failure is chosen by name, so a test can fail one texture buffer among several whatever
        // the order of creation.
        for (const std::string& failing : fake_platform().failing_tbos) {
            if (failing == name) return uint32_t{0};
        }
        uint32_t handle = fake_platform().next_handle++;
        // A second creation under the same name adds another entry, and tbo_find then still
        // answers the first.
        fake_platform().tbos.emplace_back(name, handle);
        fake_platform().tbo_formats[handle] = format;
        return handle;
    };
    e.tbo_find = [](const char* name) {
        record_call("tbo_find", name);
        for (const auto& [tbo_name, handle] : fake_platform().tbos) {
            if (tbo_name == name) return handle;
        }
        return uint32_t{0};
    };
    // Only the size and usage are noted here and the bytes are ignored. Under FakeMeshEngineScope
    // this entry is replaced by one that stores them.
    e.tbo_clear_and_set_data = [](uint32_t tbo, const void*, uint32_t count, int32_t usage) {
        record_call("tbo_clear_and_set_data", tbo, count, usage);
        return SUCCESS;
    };
    e.tbo_get_max_texel_count = [] { return fake_platform().max_tbo_texels; };
    e.steam_get_language = [] {
        record_call("steam_get_language");
        // Points into the `language` string, so the pointer lasts only until a test changes that
        // field.
        return fake_platform().language.c_str();
    };
    e.steam_take_account_token = [](char* buffer, uint32_t* length) {
        record_call("steam_take_account_token", *length);
        const FakePlatform& fake = fake_platform();
        // `length` enters as the buffer's capacity and leaves as the token's length. A token of 40
        // bytes with a capacity of 16 copies 16 bytes and reports 40, so a caller can see it was
        // cut. No terminating zero is added.
        std::memcpy(buffer, fake.token.data(), std::min<size_t>(fake.token.size(), *length));
        *length =
            static_cast<uint32_t>(fake.reported_token_length >= 0 ? fake.reported_token_length : fake.token.size());
        return fake.token_status;
    };
    e.steam_unlock_achievement = [](const char* id) {
        record_call("steam_unlock_achievement", id);
        return SUCCESS;
    };
    e.file_explorer_pick_file = [](char* buffer, uint32_t capacity, const char* const* filters, uint32_t pairs,
                                   const char* extra) {
        // Only the first filter string is logged, with the number of pairs beside it.
        record_call("file_explorer_pick_file", capacity, pairs, filters != nullptr ? filters[0] : "null", extra);
        std::strcpy(buffer, "/chosen.png");
        return int32_t{0};
    };
    e.file_explorer_pick_folder = [](char* buffer, uint32_t capacity, const char* extra) {
        record_call("file_explorer_pick_folder", capacity, extra);
        // Unlike the file picker, which answers 0 with a path, this one answers 1 and an empty
        // path.
        buffer[0] = '\0';
        return int32_t{1};
    };
    e.file_explorer_enable_long_path = [] {
        record_call("file_explorer_enable_long_path");
        return fake_platform().long_path_status;
    };
    e.file_explorer_is_long_path_enabled = [](bool* enabled) {
        record_call("file_explorer_is_long_path_enabled");
        *enabled = fake_platform().long_path_status == SUCCESS;
        // Flag and status come from one field, so `enabled` is true exactly when the call itself
        // answers SUCCESS.
        return fake_platform().long_path_status;
    };
    return e;
}

// The GUI counterpart of fake_game_engine. Drawing calls and most setters are logged; the queries
// that read editor state are not, so polling them does not fill `calls`.
inline GuiLibrary fake_gui_library() {
    GuiLibrary g;
    g.igLoadFont = [](const char* path, const char* const* further, int32_t count, float size) {
        std::string files;
        // The further fonts are joined by blanks into one log argument. `count` must be 0 when
        // `further` is null, since the loop indexes it.
        for (int32_t k = 0; k < count; ++k) files += (k > 0 ? " " : "") + std::string(further[k]);
        record_call("igLoadFont", path, further == nullptr ? "null" : files, count, size);
        // The font is a handle number dressed as a pointer and must not be dereferenced.
        // igPushFont logs it as that number again, so a test can match a push to its load.
        return reinterpret_cast<ImFont*>(static_cast<uintptr_t>(fake_platform().next_handle++));
    };
    g.igPushFont = [](ImFont* font) { record_call("igPushFont", reinterpret_cast<uintptr_t>(font)); };
    g.igPopFont = [] { record_call("igPopFont"); };
    g.igSetWindowFontScale = [](float scale) { record_call("igSetWindowFontScale", scale); };
    g.igCodeEditor = [](const char* label, ImVec2 size, float scale, int32_t flags) {
        record_call("igCodeEditor", label, size.x, size.y, flags);
        fake_platform().last_editor_scale = scale;
    };
    g.igIsaEditor = [](const char* label, ImVec2 size, float scale, int32_t flags) {
        record_call("igIsaEditor", label, size.x, size.y, flags);
        fake_platform().last_editor_scale = scale;
    };
    g.igHexEditor = [](const char* label, uint64_t first, uint64_t second, ImVec2 size, float scale, int32_t flags) {
        record_call("igHexEditor", label, first, second, size.x, size.y, flags);
        fake_platform().last_editor_scale = scale;
    };
    g.igCodeEditorSetBreakpoints = [](const int32_t* lines, int32_t count) {
        record_call("igCodeEditorSetBreakpoints", number_list(lines, count), count);
    };
    g.igCodeEditorGetBreakpoints = [] { return static_cast<const int32_t*>(fake_platform().breakpoints.data()); };
    g.igCodeEditorSetErrors = [](const int32_t* lines, int32_t count) {
        record_call("igCodeEditorSetErrors", number_list(lines, count), count);
    };
    g.igIsaEditorSetErrors = [](const int32_t* lines, int32_t count) {
        record_call("igIsaEditorSetErrors", number_list(lines, count), count);
    };
    g.igCodeEditorSetHighlighting = [](const int32_t* regions, int32_t count, int32_t undo_index, int32_t undo_id) {
        record_call("igCodeEditorSetHighlighting", count, undo_index, undo_id);
        // The log has the count and undo position only; the numbers themselves are kept here, and
        // replace those of the previous call.
        fake_platform().code_regions.assign(regions, regions + count);
    };
    g.igIsaEditorSetHighlighting = [](const int32_t* regions, int32_t count, int32_t undo_index, int32_t undo_id) {
        record_call("igIsaEditorSetHighlighting", count, undo_index, undo_id);
        fake_platform().isa_regions.assign(regions, regions + count);
    };
    g.igEditorGetPaletteSize = [] { return fake_platform().palette_size; };
    g.igEditorSetPalette = [](const uint32_t* palette) {
        record_call("igEditorSetPalette");
        // The call carries no count, so the caller's array must hold at least palette_size
        // entries, as igEditorGetPaletteSize told it.
        fake_platform().palette.assign(palette, palette + fake_platform().palette_size);
    };
    g.igCodeEditorSetReadOnly = [](bool read_only) { record_call("igCodeEditorSetReadOnly", read_only); };
    // The exchange hands out the flag and clears it in one step, so a second query in the same
    // frame reads false. The breakpoint and instruction-set flags work the same way.
    g.igCodeEditorIsTextChanged = [] { return std::exchange(fake_platform().code_text_changed, false); };
    // Valid until the test assigns code_text again; a caller that keeps the text must copy it.
    g.igCodeEditorGetText = [] { return fake_platform().code_text.c_str(); };
    g.igCodeEditorGetUndoIndex = [] { return fake_platform().code_undo_index; };
    g.igCodeEditorGetUndoId = [] { return fake_platform().code_undo_id; };
    g.igCodeEditorIsBreakpointsChanged = [] { return std::exchange(fake_platform().breakpoints_changed, false); };
    g.igCodeEditorGetHoveredLine = [] { return fake_platform().hovered_line; };
    g.igCodeEditorSetHighlightedLines = [](const int32_t* lines, int32_t count) {
        record_call("igCodeEditorSetHighlightedLines", number_list(lines, count), count);
    };
    g.igCodeEditorScrollToLine = [](int32_t line) { record_call("igCodeEditorScrollToLine", line); };
    g.igCodeEditorIsActive = [] { return fake_platform().code_active; };
    g.igIsaEditorIsTextChanged = [] { return std::exchange(fake_platform().isa_text_changed, false); };
    g.igIsaEditorGetText = [] { return fake_platform().isa_text.c_str(); };
    g.igIsaEditorGetUndoIndex = [] { return fake_platform().isa_undo_index; };
    g.igIsaEditorGetUndoId = [] { return fake_platform().isa_undo_id; };
    g.igIsaEditorScrollToLine = [](int32_t line) { record_call("igIsaEditorScrollToLine", line); };
    g.igIsaEditorIsActive = [] { return fake_platform().isa_active; };
    return g;
}

// The GUI fake alone, for tests that link no engine.
struct FakeGuiScope {
    // Held as a member because its address is what gets registered: the record has to live as long
    // as the registration.
    GuiLibrary gui = fake_gui_library();

    FakeGuiScope() {
        // Resets the shared fake before the library is registered, so the first call already meets
        // a clean log and default answers.
        fake_platform() = {};
        set_gui_library(&gui);
    }
    // A copy's destructor would end the registration while the original scope is still running.
    FakeGuiScope(const FakeGuiScope&) = delete;
    FakeGuiScope& operator=(const FakeGuiScope&) = delete;
    // Sets null rather than an earlier library, so scopes must not be nested: the end of the inner
    // one would also end the outer one's fake.
    ~FakeGuiScope() { set_gui_library(nullptr); }
};

// The real GUI library with the code and instruction-set editors replaced by the recording fake, for tests
// that build real windows around the editors (the fonts and the hex editor stay real).
inline GuiLibrary gui_with_fake_text_editors() {
    // Starts from the real library, so an entry that is not reassigned below stays real. An editor
    // function added to GuiLibrary needs its own line here, or the real widget would be called
    // while the others answer from fake_platform().
    GuiLibrary g = real_gui_library();
    const GuiLibrary fake = fake_gui_library();
    g.igCodeEditor = fake.igCodeEditor;
    g.igIsaEditor = fake.igIsaEditor;
    g.igCodeEditorSetBreakpoints = fake.igCodeEditorSetBreakpoints;
    g.igCodeEditorGetBreakpoints = fake.igCodeEditorGetBreakpoints;
    g.igCodeEditorSetErrors = fake.igCodeEditorSetErrors;
    g.igIsaEditorSetErrors = fake.igIsaEditorSetErrors;
    g.igCodeEditorSetHighlighting = fake.igCodeEditorSetHighlighting;
    g.igIsaEditorSetHighlighting = fake.igIsaEditorSetHighlighting;
    g.igCodeEditorSetReadOnly = fake.igCodeEditorSetReadOnly;
    g.igCodeEditorIsTextChanged = fake.igCodeEditorIsTextChanged;
    g.igCodeEditorGetText = fake.igCodeEditorGetText;
    g.igCodeEditorGetUndoIndex = fake.igCodeEditorGetUndoIndex;
    g.igCodeEditorGetUndoId = fake.igCodeEditorGetUndoId;
    g.igCodeEditorIsBreakpointsChanged = fake.igCodeEditorIsBreakpointsChanged;
    g.igCodeEditorGetHoveredLine = fake.igCodeEditorGetHoveredLine;
    g.igCodeEditorSetHighlightedLines = fake.igCodeEditorSetHighlightedLines;
    g.igCodeEditorScrollToLine = fake.igCodeEditorScrollToLine;
    g.igCodeEditorIsActive = fake.igCodeEditorIsActive;
    g.igIsaEditorIsTextChanged = fake.igIsaEditorIsTextChanged;
    g.igIsaEditorGetText = fake.igIsaEditorGetText;
    g.igIsaEditorGetUndoIndex = fake.igIsaEditorGetUndoIndex;
    g.igIsaEditorGetUndoId = fake.igIsaEditorGetUndoId;
    g.igIsaEditorScrollToLine = fake.igIsaEditorScrollToLine;
    g.igIsaEditorIsActive = fake.igIsaEditorIsActive;
    return g;
}

// Registers the mixed library for the life of the scope, with the same reset and the same ban on
// copying and nesting as FakeGuiScope. fake_platform() then holds the text editors' state only.
struct FakeTextEditorScope {
    GuiLibrary gui = gui_with_fake_text_editors();

    FakeTextEditorScope() {
        fake_platform() = {};
        set_gui_library(&gui);
    }
    FakeTextEditorScope(const FakeTextEditorScope&) = delete;
    FakeTextEditorScope& operator=(const FakeTextEditorScope&) = delete;
    ~FakeTextEditorScope() { set_gui_library(nullptr); }
};

// Registers both fakes together. Members are built before the constructor body runs, so both
// records are complete when their addresses are handed over.
struct FakePlatformScope {
    // Open to changes by tests and by FakeMeshEngineScope, which puts its mesh functions into this
    // object.
    GameEngine engine = fake_game_engine();
    GuiLibrary gui = fake_gui_library();

    FakePlatformScope() {
        fake_platform() = {};
        set_game_engine(&engine);
        set_gui_library(&gui);
    }
    FakePlatformScope(const FakePlatformScope&) = delete;
    FakePlatformScope& operator=(const FakePlatformScope&) = delete;
    // The body runs before the members are destroyed, so both registrations end while the records
    // still exist.
    ~FakePlatformScope() {
        set_game_engine(nullptr);
        set_gui_library(nullptr);
    }
};

}  // namespace korvella
