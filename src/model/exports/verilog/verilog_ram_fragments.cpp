/*
 * Builds the Verilog text of a memory module's reads, writes, start-up and reset from its port
 * list. Reads and writes name their signals by the port's index in that list, so the list has to
 * be the same, in the same order, for every piece of one module. Both sides also have to agree on
 * byte order and on which store port wins where two overlap. Nothing is kept between calls.
 */
#include "model/exports/verilog/verilog_ram_fragments.hpp"

namespace korvella::verilog {

namespace {

bool is_store(const ram_port& port) { return port.kind != com_load_port; }

// A byte past the memory's end reads 0 and is never written. The address itself always lies inside: it has
// only the bits of the largest power of two within the memory.
std::string past_end_guard(int64_t port, int64_t offset) {
    return "(addr" + decimal(port) + " + " + decimal(offset) + " < MEM_SIZE) ? ";
}

// Byte `offset` of load port a, taken from store port j when j writes it in the same cycle.
std::string forwarded_byte(int64_t store, int64_t store_bytes, int64_t load, int64_t offset, bool is_little_endian) {
    // The text begins inside a parenthesis that byte_term opens. With a 4-byte store at address 8
    // and a load of byte 10, the position is 2: little-endian takes bits 23:16 of the store's
    // word, big-endian (3 - 2)*8 and so bits 15:8.
    const std::string j = decimal(store);
    const std::string address = "addr" + decimal(load) + " + " + decimal(offset);
    const std::string condition = "en" + j + " && addr" + j + " <= " + address + " && " + address + " < addr" + j +
                                  " + " + decimal(store_bytes) + ") ? ";
    const std::string position = "(" + address + " - addr" + j + ")";
    const std::string byte = is_little_endian ? position : "(" + decimal(store_bytes - 1) + " - " + position + ")";
    return condition + "in" + j + "[" + byte + "*8 +: 8]";
}

// Later store ports come first: the one with the highest index below the load port wins.
std::string byte_term(const std::vector<ram_port>& ports, int64_t load, int64_t offset, bool is_little_endian) {
    std::string alternatives;
    for (int64_t store = load - 1; store >= 0; --store) {
        const ram_port& port = ports[size_t(store)];
        if (!is_store(port)) continue;
        // The conditionals form one chain that ends in the storage, so the first store port that
        // matches decides the byte. Store ports above the load port are not in the chain, and
        // their writes of the same cycle do not show in this read.
        alternatives += (alternatives.empty() ? "(" : " : (") +
                        forwarded_byte(store, port_bytes(port), load, offset, is_little_endian);
    }
    const std::string storage = "ram[addr" + decimal(load) + " + " + decimal(offset) + "]";
    const std::string term = "(" + alternatives + (alternatives.empty() ? "" : " : ") + storage + ")";
    return offset == 0 ? term : "(" + past_end_guard(load, offset) + term + " : 8'h0)";
}

}  // namespace

std::string decimal(int64_t value) { return std::to_string(value); }

int64_t port_bytes(const ram_port& port) { return port.word_size / 8; }

int64_t store_bytes_per_cycle(const std::vector<ram_port>& ports) {
    int64_t total = 0;
    for (const ram_port& port : ports) {
        if (is_store(port)) total += port_bytes(port);
    }
    return total;
}

std::string gen_bypass_expr(const std::vector<ram_port>& ports, int64_t load_index, int64_t word_size,
                            bool is_little_endian) {
    const int64_t bytes = word_size / 8;
    std::string terms;
    for (int64_t k = 0; k < bytes; ++k) {
        // A Verilog concatenation puts its first item in the highest bits, so a 4-byte
        // little-endian word lists offsets 3, 2, 1, 0 and a big-endian one 0, 1, 2, 3.
        const int64_t offset = is_little_endian ? bytes - 1 - k : k;
        terms += (k == 0 ? "" : ", ") + byte_term(ports, load_index, offset, is_little_endian);
    }
    return "{" + terms + "}";
}

std::string gen_write_block(const std::vector<ram_port>& ports, const std::string& indent, bool is_little_endian) {
    std::string text;
    for (size_t p = 0; p < ports.size(); ++p) {
        if (!is_store(ports[p])) continue;
        const std::string index = decimal(int64_t(p));
        const int64_t bytes = port_bytes(ports[p]);
        // Within one always block the last nonblocking write to a byte stays, so the later port
        // wins, as it does in byte_term.
        text += indent + "if (en" + index + ") begin\n";
        for (int64_t k = 0; k < bytes; ++k) {
            const int64_t bit = 8 * (is_little_endian ? k : bytes - 1 - k);
            const std::string guard = k == 0 ? "" : "if (addr" + index + " + " + decimal(k) + " < MEM_SIZE) ";
            text += indent + "    " + guard + "ram[addr" + index + " + " + decimal(k) + "] <= in" + index + "[" +
                    decimal(bit) + " +: 8];\n";
        }
        text += indent + "end\n";
    }
    return text;
}

std::string gen_initial_block(bool has_memory_image, bool with_reset_state) {
    if (has_memory_image) return "    initial $readmemh(MEM_FILE, ram);\n";
    std::string text =
        "    initial begin\n"
        "        for (rst_i = 0; rst_i < MEM_SIZE; rst_i = rst_i + 1)\n"
        "            ram[rst_i] = 8'h0;\n";
    if (with_reset_state) {
        text +=
            "        resetting = 1;\n"
            "        rst_addr = 0;\n";
    }
    return text + "    end\n";
}

std::string gen_sm_reset_write(const std::vector<ram_port>& ports, const std::string& indent) {
    std::string text;
    int64_t base = 0;
    for (const ram_port& port : ports) {
        if (!is_store(port)) continue;
        for (int64_t k = 0; k < port_bytes(port); ++k) {
            text += indent + "ram[rst_addr + " + decimal(base + k) + "] <= 8'h0;\n";
        }
        // The ports clear adjoining slices: stores of 4 and 2 bytes give rst_addr + 0 to rst_addr
        // + 5. The slice is as long as store_bytes_per_cycle, the step that leaves neither gap nor
        // overlap.
        base += port_bytes(port);
    }
    return text;
}

}  // namespace korvella::verilog
