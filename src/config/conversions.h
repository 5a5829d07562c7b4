#pragma once

#include "platform/result.h"
#include "plist/value.h"

// From what the user typed to a value, and back. A failure says what is wrong with the text.

/// Pasted line ends become LF. Other control characters cannot stand in a property list.
Result<plistValue> stringValue(const QString& typed);
/// The number that the text begins with, rounded; 0 when it begins with none.
Result<plistValue> integerValue(const QString& typed);
/// Two hexadecimal digits a byte. Blanks and a leading "0x" are allowed, and nothing else.
Result<plistValue> dataValue(const QString& typed);

QString hexadecimalText(const plistValue& data);
