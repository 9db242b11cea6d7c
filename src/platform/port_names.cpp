#include "platform/port_names.h"
