#include "fake_serial_facility.h"
