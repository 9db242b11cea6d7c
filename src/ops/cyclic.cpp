#include "ops/cyclic.h"
