#pragma once

#include "platform/result.h"
#include "plist/value.h"

// From what the user typed to a value, and back. A failure says what is wrong with the text.

/// Pasted line ends become LF. Other control characters cannot stand in a property list.
Result<plistValue> stringValue(const QString& typed);
/// A whole number of 64 bits, in the digits 0 to 9 or in hexadecimal after "0x", with a sign if any, and blanks
/// around it at most. Anything else is refused, digits of other scripts included, rather than read as another number.
Result<plistValue> integerValue(const QString& typed);
/// Two hexadecimal digits a byte. Blanks and a leading "0x" are allowed, and nothing else.
Result<plistValue> dataValue(const QString& typed);

QString hexadecimalText(const plistValue& data);
