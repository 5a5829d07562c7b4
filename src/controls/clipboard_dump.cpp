/*
 * Puts listings of a document or a node on the clipboard, whose own text is the buffer that node
 * listings add to.
 */
#include "controls/clipboard_dump.h"

#include "plist/document.h"
#include "plist/xml_writer.h"

#include <QClipboard>
#include <QGuiApplication>

void Dump(const plist& document)
{
    QGuiApplication::clipboard()->setText(listing(document.headers(), document.root()));
}

void Dump(const plistDict& node, int level)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(clipboard->text() + listing(node, level));
}
