/*
 * Runs unpackTheme on a worker thread while the sheet shows its progress, then closes and emits
 * the outcome.
 */
#include "themes/zip_progress_win.h"

#include "themes/unpacking.h"

#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

ZipProgressWin::ZipProgressWin(QWidget* parent, const QString& archivePath, const QString& themesFolder,
                               const QString& name)
    : Sheet(parent, "ZipProgressWin", "Unpacking " + name)
{
    auto* bar = named<QProgressBar>(this, "ProgBar");
    bar->setMinimumWidth(320);
    (new QVBoxLayout(this))->addWidget(bar);

    const auto showProgress = [bar](int percent) {
        // Called on the worker, which must not touch widgets; this queues the update to the bar's
        // own thread.
        QMetaObject::invokeMethod(bar, [bar, percent] { bar->setValue(percent); });
    };
    m_thread.reset(
        QThread::create([=, this] { m_outcome = unpackTheme(archivePath, themesFolder, name, showProgress); }));
    connect(m_thread.get(), &QThread::finished, this, [this] {
        accept();
        emit unpacked(m_outcome.message());
    });
    m_thread->start();
}

ZipProgressWin::~ZipProgressWin()
{
    // The worker writes m_outcome in this object, so it must end before the members go.
    m_thread->wait();
}
