#include "smbios/serial_number.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr QStringView unitAlphabet = u"0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int unitLength = 3;
constexpr int weeksInYear = 53;

std::optional<QString> shortDate(int year, int week)
{
    if (year < 2003 || year > 2012)
        return std::nullopt;
    return QString::number(year % 10) + QString::number(week).rightJustified(2, '0');
}

// One letter for each half-year, and one character for the week within it.
std::optional<QString> longDate(int year, int week)
{
    constexpr QStringView halfYears = u"CDFGHJKLMNPQRSTVWXYZ";
    constexpr QStringView weeks = u"123456789CDFGHJKLMNPQRTVWXY";
    constexpr int weeksInFirstHalf = 26;
    if (year < 2010 || year > 2019)
        return std::nullopt;
    const int half = week > weeksInFirstHalf ? 1 : 0;
    return QString(halfYears[2 * (year - 2010) + half]) + weeks[week - 1 - weeksInFirstHalf * half];
}

} // namespace

QList<SerialLocation> locationsFor(const QString& model)
{
    if (model.size() == 3)
        return {{"W8", "Shanghai, China"},           {"CK", "Cork, Ireland"}, {"QT", "Taiwan"},
                {"VM", "Pardubice, Czech Republic"}, {"G8", "USA"},           {"YM", "China"}};
    if (model.size() == 4)
        return {{"C02", "China (Quanta)"},
                {"C07", "China (Quanta)"},
                {"C17", "China"},
                {"CK2", "Cork, Ireland"},
                {"F5K", "USA (Flextronics)"}};
    return {};
}

bool isValidWeek(const QString& week)
{
    return week.toInt() >= 1 && week.toInt() <= weeksInYear;
}

bool isValidUnit(const QString& unit)
{
    return unit.size() == unitLength &&
           std::ranges::all_of(unit, [](QChar c) { return unitAlphabet.contains(c.toUpper()); });
}

std::optional<QString> composeSerial(const SerialParts& parts)
{
    const QList<SerialLocation> locations = locationsFor(parts.model);
    if (!isValidWeek(parts.week) || !isValidUnit(parts.unit) ||
        std::ranges::find(locations, parts.location, &SerialLocation::code) == locations.end())
        return std::nullopt;
    const auto date = (parts.model.size() == 3 ? shortDate : longDate)(parts.year, parts.week.toInt());
    if (!date)
        return std::nullopt;
    return (parts.location + *date + parts.unit + parts.model).toUpper();
}

QString randomWeek()
{
    return QString::number(QRandomGenerator::global()->bounded(weeksInYear) + 1);
}

QString randomUnit()
{
    QString unit;
    while (unit.size() < unitLength)
        unit += unitAlphabet[QRandomGenerator::global()->bounded(int(unitAlphabet.size()))];
    return unit;
}
