#pragma once

// What the developer tools read beside the engine: the analytics database, for the tool that
// prints and plots it, and other programs to run (the plotter, parallel runs).

#include "platform/core/process.h"
#include "platform/services/analytics/analytics_database.h"
