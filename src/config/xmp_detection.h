#pragma once

#include "config/binding.h"

class SystemParametersPage;

/// "Yes" while the box is checked, else the selected segment "1" or "2", else "No".
Binding xmpDetection(const QString& key, const SystemParametersPage& page);
