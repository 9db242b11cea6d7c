#include "ops/measurement.h"
