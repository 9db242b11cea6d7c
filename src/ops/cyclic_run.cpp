#include "ops/cyclic_run.h"
