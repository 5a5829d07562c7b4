#pragma once

#include <QUrl>

class QWidget;

/// The boot loader's. The wiki and the forum fall back to it while their hosts are not set.
QUrl projectPage();
QUrl wikiPage();
QUrl forumTopic();
QUrl helpBook();

/// Opens an address with its default application, or tells the user that this failed.
void ShowURL(QWidget* parent, const QUrl& url);
