#pragma once

#include "platform/files.h"
#include "platform/result.h"
#include "plist/node.h"

#include <functional>

/// One property-list document, bound to a file. Failures are left in error() and errorMessage().
///
/// A save is all or nothing. A binary file is converted to XML and back by a child process, on pipes, and stays
/// binary.
class plist {
public:
    /// Loads `file`, or `fallback` if `file` does not exist. Saves go to `file` either way. With neither, the
    /// error says so and the document is an empty one that the first save creates.
    explicit plist(const QString& file, const QString& fallback = {});
    /// A document that is to take the place of `file`, whatever that holds now, with the header and tree of `content`.
    plist(QString file, const plist& content, bool asBinary);
    /// A document that `file` could not be read into, for `cause`: empty and damaged, so no save reaches the file.
    static std::unique_ptr<plist> unreadable(const QString& file, const Failure& cause);
    ~plist() = default;
    Q_DISABLE_COPY_MOVE(plist)

    plistDict& root() { return *m_root; }
    const plistDict& root() const { return *m_root; }
    const QByteArray& headers() const { return m_headers; }
    const QString& savePath() const { return m_savePath; }
    bool isBinary() const { return m_isBinary; }

    bool error() const { return m_error; }
    const QString& errorMessage() const { return m_errorMessage; }
    /// The file is there but did not load. The tree is then empty, and Save refuses to put it in the file's place.
    bool isDamaged() const { return m_isDamaged; }
    /// It did not load for a cause other than what it holds: its rights or the disk. Not even
    /// Save_Config puts anything in its place.
    bool couldNotBeRead() const { return m_couldNotBeRead; }
    /// When set, it is handed each error that a node reports.
    std::function<void(const QString&)> debug;

    Status Save(bool cleanUp = false);
    /// For the program's own preferences: as Save, under `rules`, but a damaged file is replaced. One that could not be
    /// read is not.
    Status Save_Config(bool cleanUp = false, const WriteRules& rules = {});
    /// Writes what Save would write, but to `file`.
    Status saveCopy(const QString& file);
    /// As Save, under `rules`.
    Status saveUnder(const WriteRules& rules);
    /// What a save would write, for a route that hands it on instead of writing a file. A failure is kept as a save's.
    Result<QByteArray> contentToSave();

    // Not called by the program, but part of the document's interface.

    /// As Save, and then hides the file.
    Status SaveAsInvisible(bool cleanUp = false);
    /// Deletes the working copy of a binary file, which the conversion on pipes no longer makes.
    void Cleanup();

    /// Starts a search for leaf values that contain `text`, in the order of the file.
    bool Find(const QString& text);
    /// Goes on to the next match, or starts anew if `text` is not the text searched last.
    bool FindNext(const QString& text);
    static void ClearSearch(plistDict& node);
    plistDict* foundDict = nullptr;
    QString foundKey;
    QString foundValue;
    QString foundType;

private:
    friend class plistDict;

    plist(QString file, const Failure& cause);
    Status Load(const QString& file);
    Result<QByteArray> encode();
    Status write(const QString& file, const WriteRules& rules = {});
    void setRoot(std::unique_ptr<plistDict> root);
    Failure fail(const QString& message);
    void reportFromNode(bool isError, const QString& message);
    bool ReadStructure(plistDict& node, const QString& text);

    std::unique_ptr<plistDict> m_root;
    QByteArray m_headers;
    /// The last conversion to binary. The converter can give other bytes for the same input, and a save with
    /// nothing new should give the same file.
    struct {
        QByteArray xml;
        QByteArray binary;
    } m_converted;
    QString m_savePath;
    QString m_errorMessage;
    QString m_lastSearch;
    bool m_error = false;
    bool m_isDamaged = false;
    bool m_couldNotBeRead = false;
    bool m_isBinary = false;
};
