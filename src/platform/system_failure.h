#pragma once

#include "platform/result.h"

/// The system's words for the cause in errno, for a failure that Qt did not see.
Failure systemFailure();
