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
        {QString::fromUtf8("12\u00A0x"), "\"12<U+00A0>x\" is not a whole number"},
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

TEST(Conversions, AMessageWritesByItsCodeEachCharacterThatShowsNoMarkOfItsOwnOrBreaksTheLine)
{
    // Each character between two letters, and how a message quotes it.
    const std::pair<char32_t, const char*> cases[] = {
        {U' ', "a b"},
        {U'\u00E9', "a\u00E9b"},
        {U'\u0301', "a\u0301b"}, // A combining mark shows on the letter before it.
        {U'\u2014', "a\u2014b"},
        {U'\u4E00', "a\u4E00b"},
        {U'\U0001F600', "a\U0001F600b"},
        {U'\t', "a<U+0009>b"},
        {U'\n', "a<U+000A>b"},
        {U'\u0085', "a<U+0085>b"},
        {U'\u00A0', "a<U+00A0>b"},
        {U'\u1680', "a<U+1680>b"},
        {U'\u2003', "a<U+2003>b"},
        {U'\u202F', "a<U+202F>b"},
        {U'\u205F', "a<U+205F>b"},
        {U'\u3000', "a<U+3000>b"},
        {U'\u2028', "a<U+2028>b"},
        {U'\u2029', "a<U+2029>b"},
        {U'\u00AD', "a<U+00AD>b"},
        {U'\u034F', "a<U+034F>b"},
        {U'\u061C', "a<U+061C>b"},
        {U'\u115F', "a<U+115F>b"},
        {U'\u1160', "a<U+1160>b"},
        {U'\u17B4', "a<U+17B4>b"},
        {U'\u180E', "a<U+180E>b"},
        {U'\u200B', "a<U+200B>b"},
        {U'\u202E', "a<U+202E>b"},
        {U'\u2066', "a<U+2066>b"},
        {U'\u3164', "a<U+3164>b"},
        {U'\uFE0F', "a<U+FE0F>b"},
        {U'\uFEFF', "a<U+FEFF>b"},
        {U'\uFFA0', "a<U+FFA0>b"},
        {U'\U0001D173', "a<U+1D173>b"},
        {U'\U000E0101', "a<U+E0101>b"},
        {U'\u2800', "a<U+2800>b"},
        {U'\uE000', "a<U+E000>b"},
        {U'\uF8FF', "a<U+F8FF>b"},
        {U'\U000F0000', "a<U+F0000>b"},
        {U'\U0010FFFD', "a<U+10FFFD>b"},
        {U'\uFFFF', "a<U+FFFF>b"},
    };
    for (const auto& [character, expected] : cases) {
        const QString text = 'a' + QStringView(QChar::fromUcs4(character)).toString() + 'b';
        EXPECT_EQ(quotedForMessage(text).toStdString(), '"' + std::string(expected) + '"') << uint(character);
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
