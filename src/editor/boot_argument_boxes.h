#pragma once

class EditorFrame;

/// Keeps `bootargs` in step with the flag boxes, and slides the Kernel and MKext fields in and out with theirs.
void wireBootArgumentBoxes(EditorFrame& window);
