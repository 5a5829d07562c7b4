/*
 * Tests a property list document as a whole: opening it, saving it as XML or binary, refusing bad
 * input and searching its values. A document is built from a path, from a path with a fallback, or
 * from a path with another document and a choice of binary, and Save then writes to its own path.
 * Results are read back with stored and compared with Python literals, or byte for byte where the
 * file must stay as it was. Programs put in with standIn take the converter's place, and they are
 * installed after the binary files that the test needs have been made.
 */
#include "plist/document.h"
#include "support/plistlib.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFileInfo>

using Document = Sandbox;

TEST_F(Document, AMissingFileIsAnEmptyDocumentThatTheFirstSaveCreates)
{
    // The missing file is reported as a message, yet the root can be used at once and the save is
    // not refused. This sets it apart from a file that exists but cannot be read.
    plist document(path("new.plist"));
    EXPECT_EQ(document.errorMessage(), path("new.plist") + " does not exist");
    document.root().SetDate("when", QDateTime({2013, 7, 4}, {9, 5}));
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(stored(path("new.plist")), value("{'when': datetime(2013, 7, 4, 9, 5)}"));
}

TEST_F(Document, TheFallbackIsReadButNotWritten)
{
    const QByteArray content = binaryPlist("{'a': 1}");
    // The content comes from the second path because the first does not exist, while saving goes
    // to the first.
    plist document(path("new.plist"), put("fallback.plist", content));
    EXPECT_FALSE(document.error());
    document.root().SetInteger("b", 2);
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(stored(path("new.plist")), "{'a': 1, 'b': 2}");
    EXPECT_EQ(contentOf(path("fallback.plist")), content);
}

TEST_F(Document, ASaveKeepsTheHeaderTheLinkAndTheMode)
{
    // The comment before the plist element belongs to no value, so it survives only if the save
    // keeps the text around the values.
    const QByteArray content = withEntries("\t<key>a</key>\n\t<true/>").replace("<plist", "<!-- mine -->\n<plist");
    const QString real = put("real.plist", content);
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto mode = QFile::permissions(real);
    QFile::link(real, path("link.plist"));

    plist document(path("link.plist"));
    document.root().SetBoolean("a", false);
    ASSERT_TRUE(document.Save());
    // Comparing bytes and not values shows that the tabs, the comment and the header are kept, and
    // that only the changed value differs.
    EXPECT_EQ(contentOf(real), QByteArray(content).replace("true", "false"));
    EXPECT_TRUE(QFileInfo(path("link.plist")).isSymLink());
    EXPECT_EQ(QFile::permissions(real), mode);
}

TEST_F(Document, AFailedSaveSaysSoAndLeavesTheFileWhole)
{
    for (const QByteArray& content : {xmlPlist("{'a': 1}"), binaryPlist("{'a': 1}")}) {
        plist document(put("efi/config.plist", content));
        // 2000 characters take the file over the limit of 1000 in either format. The limit starts
        // only after the document was loaded and changed.
        document.root().SetString("long", QString(2000, 'x'));
        const FullDisk disk(1000);
        EXPECT_THAT(document.Save().message(), Says("Could not"));
        EXPECT_TRUE(document.error());
        EXPECT_EQ(contentOf(document.savePath()), content);
        EXPECT_EQ(namesIn(path("efi")), QStringList{"config.plist"});
    }
}

TEST_F(Document, AConverterThatFailsOrLiesHarmsNoFile)
{
    const QByteArray content = binaryPlist("{'a': 1}");
    const QString file = put("config.plist", content);
    // This is a valid binary file with the wrong content, for the converter that lies.
    const QByteArray other = put("other.plist", binaryPlist("{}")).toUtf8();
    plist document(file);
    // In turn the converters report success without output, die from a signal, and print XML with
    // no content. The last converts to XML properly but answers any other request with the other
    // file, which only a comparison with the document can reveal.
    const QByteArray converters[] = {"exit 0", "kill -KILL $$", "echo '<plist></plist>'",
                                     "[ $2 = xml ] && exec /usr/bin/plistutil \"$@\"; cat " + other};
    for (const QByteArray& converter : converters) {
        // The document was loaded with the real converter, so the failures below come from saving
        // alone.
        standIn("plistutil", converter);
        EXPECT_FALSE(document.Save()) << converter.toStdString();
        EXPECT_EQ(contentOf(file), content);
    }
    standIn("plistutil", "exit 0");
    // A converter that says nothing while a file is being read makes the document damaged, not
    // empty.
    EXPECT_TRUE(plist(file).isDamaged());
}

