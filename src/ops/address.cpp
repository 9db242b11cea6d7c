#include "ops/address.h"
