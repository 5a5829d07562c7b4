#pragma once

/// The test program, started with this, an archive, a themes folder and a theme's name, installs that theme and
/// ends, so that a test can stop an install from outside. A failed install says why on its standard error.
constexpr auto unpackOnceOption = "--unpack-once";

int unpackOnce(int argc, char** argv);
