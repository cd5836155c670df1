


var commands                          = Ptr 0
var settings                          = Ptr 0
var input_replay                      = [U64] 0
var output_history_pins               = Ptr 0
var error_buffer                      = Ptr 0
var ui_buffer                         = Ptr 0
var ctl_input_replay_reset            = [U64] 0

const #SIMULATION_STATE               = Ptr 0
const #SIMULATION_KEYBOARD_CHARACTER  = Ptr 0
const #SIMULATION_KEYBOARD_COORDINATE = Ptr 0
const #SIMULATION_PUSH_BUTTON         = Ptr 0

type SimCommand Enum[run, refresh, mode_reset, quit_simulation]
type CommandIndex Enum[ctl_command, ctl_command_id, ctl_cycle_speed_ms, ctl_exit, ctl_level_manual_input, ctl_level_manual_input_id, ctl_test]
type StateIndex Enum[sim_cycle, sim_target_cycle, sim_test_result, sim_last_command_id, sim_error_component, sim_short_circuit_component_id_1, sim_short_circuit_component_id_2, sim_short_circuit_pin_1, sim_short_circuit_pin_2, sim_short_circuit_top_level_permanent_id_1, sim_short_circuit_top_level_permanent_id_2, sim_short_circuit_value_1, sim_short_circuit_value_2, sim_short_circuit_any_top_level_wire_id, sim_running]

def get_command(idx: CommandIndex) U64 {
    return load(<U64>, .commands + (Int idx) * 8)
}

def get_setting(idx: StateIndex) U64 {
    return load(<U64>, .settings + (Int idx) * 8)
}

def set_setting(idx: StateIndex, value: U64) {
    store(.settings + (Int idx) * 8, value)
}

const #DATA_77       = Ptr 0 // """ & $(c_alloc(256) + 2048) & "\n" & """
const #RESET_DATA_77 = Ptr 0 // """ & $(c_alloc(256) + 2048) & "\n" & """
const #SETTINGS_77   = Ptr 0 // """ & $c_alloc(4096) & "\n" & """
const #DATA_78       = Ptr 0 // """ & $(c_alloc(256) + 2048) & "\n" & """
const #RESET_DATA_78 = Ptr 0 // """ & $(c_alloc(256) + 2048) & "\n" & """
const #SETTINGS_78   = Ptr 0 // """ & $c_alloc(4096) & "\n" & """
type TestResult Enum[pass, win, fail]


def set_text(text: String, offset: Int) {
    let length = text.len()
    store(.ui_buffer + offset, length)
    var i = 0
    while i < length {
        store(.ui_buffer + offset + 8 + i, U8 text[i])
        i += 1
    }
}

type ComponentType Enum[com_off, com_on, com_not_bit, com_and_bit, com_add, com_ram]

def get_cycle() Int { return .cycle }
def get_test() Int { return Int get_command(ctl_test) }
def get_gate_score() Int { return 12}
def get_delay_score() Int { return 34 }
def get_component_count() Int { return 3 }
def get_component_count(component_type: ComponentType) Int {
    const #COUNTS = [0, 0, 0, 0, 3, 0]
    return #COUNTS[Int component_type]
}

def ui_set_position(id: String, x: Int, y: Int) {
    switch id
        case "title" { store(.ui_buffer + 16, U64 (x << 16 | (y & 0xffff))) }
}

def ui_set_hidden(id: String, value: Bool) {
    switch id
        case "table[0][1]" { store(.ui_buffer + 24, U64 value) }
        case "title" { store(.ui_buffer + 32, U64 value) }
        case "title" { store(.ui_buffer + 40, U64 value) }
}

def ui_set_color(id: String, value: Int) {
    switch id
}

def ui_set_text(id: String, text: String) {
    switch id
        case "title" { set_text(text, 100) }
}

