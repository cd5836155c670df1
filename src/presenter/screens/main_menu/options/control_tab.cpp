/*
 * Shows the rebindable shortcuts as rows and runs the capture of a new key combination over
 * several frames. Start-up fills control_options from the constant table and the stored settings,
 * and must come before the first draw. After that each row either follows the held keys, if it is
 * the selected one, or reloads its combination from the settings. At most one row captures at a
 * time, because all rows share selected_shortcut and has_changed.
 */
#include "presenter/screens/main_menu/options/control_tab.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/services.hpp"

namespace korvella {

namespace {

// Points to the setting instead of copying it, so this table doesn't depend on the setting's value
// being initialised first.
struct ShortcutRow {
    int64_t id = 0;
    const char* text = "";
    const KeyComboSetting* setting = nullptr;
};

// A row's position is its place on the page and the index kept in selected_shortcut. There must be
// SHORTCUT_COUNT rows: a missing one would leave a null setting that make_shortcuts dereferences.
const std::array<ShortcutRow, SHORTCUT_COUNT> SHORTCUT_ROWS{{
    {3133788236351843942, "Rotate", &SL_ROTATE},
    {3133758442122157391, "Color wire", &SL_COLOR_WIRE},
    {3133767362258372706, "Color wire cluster", &SL_COLOR_WIRE_CLUSTER},
    {3133796339976117958, "Pipette wire", &SL_PIPETTE_WIRE},
    {3133796449970906640, "Comment wire", &SL_COMMENT_WIRE},
    {3133796601731563408, "Open console", &SL_CONSOLE},
    {3133780031998727851, "Pan up", &SL_PAN_UP},
    {3133778515694621006, "Pan left", &SL_PAN_LEFT},
    {3133793140495547084, "Pan down", &SL_PAN_DOWN},
    {3133733884219481037, "Pan right", &SL_PAN_RIGHT},
    {3133758334563411624, "Undo", &SL_UNDO},
    {3133750610605761210, "Redo", &SL_REDO},
    {3133774309706297402, "Copy", &SL_COPY},
    {3133752159578521318, "Paste", &SL_PASTE},
    {3133788238310953306, "Cut", &SL_CUT},
    {3133721380256293472, "Select all", &SL_SELECT_ALL},
    {3133713231048881956, "Reset cycle", &SL_RESET_CYCLE},
    {3133786574817679356, "Next cycle", &SL_NEXT_CYCLE},
    {3133760118970740682, "Run", &SL_RUN_CYCLE},
    {3133787273391208106, "Wire color 0", &SL_WIRE_COLORS[0]},
    {3133736372993787575, "Wire color 1", &SL_WIRE_COLORS[1]},
    {3133777819900580235, "Wire color 2", &SL_WIRE_COLORS[2]},
    {3133783373647697807, "Wire color 3", &SL_WIRE_COLORS[3]},
    {3133715032124477918, "Wire color 4", &SL_WIRE_COLORS[4]},
    {3133755156524671891, "Wire color 5", &SL_WIRE_COLORS[5]},
    {3133720313704155593, "Wire color 6", &SL_WIRE_COLORS[6]},
    {3133764529333110609, "Wire color 7", &SL_WIRE_COLORS[7]},
    {3133778673220868687, "Wire color 8", &SL_WIRE_COLORS[8]},
    {3133766251711975517, "Wire color 9", &SL_WIRE_COLORS[9]},
    {3133776995246992803, "Wire color 10", &SL_WIRE_COLORS[10]},
}};

// A capture ends when every key is released after one was held; the combination shown is then stored.
void follow_capture(int64_t& selected_shortcut, KeyCombo& combo, const KeyComboSetting& setting,
                    const std::optional<KeyCombo>& held) {
    ControlOptions& options = control_options;
    if (held) options.has_changed = true;
    // Waits in two cases: nothing has been pressed since the click, or something is still down.
    // Click, hold Ctrl, add R, release both: the first frame without a held key passes this line
    // and stores Ctrl+R.
    if (!options.has_changed || held) return;
    selected_shortcut = -1;
    // If only modifiers or combinations with Escape were held, combo was never replaced, so this
    // stores the old binding again.
    save(setting, combo);
    main_menu_services().play_sound(snd_button);
}

}  // namespace

std::array<Shortcut, SHORTCUT_COUNT> make_shortcuts() {
    std::array<Shortcut, SHORTCUT_COUNT> shortcuts{};
    for (size_t i = 0; i < SHORTCUT_COUNT; ++i) {
        shortcuts[i].label = {SHORTCUT_ROWS[i].id, SHORTCUT_ROWS[i].text};
        shortcuts[i].setting = *SHORTCUT_ROWS[i].setting;
    }
    return shortcuts;
}

void initialize_control_options() {
    // The table has to be in place first, since the loop loads each combination through the
    // setting copied into its row.
    control_options.shortcuts = make_shortcuts();
    for (Shortcut& shortcut : control_options.shortcuts) {
        shortcut.combo = load(shortcut.setting);
        shortcut.translated_label = translate(to_raw(shortcut.label));
    }
}

void build_control_options(PresenterContext&, Vector2, double scale) {
    ControlOptions& options = control_options;
    const float panel_width = igGetWindowWidth();
    build_centred_text(translate(TEXT_CONTROL_HEADING), panel_width, 2.0, scale);
    // The line is drawn in both cases, blank when no row is selected, so the rows below don't jump
    // when a capture starts.
    build_centred_text(options.selected_shortcut == -1 ? " " : translate(TEXT_PRESS_NEW_KEY), panel_width, 1.2, scale);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 0.0f);
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarRounding, 0.0f);
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 0.0f);
    // A negative height is measured from the bottom edge: the list fills the panel down to 10
    // pixels above its end.
    igBeginChild("##ScrollView", {panel_width - 3.0f, -10.0f}, 0,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoBackground);
    for (size_t i = 0; i < SHORTCUT_COUNT; ++i) {
        Shortcut& shortcut = options.shortcuts[i];
        build_control_checkbox(options.selected_shortcut, static_cast<int64_t>(i), shortcut.combo, shortcut.setting,
                               shortcut.translated_label, scale);
    }
    igEndChild();
    igPopStyleVar(3);
}

