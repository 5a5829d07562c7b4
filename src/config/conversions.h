#pragma once

#include "platform/result.h"
#include "plist/value.h"
#include "plist/value_text.h"

// From what the user typed to a value, and back. A failure says what is wrong with the text.

/// Pasted line ends become LF. Other control characters cannot stand in a property list.
Result<plistValue> stringValue(const QString& typed);
/// A whole number from -2^63 to 2^64 - 1, the range of a property-list integer, in the digits 0 to 9 or in
/// hexadecimal after "0x", with a sign if any, and blanks around it at most. Anything else is refused, digits of
/// other scripts included, rather than read as another number.
Result<WholeNumber> typedWholeNumber(const QString& typed);
/// That number, stored in decimal.
Result<plistValue> integerValue(const QString& typed);
/// Two hexadecimal digits a byte. Blanks and a leading "0x" are allowed, and nothing else.
Result<plistValue> dataValue(const QString& typed);

/// In decimal digits, with "-" before a negative number.
QString decimalText(const WholeNumber& number);
/// `number` + `by`, or the end of the range of a property-list integer that it would pass.
WholeNumber steppedBy(const WholeNumber& number, qint64 by);
QString hexadecimalText(const plistValue& data);

/// `text` in quotes for a message, cut off after `longest` characters, with each character that shows no mark of its
/// own, breaks the line or would turn what follows around written by its code: "12<U+200B>". Of the spaces, only
/// the plain one is written as it is.
QString quotedForMessage(const QString& text, qsizetype longest = 40);
