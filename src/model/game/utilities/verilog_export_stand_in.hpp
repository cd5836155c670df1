// verilog_export_stand_in: STAND-IN for the entry of the hardware-description
// export until its library is on main. It exports nothing and answers that the
// export is not available. Replace this file by the export library's header
// and delete it; its callers need no other change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"

namespace korvella {

// The export's settings record; the export library defines the real one.
struct VerilogExportSettings {
    bool operator==(const VerilogExportSettings&) const = default;
};

inline constexpr const char* VERILOG_EXPORT_UNAVAILABLE = "The hardware-description export is not available yet.";

// The export of an ordered circuit; answers the error text, "" on success.
std::string export_verilog(const std::vector<Component>& components, const std::vector<int64_t>& solve_order,
                           const VerilogExportSettings& settings);

}  // namespace korvella
