#pragma once

#include "config/binding.h"

class Page;
struct Pages;

/// A key of the document's root and the page that edits it.
struct Section {
    QString name;
    Page* page;
    /// Works on the root: its `read` is the section's reader and its `write` the writer.
    Binding binding;
};

/// In page order.
std::vector<Section> sectionsOf(const Pages& pages);
