#pragma once

#include "platform/result.h"
#include "plist/node.h"

#include <functional>

class ComboBox;
class QAbstractButton;
class QComboBox;
class TextArea;
class TextField;

/// What a save had to leave out, one line for each field. It cannot be dropped unread.
class [[nodiscard]] Problems : public QStringList {
public:
    using QStringList::QStringList;
};

/// Ties one key of a dictionary to its control, in both directions.
///
/// Every binding keeps one rule: a key stays exactly as it is while its control shows what reading that key would
/// show. So whatever a control cannot tell apart (a stored false, a value of another type, a number without a row)
/// survives until the user changes that control.
struct Binding {
    /// Sets the control, if the dictionary has the key.
    std::function<void(const plistDict&)> read;
    std::function<Problems(plistDict&)> write;
    /// Whether the control has left its start state.
    std::function<bool()> isFilledIn;
};

/// A dictionary that groups keys. A save adds it if it is missing; a value of another shape is left as it is.
Binding dictionary(const QString& key, std::vector<Binding> bindings);

/// Unchecking removes the key.
Binding flag(const QString& key, QAbstractButton* box);
/// For a box that starts checked: unchecking writes false, since without the key it would come back checked.
Binding flagOnByDefault(const QString& key, QAbstractButton* box);

// Emptying any of these removes the key.

Binding text(const QString& key, TextField* field);
Binding text(const QString& key, TextArea* area);
Binding text(const QString& key, ComboBox* combo);
Binding integer(const QString& key, TextField* field);
/// As integer, but "0" counts as empty.
Binding nonZeroInteger(const QString& key, TextField* field);
/// Data, shown as hexadecimal text.
Binding hexadecimal(const QString& key, TextField* field);
/// The integer that the selected row shows.
Binding numberMenu(const QString& key, QComboBox* menu);
/// The number of the selected row.
Binding rowMenu(const QString& key, QComboBox* menu);
/// The selected row's text, followed by `suffix`.
Binding wordMenu(const QString& key, QComboBox* menu, const QString& suffix = {});

/// What the bindings above are made of. The control's state is told as a text.
struct Rule {
    /// None removes the key.
    using Stored = Result<std::optional<plistValue>>;
    using ValueFor = std::function<Stored(const QString&)>;

    /// Names the field in messages.
    const QWidget* control;
    std::function<QString()> shown;
    std::function<void(const QString&)> show;
    std::function<QString(const plistValue&)> shownFor;
    ValueFor valueFor;
    QString start;
};

Binding byRule(const QString& key, const Rule& rule);

/// For a control whose empty state removes the key.
Rule::ValueFor unlessEmpty(const std::function<Result<plistValue>(const QString&)>& convert);

/// Sets or removes the key, or says why the field with that caption has no value.
Problems store(plistDict& node, const QString& key, Rule::Stored value, const QString& caption);
/// Also removes the key in any other letter case, which would otherwise take its place.
void removeKey(plistDict& node, const QString& key);
/// What to say about controls whose key holds a value of a shape that they cannot be written into.
Problems wrongShape(const QString& key, const plistValue& stored, bool isFilledIn);
