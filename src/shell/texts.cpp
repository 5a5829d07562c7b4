#include "shell/texts.h"

#include "platform/folders.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

bool load(QTranslator& translator, const QLocale& language)
{
    return translator.load(language, "ombrelin", "_", folders::resource("translations"));
}

} // namespace

QString LocalizedText::operator()(const QString& language) const
{
    QString text;
    if (language.isEmpty())
        text = qtTrId(key);
    else if (QTranslator translator; load(translator, QLocale(language)))
        text = translator.translate(nullptr, key);
    return text.isEmpty() || text == QLatin1String(key) ? english : text;
}

void installTranslation(QObject* owner)
{
    auto* translator = new QTranslator(owner);
    if (load(*translator, QLocale()))
        QCoreApplication::installTranslator(translator);
}
