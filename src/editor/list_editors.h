#pragma once

struct Pages;

/// Adding and removing the rows of the six lists, and the slot count that follows the memory table.
void wireListEditors(const Pages& pages);
