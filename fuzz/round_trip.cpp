/*
 * Reads arbitrary bytes as a property list, writes out what loads, reads that again and aborts if
 * the second read fails or the trees differ. Input that does not load is passed over.
 */
#include "plist/xml_reader.h"
#include "plist/xml_writer.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool identical(const plistDict& one, const plistDict& other)
{
    // Entries are compared in order, so the same keys in another order count as a difference.
    return std::ranges::equal(one.entries(), other.entries(), [](const auto& a, const auto& b) {
        return a.key == b.key && a.value.typeName() == b.value.typeName() && a.value.utf8() == b.value.utf8() &&
               (!a.value.node() || identical(*a.value.node(), *b.value.node()));
    });
}

} // namespace

// Whatever loads must be written as a file that loads to the very same tree.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size)
{
    const Result<XmlPlist> first = readXmlPlist(QByteArray(data, qsizetype(size)));
    if (!first)
        return 0;
    const Result<XmlPlist> second = readXmlPlist(writeXmlPlist(first->headers, *first->root));
    if (!second || !identical(*first->root, *second->root))
        std::abort();
    return 0;
}
