#include "platform/plutil.h"

#include "platform/process.h"

#include <QFileInfo>

using namespace std::chrono_literals;

Result<QByteArray> convertPlist(const QString& path, PlistFormat format)
{
    // A few hundred hostile bytes can expand to gigabytes.
    constexpr ProcessLimits limits{.time = 10s, .outputBytes = 64 << 20, .memoryBytes = 1 << 30};
    const bool toXml = format == PlistFormat::Xml;
    const QString file = QFileInfo(path).absoluteFilePath();

    const ProcessOutcome outcome =
        isOnPath("plutil") ? runProcess("plutil", {"-convert", toXml ? "xml1" : "binary1", "-o", "-", file}, limits)
                           : runProcess("plistutil", {"-f", toXml ? "xml" : "bin", "-i", file}, limits);
    if (!outcome.succeeded())
        return Failure{outcome.errors.isEmpty() ? "the conversion failed" : outcome.errors};
    return outcome.output;
}
