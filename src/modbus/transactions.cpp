#include "modbus/transactions.h"
