#pragma once
#include "model/core/geometry.hpp"
