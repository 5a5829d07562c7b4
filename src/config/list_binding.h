#pragma once

#include "config/binding.h"

class ListBox;

// An array as the rows of a list box. Each row remembers its element: an unchanged row is saved as it was loaded,
// whatever it is, and a changed one keeps all that its changed cells do not stand for. A save adds a missing array.

/// One string for each row that is not empty.
Binding textList(const QString& key, ListBox* list);

/// The key of an element that a column stands for.
struct ElementKey {
    enum Kind : std::uint8_t {
        Text,
        Number,
        /// Shown and saved by its stored type: data as hexadecimal, a string as text. In a new row, and in one
        /// whose check box the user changed, it is a string if the box is checked and data if not.
        Bytes,
        /// The row's check box: true, or no key.
        Flag,
    };
    enum WhenEmpty : std::uint8_t {
        SkipRow,
        StoreEmpty,
        /// But a row whose box is checked stores it.
        OmitKey,
    };

    QString name;
    Kind kind;
    WhenEmpty whenEmpty = SkipRow;
};

/// One dictionary for each row, with a key for each column.
Binding dictionaryList(const QString& key, ListBox* list, const QList<ElementKey>& columns);
/// Of "Find" and "Replace".
Binding patchList(const QString& key, ListBox* list);
