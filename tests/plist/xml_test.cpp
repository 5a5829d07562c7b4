/*
 * Writes small property lists into a sandbox, opens them as a plist, saves them and compares the
 * file with its earlier values or with the exact bytes expected. Accepted inputs show that values
 * survive a save and that the output stays plain enough for a stricter parser. Refused inputs show
 * that the message names the cause and that the file stays as it was. Many inputs come from
 * withEntries(), which wraps entries in a complete document. The cases share the name
 * config.plist, so one overwrites the last.
 */
#include "plist/document.h"
#include "support/plistlib.h"
#include "support/sandbox.h"

#include <QRegularExpression>
#include <QStringEncoder>

using Xml = Sandbox;

namespace {

// Puts that many arrays inside one another as the value of one key: nested(2) opens two arrays
// after the key and then closes both. It serves both sides of the depth limit, as 100 levels have
// to load and 100'000 have to be refused.
QByteArray nested(int depth)
{
    return withEntries("<key>a</key>" + QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth));
}

} // namespace

TEST_F(Xml, WellFormedFilesKeepWhatAnIndependentReaderSees)
{
    // The two bytes are U+00E9 in UTF-8. Sharing this entry lets the cases for the byte order
    // mark, the DOCTYPE and UTF-16 differ in what surrounds it.
    const QByteArray entry = "<key>a</key><string>\xC3\xA9</string>";
    // Valid spellings whose values are easily lost: comments that split a text, CDATA holding what
    // looks like an end tag, a key that occurs twice, a text of blanks. The integers reach 2^64 -
    // 1, and the binary file holds 2**63 + 5, which no signed 64-bit number can. The Latin-1 and
    // UTF-16 files have to be decoded as they declare.
    const QByteArray files[] = {
        withEntries("    <key>blanks</key>\n    <array>\n\n      <true/>\t\n\n  <false/></array>\t"),
        "<?xml "
        "version='1.0'?><plist><dict><key>a</key><dict></dict><key>b</key><array><dict/><array/></array></dict></"
        "plist>",
        "<plist version=\"1.0\">\n\t<dict>\n" + entry + "\t</dict>\n</plist>",
        "<plist><dict/></plist>",
        "\xEF\xBB\xBF" + withEntries(entry),
        withEntries("<key>a</key>\n<string>one\n\ttwo\n\n</string>").replace("\n", "\r\n"),
        withEntries("<!-- <key>no</key> --><key>a<!-- - --></key><!----><string>x<!--<y>-->z</string><?pi <a> ?>"),
        withEntries("<key>a</key><string>1<![CDATA[<b>&amp;</string>]]]>2</string>"),
        withEntries("<key>a</key><string/><key>b</key><data/><key/><string></string><key>c</key><true></true>"),
        withEntries("<key>&lt;&amp;&gt;</key><string>&quot;&apos;&amp;lt; &#65;&#x1F600;&#10;&#9; ]]&gt;</string>"),
        withEntries("<key>a</key><string>  \t </string><key> b </key><string xml:space = 'a>b' >x</string >"),
        withEntries(
            "<key>a</key><true/><key>b</key><dict/><key>a</key><array/><key>A</key><false/><key>b</key><true/>"),
        withEntries("<key>a</key><array><integer>0x10</integer><integer>18446744073709551615</integer>"
                    "<integer>-4294967297</integer><integer></integer><real>0.123456789012</real>"
                    "<date>2013-07-04T09:05:00Z</date></array>"),
        withEntries("<key>a</key><data>\n\tAAEC\n  AwQ=\n\t</data>stray text"),
        "<!DOCTYPE plist [ <!-- ]> --> <!ELEMENT a ANY> ]>\n<!-- <dict> -->\n<plist><dict>" + entry +
            "</dict></plist><!-- end -->",
        "<?xml version='1.0' encoding='ISO-8859-1'?><plist><dict><key>a</key><string>\xE9</string></dict></plist>",
        QStringEncoder(QStringEncoder::Utf16,
                       QStringEncoder::Flag::WriteBom)(QString(withEntries(entry)).replace("UTF-8", "UTF-16")),
        nested(100),
        binaryPlist(R"({'text': ' é😀<&>\r\n\t', 'empty': '', 'data': bytes(range(200)), 'none': b'', 'flag': False,
                        'numbers': [-5, 2**63 + 5, 1 / 3, 1e-9], 'date': datetime(2013, 7, 4), '<&': {'': []}})"),
    };
    // What the boot loader's parser cannot take.
    const QRegularExpression unfit("<string/>|<data/>|&#|<dict>\n.*<!--",
                                   QRegularExpression::DotMatchesEverythingOption);

    for (const QByteArray& content : files) {
        SCOPED_TRACE(content.toStdString());
        const QString file = put("config.plist", content);
        // Taken before Save(), which writes over the same file and would leave nothing to compare
        // with.
        const QString before = stored(file);
        plist document(file);
        // Comparing the message instead of a flag prints the reason when a case fails. ASSERT
        // leaves the test at once, so the files after a failing one are not tried.
        ASSERT_EQ(document.errorMessage(), "");
        ASSERT_EQ(document.Save().message(), "");
        EXPECT_EQ(stored(file), before);
        // The format is kept as well as the values: a binary file is saved as binary, an XML file
        // as XML.
        EXPECT_EQ(contentOf(file).startsWith("bplist"), content.startsWith("bplist"));
        // A dot matches line ends in this pattern, so it also catches a comment far below the line
        // that opens the dictionary. Character references are unfit too, which means that the line
        // feed and tab given as &#10; and &#9; have to be written as plain characters.
        EXPECT_FALSE(QString(contentOf(file)).contains(unfit));
    }
}

