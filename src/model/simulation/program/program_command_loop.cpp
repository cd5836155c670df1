/*
 * Appends the closing loops of the program to the shared text: fixed pieces with the level's
 * script set between them. The script lands in the outer loop's body, after reset_sim(), so it
 * runs again after each reset, and the hooks it defines are in scope for the inner loop below it.
 */
#include "model/simulation/program/program_command_loop.hpp"

namespace korvella {

namespace {

// Every line of the script sits four blanks deep inside the outer loop.
std::string indent_script(const std::string& level_source) {
    std::string indented;
    // An eighth extra holds the added blanks while lines average 32 characters or more; with
    // shorter lines the string simply grows.
    indented.reserve(level_source.size() + level_source.size() / 8);
    for (char c : level_source) {
        indented += c;
        // Blanks follow each newline, so the first line gets none here and relies on the four that
        // end the text before the script.
        if (c == '\n') indented += "    ";
    }
    return indented;
}

}  // namespace

void add_command_loop(const std::string& level_source, CodeGenContext& context) {
    std::string& text = context.text;
    text +=
        "var manual_input_seen = false\n"
        "\n"
        "run_sim: while true {\n"
        "\n"
        "    reset_sim()\n"
        "\n"
        "    ";
    text += indent_script(level_source);
    // A manual input only sets a flag; the wait goes on until the command id changes. The break
    // then comes before last_command_id is updated, so the command stays pending: with last id 4
    // and new id 5, the outer loop resets, the next wait ends at once and 5 is carried out. After
    // run or refresh the inner loop comes round to mode_refresh() again.
    text +=
        "\n"
        "    while true {\n"
        "\n"
        "        mode_refresh()\n"
        "\n"
        "        #if in_scope(on_ui_update){\n"
        "\n"
        "            on_ui_update(.level_input, .level_output)\n"
        "\n"
        "        }\n"
        "\n"
        "        while get_command(ctl_command_id) == last_command_id {\n"
        "\n"
        "            #if in_scope(on_manual_input){\n"
        "\n"
        "                if last_level_manual_input != get_command(ctl_level_manual_input_id) {\n"
        "\n"
        "                    last_level_manual_input = get_command(ctl_level_manual_input_id)\n"
        "                    on_manual_input(Int get_command(ctl_level_manual_input))\n"
        "                    manual_input_seen = true\n"
        "\n"
        "                }\n"
        "\n"
        "            }\n"
        "\n"
        "            sleep(1.ms())\n"
        "\n"
        "        }\n"
        "\n"
        "        if manual_input_seen {\n"
        "\n"
        "            manual_input_seen = false\n"
        "            break\n"
        "\n"
        "        }\n"
        "\n"
        "        last_command_id = get_command(ctl_command_id) // Read this before the command in case of race "
        "condition\n"
        "        set_setting(sim_last_command_id, last_command_id)\n"
        "        var command = SimCommand get_command(ctl_command)\n"
        "\n"
        "        switch command\n"
        "\n"
        "            case run {\n"
        "\n"
        "                var target_cycle = Int get_setting(sim_target_cycle)\n"
        "\n"
        "                set_setting(sim_running, U64 1)\n"
        "                mode_run(target_cycle)\n"
        "                set_setting(sim_running, U64 0)\n"
        "\n"
        "            }\n"
        "\n"
        "            case refresh {}\n"
        "\n"
        "            case mode_reset {\n"
        "\n"
        "                var i = 0\n"
        "                while i < 1024 {\n"
        "                    input_replay[i] = ctl_input_replay_reset[i]\n"
        "                    i += 1\n"
        "                }\n"
        "\n"
        "                break\n"
        "\n"
        "            }\n"
        "\n"
        "            case quit_simulation {\n"
        "\n"
        "                break run_sim // We need to break out instead of thread_exit() to make sure everything is "
        "cleaned up\n"
        "\n"
        "            }\n"
        "\n"
        "    }\n"
        "\n"
        "}\n"
        "\n";
}

}  // namespace korvella
