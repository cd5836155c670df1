/*
 * Ignores its three arguments and returns one fixed, non-empty text, which callers read as
 * failure.
 */
#include "model/game/utilities/verilog_export_stand_in.hpp"

namespace korvella {

std::string export_verilog(const std::vector<Component>&, const std::vector<int64_t>&, const VerilogExportSettings&) {
    return VERILOG_EXPORT_UNAVAILABLE;
}

}  // namespace korvella