def ui_set_instruction(index: Int, code: Int, pointer: Int) {
    switch index
        case 0 {
            store(.ui_buffer + 200, code)
            store(.ui_buffer + 208, pointer)
        }
}
def add_keyboard_value(key_down: Bool, key: U8) {
    let value = U16 key_down | (U16 key) << 8
    var index = load(<U16>, #SIMULATION_KEYBOARD_CHARACTER + 4098)
    store(#SIMULATION_KEYBOARD_CHARACTER + index, value)
    store(#SIMULATION_KEYBOARD_CHARACTER + 4098, (index + 8) % 4096)

}
def get_last_time() Int { return Int .time_component_last }
def get_screen_connection(screen_name: String) String {
    if screen_name == "screen" { return "ram" }
}
def get_memory(label: String) Int { 
    if label == "" { return 0 }
}
var load_port_41 = 0
var load_port_43 = 0
def get_load_port_input(label: String) Int { 
}
def get_screen_settings(label: String, index: Int) Int { 
}
def get_output(user_label: String, index: Int) Int { 
    if user_label == "sum" && index == 0 { return Int (U64 load(<U8>, #SIMULATION_STATE + 256)) }
}
def get_ram_value(label: String, address: Int, size: @Size) @Size {
    if label == 'little' { return load(type_of(size), #DATA_77 + address) } 
    if label == 'big' { return load(type_of(size), #DATA_78 + (256 - ((size(size) + 7) / 8)) - address) } 
}
def set_ram_value(label: String, offset: Int, value: @Type) {
    if label == 'little' { store(#DATA_77 + offset, value) }
    if label == 'big' { store(#DATA_78 + 256 - offset - (size(value) + 7) / 8, value) }
}

const #CYCLE_PAST_FAIL = 0
def max(a: TestResult, b: TestResult) TestResult {
    return TestResult max(U64 a, U64 b)
}

def set_error(input: String) {

    let len = input.len()

    store(.error_buffer, U16 len)

    var i = 0
    while i < len {
        store(.error_buffer + i + 2, U8 input[i])
        i += 1
    }
}


var cycle = -1
var last_command_id = U64 0
var last_level_manual_input = U64 0
var time_component_last = U64 0

def reset_sim() {

    .time_component_last = U64 0

    set_error("")

    .global_seed = Seed (get_command(ctl_test) + 1) // 0 can't be seed

    .last_level_manual_input = 0
    set_setting(sim_cycle, U64 -1)
    set_setting(sim_short_circuit_component_id_1, U64 0)
    set_setting(sim_short_circuit_component_id_2, U64 0)
    set_setting(sim_test_result, U64 pass)
    .cycle = -1

  
    memory_clear(#SIMULATION_KEYBOARD_CHARACTER, 8192)
    memory_clear(#SIMULATION_KEYBOARD_COORDINATE, 8192)
    memory_clear(#SIMULATION_STATE, 1450)
    memory_clear(#DATA_77 - 2048, 4352)
    memory_copy(#RESET_DATA_77 - 2048, #DATA_77 - 2048, 4352)
    memory_clear(#DATA_78 - 2048, 4352)
    memory_copy(#RESET_DATA_78 - 2048, #DATA_78 - 2048, 4352)


}

type Input {
    a: U8,
    b: U8,
}

type Output {
    sum: U8,
    sum_is_z: Bool,
    flags: U2,
    flags_is_z: Bool,
    bus: U8,
    bus_is_z: Bool,
}

var level_input = Input {}
var level_output = Output {}

def mode_refresh() {

        


    // 1 com_level_input_word 8 1001 a
    let value_id256 = .input_replay[0]
    store(#SIMULATION_STATE + 256, U8 (value_id256))
    


    // 2 com_level_input_word 8 1002 b
    let value_id272 = .input_replay[1]
    store(#SIMULATION_STATE + 272, U8 (value_id272))
    


    // 3 com_add 8 1003 
    let sum_3_1 = U9 load(<U8>, #SIMULATION_STATE + 256)
    let sum_3_2 = U9 load(<U8>, #SIMULATION_STATE + 272)
    let sum_3 = ((U9 (U8 0x0) & 1) + sum_3_1 + sum_3_2)
    let value_id305 = sum_3
    store(#SIMULATION_STATE + 305, U8 (value_id305))
    let value_id321 = (sum_3 >> 8)
    store(#SIMULATION_STATE + 321, U1 (value_id321))
    


    // 4 com_add 64 1004 
    let sum_4_1 = (U64 (load(<U8>, #SIMULATION_STATE + 256)))
    let sum_4_2 = (U64 (load(<U8>, #SIMULATION_STATE + 272)))
    let sum_4 = ((U64 (load(<U1>, #SIMULATION_STATE + 321))) & 1 + sum_4_1 + sum_4_2)
    let value_id337 = sum_4
    store(#SIMULATION_STATE + 337, U64 (value_id337))
    let value_id353 = (sum_4 < sum_4_1 || sum_4 < sum_4_2)
    store(#SIMULATION_STATE + 353, U1 (value_id353))
    


    // 5 com_xor_word 8 1005 
    let value_id369 = (load(<U8>, #SIMULATION_STATE + 305) ^ load(<U8>, #SIMULATION_STATE + 272))
    store(#SIMULATION_STATE + 369, U8 (value_id369))
    


    // 6 com_nand_word 8 1006 
    let value_id385 = ~(load(<U8>, #SIMULATION_STATE + 369) & load(<U8>, #SIMULATION_STATE + 256))
    store(#SIMULATION_STATE + 385, U8 (value_id385))
    


    // 7 com_mul 8 1007 
    let value_id401 = (load(<U8>, #SIMULATION_STATE + 256) * load(<U8>, #SIMULATION_STATE + 272))
    store(#SIMULATION_STATE + 401, U8 (value_id401))
    


    // 8 com_div 8 1008 
    let divident_8 = load(<U8>, #SIMULATION_STATE + 256)
    let divisor_8 = load(<U8>, #SIMULATION_STATE + 272)
    let quotient_8 = divident_8 / divisor_8
    let value_id417 = quotient_8
    store(#SIMULATION_STATE + 417, U8 (value_id417))
    


    // 9 com_mod 8 1009 
    let divident_9 = load(<U8>, #SIMULATION_STATE + 401)
    let divisor_9 = load(<U8>, #SIMULATION_STATE + 272)
    let remainder_9 = divident_9 % divisor_9
    let value_id433 = remainder_9
    store(#SIMULATION_STATE + 433, U8 (value_id433))
    


    // 10 com_equal 8 1010 
    let value_id449 = (load(<U8>, #SIMULATION_STATE + 256) == load(<U8>, #SIMULATION_STATE + 272))
    store(#SIMULATION_STATE + 449, U1 (value_id449))
    


    // 11 com_less_s 8 1011 
    let value_id465 = (S8 (load(<U8>, #SIMULATION_STATE + 256)) < S8 (load(<U8>, #SIMULATION_STATE + 272)))
    store(#SIMULATION_STATE + 465, U1 (value_id465))
    


    // 12 com_less_u 8 1012 
    let value_id481 = (U64 (load(<U8>, #SIMULATION_STATE + 417)) < U64 (load(<U8>, #SIMULATION_STATE + 433)))
    store(#SIMULATION_STATE + 481, U1 (value_id481))
    


    // 13 com_neg 8 1013 
    let value_id497 = (- load(<U8>, #SIMULATION_STATE + 385))
    store(#SIMULATION_STATE + 497, U8 (value_id497))
    


    // 14 com_not_word 8 1014 
    let value_id513 = ~load(<U8>, #SIMULATION_STATE + 497)
    store(#SIMULATION_STATE + 513, U8 (value_id513))
    


    // 15 com_inc 8 1015 
    let value_id529 = load(<U8>, #SIMULATION_STATE + 513) + 1
    store(#SIMULATION_STATE + 529, U8 (value_id529))
    


    // 16 com_lsl 8 1016 
    let value_id545 = (load(<U8>, #SIMULATION_STATE + 529) << load(<U8>, #SIMULATION_STATE + 272))
    store(#SIMULATION_STATE + 545, U8 (value_id545))
    


    // 17 com_lsr 12 1017 
    let value_id561 = (U12 (load(<U8>, #SIMULATION_STATE + 545))) >> U12 (U4 (load(<U4>, #SIMULATION_STATE + 256)))
    store(#SIMULATION_STATE + 561, U12 (value_id561))
    


    // 18 com_rol 8 1018 
    let value_id577 = rol(load(<U8>, #SIMULATION_STATE + 545), load(<U8>, #SIMULATION_STATE + 256))
    store(#SIMULATION_STATE + 577, U8 (value_id577))
    


    // 19 com_ror 8 1019 
    let value_id593 = ror(load(<U8>, #SIMULATION_STATE + 577), load(<U8>, #SIMULATION_STATE + 256))
    store(#SIMULATION_STATE + 593, U8 (value_id593))
    


    // 20 com_asr 8 1020 
    let value_id609 = asr(S8 load(<U8>, #SIMULATION_STATE + 593), S8 (U3 (load(<U3>, #SIMULATION_STATE + 272))))
    store(#SIMULATION_STATE + 609, U8 (value_id609))
    


    // 21 com_clz 8 1021 
    let value_id625 = min(clz(U64 load(<U8>, #SIMULATION_STATE + 609) << 56), 8)
    store(#SIMULATION_STATE + 625, U8 (value_id625))
    


    // 22 com_ctz 8 1022 
    let value_id641 = min(ctz((U8 (load(<U8>, #SIMULATION_STATE + 561)))), 8)
    store(#SIMULATION_STATE + 641, U8 (value_id641))
    


    // 23 com_mux 8 1023 
    let value_id657 = load(<U1>, #SIMULATION_STATE + 465) & 1 == 0 ? load(<U8>, #SIMULATION_STATE + 625) : load(<U8>, #SIMULATION_STATE + 641)
    store(#SIMULATION_STATE + 657, U8 (value_id657))
    


    // 24 com_splitter_bit_4 4 1024 
    let input_24 = (U4 (load(<U4>, #SIMULATION_STATE + 657)))
    let value_id673 = input_24
    store(#SIMULATION_STATE + 673, U1 (value_id673))
    let value_id689 = (input_24 >> 1) & 1
    store(#SIMULATION_STATE + 689, U1 (value_id689))
    let value_id705 = (input_24 >> 2) & 1
    store(#SIMULATION_STATE + 705, U1 (value_id705))
    let value_id721 = (input_24 >> 3) & 1
    store(#SIMULATION_STATE + 721, U1 (value_id721))
    


    // 25 com_maker_bit_4 4 1025 
    let value_id737 = (U8 load(<U1>, #SIMULATION_STATE + 721) | (((U8 (load(<U1>, #SIMULATION_STATE + 705))) & 1) << 1) | (((U8 (load(<U1>, #SIMULATION_STATE + 689))) & 1) << 2) | (((U8 (load(<U1>, #SIMULATION_STATE + 673))) & 1) << 3))
    store(#SIMULATION_STATE + 737, U4 (value_id737))
    


    // 26 com_decoder_3 3 1026 
    var val26 = ((((load(<U1>, #SIMULATION_STATE + 481)) & 1) == 1) ? 8 : U8 ((U3 (load(<U3>, #SIMULATION_STATE + 737))) & 0b111))
    let value_id753 = (U64 (val26 == 0))
    store(#SIMULATION_STATE + 753, U1 (value_id753))
    let value_id769 = (U64 (val26 == 1))
    store(#SIMULATION_STATE + 769, U1 (value_id769))
    let value_id785 = (U64 (val26 == 2))
    store(#SIMULATION_STATE + 785, U1 (value_id785))
    let value_id801 = (U64 (val26 == 3))
    store(#SIMULATION_STATE + 801, U1 (value_id801))
    let value_id817 = (U64 (val26 == 4))
    store(#SIMULATION_STATE + 817, U1 (value_id817))
    let value_id833 = (U64 (val26 == 5))
    store(#SIMULATION_STATE + 833, U1 (value_id833))
    let value_id849 = (U64 (val26 == 6))
    store(#SIMULATION_STATE + 849, U1 (value_id849))
    let value_id865 = (U64 (val26 == 7))
    store(#SIMULATION_STATE + 865, U1 (value_id865))
    


    // 27 com_maker_word_4 16 1027 
    let value_id881 = (U16 load(<U4>, #SIMULATION_STATE + 737) | ((U16 load(<U4>, #SIMULATION_STATE + 737)) << U16  4) |((U16 (U4 (load(<U4>, #SIMULATION_STATE + 256)))) << U16  8) | ((U16 (U4 (load(<U4>, #SIMULATION_STATE + 272)))) << U16  12))
    store(#SIMULATION_STATE + 881, U16 (value_id881))
    


    // 28 com_splitter_word_2 8 1028 
    let value_id897 = (U8 load(<U16>, #SIMULATION_STATE + 881))
    store(#SIMULATION_STATE + 897, U8 (value_id897))
    let value_id913 = (U8 (load(<U16>, #SIMULATION_STATE + 881) >> 8)) & U8 0b11111111
    store(#SIMULATION_STATE + 913, U8 (value_id913))
    


    // 29 com_concatenator_2 16 1029 
    let value_id929 = (U16 load(<U8>, #SIMULATION_STATE + 897) | ((U16 load(<U8>, #SIMULATION_STATE + 913)) << 8))
    store(#SIMULATION_STATE + 929, U16 (value_id929))
    


    // 30 com_constant 8 1030 
    let value_id945 = ( 300 & 0b11111111)
    store(#SIMULATION_STATE + 945, U8 (value_id945))
    


    // 31 com_static_indexer 8 1031 
    let value_id961 = (U8 (load(<U16>, #SIMULATION_STATE + 929)) << 3)
    store(#SIMULATION_STATE + 961, U8 (value_id961))
    


    // 32 com_full_adder 1 1032 
    var sum32 = U2 load(<U1>, #SIMULATION_STATE + 449) + U2 load(<U1>, #SIMULATION_STATE + 465) + U2 load(<U1>, #SIMULATION_STATE + 753)
    let value_id977 = (sum32 & 1)
    store(#SIMULATION_STATE + 977, U1 (value_id977))
    let value_id993 = (sum32 >> 1)
    store(#SIMULATION_STATE + 993, U1 (value_id993))
    


    // 33 com_register_word 8 1033 
    let value_id1009 = load(<U8>, #SIMULATION_STATE + 1041)
    store(#SIMULATION_STATE + 1009, U8 (value_id1009))
    


    // 34 com_register_word 8 LATE 1034 
    


    // 35 com_counter 8 1035 
    let value_id1057 = load(<U8>, #SIMULATION_STATE + 1089)
    store(#SIMULATION_STATE + 1057, U8 (value_id1057))
    


    // 36 com_counter 8 LATE 1036 
    if load(<U1>, #SIMULATION_STATE + 993) == 1 {

    } else {

    }
    


    // 37 com_delay_line_word 8 1037 
    let value_id1105 = load(<U8>, #SIMULATION_STATE + 1137)
    store(#SIMULATION_STATE + 1105, U8 (value_id1105))
    


    // 38 com_delay_line_word 8 LATE 1038 
    


    // 39 com_level_gate 1 1039 
    let value_id1153 = 1 & load(<U1>, #SIMULATION_STATE + 769)
    store(#SIMULATION_STATE + 1153, U1 (value_id1153))
    


    // 40 com_store_port 16 1040 
    


    // 41 com_load_port 16 1041 
    .load_port_41 = Int (U32 (load(<U8>, #SIMULATION_STATE + 272))) & 255
    let value_id1169 = load(<U16>, #SIMULATION_STATE + 1185)
    store(#SIMULATION_STATE + 1169, U16 (value_id1169))
    


    // 42 com_store_port 16 1042 
    


    // 43 com_load_port 16 1043 
    .load_port_43 = Int (U32 (load(<U8>, #SIMULATION_STATE + 272))) & 255
    let value_id1201 = load(<U16>, #SIMULATION_STATE + 1217)
    store(#SIMULATION_STATE + 1201, U16 (value_id1201))
    


    // 44 com_switch_word 8 1044 
    store(#SIMULATION_STATE + 289, U8  0)
    store(#SIMULATION_STATE + 288, U1 0)
    store(#SIMULATION_STATE + 288, U1 0)
    var vid289 = U8  0
    var and_field_id289 = ~vid289
    var component_id_id289 = 0
    var component_top_id_id289 = 0
    var pin_index_id289 = 0
    if load(<U1>, #SIMULATION_STATE + 449) != 0 {
        let value = U8 (U8 (load(<U8>, #SIMULATION_STATE + 1009)))
        if component_id_id289 != 0 && vid289 != value {
            set_setting(sim_short_circuit_component_id_1, U64 component_id_id289)
            set_setting(sim_short_circuit_component_id_2, U64 44)
            set_setting(sim_short_circuit_pin_1, U64 pin_index_id289)
            set_setting(sim_short_circuit_pin_2, U64 0)
            set_setting(sim_short_circuit_top_level_permanent_id_1, U64 component_top_id_id289)
            set_setting(sim_short_circuit_top_level_permanent_id_2, U64 1044)
            set_setting(sim_short_circuit_any_top_level_wire_id, U64 5)
            set_setting(sim_short_circuit_value_1, U64 vid289)
            set_setting(sim_short_circuit_value_2, U64 value)
        }
        vid289 |= value
        and_field_id289 &= value
        store(#SIMULATION_STATE + 289, value)
        component_id_id289 = 44
        component_top_id_id289 = 1044
        pin_index_id289 = 0
        store(#SIMULATION_STATE + 288, U8 1)
        store(#SIMULATION_STATE + 288, U8 1)
    }
    


    // 45 com_switch_word 8 1045 
    if load(<U1>, #SIMULATION_STATE + 465) != 0 {
        let value = U8 (U8 (load(<U8>, #SIMULATION_STATE + 1105)))
        if component_id_id289 != 0 && vid289 != value {
            set_setting(sim_short_circuit_component_id_1, U64 component_id_id289)
            set_setting(sim_short_circuit_component_id_2, U64 45)
            set_setting(sim_short_circuit_pin_1, U64 pin_index_id289)
            set_setting(sim_short_circuit_pin_2, U64 0)
            set_setting(sim_short_circuit_top_level_permanent_id_1, U64 component_top_id_id289)
            set_setting(sim_short_circuit_top_level_permanent_id_2, U64 1045)
            set_setting(sim_short_circuit_any_top_level_wire_id, U64 5)
            set_setting(sim_short_circuit_value_1, U64 vid289)
            set_setting(sim_short_circuit_value_2, U64 value)
        }
        vid289 |= value
        and_field_id289 &= value
        store(#SIMULATION_STATE + 289, value)
        component_id_id289 = 45
        component_top_id_id289 = 1045
        pin_index_id289 = 0
        store(#SIMULATION_STATE + 288, U8 1)
        store(#SIMULATION_STATE + 288, U8 1)
    }
    


    // 46 com_add 8 1046 
    let sum_46_1 = U9 load(<U8>, #SIMULATION_STATE + 256)
    let sum_46_2 = U9 load(<U8>, #SIMULATION_STATE + 272)
    let sum_46 = ((U9 (U8 0x0) & 1) + sum_46_1 + sum_46_2)
    let value_id1233 = sum_46
    store(#SIMULATION_STATE + 1233, U8 (value_id1233))
    


    // 47 com_level_output_word 8 1047 sum
    


    // 48 com_equal 8 1048 
    let value_id1249 = (load(<U8>, #SIMULATION_STATE + 256) == load(<U8>, #SIMULATION_STATE + 272))
    store(#SIMULATION_STATE + 1249, U1 (value_id1249))
    


    // 49 com_less_u 8 1049 
    let value_id1265 = (U64 (load(<U8>, #SIMULATION_STATE + 256)) < U64 (load(<U8>, #SIMULATION_STATE + 272)))
    store(#SIMULATION_STATE + 1265, U1 (value_id1265))
    


    // 50 com_level_output_2_pin 2 1050 flags
    


    // 51 com_level_output_word 8 1051 bus
    


    // 52 com_push_button 1 1052 
    let value_id1281 = load(<U8>, #SIMULATION_PUSH_BUTTON + 12)
    store(#SIMULATION_STATE + 1281, U1 (value_id1281))
    


    // 53 com_time 64 1053 
    let value_id1297 = .time_component_last
    store(#SIMULATION_STATE + 1297, U64 (value_id1297))
    


    // 54 com_keyboard 8 1054 
    let value_id1313 = load(<U32>, #SIMULATION_STATE + 1361) >> 16
    store(#SIMULATION_STATE + 1313, U1 (value_id1313))
    let value_id1329 = load(<U1>, #SIMULATION_STATE + 1361)
    store(#SIMULATION_STATE + 1329, U1 (value_id1329))
    let value_id1345 = load(<U16>, #SIMULATION_STATE + 1361) >> 8
    store(#SIMULATION_STATE + 1345, U8 (value_id1345))
    


    // 55 com_screen 64 1055 
    


    // 56 com_halt 1 1056 a equals b \ stop

}

def mode_run(target_cycle: Int) {

    if get_setting(sim_test_result) == U64 win { return }
    if (get_setting(sim_test_result) == U64 fail && .cycle + 1 >= #CYCLE_PAST_FAIL) { return }
    if get_setting(sim_short_circuit_component_id_1) != 0 { return }

    var halt_run = false

    var original_start_time = Time 0
    var orig_start_cycle = U64 .cycle
    var last_time = original_start_time

    var burst_cycles = 1

    var nanos_per_cycle = U64 0

    var i = 0
    var last_target_speed = U64 0
    var speed = U64 1

    while get_command(ctl_command_id) == .last_command_id && !halt_run && target_cycle > .cycle {
        i += 1

        let target_speed = max(1, get_command(ctl_cycle_speed_ms))

        if target_speed != last_target_speed {

            original_start_time = get_time()
            orig_start_cycle = U64 .cycle
            last_time = original_start_time

            speed = min(U64 get_command(ctl_cycle_speed_ms), 10000000000000) // Cap at 10 ghz to avoid overflow
            last_target_speed = target_speed

        }

        let cycles_at_start = .cycle
        let burst_target = .cycle + burst_cycles

        var burst_target_cycle = min(target_cycle, burst_target)

        def halt() {

            .burst_target_cycle = .cycle
            .halt_run = true

        }

        def handle_test_result(result: TestResult) {

            if result != pass {

                var res = result

                halt() // Halt regardless of wether we are above '#CYCLE_PAST_FAIL'

                set_setting(sim_test_result, max(get_setting(sim_test_result), U64 res))

            }

        }

        while .cycle < burst_target_cycle {

            if in_scope(get_input) {
                .level_input = get_input(.cycle + 1)
            }
            

            


            // 1 com_level_input_word 8 1001 a
            var vid256 = U8 .level_input.a
            .input_replay[0] = U64 .level_input.a
            


            // 2 com_level_input_word 8 1002 b
            var vid272 = U8 .level_input.b
            .input_replay[1] = U64 .level_input.b
            


            // 3 com_add 8 1003 
            let sum_3_1 = U9 (U8 vid256)
            let sum_3_2 = U9 (U8 vid272)
            let sum_3 = ((U9 (U8 0x0) & 1) + sum_3_1 + sum_3_2)
            var vid305 = U8 sum_3
            var vid321 = U1 (sum_3 >> 8)
            


            // 4 com_add 64 1004 
            let sum_4_1 = (U64 ((U8 vid256)))
            let sum_4_2 = (U64 ((U8 vid272)))
            let sum_4 = ((U64 ((U1 vid321))) & 1 + sum_4_1 + sum_4_2)
            var vid337 = U64 sum_4
            var vid353 = U1 (sum_4 < sum_4_1 || sum_4 < sum_4_2)
            


            // 5 com_xor_word 8 1005 
            var vid369 = U8 ((U8 vid305) ^ (U8 vid272))
            


            // 6 com_nand_word 8 1006 
            var vid385 = U8 ~((U8 vid369) & (U8 vid256))
            


            // 7 com_mul 8 1007 
            var vid401 = U8 ((U8 vid256) * (U8 vid272))
            


            // 8 com_div 8 1008 
            let divident_8 = (U8 vid256)
            let divisor_8 = (U8 vid272)
            let quotient_8 = divident_8 / divisor_8
            var vid417 = U8 quotient_8
            


            // 9 com_mod 8 1009 
            let divident_9 = (U8 vid401)
            let divisor_9 = (U8 vid272)
            let remainder_9 = divident_9 % divisor_9
            var vid433 = U8 remainder_9
            


            // 10 com_equal 8 1010 
            var vid449 = U1 ((U8 vid256) == (U8 vid272))
            


            // 11 com_less_s 8 1011 
            var vid465 = U1 (S8 ((U8 vid256)) < S8 ((U8 vid272)))
            


            // 12 com_less_u 8 1012 
            var vid481 = U1 (U64 ((U8 vid417)) < U64 ((U8 vid433)))
            


            // 13 com_neg 8 1013 
            var vid497 = U8 (- (U8 vid385))
            


            // 14 com_not_word 8 1014 
            var vid513 = U8 ~(U8 vid497)
            


            // 15 com_inc 8 1015 
            var vid529 = U8 (U8 vid513) + 1
            


            // 16 com_lsl 8 1016 
            var vid545 = U8 ((U8 vid529) << (U8 vid272))
            


            // 17 com_lsr 12 1017 
            var vid561 = U12 (U12 ((U8 vid545))) >> U12 (U4 ((U4 vid256)))
            


            // 18 com_rol 8 1018 
            var vid577 = U8 rol((U8 vid545), (U8 vid256))
            


            // 19 com_ror 8 1019 
            var vid593 = U8 ror((U8 vid577), (U8 vid256))
            


            // 20 com_asr 8 1020 
            var vid609 = U8 asr(S8 (U8 vid593), S8 (U3 ((U3 vid272))))
            


            // 21 com_clz 8 1021 
            var vid625 = U8 min(clz(U64 (U8 vid609) << 56), 8)
            


            // 22 com_ctz 8 1022 
            var vid641 = U8 min(ctz((U8 ((U8 vid561)))), 8)
            


            // 23 com_mux 8 1023 
            var vid657 = U8 (U1 vid465) & 1 == 0 ? (U8 vid625) : (U8 vid641)
            


            // 24 com_splitter_bit_4 4 1024 
            let input_24 = (U4 ((U4 vid657)))
            var vid673 = U1 input_24
            var vid689 = U1 (input_24 >> 1) & 1
            var vid705 = U1 (input_24 >> 2) & 1
            var vid721 = U1 (input_24 >> 3) & 1
            


            // 25 com_maker_bit_4 4 1025 
            var vid737 = U4 (U8 (U1 vid721) | (((U8 ((U1 vid705))) & 1) << 1) | (((U8 ((U1 vid689))) & 1) << 2) | (((U8 ((U1 vid673))) & 1) << 3))
            


            // 26 com_decoder_3 3 1026 
            var val26 = (((((U1 vid481)) & 1) == 1) ? 8 : U8 ((U3 ((U3 vid737))) & 0b111))
            var vid753 = U1 (U64 (val26 == 0))
            var vid769 = U1 (U64 (val26 == 1))
            var vid785 = U1 (U64 (val26 == 2))
            var vid801 = U1 (U64 (val26 == 3))
            var vid817 = U1 (U64 (val26 == 4))
            var vid833 = U1 (U64 (val26 == 5))
            var vid849 = U1 (U64 (val26 == 6))
            var vid865 = U1 (U64 (val26 == 7))
            


            // 27 com_maker_word_4 16 1027 
            var vid881 = U16 (U16 (U4 vid737) | ((U16 (U4 vid737)) << U16  4) |((U16 (U4 ((U4 vid256)))) << U16  8) | ((U16 (U4 ((U4 vid272)))) << U16  12))
            


            // 28 com_splitter_word_2 8 1028 
            var vid897 = U8 (U8 (U16 vid881))
            var vid913 = U8 (U8 ((U16 vid881) >> 8)) & U8 0b11111111
            


            // 29 com_concatenator_2 16 1029 
            var vid929 = U16 (U16 (U8 vid897) | ((U16 (U8 vid913)) << 8))
            


            // 30 com_constant 8 1030 
            var vid945 = U8 ( 300 & 0b11111111)
            


            // 31 com_static_indexer 8 1031 
            var vid961 = U8 (U8 ((U16 vid929)) << 3)
            


            // 32 com_full_adder 1 1032 
            var sum32 = U2 (U1 vid449) + U2 (U1 vid465) + U2 (U1 vid753)
            var vid977 = U1 (sum32 & 1)
            var vid993 = U1 (sum32 >> 1)
            


            // 33 com_register_word 8 1033 
            let value_33 = load(<U8>, #SIMULATION_STATE + 1025)
            store(#SIMULATION_STATE + 1041, value_33) // Output cache
            var vid1009 = U8 value_33
            


            // 34 com_register_word 8 LATE 1034 
            if (U1 vid977) == 1 {
                store(#SIMULATION_STATE + 1025, U8 ((U8 vid961)))
            }
            


            // 35 com_counter 8 1035 
            let value_35 = load(<U8>, #SIMULATION_STATE + 1073)
            store(#SIMULATION_STATE + 1089, value_35) // Output cache
            var vid1057 = U8 value_35
            


            // 36 com_counter 8 LATE 1036 
            if (U1 vid993) == 1 {

                store(#SIMULATION_STATE + 1073, U8 ((U8 vid945)))
            } else {

                store(#SIMULATION_STATE + 1073, U8 ((load(<U8>, #SIMULATION_STATE + 1073) & 255 + 1)))
            }
            


            // 37 com_delay_line_word 8 1037 
            let value_37 = load(<U8>, #SIMULATION_STATE + 1121)
            store(#SIMULATION_STATE + 1137, value_37) // Output cache
            var vid1105 = U8 value_37
            


            // 38 com_delay_line_word 8 LATE 1038 
            store(#SIMULATION_STATE + 1121, U8 ((U8 vid1057)))
            


            // 39 com_level_gate 1 1039 
            var vid1153 = U1 1 & (U1 vid769)
            


            // 40 com_store_port 16 1040 
            if Bool (U1 vid449) {
                store(#DATA_77 + Int ((U32 ((U8 vid256))) & 255), (U16 vid929))

                store(#DATA_77 + 256, U16 0)

            }
            


            // 41 com_load_port 16 1041 
            .load_port_41 = Int (U32 ((U8 vid272))) & 255
            let value_41 = load(<U16>, #DATA_77 + .load_port_41)
            var vid1169 = U16 value_41
            store(#SIMULATION_STATE + 1185, value_41) // Output cache
            


            // 42 com_store_port 16 1042 
            if Bool (U1 vid449) {
                store(#DATA_78 + Int (254 - ((U32 ((U8 vid256))) & 255)), (U16 vid929))

                store(#DATA_78 - 2, U16 0)

            }
            


            // 43 com_load_port 16 1043 
            .load_port_43 = Int (U32 ((U8 vid272))) & 255
            let value_43 = load(<U16>, #DATA_78 + 254 - .load_port_43)
            var vid1201 = U16 value_43
            store(#SIMULATION_STATE + 1217, value_43) // Output cache
            


            // 44 com_switch_word 8 1044 
            var vid289 = U8 0
            var and_field_id289 = ~vid289
            if (U1 vid449) != 0 {
                vid289 |= U8  (U8 ((U8 vid1009)))
                and_field_id289 &= U8  (U8 ((U8 vid1009)))
            }
            


            // 45 com_switch_word 8 1045 
            if (U1 vid465) != 0 {
                vid289 |= U8  (U8 ((U8 vid1105)))
                and_field_id289 &= U8  (U8 ((U8 vid1105)))
            }
            if vid289 > and_field_id289 {
                halt()
            }
            let zid289 = vid289 >= and_field_id289
            


            // 46 com_add 8 1046 
            let sum_46_1 = U9 (U8 vid256)
            let sum_46_2 = U9 (U8 vid272)
            let sum_46 = ((U9 (U8 0x0) & 1) + sum_46_1 + sum_46_2)
            var vid1233 = U8 sum_46
            


            // 47 com_level_output_word 8 1047 sum
            .level_output.sum = U8 ((U8 vid1233))
            .level_output.sum_is_z = false
            


            // 48 com_equal 8 1048 
            var vid1249 = U1 ((U8 vid256) == (U8 vid272))
            


            // 49 com_less_u 8 1049 
            var vid1265 = U1 (U64 ((U8 vid256)) < U64 ((U8 vid272)))
            


            // 50 com_level_output_2_pin 2 1050 flags
            .level_output.flags = U2 ((U1 vid1249)) | (U2 (U1 vid1265) << 1)
            .level_output.flags_is_z = false || false
            


            // 51 com_level_output_word 8 1051 bus
            .level_output.bus = U8 ((U8 vid289))
            .level_output.bus_is_z = false
            


            // 52 com_push_button 1 1052 
            var vid1281 = U1 load(<U8>, #SIMULATION_PUSH_BUTTON + 12)
            


            // 53 com_time 64 1053 
            .time_component_last = max(.time_component_last, U64 last_time + U64 (.cycle - cycles_at_start) * nanos_per_cycle)
            var vid1297 = U64 .time_component_last
            


            // 54 com_keyboard 8 1054 
            var vid1313 = U1 0
            var vid1329 = U1 0
            var vid1345 = U8 0
            let read_index_54 = load(<U16>, #SIMULATION_KEYBOARD_CHARACTER + 4096) & 0xfff
            let write_index_54 = load(<U16>, #SIMULATION_KEYBOARD_CHARACTER + 4098) & 0xfff
            let is_new_value_54 = read_index_54 != write_index_54
            if is_new_value_54 && (U1 vid1249) != 0 {
                let value = load(<U16>, #SIMULATION_KEYBOARD_CHARACTER + Int read_index_54)
                vid1313 = U1 is_new_value_54
                vid1329 = U1 value
                vid1345 = U8 (value >> 8)
                if value > 0 { store(#SIMULATION_KEYBOARD_CHARACTER + 4096, U16 (read_index_54 + 8)) }
                store(#SIMULATION_STATE + 1361, ((U32 is_new_value_54) << 16) | U32 value) // Output cache
            } else {
                vid1313 = U1 (read_index_54 != load(<U16>, #SIMULATION_KEYBOARD_CHARACTER + 4098))
                store(#SIMULATION_STATE + 1361, U32 is_new_value_54 << 16)
            }
            


            // 55 com_screen 64 1055 
            if (U1 vid1265) == 1 {
                store(#SIMULATION_STATE + 1377 + Int (min(7, (U64 ((U8 vid256)))) * 8), (U64 ((U8 vid272))))
            }
            


            // 56 com_halt 1 1056 a equals b \ stop
            if (U1 vid1249) == 1 {
                set_error(`a equals b \ stop`)
                halt()
            }
            var logic_idx_9999 = Int (U32 .level_input.a) & 0xffff
            var count_9999 = load(<U16>, #SETTINGS_77)
            var start_9999 = #SETTINGS_77 + 2
            var finish_9999 = start_9999 + Int (count_9999 * 2)
            while Int start_9999 < Int finish_9999 {
                if Int load(<U16>, start_9999) == logic_idx_9999 {
                    halt()
                    break
                }
                start_9999 += 2
            }

    



            if in_scope(check_output) {
                let result = check_output(.cycle + 1, .level_input, .level_output)
                handle_test_result(result)
            }

            
            .cycle += 1 // Do this late as it signals to the front end that it can update

        }

        set_setting(sim_cycle, U64 .cycle)

        let time_now = get_time()

        let time_diff = U64 (time_now - last_time)

        nanos_per_cycle = time_diff / U64 burst_cycles

        if time_now - last_time > 33.ms() {

            // Burst took too long
            burst_cycles = max(1, burst_cycles - 1)

        } else {

            // Burst was too fast
            burst_cycles = burst_cycles + 1

        }

        #if in_scope(on_ui_update){

            on_ui_update(.level_input, .level_output)

        }

        last_time = time_now


        def get_target_cycle(time_now: Time) U64 {
            let time_diff = U64 (time_now - .original_start_time)
            return .orig_start_cycle + ((time_diff / 1000000) * .speed) / 1000000 // Double divide to prevent overflow
        }

        var run_target_cycle = get_target_cycle(time_now)

        // Sleep any ahead of time away
        while .cycle > Int run_target_cycle && get_command(ctl_command_id) == .last_command_id {

            sleep(1.ms())
            .cycle -= 1
            mode_refresh()
            .cycle += 1

            run_target_cycle = get_target_cycle(get_time())

        }

    }

}

var manual_input_seen = false

run_sim: while true {

    reset_sim()

    
    while true {

        mode_refresh()

        #if in_scope(on_ui_update){

            on_ui_update(.level_input, .level_output)

        }

        while get_command(ctl_command_id) == last_command_id {

            #if in_scope(on_manual_input){

                if last_level_manual_input != get_command(ctl_level_manual_input_id) {

                    last_level_manual_input = get_command(ctl_level_manual_input_id)
                    on_manual_input(Int get_command(ctl_level_manual_input))
                    manual_input_seen = true

                }

            }

            sleep(1.ms())

        }

        if manual_input_seen {

            manual_input_seen = false
            break

        }

        last_command_id = get_command(ctl_command_id) // Read this before the command in case of race condition
        set_setting(sim_last_command_id, last_command_id)
        var command = SimCommand get_command(ctl_command)

        switch command

            case run {

                var target_cycle = Int get_setting(sim_target_cycle)

                set_setting(sim_running, U64 1)
                mode_run(target_cycle)
                set_setting(sim_running, U64 0)

            }

            case refresh {}

            case mode_reset {

                var i = 0
                while i < 1024 {
                    input_replay[i] = ctl_input_replay_reset[i]
                    i += 1
                }

                break

            }

            case quit_simulation {

                break run_sim // We need to break out instead of thread_exit() to make sure everything is cleaned up

            }

    }

}
