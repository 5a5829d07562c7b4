#pragma once

#include "config/binding.h"

struct Pages;

/// Fills pages that are in their start state, and raises the toggle of each section that the document lacks.
void readSections(const plistDict& root, const Pages& pages);

/// Writes each section whose toggle is down and removes the others. What cannot be written keeps its stored value
/// and is named in the result.
Problems writeSections(plistDict& root, const Pages& pages);
