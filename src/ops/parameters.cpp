#include "ops/parameters.h"
