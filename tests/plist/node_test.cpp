/*
 * Tests single nodes of a property list: reading with defaults, setting, appending, moving and
 * merging, and reading numbers from text. The node tests load a Python literal into a document,
 * work on its root, and compare the saved file with another literal, so they also cover what
 * reaches the disk. Refusals are checked through the document's error message and its debug
 * callback. The number tests need no file and call the parsing functions directly.
 */
#include "plist/document.h"
#include "plist/value_text.h"
#include "support/plistlib.h"
#include "support/sandbox.h"

namespace {

class Node : public Sandbox {
protected:
    // Replaces the document held before, so references to nodes of an earlier load end here.
    plistDict& load(const QString& literal)
    {
        document.emplace(put("config.plist", xmlPlist(literal)));
        return document->root();
    }

    // Saves first and then reads the file, so the result shows what was stored and not what is in
    // memory.
    QString saved()
    {
        EXPECT_TRUE(document->Save());
        return stored(document->savePath());
    }

    QString error() const { return document->errorMessage(); }

    // Optional because the document can only be built once a test has put its file in the sandbox.
    std::optional<plist> document;
};

// Walks with the node's own cursor, which is why the node is not const; the cursor is left at the
// end.
QStringList keysOf(plistDict& node)
{
    QStringList keys;
    for (node.MoveFirst(); !node.eof(); node.MoveNext())
        keys << node.CurrentKey();
    return keys;
}

} // namespace

TEST_F(Node, GettersStoreTheirDefaults)
{
    plistDict& root = load("{}");
    const QDateTime date({2013, 7, 4}, {9, 5});
    EXPECT_TRUE(root.GetBoolean("flag"));
    EXPECT_EQ(root.GetInteger("zero"), 0);
    // The default is rounded to one decimal before it is returned and stored, so -1.26 becomes
    // -1.3 in both places.
    EXPECT_EQ(root.GetDouble("real", -1.26), -1.3);
    EXPECT_EQ(root.GetData("data"), "");
    EXPECT_EQ(root.GetDate("date", date), date);
    EXPECT_EQ(saved(),
              value("{'flag': True, 'zero': 0, 'real': -1.3, 'data': '', 'date': datetime(2013, 7, 4, 9, 5)}"));
    // Opens the saved file anew, so the date comes from the file and not from the node that stored
    // it.
    EXPECT_EQ(plist(document->savePath()).root().GetDate("date"), date);
}

TEST_F(Node, RefusalsAreReportedAndChangeNothing)
{
    const QString literal = "{'n': 1, 'd': {}, 'list': ['x'], 'when': datetime(2013, 7, 4)}";
    plistDict& root = load(literal);
    QStringList shown;
    document->debug = [&](const QString& message) { shown << message; };

    // The attempts share one tree and run in order, so any that changed it would show in the
    // comparison at the end. Getters give a neutral value when refused, for example -1 for the
    // integer asked of a date. "D" meets the existing "d", since keys match in any case.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { root.SetString("n", "x"); }, "Type Mismatch: n is a integer"},
        {[&] { EXPECT_FALSE(root.GetBoolean("n")); }, "Type Mismatch: n is a integer"},
        {[&] { EXPECT_EQ(root.GetInteger("when"), -1); }, "Type Mismatch: when is a date"},
        {[&] { EXPECT_EQ(root.GetReal("d"), 0); }, "Illegal Type: d is a dict"},
        {[&] { EXPECT_EQ(root.GetString("d"), ""); }, "Key d does not exist"},
        {[&] { EXPECT_EQ(root.child("n"), nullptr); }, "Child exists: n already exists"},
        {[&] { root.AddArray("D"); }, "Array exists: D already exists"},
        {[&] { root.child("d")->AppendString("x"); }, "d is not an array"},
        {[&] { root.child("list")->Remove(1); }, "Subscript out of range"},
        {[&] { root.Move("n", nullptr); }, "Destination is nil"},
        {[&] { root.Move("missing", &root); }, "Source does not exist."},
        {[&] { root.Rename("n", "d"); }, "Key d already exists."},
        {[&] { root.Move("n", &root); }, "Destination holds n already"},
        {[&] { root.Move("d", root.child("d")); }, "Destination lies inside d"},
        {[&] { root.Move("list", &root, true, "d"); }, "Type Mismatch: d is a dict"},
    };
    for (const auto& [attempt, message] : cases) {
        attempt();
        EXPECT_EQ(error(), message);
        // Takes the messages and empties the list in one step, so each attempt must have reported
        // exactly once.
        EXPECT_EQ(std::exchange(shown, {}), QStringList{message});
    }
    EXPECT_EQ(saved(), value(literal));
    root.SetInteger("n", 2);
    EXPECT_FALSE(document->error());
}

