#include "shell/co2_tool.h"
