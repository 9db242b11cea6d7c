#include "shell/frm_main.h"
