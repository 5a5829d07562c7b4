#pragma once

class plist;
class plistDict;

// Not called by the program, but part of the documents' interface: a listing to look at while working on a tree.

/// Replaces the clipboard's text with the listing of the whole document.
void Dump(const plist& document);
/// Appends the listing of a node, indented by `level` tabs, to the clipboard's text.
void Dump(const plistDict& node, int level);
