#include "model/core/geometry.hpp"
#include "model/board/placing.hpp"
#include "presenter/context.hpp"