TEST_F(Document, ABinaryFileTakesEveryIntegerExactlyOrFailsNamingIt)
{
    const QByteArray content = binaryPlist("{'old': 1}");
    const QString target = put("binary.plist", content);
    // A binary file takes integers from -2^63 to 2^64 - 1, and a null marks a number outside that
    // range. Both ends are tried along with the first number beyond each, as in
    // 18446744073709551615 and 18446744073709551616.
    const std::pair<const char*, const char*> numbers[] = {
        {"18446744073709551615", "18446744073709551615"},
        {"0xFFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"1000000000000000000000000000000", nullptr},
        {"18446744073709551616", nullptr},
        {"0x10000000000000000", nullptr},
        {"-9223372036854775809", nullptr},
        {"-1e30", nullptr},
    };
    for (const auto& [number, kept] : numbers) {
        SCOPED_TRACE(number);
        plist document(put("config.plist", withEntries("<key>a</key><array><dict><key>b</key><integer>" +
                                                       QByteArray(number) + "</integer></dict></array>")));
        // As XML the document can be saved with any of these numbers, since the limit belongs to
        // the binary form only.
        ASSERT_TRUE(document.Save());
        const Status saved = plist(target, document, true).Save();
        if (kept) {
            EXPECT_EQ(saved.message(), "");
            EXPECT_EQ(stored(target, "a/0/b"), kept);
            // Puts the starting content back, so that a refusal in a later round is compared with
            // the right bytes.
            put("binary.plist", content);
        } else {
            EXPECT_THAT(saved.message(), Says("the key a/0/b has more than 64 bits"));
            EXPECT_EQ(contentOf(target), content);
        }
    }

    // The check of what the converter made tells apart numbers that differ in the last of 64 bits.
    const QByteArray other = put("other.plist", binaryPlist("{'b': 2**64 - 2}")).toUtf8();
    standIn("plistutil", "[ $2 = xml ] && exec /usr/bin/plistutil \"$@\"; cat " + other);
    plist document(put("config.plist", xmlPlist("{'b': 2**64 - 1}")));
    EXPECT_FALSE(plist(target, document, true).Save());
    EXPECT_EQ(contentOf(target), content);
}

TEST_F(Document, AControlCharacterKeepsToBinaryFiles)
{
    // The raw string leaves the escapes to Python, which puts the real control characters into a
    // value and into a key.
    const QString file = put("config.plist", binaryPlist(R"({'a': ['x\x01y'], 'b\x1f': 1})"));
    plist document(file);
    ASSERT_EQ(document.errorMessage(), "");
    document.root().SetInteger("c", 2);
    ASSERT_EQ(document.Save().message(), "");
    EXPECT_EQ(stored(file), R"({'a': ['x\x01y'], 'b\x1f': 1, 'c': 2})");

    EXPECT_THAT(plist(path("config.xml"), document, false).Save().message(),
                Says("Could not write the document as XML: the key a/0 holds a character that XML does not allow"));
    // With the bad value gone, the next save gets as far as the key, which shows that keys are
    // checked as well as values.
    document.root().child("a")->Remove(0);
    EXPECT_THAT(plist(path("config.xml"), document, false).Save().message(), Says("the key b\x1f holds"));
    // Both refusals come before any file is made at the new path.
    EXPECT_FALSE(QFile::exists(path("config.xml")));
}

TEST_F(Document, OnlyThePreferencesSaveReplacesADamagedFile)
{
    plist document(put("config.plist", "<plist><dict><key>cut"));
    document.root().SetInteger("a", 1);
    // What follows the cut is unknown to the document, so an ordinary save refuses to write over
    // it. Save_Config gives the old text up, and the result holds only what was set since.
    EXPECT_FALSE(document.Save());
    EXPECT_EQ(contentOf(document.savePath()), "<plist><dict><key>cut");
    EXPECT_TRUE(document.Save_Config());
    EXPECT_EQ(stored(document.savePath()), "{'a': 1}");
}

TEST_F(Document, AFileThatCannotBeReadSaysWhyAndIsNotTakenForAMissingOne)
{
    const QString locked = put("locked/config.plist", xmlPlist("{}"));
    const QString unreadable = put("unreadable.plist", xmlPlist("{}"));
    QDir().mkpath(path("folder.plist"));
    // Without rights on the folder the file in it cannot even be looked up, a failure easily
    // mistaken for a missing file. Root passes such checks, so the test relies on an ordinary
    // user.
    QFile::setPermissions(path("locked"), {});
    QFile::setPermissions(unreadable, QFile::WriteOwner);
    const std::pair<QString, QString> cases[] = {
        {locked, "Permission denied"},
        {unreadable, "Permission denied"},
        {path("folder.plist"), "Not a regular file"},
    };
    for (const auto& [file, cause] : cases) {
        plist document(file);
        EXPECT_TRUE(document.isDamaged());
        EXPECT_EQ(document.errorMessage(), "The file cannot be read: " + cause);
        // Were one of these taken for a missing file, the save would go on to create it anew.
        EXPECT_FALSE(document.Save());
    }
    // Gives back the right to read, only to see that the refused save left the content alone.
    QFile::setPermissions(unreadable, QFile::ReadOwner);
    EXPECT_EQ(stored(unreadable), "{}");
}

#ifdef Q_OS_LINUX
TEST_F(Document, SaveAsInvisibleHidesTheFileOnce)
{
    put("folder/.hidden", "other\n");
    plist document(path("folder/config.plist"));
    // Saving twice must add the name to the folder's list of hidden files once, after the entry
    // that was there.
    EXPECT_TRUE(document.SaveAsInvisible() && document.SaveAsInvisible());
    EXPECT_EQ(stored(document.savePath()), "{}");
    EXPECT_EQ(contentOf(path("folder/.hidden")), "other\nconfig.plist\n");
}
#endif

TEST_F(Document, TheSearchReportsEachValueOnceInFileOrder)
{
    // The key "needle" has the value "x" and is not reported, as the search looks at values only.
    // In file order "a NEEDLE" comes first, then "needles".
    plist document(put("config.plist", xmlPlist("{'needle': 'x', 'a': {'e': {}, 'b': ['a NEEDLE']}, 'c': 'needles'}")));
    ASSERT_TRUE(document.Find("needle"));
    // foundDict is the container of the match and foundKey the place in it, so an array gives the
    // index "0".
    EXPECT_EQ(document.foundDict->AbsolutePath(), ":root:a:b");
    EXPECT_EQ(document.foundKey + document.foundValue + document.foundType, "0a NEEDLEstring");
    // Another case of the same word goes on with the search and does not begin it again.
    ASSERT_TRUE(document.FindNext("Needle"));
    EXPECT_FALSE(document.FindNext("needle"));
    EXPECT_EQ(document.foundKey, "c");

    document.root().SetString("c", "needle again");
    EXPECT_TRUE(document.FindNext("needle"));
    EXPECT_TRUE(document.FindNext("need"));
    // After the end was reached and the text changed, the search stands at the first match in file
    // order again.
    EXPECT_EQ(document.foundKey, "0");
    EXPECT_FALSE(document.Find("nowhere"));
    // A Find without a match clears foundDict, whereas the FindNext that failed above left
    // foundKey as it was.
    EXPECT_EQ(document.foundDict, nullptr);
}
