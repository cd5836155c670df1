// setting_rows: the widgets every setting row of the component description panel is drawn with: a labelled
// text input and its two forms bound to the component's label and text setting, the scratch buffer of a
// numeric input, a labelled check box over one of four bindings, and a labelled combo box. The caller picks
// the row's place, its texts and what an edit writes back; the widget owns the layout, the style, the text
// buffers and the read-only look of a preview level. Values shown come from the frame's copy of the
// component, edits go to the board's component at the panel state's index. Main thread, inside the panel's
// window; every length is a design number times the UI scale.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/level_types.hpp"
#include "model/core/model_types.hpp"
#include "model/core/translations.hpp"
#include "presenter/screens/board/bottom_panel/component_description/panel_frame.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_IMMUTABLE{3133788881918807029, "Immutable"};
inline const TranslatableText TEXT_MUTABLE_DATA{3133786658255589213, "Mutable data"};
inline const TranslatableText TEXT_LITTLE_ENDIAN{3133795419083709418, "Little endian"};
inline const TranslatableText TEXT_LOCATION_MODE{3133739851490511821, "Location mode"};

// The rows' frame look: rounding 5 s, padding (10 s, 0) and the frame colours; popped with pop_frame_style.
void push_frame_style(double s);
void pop_frame_style();
// The kind of the loaded level; none while the campaign lacks it.
std::optional<LevelKind> loaded_level_kind();
// The loaded level is a read-only preview: every row is greyed and takes no input.
bool is_read_only_preview();

// A legend right-aligned in `legend_width` with its last line on the input's line, then the input at x =
// legend_width. `write_back` runs once in each frame in which the text changed. GUI ids "##Legend_" + name
// and "##Input_" + name; a hint of text id 0 is shown as written.
void build_input_row(const std::string& name, const TranslatableText& legend, const TranslatableText& hint,
                     double legend_width, double input_width, std::span<char> buffer,
                     const std::function<void()>& write_back, double s);
// The input row over the label buffer, filled from the component's user_label when first made; an edit stores
// the text as the board component's user_label before `write_back` runs.
void build_label_setting_row(ModelContext& model_ctx, ComponentPanel& state, const PanelFrame& frame,
                             const std::string& name, const TranslatableText& legend, const TranslatableText& hint,
                             double legend_width, double input_width, const std::function<void()>& write_back);
// The same over the text-setting buffer and the component's custom_string.
void build_string_setting_row(ModelContext& model_ctx, ComponentPanel& state, const PanelFrame& frame,
                              const std::string& name, const TranslatableText& legend, const TranslatableText& hint,
                              double legend_width, double input_width, const std::function<void()>& write_back);
// The numeric row's buffer: made with `size` bytes holding the value's decimal text when missing or shorter,
// then kept, so it holds the player's typing.
std::span<char> get_input_buffer(ComponentPanel& state, size_t size, int64_t value);

// Check boxes: what they show and write, and the update they ask for (immutable and mutable data 0x20, little
// endian and location mode 0x30).
enum class SettingBinding : uint8_t { immutable, mutable_data, little_endian, keyboard_mode };

// A label ending 10 s left of the value column, the box at it. When the component's data turns mutable or
// immutable in this frame, the program editor opens on it, its memory is made again and a new build is asked.
void build_setting_checkbox(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                            const PanelFrame& frame, SettingBinding binding);

// Combo boxes: `value_column` starts the box at x and lists in the regular font; `right` ends it at x and
// lists in the bold font.
enum class ListboxAlign : uint8_t { value_column, right };

// A labelled combo box at row y (none: the current line), in its own scale. The preview is the item at
// `current` kept within the items; items flagged in `disabled` (which may be shorter) are left out of the
// list, and a flagged current one is previewed greyed. The item picked in this frame, or -1.
int64_t config_listbox(ListboxAlign align, double scale, int64_t current, const std::string& label,
                       const std::vector<std::string>& items, double x, std::optional<double> y,
                       const std::vector<bool>& disabled = {});

}  // namespace korvella
