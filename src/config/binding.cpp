/*
 * Connects keys of a property list with the controls that edit them. A Rule describes one control,
 * with its state passed around as a string: what it shows now, how a stored value would show, and
 * which value a shown string stands for. byRule() makes a Binding of it, which can read, write and
 * tell whether the control is filled in. dictionary() groups bindings under a nested key and is a
 * Binding itself, so groups can nest. The functions hold plain pointers to the controls, which
 * must therefore outlive them.
 */
#include "config/binding.h"

#include "config/conversions.h"
#include "controls/text_controls.h"
#include "platform/text.h"

#include <QAbstractButton>

#include <algorithm>

namespace {

constexpr auto checked = "checked";

Rule boxRule(QAbstractButton* box)
{
    // An unticked box shows as the empty string, so unlessEmpty() makes it remove the key rather
    // than store false. A false already in the file shows as unticked too, and is therefore kept
    // until the box is ticked.
    return {box, [box] { return box->isChecked() ? checked : ""; },
            [box](const QString& shown) { box->setChecked(shown == checked); },
            [](const plistValue& stored) { return stored.isTrue() ? checked : ""; },
            unlessEmpty([](const QString&) { return plistValue::boolean(true); })};
}

template <typename Control>
Rule textRule(Control* control)
{
    return {control, [control] { return control->text(); },
            [control](const QString& shown) { control->setText(shown); }, &plistValue::text, unlessEmpty(stringValue)};
}

// A stored integer as the file holds it, whatever its spelling. A number beyond what any integer holds is shown as
// it stands, so that nobody takes it for another.
QString integerText(const plistValue& stored)
{
    if (stored.type() == ValueType::Date)
        return QString::number(stored.toInteger());
    const std::optional<WholeNumber> number = wholeNumber(stored.text());
    return number ? decimalText(*number) : stored.text().trimmed();
}

// `storedAs` gives what stands in the file for a row. A value that no row stands for shows as the empty first row.
Binding menuBinding(const QString& key, QComboBox* menu, ValueType type, const std::function<QString(int)>& storedAs)
{
    const auto shownFor = [=](const plistValue& stored) {
        const QString wanted = type == ValueType::Integer ? integerText(stored) : stored.text();
        // Starts at 1 because row 0 is the empty one. A value without a row gives an empty string,
        // which is also what the menu shows at row 0, so keepOrStore() keeps that value until the
        // user picks a row.
        for (int row = 1; row < menu->count(); ++row)
            if (sameText(storedAs(row), wanted))
                return menu->itemText(row);
        return QString();
    };
    // findText() gives the first match, so the rows need distinct texts.
    const auto valueFor = [=](const QString& shown) { return plistValue(type, storedAs(menu->findText(shown))); };
    return byRule(key,
                  {menu, [menu] { return menu->currentText(); },
                   [menu](const QString& shown) { menu->setCurrentText(shown); }, shownFor, unlessEmpty(valueFor)});
}

// The rule of every binding: the key stays exactly as it is while the control shows what reading it would show.
// Otherwise the key takes the control's value, or goes.
Problems keepOrStore(plistDict& node, const QString& key, const Rule& rule)
{
    const QString shown = rule.shown();
    for (;;) {
        if (const plistValue* stored = node.find(key); stored && rule.shownFor(*stored) == shown)
            return {};
        // Only a removal lowers the count, so a stored value ends the loop. With two spellings of
        // a key both true and the box unticked, the first two passes remove one each, and the
        // third finds nothing to remove and returns.
        const int before = node.count();
        Problems problems = store(node, key, rule.valueFor(shown), rule.control->accessibleName());
        if (!problems.isEmpty() || node.count() >= before)
            return problems;
        // Once a key is removed, one that differs from it only in letter case takes its place under the same rule.
    }
}

} // namespace

Rule::ValueFor unlessEmpty(const std::function<Result<plistValue>(const QString&)>& convert)
{
    return [convert](const QString& shown) -> Rule::Stored {
        // An empty result is a success without a value, on which store() removes the key. A failed
        // conversion is a failure instead.
        if (shown.isEmpty())
            return {};
        Result<plistValue> value = convert(shown);
        return value ? Rule::Stored(std::move(*value)) : value.failure();
    };
}

void removeKey(plistDict& node, const QString& key)
{
    // One removal may leave another entry that the key still matches.
    while (node.Exists(key))
        node.Remove(key);
}

