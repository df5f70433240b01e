#include "frontend/flow/Starter.h"
