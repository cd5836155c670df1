#pragma once
#include "model/core/geometry.hpp"
#include "presenter/screens/board/board_ui.hpp"
