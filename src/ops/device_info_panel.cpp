#include "ops/device_info_panel.h"
