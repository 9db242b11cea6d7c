#include "platform/qt_serial_facility.h"
