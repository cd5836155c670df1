#include "popup_fixture.hpp"
