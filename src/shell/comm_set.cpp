#include "shell/comm_set.h"
