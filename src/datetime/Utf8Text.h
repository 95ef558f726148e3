#pragma once

// Moved to the base library; this name stays for code that still includes it.
#include "base/Utf8Text.h"
