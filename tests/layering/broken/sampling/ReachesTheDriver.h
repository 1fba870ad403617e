// A sampling header that reaches into the driver: the check must refuse it.
#pragma once

#include "../reader/ReadState.h"
