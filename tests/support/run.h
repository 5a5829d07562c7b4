#pragma once

/// Before the application object: gives the run a folder of its own with a copy of the resources, points the home
/// and temporary folders there, and gives up root's rights.
void prepareRun();
/// After the application object, before the first test: prepares the process as the program does, and lets no
/// warning from Qt pass.
void startRun(void (*prepareProcess)());
