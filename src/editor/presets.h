#pragma once

struct Pages;

/// The controls that set other controls: the Ivy States preset, the double-click arrows and the XMP pair.
void wirePresets(const Pages& pages);
