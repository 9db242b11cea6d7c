#include "platform/line_settings.h"
