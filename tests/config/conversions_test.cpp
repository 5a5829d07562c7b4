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
        {"9223372036854775808", "\"9223372036854775808\" is beyond the 64 bits of an integer"},
        {"-9223372036854775809", "\"-9223372036854775809\" is beyond the 64 bits of an integer"},
        {"0xFFFFFFFFFFFFFFFF", "\"0xFFFFFFFFFFFFFFFF\" is beyond the 64 bits of an integer"},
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
