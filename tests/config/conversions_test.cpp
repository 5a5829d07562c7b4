#include "config/conversions.h"

#include <gmock/gmock.h>

TEST(Conversions, AnIntegerIsAWholeNumberOf64BitsAsTypedOrNothing)
{
    // The integer that is stored, or the end of the message for a text that is refused.
    const std::pair<QString, std::string> cases[] = {
        {"4801", "4801"},
        {"+4801", "4801"},
        {"-4801", "-4801"},
        {"-0", "0"},
        {"007", "7"},
        {" 4801\t", "4801"},
        {"0x12C1", "4801"},
        {"-0X1f", "-31"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"0x7FFFFFFFFFFFFFFF", "9223372036854775807"},
        {"-0x8000000000000000", "-9223372036854775808"},
        // A property-list integer reaches 2^64 - 1 above, and -2^63 below.
        {"9223372036854775808", "9223372036854775808"},
        {"18446744073709551615", "18446744073709551615"},
        {"+18446744073709551615", "18446744073709551615"},
        {"0xFFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"0x8000000000000000", "9223372036854775808"},
        {"18446744073709551616", "\"18446744073709551616\" is beyond the 64 bits of an integer"},
        {"0x10000000000000000", "\"0x10000000000000000\" is beyond the 64 bits of an integer"},
        {"-9223372036854775809", "\"-9223372036854775809\" is beyond the 64 bits of an integer"},
        {"-18446744073709551615", "\"-18446744073709551615\" is beyond the 64 bits of an integer"},
        {"99999999999999999999999", "\"99999999999999999999999\" is beyond the 64 bits of an integer"},
        {"4,801", "\"4,801\" is not a whole number"},
        {"4.801", "\"4.801\" is not a whole number"},
        {"4801.0", "\"4801.0\" is not a whole number"},
        {"4e3", "\"4e3\" is not a whole number"},
        {"100 000", "\"100 000\" is not a whole number"},
        {"4801 MHz", "\"4801 MHz\" is not a whole number"},
        {"abc", "\"abc\" is not a whole number"},
        {" ", "\" \" is not a whole number"},
        {"-", "\"-\" is not a whole number"},
        {"--1", "\"--1\" is not a whole number"},
        {"0x", "\"0x\" is not a whole number"},
        {"0x-1", "\"0x-1\" is not a whole number"},
        {"12AB", "\"12AB\" is not a whole number"},
        // Digits of other scripts, and full-width ones, are refused rather than read.
        {QString::fromUtf8("٤٨٠١"), "\"٤٨٠١\" is not a whole number"},
        {QString::fromUtf8("۴۸۰۱"), "\"۴۸۰۱\" is not a whole number"},
        {QString::fromUtf8("４８０１"), "\"４８０１\" is not a whole number"},
        {QString::fromUtf8("48٠١"), "\"48٠١\" is not a whole number"},
        {QString(100, '7'), "\"" + std::string(40, '7') + "…\" is beyond the 64 bits of an integer"},
        // What cannot be seen, or would turn the rest of the line around, is written by its code.
        {QString::fromUtf8("12\u200B"), "\"12<U+200B>\" is not a whole number"},
        {QChar(0xFEFF) + QString("12"), "\"<U+FEFF>12\" is not a whole number"},
        {QString::fromUtf8("1\u00AD2\u2060"), "\"1<U+00AD>2<U+2060>\" is not a whole number"},
        {QString::fromUtf8("\u200F12\u202E34"), "\"<U+200F>12<U+202E>34\" is not a whole number"},
        {QString::fromUtf8("12\x07\x7F"), "\"12<U+0007><U+007F>\" is not a whole number"},
        {QString::fromUtf8("12\U000E0001"), "\"12<U+E0001>\" is not a whole number"},
        {QString::fromUtf8("12\u00A0x"), "\"12\u00A0x\" is not a whole number"},
        {QString(39, '7') + QString::fromUtf8("\u200B\U0001D7CE"),
         "\"" + std::string(39, '7') + "<U+200B>…\" is not a whole number"},
    };
    for (const auto& [typed, expected] : cases) {
        const Result<plistValue> value = integerValue(typed);
        const std::string outcome = value ? value->utf8() : value.message().toStdString();
        EXPECT_EQ(outcome, expected) << typed.toStdString();
        if (value) {
            EXPECT_EQ(value->type(), ValueType::Integer) << typed.toStdString();
        }
    }
}

TEST(Conversions, AStepStopsAtTheEndsOfAnIntegersRange)
{
    const std::tuple<QString, qint64, QString> cases[] = {
        {"0", 100, "100"},
        {"0", -100, "-100"},
        {"50", -100, "-50"},
        {"-50", 100, "50"},
        {"-100", 100, "0"},
        {"9007199254740993", 100, "9007199254741093"},
        {"9223372036854775807", 100, "9223372036854775907"},
        {"18446744073709551515", 100, "18446744073709551615"},
        {"18446744073709551600", 100, "18446744073709551615"},
        {"18446744073709551615", 100, "18446744073709551615"},
        {"18446744073709551615", -100, "18446744073709551515"},
        {"-9223372036854775708", -100, "-9223372036854775808"},
        {"-9223372036854775800", -100, "-9223372036854775808"},
        {"-9223372036854775808", -100, "-9223372036854775808"},
        {"-9223372036854775808", 100, "-9223372036854775708"},
    };
    for (const auto& [from, by, expected] : cases)
        EXPECT_EQ(decimalText(steppedBy(*typedWholeNumber(from), by)), expected) << from.toStdString() << " " << by;
}
