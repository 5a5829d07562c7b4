#pragma once

#include <QList>
#include <QString>

struct Volume {
    QString name;
    QString path;
};

/// The children of OMBRELIN_VOLUMES_DIR if that is set, and otherwise what is mounted.
QList<Volume> volumes();

/// The text of a variable that the boot loader keeps in NVRAM; empty when it is not there or cannot be read.
QString nvramVariable(const QString& name);
