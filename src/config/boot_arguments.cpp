#include "config/boot_arguments.h"

#include "config/conversions.h"
#include "pages/system_parameters_page.h"
#include "platform/text.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

class BootArguments {
public:
    explicit BootArguments(const SystemParametersPage& page)
        : m_page(&page), m_fields{{"MKext=", page.CheckBox13, page.mkext}, {"Kernel=", page.CheckBox12, page.Kernel}}
    {
    }

    void show(const QString& stored) const
    {
        for (const QString& argument : split(stored)) {
            if (const Flag* flag = flagFor(argument)) {
                flag->box->setChecked(true);
            } else if (const Field* field = fieldFor(argument)) {
                field->text->setText(argument.mid(field->prefix.size()));
                field->box->setChecked(true);
            }
        }
    }

    /// Whether the page shows just what show() would make of `stored`.
    bool shows(const QString& stored) const
    {
        const QString rest = withoutOwnFields(stored);
        const bool endsInFields = rest != stored;
        QSet<const QCheckBox*> checked;
        QHash<const Field*, QString> values;
        for (const QString& argument : split(rest)) {
            if (const Flag* flag = flagFor(argument)) {
                checked.remove(flag->excludes);
                checked.insert(flag->box);
            } else if (const Field* field = fieldFor(argument)) {
                checked.insert(field->box);
                values[field] = argument.mid(field->prefix.size());
            }
        }
        const auto flagAgrees = [&](const Flag& flag) { return flag.box->isChecked() == checked.contains(flag.box); };
        const auto fieldAgrees = [&](const Field& field) {
            return field.box->isChecked()
                       ? endsInFields || (values.contains(&field) && values[&field] == field.text->text())
                       : !checked.contains(field.box);
        };
        return std::ranges::all_of(m_page->bootFlags, flagAgrees) && std::ranges::all_of(m_fields, fieldAgrees);
    }

    /// What stays of `stored`, in its order; then the newly checked flags; then the fields.
    QString compose(const QString& stored) const
    {
        QStringList kept;
        QStringList toAdd = m_page->bootargs;
        for (const QString& argument : split(withoutOwnFields(stored))) {
            if (const Flag* flag = flagFor(argument)) {
                if (toAdd.removeOne(flag->argument))
                    kept << argument;
            } else if (!fieldFor(argument)) {
                kept << argument;
            }
        }
        return (kept + toAdd + fieldArguments()).join(' ');
    }

private:
    using Flag = SystemParametersPage::BootFlag;

    struct Field {
        QString prefix;
        QCheckBox* box;
        TextField* text;
    };

    const Flag* flagFor(const QString& argument) const
    {
        for (const Flag& flag : m_page->bootFlags)
            if (sameText(argument, flag.argument))
                return &flag;
        return nullptr;
    }

    const Field* fieldFor(const QString& argument) const
    {
        for (const Field& field : m_fields)
            if (argument.lastIndexOf(field.prefix, Qt::CaseInsensitive) == 0)
                return &field;
        return nullptr;
    }

    QStringList fieldArguments() const
    {
        QStringList arguments;
        for (const Field& field : m_fields)
            if (field.box->isChecked())
                arguments << field.prefix + field.text->text();
        return arguments;
    }

    // Blanks outside quotes separate arguments. Commas do so only between arguments that all have a box;
    // anywhere else a comma belongs to a value.
    QStringList split(const QString& text) const
    {
        static const QRegularExpression word(R"((?:[^\s"]++|"[^"]*+"|")++)");
        const auto hasBox = [this](const QString& argument) { return flagFor(argument) || fieldFor(argument); };
        QStringList arguments;
        for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
            const QStringList pieces = match.captured().split(',', Qt::SkipEmptyParts);
            arguments +=
                !pieces.isEmpty() && std::ranges::all_of(pieces, hasBox) ? pieces : QStringList{match.captured()};
        }
        return arguments;
    }

    // A blank typed into a field would read back as a further argument, and pile up with each save.
    QString withoutOwnFields(const QString& stored) const
    {
        const QString own = fieldArguments().join(' ');
        return stored == own || stored.endsWith(' ' + own) ? stored.chopped(own.size()) : stored;
    }

    const SystemParametersPage* m_page;
    QList<Field> m_fields;
};

} // namespace

Binding bootArguments(const QString& key, const SystemParametersPage& page)
{
    const BootArguments arguments(page);
    const auto write = [=](plistDict& node) -> Problems {
        const QString stored = node.textOf(key);
        if (arguments.shows(stored))
            return {};
        return store(node, key, unlessEmpty(stringValue)(arguments.compose(stored)), "Boot-args");
    };
    return {[=](const plistDict& node) { arguments.show(node.textOf(key)); }, write,
            [=] { return !arguments.shows({}); }};
}
