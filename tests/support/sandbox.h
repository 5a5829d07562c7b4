#pragma once

#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <ostream>

#include <gmock/gmock.h>
#include <sys/resource.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}
QT_END_NAMESPACE

MATCHER_P(Says, part, "holds " + testing::PrintToString(part))
{
    return QString(arg).contains(QString(part));
}

/// Gives a test a home folder, a bundle and a PATH of its own, and no settings.
class Sandbox : public testing::Test {
protected:
    Sandbox();
    ~Sandbox() override;

    /// In the home folder.
    QString path(const QString& name) const { return m_home.filePath(name); }
    /// Writes a file, by its whole path or its name in the home folder, and gives its path.
    QString put(const QString& name, const QByteArray& content) const;
    QString putScript(const QString& name, const QByteArray& script) const;
    /// Puts a shell script in the place of one of the system's commands.
    void standIn(const QString& command, const QByteArray& script) const { putScript("bin/" + command, script); }

private:
    QTemporaryDir m_home;
};

QByteArray contentOf(const QString& file);
QStringList namesIn(const QString& folder);
/// Takes the right to write away from a file or folder.
void protect(const QString& item);
/// Makes a file look as if it was last written `age` ago.
void makeOlder(const QString& item, std::chrono::seconds age);

/// While it lives, no file can grow beyond `bytes`, in this process or its children.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes);
    ~FullDisk();
    Q_DISABLE_COPY_MOVE(FullDisk)

private:
    rlimit m_earlier{};
};

template <typename Condition>
[[nodiscard]] bool eventually(Condition condition)
{
    return QTest::qWaitFor(condition, 20'000);
}
