// cycle_controls: what stands behind the board's simulation toolbar and status
// strip: the cycle, speed, test, gate and delay texts; whether the previous,
// next, run and reset controls are enabled; jumping to a cycle, or back one,
// at full speed with the clock restored once the jump is done; the clock speed
// and the word size of new components. Talks to the simulation only through
// the shared command and setting slots. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/board/game_state.hpp"
#include "model/core/sizes.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The icon font's gate (U+F002) and delay (U+F253) glyphs, in UTF-8.
inline constexpr std::string_view GATE_GLYPH = "\xEF\x80\x82";
inline constexpr std::string_view DELAY_GLYPH = "\xEF\x89\x93";
// The clock slot's value while a jump runs at full speed.
inline constexpr int64_t FULL_SPEED = -1;

// Set by update_cycle_controls every frame; outside the racer level they decide the next and run controls.
inline bool is_next_cycle_control_allowed = true;
inline bool is_run_cycle_control_allowed = true;
// The clock saved before a full-speed jump; 0 when there is nothing to restore.
inline int64_t original_cycle_speed = 0;
// Cycles per second, measured by the frame loop.
inline float sim_speed = 0.0f;

// Texts.
std::string get_gate_string(int64_t gate);
std::string get_gate_string(std::string_view text);
std::string get_delay_string(int64_t delay);
std::string get_delay_string(std::string_view text);
int64_t get_cycle();
std::string get_cycle_string();  // "-" before the first cycle
// "0hz" for nothing; one decimal below 10 of a unit, whole numbers up to 999 (Hz, kHz, MHz, GHz), then "Thz".
std::string get_sim_speed_string(double cycles_per_second);
std::string get_sim_test_string();  // "1 / 10"

// Which controls are enabled. On "logic_gate_racer" a finished test leaves only the next control.
bool is_cycle_tools_allowed(const PresenterContext& presenter_ctx);
bool is_next_cycle_control_enabled(const ModelContext& model_ctx, const PresenterContext& presenter_ctx);
bool is_run_cycle_control_enabled(const ModelContext& model_ctx, const PresenterContext& presenter_ctx);
bool is_prev_cycle_control_enabled(const ModelContext& model_ctx);
bool is_reset_cycle_control_enabled(const ModelContext& model_ctx);

// The clock in the player's unit (the slot holds it times 1000; full speed reads as 0).
int64_t get_clock_speed();
void set_clock_speed(int64_t speed);  // OverflowError when times 1000 does not fit
Bits get_word_size();
void set_word_size(Bits word_size);

// Jumps run at full speed; a jump back resets and replays from cycle 0. The clock saved by the first jump
// is kept until it is restored, so a second jump before the first ends cannot save full speed over it.
void run_until_cycle(ModelContext& model_ctx, const PresenterContext& presenter_ctx, int64_t target_cycle);
void run_until_previous_cycle(ModelContext& model_ctx);

// Every frame: the saved clock back once the simulation has halted and the build worker is idle; the
// next and run permissions from the last command and the test state.
void restore_cycle_speed();
void update_cycle_controls();

}  // namespace korvella
