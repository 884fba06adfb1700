#pragma once
// The translation lookup lives below the model, in services/translation.h,
// since every layer calls it; code that names it here still builds.
#include "services/translation.h"
