#include "shell/serial_link.h"
