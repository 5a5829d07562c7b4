#pragma once

/// The test program, started with this, a configuration file and the folder of the bundle's programs, starts the
/// program as a user would, with the rights it was given, opens that file twice and ends. Each message that comes up
/// is written on its standard output, one a line, and closed.
constexpr auto startOnceOption = "--start-once";

int startOnce(int argc, char** argv);
