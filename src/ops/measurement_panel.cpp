#include "ops/measurement_panel.h"
