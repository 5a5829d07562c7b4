/*
 * Converts a property list by piping it through whichever of two command line tools is installed,
 * within limits on time, output and memory.
 */
#include "platform/plutil.h"

#include "platform/process.h"

using namespace std::chrono_literals;

Result<QByteArray> convertPlist(const QByteArray& content, PlistFormat format)
{
    // A few hundred hostile bytes can expand to gigabytes.
    constexpr ProcessLimits limits{.time = 10s, .outputBytes = 64 << 20, .memoryBytes = 1 << 30};
    const bool toXml = format == PlistFormat::Xml;

    const ProcessOutcome outcome =
        isOnPath("plutil")
            ? runProcessWithInput("plutil", {"-convert", toXml ? "xml1" : "binary1", "-o", "-", "-"}, content, limits)
            : runProcessWithInput("plistutil", {"-f", toXml ? "xml" : "bin", "-i", "-", "-o", "-"}, content, limits);
    // A tool may fail without a word, so there is a general message for that.
    if (!outcome.succeeded())
        return Failure{outcome.errors.isEmpty() ? "the conversion failed" : outcome.errors};
    return outcome.output;
}
