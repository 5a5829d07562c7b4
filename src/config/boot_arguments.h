#pragma once

#include "config/binding.h"

class SystemParametersPage;

/// The boot arguments as the page's flag boxes and its Kernel and MKext fields.
/// Arguments that have no box keep their order, whatever the user does with the boxes.
Binding bootArguments(const QString& key, const SystemParametersPage& page);
