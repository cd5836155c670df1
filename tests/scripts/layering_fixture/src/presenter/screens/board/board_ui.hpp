#pragma once
#include "presenter/state/presenter_context.hpp"
