#pragma once

#include "platform/result.h"

#include <QByteArrayList>

#include <functional>

// Removal inside a folder that is held open: each item by its name in its own folder's descriptor, following no link,
// so that whatever is renamed or planted meanwhile, nothing outside the folder is reached.

/// The names that the folder open as `folder` holds, as the bytes that they are, without "." and "..". A listing that
/// the system could not finish, as on a failing disk, is a failure and not the names read so far.
Result<QByteArrayList> entriesOf(int folder);

/// Says of a name, at any depth, that the item stays, and with it the folders that hold it.
using Keeps = std::function<bool(const QByteArray& name)>;

/// Removes the entry `name` of the folder open as `folder` and, if it is a folder, all below it, at any depth, but what
/// `keeps` names. Gives whether it is gone; what cannot be removed stays.
bool removeEntry(int folder, const QByteArray& name, const Keeps& keeps = {});
/// Removes all that the folder open as `folder` holds, as `removeEntry` does. Gives whether it is empty now.
bool emptyFolder(int folder, const Keeps& keeps = {});
