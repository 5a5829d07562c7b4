#pragma once

#include "platform/result.h"

#include <QStringList>

#include <optional>

/// One entry of the model table. A key that the entry lacks is empty here.
struct MacModel {
    QString show;
    QString product;
    QString family;
    QString manufacturer;
    QString boardId;
    QString biosVersion;
    QString biosDate;
    QString biosVendor;
    QString systemVersion;
    QString serial;
    QString boardType;
    QString chassisType;
    QString chassisAssetTag;
    /// None if the entry does not say.
    std::optional<bool> mobile;
    /// The end of a serial number.
    QString code;
    QStringList years;
};

struct ModelTable {
    QList<MacModel> premade;
    QList<MacModel> serials;
};

/// Reads the bundle's "smbioses.plist".
Result<ModelTable> readModelTable();
