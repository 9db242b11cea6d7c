#include "ops/address_panel.h"
