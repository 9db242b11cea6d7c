#include "virtual_sensor_process.h"
