#include "update/download_progress.h"

#include "shell/texts.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>

void DownloadProgress::begin() const
{
    ProgBar->setRange(0, 0);
    bytes->clear();
}

void DownloadProgress::show(qint64 received, qint64 total) const
{
    if (total <= 0)
        return bytes->setText(DisplayBytes(received));
    ProgBar->setRange(0, 100);
    ProgBar->setValue(qRound(100.0 * double(std::min(received, total)) / double(total)));
    bytes->setText(DisplayBytes(received) + ' ' + Texts::kOf() + ' ' + DisplayBytes(total));
}

QString DisplayBytes(qint64 count)
{
    const bool inKilobytes = count <= 512'000;
    return QLocale().toString(double(count) / (inKilobytes ? 1 << 10 : 1 << 20), 'f', 2) + (inKilobytes ? "KB" : "MB");
}
