#pragma once

class EditorFrame;

/// From now on, every change to a control of the window's pages marks the document edited.
void trackEdits(EditorFrame& window);