TEST_F(Xml, LenientFilesAreWrittenBackWithTheirValues)
{
    // Tag names match whatever their case, and an ampersand or less-than sign that starts no
    // reference or tag counts as text, to be escaped when written. The carriage return has to
    // remain a reference, because XML readers turn a bare one into a line feed.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"<KEY>a</key><String>&LT;</STRING>", "<string>&lt;</string>"},
        {"<key>a</key><TRUE/>", "<true/>"},
        {"<key>a</key><Double>1.25</double>", "<Double>1.25</Double>"},
        {"<key>a</key><string>R&D &x; &#x; &#1a; a<b < c</string>",
         "<string>R&amp;D &amp;x; &amp;#x; &amp;#1a; a&lt;b &lt; c</string>"},
        {"<key>a</key><string>a&#13;b</string>", "<string>a&#13;b</string>"},
        {"<key>a</key><date>2013-07-04 09:05:00</date>", "<date>2013-07-04T09:05:00Z</date>"},
        {"<key>a</key><data>AA\nEC</data>", "<data>\n\tAAEC\n\t</data>"},
    };
    for (const auto& [entries, written] : cases) {
        const QString file = put("config.plist", withEntries(entries));
        EXPECT_EQ(plist(file).Save().message(), "");
        // Comparing the whole file fixes the layout too: key and value stand on separate lines,
        // each behind one tab.
        EXPECT_EQ(contentOf(file), withEntries("\t<key>a</key>\n\t" + written));
    }
}

