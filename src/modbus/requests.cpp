#include "modbus/requests.h"