void build_control_checkbox(int64_t& selected_shortcut, int64_t index, KeyCombo& combo, const KeyComboSetting& setting,
                            const std::string& label, double scale) {
    const float width = igGetWindowWidth();
    // Two rows may show the same combination, and that text is the selectable's id, so the label
    // keeps their ids apart.
    igPushID_Str(label.c_str());
    push_font_scale(1.2, scale);
    igSetCursorPosX(0.05f * width);
    igTextUnformatted(label.c_str());
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * static_cast<float>(scale));
    // ImGui lists the normal, hovered and active colours of a widget one after another, so first,
    // first + 1 and first + 2 cover all three. Two groups of three make the six colours popped at
    // the end.
    for (ImGuiCol_ first : {ImGuiCol_FrameBg, ImGuiCol_Header}) {
        igPushStyleColor_Vec4(first, COLOR_TAB_UNSELECTED);
        igPushStyleColor_Vec4(first + 1, COLOR_TAB_HOVERED);
        igPushStyleColor_Vec4(first + 2, COLOR_TAB_UNSELECTED);
    }
    igSameLine();
    igSetCursorPosX(0.55f * width);
    // Taken before the click is handled, so the colour and the branches below agree on the state
    // this row had when its drawing began.
    const bool rebinding = selected_shortcut == index;
    const std::optional<KeyCombo> held = get_key_combo_from_key_down();
    // Done before the row is drawn, so new keys show in the same frame. A modifier alone doesn't
    // replace the combination: if R is let go before Ctrl, Ctrl+R stays.
    if (rebinding && has_non_modifier(held) && !contains(held, ImGuiKey::Escape)) combo = *held;
    if (igSelectable(to_str(combo).c_str(), rebinding, 0, {0.4f * width, 0.0f})) {
        selected_shortcut = index;
        // Starts the capture afresh, also when the row was already selected, so keys held before
        // this click don't count towards ending it.
        control_options.has_changed = false;
        main_menu_services().play_sound(snd_button);
    } else if (rebinding) {
        follow_capture(selected_shortcut, combo, setting, held);
    } else {
        // Reloading each frame keeps the row equal to the settings. It also discards an unfinished
        // capture: if row 2 is capturing and row 5 is clicked, row 2 shows its stored combination
        // again in the next frame.
        combo = load(setting);
    }
    igPopStyleColor(6);
    igPopStyleVar();
    igPopFontScale();
    igPopID();
}

}  // namespace korvella
