/*
 * Loads a property list, binary or XML, into a tree of dictionaries and encodes that tree again in
 * the form that it was read in. Binary content passes through XML both ways, so one reader and one
 * writer serve both forms. Loading leaves marks that decide about later saves: a damaged file
 * holds back the ordinary ones, while Save_Config may write over it unless its bytes could not be
 * read at all. What goes through fail is both kept in the document and returned.
 */
#include "plist/document.h"

#include "platform/files.h"
#include "platform/plutil.h"
#include "plist/binary_padding.h"
#include "plist/value_text.h"
#include "plist/xml_reader.h"
#include "plist/xml_scanner.h"
#include "plist/xml_writer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace {

constexpr auto standardHeaders = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
)";

// A file in a folder that we may not enter is not missing: it cannot be read.
bool isMissing(const QString& file)
{
    // errno means something only once access has failed, hence the order. access follows links, so
    // a link that leads nowhere counts as missing too.
    return access(QFile::encodeName(file), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool isBinaryPlist(const QByteArray& content)
{
    return content.left(6).toLower() == "bplist";
}

Result<XmlPlist> readBinaryPlist(const QByteArray& content)
{
    const Result<QByteArray> xml = convertPlist(content, PlistFormat::Xml);
    if (!xml)
        return xml.failure();
    Result<XmlPlist> read = readXmlPlist(*xml, LineEnds::Keep);
    if (!read)
        return Failure{"the binary file is damaged or has no dictionary at its root"};
    return read;
}

// The key of the first entry that `isUnfit` finds, with the keys above it: "a/b/0".
template <class Predicate>
std::optional<QString> firstUnfit(const plistDict& node, const Predicate& isUnfit)
{
    for (const plistDict::Entry& entry : node.entries()) {
        const QString key = QString::fromStdString(entry.key);
        if (isUnfit(entry))
            return key;
        // The path is put together on the way back up: an unfit "0" within "b" within "a" becomes
        // "b/0", then "a/b/0".
        if (const plistDict* child = entry.value.node())
            if (const auto below = firstUnfit(*child, isUnfit))
                return key + '/' + *below;
    }
    return std::nullopt;
}

// The converter would change it into the nearest number that fits.
bool beyondBinary(const plistDict::Entry& entry)
{
    return entry.value.type() == ValueType::Integer && !wholeNumber(entry.value.text());
}

// A control character, which a binary file can hold, has no way into XML.
bool beyondXml(const plistDict::Entry& entry)
{
    // A node has no text of its own to check; firstUnfit comes to its children one by one.
    return firstFault(entry.key, false) || (!entry.value.node() && firstFault(entry.value.utf8(), false));
}

} // namespace

plist::plist(const QString& file, const QString& fallback) : m_headers(standardHeaders), m_savePath(file)
{
    // Set before anything is loaded, so that the document has a tree even when loading fails; Load
    // replaces it only on success.
    setRoot(std::make_unique<plistDict>());
    // The fallback stands in for a missing file alone. A file that is there but damaged is still
    // loaded, so that its fault is reported and not passed over.
    const QString source = isMissing(file) && !fallback.isEmpty() ? fallback : file;
    if (isMissing(source)) {
        // An error, but no damage: contentToSave does not refuse the empty document on this
        // account.
        fail(QFileInfo(source).absoluteFilePath() + " does not exist");
    } else if (const Status loaded = Load(source); !loaded) {
        fail(loaded.message());
        m_isDamaged = true;
        // The fallback is only read; the file that saves go to is missing, and free to be made.
        m_couldNotBeRead = m_couldNotBeRead && source == file;
    }
}

// The tree is cloned, since a root points back to its one document. The last conversion comes
// along, so that an unchanged binary copy need not be converted again; the error of `content` does
// not.
plist::plist(QString file, const plist& content, bool asBinary)
    : m_headers(content.m_headers), m_converted(content.m_converted), m_savePath(std::move(file)), m_isBinary(asBinary)
{
    setRoot(content.m_root->clone());
}

// Both marks are needed: Save_Config clears the one for damage, and only the other then keeps it
// from writing over the file.
plist::plist(QString file, const Failure& cause) : m_headers(standardHeaders), m_savePath(std::move(file))
{
    setRoot(std::make_unique<plistDict>());
    fail(cause.message);
    m_isDamaged = true;
    m_couldNotBeRead = true;
}

std::unique_ptr<plist> plist::unreadable(const QString& file, const Failure& cause)
{
    return std::unique_ptr<plist>(new plist(file, cause));
}

Status plist::Load(const QString& file)
{
    const Result<QByteArray> content = readFile(file);
    // Tells a file that gave no bytes from one whose bytes are no property list. The headers, the
    // form and the root change only once reading has succeeded.
    m_couldNotBeRead = !content;
    if (!content)
        return Failure{"The file cannot be read: " + content.message()};
    const bool binary = isBinaryPlist(*content);
    Result<XmlPlist> read = binary ? readBinaryPlist(*content) : readXmlPlist(*content);
    if (!read)
        return Failure{"Not a plist file: " + read.message()};
    m_isBinary = binary;
    m_headers = read->headers;
    setRoot(std::move(read->root));
    return {};
}

// The root keeps the address of this document, so each new root has to come in through here.
void plist::setRoot(std::unique_ptr<plistDict> root)
{
    m_root = std::move(root);
    m_root->m_document = this;
}

Failure plist::fail(const QString& message)
{
    m_error = true;
    m_errorMessage = message;
    return {message};
}

// Each report replaces the last one, so one that is no error also clears an error noted before.
void plist::reportFromNode(bool isError, const QString& message)
{
    m_error = isError;
    m_errorMessage = message;
    if (isError && debug)
        debug(message);
}

Result<QByteArray> plist::encode()
{
    // The check suits the form to be written: 18446744073709551616, which takes 65 bits, is
    // refused in a binary document and passes in an XML one.
    if (const auto key = firstUnfit(*m_root, m_isBinary ? beyondBinary : beyondXml))
        return Failure{m_isBinary ? "the integer under the key " + *key + " has more than 64 bits"
                                  : "the key " + *key + " holds a character that XML does not allow"};
    QByteArray xml = writeXmlPlist(m_headers, *m_root);
    if (!m_isBinary)
        return xml;
    // The same XML as at the last conversion means an unchanged tree, so the same bytes are given
    // again and no converter runs.
    if (xml == m_converted.xml)
        return m_converted.binary;
    // The converter does not say when it fails, so what it made must read back as this very tree.
    Result<QByteArray> binary = convertPlist(xml, PlistFormat::Binary);
    if (!binary)
        return binary;
    const Failure changed{"the conversion did not keep every value"};
    if (!isBinaryPlist(*binary))
        return changed;
    const Result<QByteArray> back = convertPlist(*binary, PlistFormat::Xml);
    if (!back)
        return back.failure();
    const Result<XmlPlist> again = readXmlPlist(*back, LineEnds::Keep);
    if (!again || !again->root->means(*m_root))
        return changed;
    // Kept only after the check, because the comparison above gives these bytes out without
    // another.
    m_converted = {xml, *binary};
    return binary;
}

Result<QByteArray> plist::contentToSave()
{
    if (m_isDamaged)
        return fail("Will not save over a file that failed to load");
    Result<QByteArray> content = encode();
    if (!content)
        return fail((m_isBinary ? "Could not convert the document to a binary property list: "
                                : "Could not write the document as XML: ") +
                    content.message());
    return content;
}

Status plist::write(const QString& file, const WriteRules& rules)
{
    const Result<QByteArray> content = contentToSave();
    if (!content)
        return content.failure();
    // The way to lengthen the content has to fit its form: a binary list takes room before its
    // offset table, XML takes blanks.
    if (const Status written = writeFileSafely(file, *content, m_isBinary ? padBinaryPlist : padWithBlanks, rules);
        !written)
        return fail("Could not open file for saving: " + written.message());
    return {};
}

Status plist::saveCopy(const QString& file)
{
    return m_isDamaged ? fail("Will not save over a file that failed to load") : write(file);
}

Status plist::saveUnder(const WriteRules& rules)
{
    return m_isDamaged ? fail("Will not save over a file that failed to load") : write(m_savePath, rules);
}

Status plist::Save(bool cleanUp)
{
    Status saved = saveCopy(m_savePath);
    // Runs after a failed save as well; the outcome was taken before it.
    if (cleanUp)
        Cleanup();
    return saved;
}

Status plist::Save_Config(bool cleanUp, const WriteRules& rules)
{
    // Returned without fail, which would make this text the new m_errorMessage and wrap it once
    // more at the next try.
    if (m_couldNotBeRead)
        return Failure{m_savePath + " could not be read, and is left as it is: " + m_errorMessage};
    // From here the tree in memory counts, and a file that was read but made no sense is written
    // over; contentToSave would otherwise refuse.
    m_isDamaged = false;
    Status saved = write(m_savePath, rules);
    if (cleanUp)
        Cleanup();
    return saved;
}

Status plist::SaveAsInvisible(bool cleanUp)
{
    if (Status saved = Save(cleanUp); !saved)
        return saved;
    // Hidden only once it is saved. If hiding fails, the saved content stays, though the call
    // reports an error.
    const Status hidden = hideFile(m_savePath);
    return hidden ? hidden : fail("Could not hide the file: " + hidden.message());
}

void plist::Cleanup()
{
    // A binary file is converted on pipes, and leaves no working copy.
}