TEST_F(Node, KeysKeepTheirPlaceAndMatchInAnyCase)
{
    plistDict& root = load("{'Key': 1, 'KEY': 2, 'text': 'x'}");
    // An exact match wins over one in another case: "KEY" finds 2, while "key" has no exact match
    // and takes the first, "Key" with 1.
    EXPECT_EQ(root.GetInteger("KEY"), 2);
    EXPECT_EQ(root.GetInteger("key"), 1);
    root.SetInteger("key", 1LL << 40);
    // Data may replace a string, and the key keeps the spelling it has in the file.
    root.SetData("TEXT", "AAE=");
    const plistDict* added = root.child("new");
    // Asking for a child dict that exists returns the same node, so "NEW" adds no second one.
    EXPECT_EQ(root.child("NEW"), added);
    EXPECT_EQ(keysOf(root), (QStringList{"Key", "KEY", "text", "new"}));
    EXPECT_EQ(keysOf(*root.child("new")), QStringList());
    EXPECT_EQ(saved(), value(R"({'Key': 2**40, 'KEY': 2, 'text': b'\0\1', 'new': {}})"));
}

TEST_F(Node, ArraysAreRenumberedAfterARemoval)
{
    plistDict& list = *load("{'list': ['a', 'b']}").child("list");
    list.AppendDict();
    list.AppendDouble(0.125);
    list.AppendDate(QDateTime({2013, 7, 4}, {9, 5}));
    // The list is a, b, {}, 0.125 and the date. Each removal takes the first item, and the second
    // call finds "0" only because b moved up to it. Three items stay, and the appended one becomes
    // "3".
    list.Remove(0);
    list.Remove("0");
    list.AppendBoolean(true);
    EXPECT_EQ(list.index(0)->name(), "0");
    EXPECT_EQ(list.index(4), nullptr);
    EXPECT_EQ(keysOf(list), (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(saved(), value("{'list': [{}, 0.125, datetime(2013, 7, 4, 9, 5), True]}"));
}

TEST_F(Node, MovesCarryValuesUnchanged)
{
    // 2**63 + 1 fits neither a signed 64-bit integer nor a double, and "k" and "K" differ only in
    // case, so a careless copy would lose something.
    const QString tree = "{'r': 0.123456, 'big': 2**63 + 1, 'k': 1, 'K': 2, 'list': [b'x', {}]}";
    plistDict& root = load("{'a': " + tree + ", 'list': [], '7': 'seven', 'b': {'a': {'mine': 1, 'r': 2.0}}}");
    // The copy is made while "a" is still at the root, since the move below takes it away.
    root.Copy("a", root.child("list"));
    root.Rename("7", "renamed");
    root.Move("a", root.child("b"));
    EXPECT_EQ(error(), "");
    // A renamed key goes to the end, so "renamed" comes after "b" although "7" stood before it.
    EXPECT_EQ(keysOf(root), (QStringList{"list", "b", "renamed"}));
    // Moving onto a dict of the same name merges the two: "mine" stays, and the moved "r" replaces
    // 2.0.
    EXPECT_EQ(saved(), value("{'list': [" + tree + "], 'renamed': 'seven', 'b': {'a': {'mine': 1, **" + tree + "}}}"));
}

TEST_F(Node, AMergeThatIsRefusedDeepDownChangesNeitherSide)
{
    const QString literal = "{'a': {'fine': 1, 'clash': 'text'}, 'b': {'a': {'clash': 1}}}";
    plistDict& root = load(literal);
    // "fine" could be merged before "clash" is met, so the whole tree has to be checked before
    // anything moves. Otherwise half of "a" would end up on the other side.
    root.Move("a", root.child("b"));
    EXPECT_EQ(error(), "Type Mismatch: clash is a integer");
    EXPECT_EQ(saved(), value(literal));
}

TEST(Numbers, AWholeNumberOfAFileIsExactWithinTheRangeOfAnIntegerOrNone)
{
    // The limits depend on the sign: 18446744073709551615 fits, but with a minus it lies below
    // -2^63 and gives none. "-0" comes back without its sign, and " 12.7 MHz" is cut to 12.
    const std::pair<const char*, const char*> cases[] = {
        {"18446744073709551615", "18446744073709551615"},
        {"0xFFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"-0", "0"},
        {" 12.7 MHz", "12"},
        {"1e19", "10000000000000000000"},
        {"18446744073709551616", nullptr},
        {"-9223372036854775809", nullptr},
        {"-18446744073709551615", nullptr},
        {"-0xFFFFFFFFFFFFFFFF", nullptr},
        {"-1e19", nullptr},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<WholeNumber> number = wholeNumber(text);
        const std::string read = number ? (number->negative ? "-" : "") + std::to_string(number->magnitude) : "none";
        EXPECT_EQ(read, expected ? expected : "none") << text;
    }
}

TEST(Numbers, AreReadFromTheStartOfAText)
{
    // The second column cuts the fraction and the third rounds it, so 12.6 gives 12 and 13. A
    // leading zero does not mean octal, and a comma ends the number. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, and 1e30 stops at the largest 64-bit integer.
    const std::tuple<const char*, qint64, qint64> cases[] = {
        {"", 0, 0},
        {"apples", 0, 0},
        {" 8 apples", 8, 8},
        {"010", 10, 10},
        {"0x10", 16, 16},
        {"-0X1f", -31, -31},
        {"12.6", 12, 13},
        {"1,5", 1, 1},
        {"9007199254740993", 9007199254740993, 9007199254740993},
        {"1e30", INT64_MAX, INT64_MAX},
    };
    for (const auto& [text, cut, rounded] : cases) {
        EXPECT_EQ(leadingInteger(text, Fraction::Cut), cut) << text;
        EXPECT_EQ(leadingInteger(text, Fraction::Round), rounded) << text;
    }
}