TEST_F(Xml, DamagedFilesAreRefusedWithTheReason)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "no dictionary"},
        {"<html><body>404</body></html>", "no dictionary"},
        {"<plist><array/></plist>", "no dictionary"},
        {withEntries("<key>a</key>\n<string>x</integer>"), "line 5: expected </string> but found </integer>"},
        {withEntries("<key>a</key><array></dict>"), "expected </array>"},
        {withEntries("<key>a</key><string>x<key>b</key><string>y</string>"), "expected </string>"},
        {withEntries("<key>a</key><key>b</key><true/>"), "a key has no value"},
        {withEntries("<key>a</key><true/><false/>"), "a value has no key"},
        {withEntries("<key>a</key><array><key>b</key></array>"), "an array holds a key"},
        {withEntries("</dict><key>a</key><true/>"), "more after the end"},
        {withEntries("") + withEntries(""), "more after the end"},
        {withEntries("<key>a</key>\n<string>a" + QByteArray(1, '\0') + "b</string>"), "line 5: the text holds U+0000"},
        {withEntries("<key>a</key>\n<string>\x01</string>"), "line 5: the text holds U+0001, which XML does not"},
        {withEntries("<key>a</key>\n<string>\xEF\xBF\xBE</string>"), "line 5: the text holds U+FFFE"},
        {withEntries("<key>a</key>\n<string>caf\xE9</string>"), "line 5: the text is not valid UTF-8"},
        {withEntries("<key>a</key><string>\xC0\xAF \xED\xA0\x80</string>"), "not valid UTF-8"},
        {withEntries("<key>a</key><string>\xF4\x90\x80\x80</string>"), "not valid UTF-8"},
        {withEntries("<key>a</key><string>\xE2\x82</string>"), "not valid UTF-8"},
        {QByteArray("\xFF\xFE") + QByteArray::fromRawData(reinterpret_cast<const char*>(u"<plist><dict>\n<key>a"), 40) +
             QByteArray("\0\xD8x\0", 4),
         "line 2: the text is not valid UTF-16"},
        {"<?xml version='1.0' encoding='US-ASCII'?>\n<plist><dict>\n<key>\xE9</key><true/></dict></plist>",
         "line 3: the text is not valid US-ASCII"},
        {"<?xml version='1.0' "
         "encoding='ISO-8859-1-1'?>\n<plist><dict>\n<key>a</key><string>\xFF</string></dict></plist>",
         "line 3: the text is not valid ISO-8859-1-1"},
        {withEntries("<key>a</key>\n<string>&#0;</string>"), "line 5: &#0; stands for a character that XML does not"},
        {withEntries("<key>a</key><string>&#xFFFE;</string>"), "&#xFFFE; stands for"},
        {withEntries("<key>a</key><string>&#XD800;</string>"), "&#XD800; stands for"},
        {withEntries("<key>a</key><string>&#99999999999;</string>"), "stands for"},
        {withEntries("<key>&#x1F;</key><true/>"), "stands for"},
        {withEntries("") + "x", "line 7: there is text after the end of the root dictionary"},
        {withEntries("").replace("</dict>", "</dict> x"), "line 5: there is text after"},
        {withEntries("") + "<![CDATA[ ]]>", "text after"},
        {"x" + withEntries(""), "line 1: there is text before the root element"},
        {withEntries("<!-- open"), "inside a comment"},
        {"<!DOCTYPE plist [<!ENTITY e 'x'>]><plist><dict/></plist>", "entities"},
        {"<?xml version='1.0' encoding='nonesuch'?><plist><dict/></plist>", "encoding"},
        {nested(100'000), "too deep"},
        {"BPLIST00 and nothing sensible", ""},
        {binaryPlist("[1]"), "binary"},
    };
    for (const auto& [content, reason] : cases) {
        plist document(put("config.plist", content));
        EXPECT_TRUE(document.error() && document.isDamaged()) << reason;
        EXPECT_TRUE(document.errorMessage().startsWith("Not a plist file"));
        EXPECT_THAT(document.errorMessage(), Says(reason));
        // Nothing read before the fault may remain: where a second value follows without a key,
        // the complete first pair is dropped too.
        EXPECT_EQ(document.root().count(), 0);
        // Saving has to fail, or the empty root would replace a file that might still be repaired
        // by hand.
        EXPECT_FALSE(document.Save());
        EXPECT_EQ(contentOf(document.savePath()), content);
    }
}

TEST_F(Xml, TheRootElementIsClosedAsItIsOpened)
{
    // Already in the layout that Save() writes, so a difference in the result can come from the
    // root element alone.
    const QByteArray entries = "\t<key>a</key>\n\t<true/>";
    // The opening tag decides the spelling, so Plist closed by PLIST is written with Plist at both
    // ends. Without a root element the standard one is added, and the name inside the comment must
    // not be taken for it.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {withEntries(entries).replace("plist", "PLIST"), withEntries(entries).replace("plist", "PLIST")},
        {"<Plist>\n<dict>\n" + entries + "\n</dict>\n</PLIST>\n",
         "<Plist>\n<dict>\n" + entries + "\n</dict>\n</Plist>\n"},
        {"<!-- <PLIST> -->\n<dict>\n" + entries + "\n</dict>\n",
         "<!-- <PLIST> -->\n<plist version=\"1.0\">\n<dict>\n" + entries + "\n</dict>\n</plist>\n"},
    };
    for (const auto& [content, written] : cases) {
        const QString file = put("config.plist", content);
        EXPECT_EQ(plist(file).Save().message(), "");
        EXPECT_EQ(contentOf(file), written);
        EXPECT_EQ(stored(file), "{'a': True}");
    }
}

TEST_F(Xml, AFileThatIsCutOffAnywhereIsRefused)
{
    // Trimmed because a document that lacks just its last line feed is still complete, and the
    // loop below would wrongly expect it to be refused.
    const QByteArray whole = withEntries("<key>a</key><array><string>x&amp;</string><dict/></array>").trimmed();
    // Runs from the empty file to the one that lacks its final bracket, so cuts also fall inside
    // tags, the declaration and the &amp; reference.
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_TRUE(plist(put("config.plist", whole.left(length))).isDamaged()) << length;
}
