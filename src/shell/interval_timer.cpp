#include "shell/interval_timer.h"
