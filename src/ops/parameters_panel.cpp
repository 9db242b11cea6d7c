#include "ops/parameters_panel.h"
