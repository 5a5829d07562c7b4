#pragma once

#include "plist/value.h"

#include <QDateTime>
#include <QStringList>

#include <optional>
#include <vector>

class plist;

/// One node of a property-list tree: a dictionary, or an array whose elements are keyed "0", "1", ...
///
/// Keys keep the order in which they were added. A look-up ignores letter case and prefers the exact spelling.
/// The typed operations report failure through SetError and then leave the node as it was.
class plistDict {
public:
    enum class SearchMark : std::uint8_t { None, Unvisited, Visited };

    struct Entry {
        std::string key;
        plistValue value;
        SearchMark searched = SearchMark::None;
    };

    /// `entries` must have distinct keys; those of an array are numbered here.
    explicit plistDict(ValueType type = ValueType::Dict, std::vector<Entry> entries = {});
    ~plistDict() = default;
    Q_DISABLE_COPY_MOVE(plistDict)

    std::unique_ptr<plistDict> clone() const;
    /// Whether both hold the same values under the same keys, the order of a dictionary's keys aside.
    bool means(const plistDict& other) const;

    bool isArray() const { return m_isArray; }
    plistDict* parent() const { return m_parent; }
    /// The node's key in its parent; "root" without one.
    QString name() const;
    /// The document that receives the node's errors; may be none.
    plist* rootClass() const;
    void SetError(bool isError, const QString& message = {}) const;

    // Untyped access. It checks no type, stores no default and leaves the document's error alone.

    const std::vector<Entry>& entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    bool Exists(const QString& key) const { return find(key) != nullptr; }
    QString GetType(const QString& key) const;
    const plistValue* find(const QString& key) const;
    /// The text of the leaf under `key`, or nothing.
    QString textOf(const QString& key) const;
    /// The node under `key`, if it is of that type.
    const plistDict* findNode(const QString& key, ValueType type) const;
    /// An existing key keeps its place and spelling; a new one goes last.
    void put(const QString& key, plistValue value);
    void append(plistValue value);
    /// Adds copies of those entries of `other` whose keys this node lacks in any letter case.
    void addMissing(const plistDict& other);

    // Children and arrays.

    /// The node under `key`, made as an empty dictionary when the key is missing. None when the key holds a leaf.
    plistDict* child(const QString& key);
    void AppendString(const QString& value);
    /// The elements behind a removed one are renumbered.
    void Remove(const QString& key);
    void Remove(int number);

    // Not called by the program, but part of the node's interface: the typed operations (of which only control
    // persistence uses some), the key cursor, and paths, moves and renames.

    // Getters. A missing key is first stored with the default.

    QString GetValue(const QString& key, const QString& fallback = {});
    QString GetString(const QString& key, const QString& fallback = {}) { return GetValue(key, fallback); }
    QString GetData(const QString& key, const QString& fallback = {}) { return GetValue(key, fallback); }
    qint64 GetInteger(const QString& key, qint64 fallback = 0);
    double GetDouble(const QString& key, double fallback = 0);
    double GetReal(const QString& key, double fallback = 0) { return GetDouble(key, fallback); }
    bool GetBoolean(const QString& key, bool fallback = true);
    QDateTime GetDate(const QString& key, const QDateTime& fallback = QDateTime::currentDateTime());

    // Setters. All but SetData refuse a key that holds another type.

    void SetString(const QString& key, const QString& value);
    void SetInteger(const QString& key, qint64 value);
    /// Rounds to one decimal place.
    void SetDouble(const QString& key, double value);
    void SetReal(const QString& key, double value) { SetDouble(key, value); }
    void SetBoolean(const QString& key, bool value);
    void SetDate(const QString& key, const QDateTime& value);
    void SetData(const QString& key, const QString& base64);

    // Typed children and arrays.

    /// The node that is element `number`, if there is one.
    plistDict* index(int number);
    void AddChild(const QString& key);
    void AddArray(const QString& key);
    bool CheckArray() const;
    void AppendInteger(qint64 value);
    void AppendDouble(double value);
    void AppendBoolean(bool value);
    void AppendData(const QString& base64);
    void AppendDate(const QDateTime& value);
    void AppendDict();
    void AppendArray();
    /// The number of the element read or appended last; -1 when there is none.
    int indexOf() const { return m_isArray ? count() - 1 : -1; }

    // The key cursor.

    void MoveFirst();
    void MoveNext();
    void MoveLast();
    QString CurrentKey();
    bool eof() const { return m_eof; }

    // Paths, moves and renames. A value keeps its type and text, and stays where it was if it is refused.

    QString AbsolutePath() const;
    void Move(const QString& key, plistDict* destination, bool removeSource = true, const QString& newName = {});
    void Copy(const QString& key, plistDict* destination) { Move(key, destination, false); }
    void Rename(const QString& oldKey, const QString& newKey);

private:
    friend class plist;

    enum class Match : std::uint8_t { AnyCase, Exact };

    std::optional<size_t> positionOf(std::string_view key, Match match = Match::AnyCase) const;
    plistValue& add(std::string key, plistValue value, SearchMark mark);
    void adopt(plistValue& value);
    void erase(size_t position);
    bool CheckType(const QString& key, const plistValue& value) const;
    bool TypeOK(const QString& key, const plistValue& stored) const;
    void reportMismatch(const QString& key, const plistValue& stored) const;
    void setChecked(const QString& key, plistValue value);
    void appendChecked(plistValue value);
    void addContainer(const QString& key, plistValue container, const QString& refusal);
    const plistValue& storedOr(const QString& key, plistValue fallback);
    std::optional<double> numberRefusal(const QString& key, const plistValue& stored) const;
    bool isWithin(const plistDict* ancestor) const;
    bool accepts(std::string_view key, const plistValue& value, Match match) const;
    void receive(std::string_view key, const plistValue& value, Match match);

    std::vector<Entry> m_entries;
    plistDict* m_parent = nullptr;
    plist* m_document = nullptr; // Set on the root only.
    int m_currentIndex = 0;
    bool m_eof = false;
    bool m_isArray;
};