Problems store(plistDict& node, const QString& key, Rule::Stored value, const QString& caption)
{
    // Returns before the node is touched, so input that cannot be converted leaves the earlier
    // value in place.
    if (!value)
        return {QString("\"%1\" (%2): %3").arg(caption, key, value.message())};
    if (*value)
        node.put(key, std::move(**value));
    else
        node.Remove(key);
    return {};
}

Problems wrongShape(const QString& key, const plistValue& stored, bool isFilledIn)
{
    // With no control filled in, nothing the user entered is lost, so nothing is reported.
    if (!isFilledIn)
        return {};
    return {QString("\"%1\": the file holds a value of the type %2 here, which is kept")
                .arg(key, QString::fromUtf8(stored.typeName()))};
}

Binding byRule(const QString& key, const Rule& rule)
{
    const auto read = [=](const plistDict& node) {
        // A missing key leaves the control alone, so it must already stand at its start state when
        // this runs.
        if (const plistValue* stored = node.find(key))
            rule.show(rule.shownFor(*stored));
    };
    const auto write = [=](plistDict& node) { return keepOrStore(node, key, rule); };
    return {read, write, [rule] { return rule.shown() != rule.start; }};
}

Binding dictionary(const QString& key, std::vector<Binding> bindings)
{
    const auto members = std::make_shared<const std::vector<Binding>>(std::move(bindings));
    const auto isFilledIn = [=] {
        return std::ranges::any_of(*members, [](const Binding& member) { return member.isFilledIn(); });
    };
    const auto read = [=](const plistDict& parent) {
        if (const plistDict* node = parent.findNode(key, ValueType::Dict))
            for (const Binding& member : *members)
                member.read(*node);
    };
    const auto write = [=](plistDict& parent) {
        // Tested before child() is called: a value of another type stays, and no member is
        // written.
        if (const plistValue* stored = parent.find(key); stored && stored->type() != ValueType::Dict)
            return wrongShape(key, *stored, isFilledIn());
        plistDict& node = *parent.child(key);
        Problems problems;
        for (const Binding& member : *members)
            problems += member.write(node);
        return problems;
    };
    return {read, write, isFilledIn};
}

Binding flag(const QString& key, QAbstractButton* box)
{
    return byRule(key, boxRule(box));
}

Binding flagOnByDefault(const QString& key, QAbstractButton* box)
{
    Rule rule = boxRule(box);
    // Stores false as well, without unlessEmpty(): a missing key means on here, so removing it
    // would switch the flag back on. For the same reason a ticked box is the start state and does
    // not count as filled in.
    rule.valueFor = [](const QString& shown) { return std::optional(plistValue::boolean(shown == checked)); };
    rule.start = checked;
    return byRule(key, rule);
}

Binding text(const QString& key, TextField* field)
{
    return byRule(key, textRule(field));
}

Binding text(const QString& key, TextArea* area)
{
    return byRule(key, textRule(area));
}

Binding text(const QString& key, ComboBox* combo)
{
    return byRule(key, textRule(combo));
}

Binding integer(const QString& key, TextField* field)
{
    Rule rule = textRule(field);
    rule.shownFor = integerText;
    rule.valueFor = unlessEmpty(integerValue);
    return byRule(key, rule);
}

Binding nonZeroInteger(const QString& key, TextField* field)
{
    Rule rule = textRule(field);
    rule.shownFor = integerText;
    // A typed 0 counts as empty and removes the key.
    rule.valueFor = [](const QString& shown) { return unlessEmpty(integerValue)(shown == "0" ? QString() : shown); };
    return byRule(key, rule);
}

Binding hexadecimal(const QString& key, TextField* field)
{
    Rule rule = textRule(field);
    rule.shownFor = hexadecimalText;
    rule.valueFor = unlessEmpty(dataValue);
    return byRule(key, rule);
}

Binding numberMenu(const QString& key, QComboBox* menu)
{
    return menuBinding(key, menu, ValueType::Integer, [menu](int row) { return menu->itemText(row); });
}

Binding rowMenu(const QString& key, QComboBox* menu)
{
    // The row's index is stored, not its text: 2 in the file selects the third row. A stored 0
    // shows as the empty first row.
    return menuBinding(key, menu, ValueType::Integer, [](int row) { return QString::number(row); });
}

Binding wordMenu(const QString& key, QComboBox* menu, const QString& suffix)
{
    // The suffix stands only in the file: with the suffix "_x", the row "Left" is stored as
    // "Left_x" and found again by it.
    return menuBinding(key, menu, ValueType::String, [menu, suffix](int row) { return menu->itemText(row) + suffix; });
}
