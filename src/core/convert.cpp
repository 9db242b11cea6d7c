#include "core/convert.h"
