#include "ops/device_info.h"
