#include "support/plistlib.h"

#include "platform/process.h"

#include <gtest/gtest.h>

namespace {

QByteArray python(const char* code, const QStringList& arguments)
{
    constexpr auto prelude = R"(
import plistlib, sys
from datetime import datetime
def show(v):
    if isinstance(v, dict): return '{' + ', '.join(f'{k!r}: {show(v[k])}' for k in sorted(v)) + '}'
    return '[' + ', '.join(map(show, v)) + ']' if isinstance(v, list) else repr(v)
def out(b): sys.stdout.buffer.write(b if isinstance(b, bytes) else b.encode())
)";
    const ProcessOutcome outcome = runProcess("python3", QStringList{"-ISc", QString(prelude) + code} + arguments);
    EXPECT_TRUE(outcome.succeeded()) << outcome.errors.toStdString();
    return outcome.output;
}

} // namespace

QByteArray xmlPlist(const QString& literal)
{
    return python("out(plistlib.dumps(eval(sys.argv[1]), sort_keys=False))", {literal});
}

QByteArray binaryPlist(const QString& literal)
{
    return python("out(plistlib.dumps(eval(sys.argv[1]), sort_keys=False, fmt=plistlib.FMT_BINARY))", {literal});
}

QString stored(const QString& file, const QString& at)
{
    return python(R"(
content = open(sys.argv[1], 'rb').read().replace(b'<integer></integer>', b'<integer>0</integer>')
v = plistlib.loads(content, fmt=plistlib.FMT_BINARY if content.startswith(b'bplist') else plistlib.FMT_XML)
try:
    for step in filter(None, sys.argv[2].split('/')): v = v[int(step) if isinstance(v, list) else step]
    out(show(v))
except LookupError: out('absent')
)",
                  {file, at});
}

QString value(const QString& literal)
{
    return literal == "absent" ? literal : python("out(show(eval(sys.argv[1])))", {literal});
}

QByteArray withEntries(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
           "\n</dict>\n</plist>\n";
}
