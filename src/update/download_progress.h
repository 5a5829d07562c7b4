#pragma once

#include <QString>

class QLabel;
class QProgressBar;

/// Shows how far a download has come, on the bar and the label of whichever window.
struct DownloadProgress {
    QProgressBar* ProgBar;
    QLabel* bytes;

    /// The bar is indeterminate until the first bytes arrive, and stays so if the server announces no total.
    void begin() const;
    void show(qint64 received, qint64 total) const;
};

/// "1.50KB", and from 512001 bytes on "0.49MB", with the separators of the user's locale.
QString DisplayBytes(qint64 count);
